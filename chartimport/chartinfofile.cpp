#include "chartimport/chartinfofile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "store/ansitext.h"
#include "store/numbers.h"

namespace bw {

namespace {

// Only the space counts as a blank here; a tab is part of the text.
QString TrimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == QLatin1Char(' ')) ++from;
  while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
  return text.mid(from, to - from);
}

// A description keeps at most the 50 characters of its column.
QString CutDescription(const QString& text) { return TrimBlanks(TrimBlanks(text).left(50)); }

// The number at the start of a field; "." is the decimal point whatever the locale.
double Number(const QString& text) { return Val(text); }

// Whether a field holds a number the number rule reads, or nothing (an empty field is 0,
// as the export writes a value the catalogue lacks): blanks, a sign, then a digit or a
// point and a digit.
bool NumberOrEmpty(const QString& text) {
  QString s = text;
  s.remove(QLatin1Char(' '));
  if (s.isEmpty()) return true;
  qsizetype i = s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-') ? 1 : 0;
  if (i < s.size() && s[i] == QLatin1Char('.')) ++i;
  return i < s.size() && s[i].isDigit() && s[i].unicode() < 128;
}

// Reads a numeric field into `out`, remembering the first that is no number.
void NumberField(ChartInfoRecord& r, const QString& name, const QString& text, double& out) {
  out = Number(text);
  if (r.notNumber.isEmpty() && !NumberOrEmpty(text)) r.notNumber = name;
}

}  // namespace

int16_t ChartInfoVersionOfLine(const QString& firstLine) {
  if (firstLine == QLatin1String("BRIMWAVE Chart Information 1.0")) return 1;
  if (firstLine == QLatin1String("BRIMWAVE Chart Information 2.0")) return 2;
  if (firstLine == QLatin1String("Brimwave Pro Chart Information 3.0")) return 3;
  if (firstLine == QLatin1String("Brimwave Pro Tidora Chart Information 1.0")) return 101;
  return 0;
}

int16_t ChartInfoVersion(const QString& path) {
  // Only a plain file: a device or a pipe named in the queue could be read for ever.
  if (!QFileInfo(path).isFile()) return 0;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // The longest first line is 41 characters; a little more tells a longer line apart.
  const QByteArray head = f.read(256);
  if (head.isEmpty()) return 0;
  const QStringList lines = SplitChartInfoLines(head);
  return lines.isEmpty() ? 0 : ChartInfoVersionOfLine(lines.first());
}

bool ParseChartInfoBool(const QString& text) { return text.toLower() == QLatin1String("true"); }

