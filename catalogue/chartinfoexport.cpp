/*
 * Writes charts from the catalogue as chart information text, in the keyed 3.0 layout or the
 * fixed-width 2.0 layout. For both, a chart's row is read into a map, converted by inFileUnits,
 * formatted by the Chi functions and finally encoded as ANSI. Charts whose row is gone are
 * skipped. A chart with text that ANSI can't hold goes on a list, and a list that is not empty
 * means no file text at all. Version 2.0 also gives up at the first chart that does not fit its
 * columns.
 */
#include "catalogue/chartinfoexport.h"

#include <cmath>

#include "catalogue/calibcompute.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "platform/files/safereplace.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "store/ansitext.h"
#include "store/files.h"
#include "store/numbers.h"

namespace bw::catalogue {

namespace {

const QString kNoDatum = QStringLiteral("WGS-84");

// The fields a chart record is written from, in one row.
const char* const kColumns[] = {
    "description",   "bitmap",      "mercator",     "latitude1", "longitude1", "latitude2", "longitude2", "latitude3",
    "longitude3",    "x1",          "y1",           "x2",        "y2",         "x3",        "y3",         "maxx",
    "maxy",          "latmin",      "lonmin",       "latmax",    "lonmax",     "milelat",   "milelon",    "top_margin",
    "bottom_margin", "left_margin", "right_margin", "Scale",     "Depth",      "Revised",   "datum",      "bsb"};

// One row by column name. A name not in the map reads as null instead of failing, so a misspelt
// one goes unnoticed; the names are case-sensitive here ("Scale", but "datum").
struct Chart {
  QHash<QString, jet::Value> v;
  const jet::Value& operator[](const char* name) const {
    static const jet::Value null;
    const auto it = v.find(QLatin1String(name));
    return it == v.end() ? null : *it;
  }
};

bool readChart(jet::Database& db, int key, Chart* chart) {
  QStringList cols;
  for (const char* c : kColumns) cols << QLatin1String(c);
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM Charts WHERE chart = ?1"),
      {key});
  if (rows.isEmpty()) return false;
  // Values are matched to names by position, so the SELECT must keep the order of kColumns.
  for (int i = 0; i < cols.size(); ++i) chart->v.insert(cols[i], rows.first().value(i));
  return true;
}

// The row in the units of the file. The BSB importers keep the reference points and the
// margins in twips, their scales per pixel (the wizard) or per twip (the folder importer),
// and take the points at the picture's corners, which on a chart drawn askew are not its
// north-west and south-east; the bounds they keep are where the chart library places the
// corners of the charted area. The file gets those corners as its two points, in pixels,
// and the scales worked out from them as the wizard does: read back, the chart is placed
// where the library places it. A chart across the 180th meridian is written with its
// longitudes running on from point 1 (179.5 .. 180.5), the form every reader takes as west
// to east.
Chart inFileUnits(const Chart& row) {
  Chart c = row;
  // The helpers work on the copy c, so later steps see values already converted: the margins used
  // for x2 and y2 are in pixels by then.
  auto set = [&c](const char* name, double value) { c.v.insert(QLatin1String(name), value); };
  auto has = [&c](const char* name) { return !c[name].isNull() && std::isfinite(c[name].toDouble()); };
  auto num = [&c](const char* name) { return c[name].toDouble(); };
  if (num("bsb") != 0) {
    // At 15 twips to a pixel, 300 becomes 20. maxx and maxy are left out and stay in twips, which
    // is why they are divided where they are used.
    for (const char* f : {"x1", "y1", "x2", "y2", "top_margin", "bottom_margin", "left_margin", "right_margin"})
      if (has(f)) set(f, num(f) / kTwipsPerPixel);
    // The corners replace the points only on a Mercator chart with all its bounds, sizes and
    // margins present and finite; otherwise the row keeps its own points and scales.
    bool known = num("mercator") != 0;
    for (const char* f : {"latmin", "latmax", "lonmin", "lonmax", "maxx", "maxy", "top_margin", "bottom_margin",
                          "left_margin", "right_margin"})
      known = known && has(f);
    if (known) {
      set("latitude1", num("latmax"));
      set("longitude1", num("lonmin"));
      set("x1", num("left_margin"));
      set("y1", num("top_margin"));
      set("latitude2", num("latmin"));
      set("longitude2", num("lonmax"));
      set("x2", num("maxx") / kTwipsPerPixel - num("right_margin"));
      set("y2", num("maxy") / kTwipsPerPixel - num("bottom_margin"));
      // Taken from the new latitudes set just above, so the scale belongs to the corners and not
      // to the old points.
      const float parts = MeridionalParts(float(num("latitude2"))) - MeridionalParts(float(num("latitude1")));
      const double minutes = 60 * LongitudeDifference(num("longitude1"), num("longitude2"));
      // Pixels per meridional part: 1000 pixels over 500 parts give 2. When the latitudes or
      // longitudes give no difference, the stored scale stays, which avoids a division by zero.
      if (parts != 0) set("milelat", std::fabs(num("y2") - num("y1")) / std::fabs(double(parts)));
      if (minutes != 0) set("milelon", std::fabs(num("x2") - num("x1")) / std::fabs(minutes));
    }
  }
  // Done for all charts, not only BSB ones, and after the block above, so it also covers the
  // corner longitudes just set.
  if (has("longitude1")) {
    const double lon1 = num("longitude1");
    for (const char* f : {"longitude2", "longitude3"})
      if (has(f)) set(f, lon1 + LongitudeDifference(lon1, num(f)));
  }
  // For bounds of 179 and -179, lonmax becomes 181, so it is never less than lonmin by the width
  // of the crossing.
  if (has("lonmin") && has("lonmax") && num("lonmax") < num("lonmin")) set("lonmax", num("lonmax") + 360);
  return c;
}

// The chart's datum: its number (0 when it has none) and description ("WGS-84" then).
void datumOf(jet::Database& db, const Chart& c, long long* number, QString* description) {
  *number = 0;
  *description = kNoDatum;
  if (c["datum"].isNull()) return;
  const auto rows =
      db.QueryNative(QStringLiteral("SELECT description FROM Datums WHERE datum = ?1"), {c["datum"].toLong()});
  // A datum number with no row in Datums is written like a chart without a datum, as 0 and
  // "WGS-84".
  if (rows.isEmpty()) return;
  *number = c["datum"].toLong();
  *description = rows.first().value(0).toString().trimmed();
}

QString doubleField(const Chart& c, const char* name) {
  const jet::Value& v = c[name];
  // An empty field stays empty in the file instead of turning into a zero.
  return v.isNull() ? QString() : ChiNumber(v.toDouble(), 15);
}

QString singleField(const Chart& c, const char* name) {
  const jet::Value& v = c[name];
  // Going through float and 7 digits drops the noise of single precision: a stored 0.10000000149
  // comes out as 0.1.
  return v.isNull() ? QString() : ChiNumber(double(float(v.toDouble())), 7);
}

QString pixels(const Chart& c, const char* name) {
  const jet::Value& v = c[name];
  if (v.isNull() || !std::isfinite(v.toDouble())) return QString();
  // The stored size is in twips: 12000 / 15 gives 800 pixels.
  return ChiNumber(double(RoundToWhole(v.toDouble() / kTwipsPerPixel)), 15);
}

void line(QString& out, const QString& text) { out += text + QStringLiteral("\r\n"); }

// Longer text is not cut, so the caller has to check the length itself or the columns after it
// shift.
QString padded(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), false); }