QStringList SplitChartInfoLines(const QByteArray& bytes) {
  // Windows-1252, as the export writes it: Š, Ž and € come back as themselves.
  const QString text = ansi::Decode(bytes);
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r')) continue;
    lines << text.mid(start, i - start);
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

int ChartInfoLineReader::ReadChartInfoLine(const QString& key, QString& value) {
  QString line;
  for (;;) {
    if (next_ >= lines_.size()) return -1;
    line = TrimBlanks(lines_[next_++]);
    if (!line.isEmpty()) break;
  }
  if (line.toLower() == QLatin1String("end")) return 1;
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return -2;
  if (TrimBlanks(line.left(eq)).toLower() != key.toLower()) return -2;
  value = TrimBlanks(line.mid(eq + 1));
  return 0;
}

double NormaliseLongitude(double lon) {
  if (!std::isfinite(lon) || (lon >= -180 && lon <= 180)) return lon;
  double l = std::fmod(lon, 360.0);  // -360 < l < 360
  if (l > 180) l -= 360;
  if (l <= -180) l += 360;
  return l;
}

ChartInfoRecord ReadChartInfoFixedLine(const QString& line, int version) {
  auto field = [&line](int column, int width) { return line.mid(column - 1, width); };
  ChartInfoRecord r;
  r.description = CutDescription(field(1, 50));
  r.mercator = true;
  const std::pair<const char*, double*> tens[] = {{"latitude1", &r.latitude1}, {"longitude1", &r.longitude1},
                                                  {"latitude2", &r.latitude2}, {"longitude2", &r.longitude2},
                                                  {"latmin", &r.latmin},       {"lonmin", &r.lonmin},
                                                  {"latmax", &r.latmax},       {"lonmax", &r.lonmax},
                                                  {"milelat", &r.milelat},     {"milelon", &r.milelon}};
  int column = 51;
  for (const auto& [name, out] : tens) {
    NumberField(r, QLatin1String(name), field(column, 10), *out);
    column += 10;
  }
  const std::pair<const char*, double*> sixes[] = {{"x1", &r.x1}, {"y1", &r.y1},     {"x2", &r.x2},
                                                   {"y2", &r.y2}, {"maxx", &r.maxx}, {"maxy", &r.maxy}};
  for (const auto& [name, out] : sixes) {
    NumberField(r, QLatin1String(name), field(column, 6), *out);
    column += 6;
  }
  r.x3 = -1;
  r.y3 = -1;
  const double datum = Number(field(187, 7));
  r.datumNumber = std::isfinite(datum) && datum >= 0 && datum <= 9999999 && datum == std::floor(datum)
                      ? static_cast<long long>(datum)
                      : -1;
  if (version == 2) {
    r.datumDescription = TrimBlanks(field(194, 50));
    r.imageName = line.mid(243);
  } else {
    r.imageName = line.mid(193);
  }
  r.scale = r.depth = r.revised = QStringLiteral(" ");
  return r;
}

ChartInfoFile ParseChartInfo(const QByteArray& bytes, double twipsPerPixelX, double twipsPerPixelY) {
  ChartInfoFile file;
  const QStringList lines = SplitChartInfoLines(bytes);
  if (lines.isEmpty() || (file.version = ChartInfoVersionOfLine(lines.first())) == 0) {
    file.version = 0;
    file.error = ChartInfoError::NotChartInfo;
    file.errorLine = 1;
    return file;
  }

  if (file.version == 1 || file.version == 2) {
    for (int i = 1; i < lines.size(); ++i) {
      // An empty line (an editor's last line end) describes no chart.
      if (lines[i].isEmpty()) continue;
      ChartInfoRecord r = file.version == 1 ? ReadChartInfoV1(lines[i]) : ReadChartInfoV2(lines[i]);
      r.line = i + 1;
      file.records << r;
    }
    return file;
  }

  ChartInfoLineReader in(lines, 1);
  auto fail = [&file, &in](int result) {
    file.error = result == 1    ? ChartInfoError::UnexpectedEnd
                 : result == -1 ? ChartInfoError::EndOfFile
                                : ChartInfoError::Syntax;
    file.errorLine = in.lineNumber();
    return file;
  };
  for (;;) {
    ChartInfoRecord r;
    QString v;
    int rc = in.ReadChartInfoLine(QStringLiteral("Description"), v);
    if (rc == -1) return file;  // the normal end: where a record would begin
    if (rc != 0) return fail(rc);
    r.line = in.lineNumber();
    r.description = CutDescription(v);
    r.descriptionCut = r.description != TrimBlanks(v);
    auto read = [&in, &v](const char* key) { return in.ReadChartInfoLine(QLatin1String(key), v); };
    auto number = [&](const char* key, double& out) {
      const int res = read(key);
      if (res == 0) NumberField(r, QLatin1String(key), v, out);
      return res;
    };
    auto text = [&](const char* key, QString& out) {
      const int res = read(key);
      // The Charts columns keep a single blank for an empty text.
      if (res == 0) out = v.isEmpty() ? QStringLiteral(" ") : v;
      return res;
    };
    if ((rc = read("ImageName")) != 0) return fail(rc);
    r.imageName = v;
    if ((rc = read("Mercator")) != 0) return fail(rc);
    r.mercator = ParseChartInfoBool(v);
    for (auto [key, out] : {std::pair{"Latitude1", &r.latitude1}, std::pair{"Longitude1", &r.longitude1},
                            std::pair{"Latitude2", &r.latitude2}, std::pair{"Longitude2", &r.longitude2}})
      if ((rc = number(key, *out)) != 0) return fail(rc);
    if (!r.mercator)
      for (auto [key, out] : {std::pair{"Latitude3", &r.latitude3}, std::pair{"Longitude3", &r.longitude3}})
        if ((rc = number(key, *out)) != 0) return fail(rc);
    for (auto [key, out] :
         {std::pair{"X1", &r.x1}, std::pair{"Y1", &r.y1}, std::pair{"X2", &r.x2}, std::pair{"Y2", &r.y2}})
      if ((rc = number(key, *out)) != 0) return fail(rc);
    if (!r.mercator)
      for (auto [key, out] : {std::pair{"X3", &r.x3}, std::pair{"Y3", &r.y3}})
        if ((rc = number(key, *out)) != 0) return fail(rc);
    double width = 0, height = 0;
    if ((rc = number("Width", width)) != 0) return fail(rc);
    if ((rc = number("Height", height)) != 0) return fail(rc);
    r.maxx = width * twipsPerPixelX;
    r.maxy = height * twipsPerPixelY;
    for (auto [key, out] : {std::pair{"TopMargin", &r.topMargin}, std::pair{"BottomMargin", &r.bottomMargin},
                            std::pair{"LeftMargin", &r.leftMargin}, std::pair{"RightMargin", &r.rightMargin}})
      if ((rc = number(key, *out)) != 0) return fail(rc);
    for (auto [key, out] :
         {std::pair{"Scale", &r.scale}, std::pair{"Depth", &r.depth}, std::pair{"RevisionDate", &r.revised}})
      if ((rc = text(key, *out)) != 0) return fail(rc);
    if ((rc = read("Datum")) != 0) return fail(rc);
    r.datumDescription = v;
    for (;;) {
      rc = read("Folder");
      if (rc == 1) break;
      if (rc != 0) return fail(rc);
      r.folders << v;
    }
    file.records << r;
  }
}

}  // namespace bw