// The file as its import reads it, or nothing when a chart cannot be written whole.
ChiExport finished(const QString& out, QList<UnwritableChart> unwritable) {
  // One chart that can't be written empties the whole result; the caller gets the list of charts
  // instead of a partial file.
  if (!unwritable.isEmpty()) return {QByteArray(), QString(), std::move(unwritable)};
  return {ansi::Encode(out), QString(), {}};
}

}  // namespace

QString ChiNumber(double value, int significant) {
  if (!std::isfinite(value)) return QString();
  // Scientific form gives the rounded digits and the exponent apart, so the number can be laid out
  // without an exponent. 12.5 gives digits 125 and exponent 1; 0.05 gives 5 and -2.
  const QString sci = QString::number(std::fabs(value), 'e', significant - 1);  // d.ddde±xx
  const int e = sci.indexOf(QLatin1Char('e'));
  QString digits = sci.left(e);
  digits.remove(QLatin1Char('.'));
  const int exponent = sci.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  QString body;
  if (digits == QLatin1String("0")) {
    body = digits;
  } else {
    // The point's place picks the layout: 12.5 has point 2 and becomes "12.5"; 0.05 has -1 and
    // becomes "0." + "0" + "5"; 1500 has digits 15 and point 4 and becomes "15" + "00".
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0)
      body = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
      body = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
      body = digits.left(point) + QLatin1Char('.') + digits.mid(point);
  }
  // A number that is not negative gets a space where the minus would stand.
  const bool negative = value < 0 && body != QLatin1String("0");
  return (negative ? QLatin1Char('-') : QLatin1Char(' ')) + body;
}

QString ChiFixed(double value) {
  // Rounding comes before the sign is chosen, so a tiny negative value that rounds to zero is
  // written with a plus.
  const double r = RoundDecimals(value, 5);
  QString body = QString::number(std::fabs(r), 'f', 5);
  const int point = body.indexOf(QLatin1Char('.'));
  // Pads to three digits before the point: 5.25 gives "+005.25000", 10 characters. From 1000 up
  // the text is longer, which version 2.0 refuses.
  if (point < 3) body = QString(3 - point, QLatin1Char('0')) + body;
  return (r < 0 ? QLatin1Char('-') : QLatin1Char('+')) + body;
}

QString ChiWhole(double value, int digits) {
  const long long n = RoundToWhole(value);
  // The minus comes on top of the width: 42 with 6 digits gives "000042", but -42 gives "-000042",
  // 7 characters. Too many digits are not cut either.
  const QString body = QString::number(n < 0 ? -n : n).rightJustified(digits, QLatin1Char('0'));
  return n < 0 ? QLatin1Char('-') + body : body;
}

ChiExport ChartInfoV3(jet::Database& db, const QList<int>& charts, bool withFolders) {
  QString out;
  QList<UnwritableChart> unwritable;
  line(out, QStringLiteral("Brimwave Pro Chart Information 3.0"));
  for (int key : charts) {
    Chart row;
    if (!readChart(db, key, &row)) continue;
    const Chart c = inFileUnits(row);
    const bool mercator = c["mercator"].toLong() != 0;
    QString record, outside;
    auto kv = [&record, &outside](const char* k, const QString& value) {
      // Only the first value that ANSI can't hold is kept, as the one to report for this chart.
      if (outside.isEmpty() && !ansi::Holds(value)) outside = value;
      line(record, QLatin1String(k) + QStringLiteral(" = ") + value);
    };
    line(record, QString());
    kv("Description", c["description"].toString());
    kv("ImageName", GetFileNamePart(c["bitmap"].toString()));
    kv("Mercator", mercator ? QStringLiteral("True") : QStringLiteral("False"));
    kv("Latitude1", doubleField(c, "latitude1"));
    kv("Longitude1", doubleField(c, "longitude1"));
    kv("Latitude2", doubleField(c, "latitude2"));
    kv("Longitude2", doubleField(c, "longitude2"));
    // The third point is written only for charts that are not Mercator, here and with X3 and Y3
    // below.
    if (!mercator) {
      kv("Latitude3", singleField(c, "latitude3"));
      kv("Longitude3", singleField(c, "longitude3"));
    }
    kv("X1", doubleField(c, "x1"));
    kv("Y1", doubleField(c, "y1"));
    kv("X2", doubleField(c, "x2"));
    kv("Y2", doubleField(c, "y2"));
    if (!mercator) {
      kv("X3", singleField(c, "x3"));
      kv("Y3", singleField(c, "y3"));
    }
    kv("Width", pixels(c, "maxx"));
    kv("Height", pixels(c, "maxy"));
    kv("TopMargin", singleField(c, "top_margin"));
    kv("BottomMargin", singleField(c, "bottom_margin"));
    kv("LeftMargin", singleField(c, "left_margin"));
    kv("RightMargin", singleField(c, "right_margin"));
    kv("Scale", c["Scale"].isNull() ? QString() : c["Scale"].toString());
    kv("Depth", c["Depth"].isNull() ? QString() : c["Depth"].toString());
    kv("RevisionDate", c["Revised"].isNull() ? QString() : c["Revised"].toString());
    long long datum = 0;
    QString datumName;
    datumOf(db, c, &datum, &datumName);
    kv("Datum", datumName);
    // One Folder line per membership, in the order the chart was added; a chart in no folder gets
    // none.
    if (withFolders)
      for (const auto& row :
           db.QueryNative(QStringLiteral("SELECT f.description FROM Folders f JOIN \"Folder charts\" m "
                                         "ON f.folder = m.folder WHERE m.chart = ?1 ORDER BY m.rowid"),
                          {key}))
        kv("Folder", row.value(0).toString());
    line(record, QStringLiteral("End"));
    // The record is joined to the output only when all its values can be encoded. The loop goes on
    // after a failure, so the list names all such charts, not just the first.
    if (!outside.isEmpty()) {
      unwritable.push_back({c["description"].toString(), outside});
      continue;
    }
    out += record;
  }
  return finished(out, std::move(unwritable));
}

ChiExport ChartInfoV2(jet::Database& db, const QList<int>& charts) {
  QString out;
  QList<UnwritableChart> unwritable;
  line(out, QStringLiteral("BRIMWAVE Chart Information 2.0"));
  for (int key : charts) {
    Chart row;
    if (!readChart(db, key, &row)) continue;
    const Chart c = inFileUnits(row);
    const QString description = c["description"].toString();
    long long datum = 0;
    QString datumName;
    datumOf(db, c, &datum, &datumName);
    QString file = c["bitmap"].toString();
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind, and -1 leaves the name whole.
    const int cut = std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) file = file.mid(cut + 1);
    bool held = true;
    // The flag lets a chart enter the list once, with the first of its texts that can't be
    // encoded.
    for (const QString& t : {description, datumName, file}) {
      if (held && !ansi::Holds(t)) {
        unwritable.push_back({description, t});
        held = false;
      }
    }
    if (!held) continue;
    // The line is 50 characters of description, 10 numbers of 10, 6 of 6, the datum number of 7
    // and its name of 50: 243 in all. The file name comes last because its length is free.
    QString text = padded(description, 50);
    // Version 2.0 holds Mercator charts only: another chart would come back without its
    // calibration.
    bool fits = description.size() <= 50 && datumName.size() <= 50 && c["mercator"].toLong() != 0;
    for (const char* f : {"latitude1", "longitude1", "latitude2", "longitude2", "latmin", "lonmin", "latmax", "lonmax",
                          "milelat", "milelon"}) {
      const QString v = ChiFixed(c[f].toDouble());
      fits = fits && v.size() == 10 && std::isfinite(c[f].toDouble());
      text += v;
    }
    // maxx and maxy go out in twips here, as stored, while version 3.0 writes them as pixels. A
    // value must lie in 0..999999 to fit.
    for (const char* f : {"x1", "y1", "x2", "y2", "maxx", "maxy"}) {
      const QString v = ChiWhole(c[f].toDouble(), 6);
      fits = fits && v.size() == 6 && std::isfinite(c[f].toDouble());
      text += v;
    }
    const QString d = ChiWhole(double(datum), 7);
    fits = fits && d.size() == 7;
    text += d + padded(datumName, 50);
    // The columns hold only while every value fits its width; such a chart needs 3.0.
    if (!fits) return {QByteArray(), description, {}};
    line(out, text + file);
  }
  return finished(out, std::move(unwritable));
}

bool WriteChartInfoFile(const QString& path, const QByteArray& text, QString* error) {
  return files::ReplaceFile(path, text, error);
}

}  // namespace bw::catalogue
