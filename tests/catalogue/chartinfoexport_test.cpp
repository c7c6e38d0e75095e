// Chart information files: the number forms, both versions' layouts, and a catalogue made
// from the real charts written out and read back field by field by the file's own layout.
#include "catalogue/chartinfoexport.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/gpsexpch.h"
#include "cataloguefixture.h"
#include "filesizelimit.h"
#include "store/numbers.h"

namespace bw {
namespace {

using test::control;

TEST(ChiNumbers, Forms) {
  struct Case {
    double value;
    int significant;
    const char* text;
  };
  // A number that is not negative gets a blank where the minus would stand. There is no exponent
  // even for 1e20, and digits are cut to the count asked for. 0.1f widened to double is
  // 0.10000000149, which seven digits bring back to 0.1.
  for (const Case& c : {Case{52.5, 15, " 52.5"}, Case{-4.25, 15, "-4.25"}, Case{0, 15, " 0"}, Case{1234, 15, " 1234"},
                        Case{0.5, 15, " 0.5"}, Case{-0.000012, 15, "-0.000012"},
                        Case{1e20, 15, " 100000000000000000000"}, Case{123456789.123456789, 15, " 123456789.123457"},
                        Case{double(0.1f), 7, " 0.1"}, Case{2.0 / 3.0, 7, " 0.6666667"}}) {
    EXPECT_EQ(catalogue::ChiNumber(c.value, c.significant), QLatin1String(c.text)) << c.value;
  }
  // A sign, at least three whole digits and five decimals make ten characters. 1234.5 needs
  // eleven, which is too wide for the version 2.0 columns tested below. A value that rounds to
  // zero keeps the plus.
  EXPECT_EQ(catalogue::ChiFixed(52.5), QStringLiteral("+052.50000"));
  EXPECT_EQ(catalogue::ChiFixed(-4.25), QStringLiteral("-004.25000"));
  EXPECT_EQ(catalogue::ChiFixed(1234.5), QStringLiteral("+1234.50000"));
  EXPECT_EQ(catalogue::ChiFixed(0.000004), QStringLiteral("+000.00000"));
  EXPECT_EQ(catalogue::ChiWhole(637, 6), QStringLiteral("000637"));
  EXPECT_EQ(catalogue::ChiWhole(116, 7), QStringLiteral("0000116"));
}

// Adds rows with every exported column filled, so that a field left out of a file or put in the
// wrong place shows up.
class Export : public test::CatalogueFixture {
 protected:
  // The latitude scale is a parameter because one test needs a value too wide for the fixed
  // columns.
  int addFull(const QString& description, bool mercator, double milelat = 12.5) {
    // maxx and maxy are 15 times the pixel size, so 9555 and 9975 stand for a picture of 637 by
    // 665. Scale is NULL to show how an empty field is written.
    exec(QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
                        "longitude2, latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, "
                        "latmax, lonmax, milelat, milelon, top_margin, bottom_margin, left_margin, right_margin, "
                        "Scale, Depth, Revised) VALUES (?1, 'C:\\charts\\a.bmp', ?2, 116, 52.5, -4.25, 51, -3, 50.5, "
                        "-2.5, 10, 20, 600, 400, 300, 200, 9555, 9975, 50, -5, 53, -2, ?3, 7.25, 1, 2, 3, 4, NULL, "
                        "'Meters', '1/1/2020')"),
         {description, mercator ? -1 : 0, milelat});
    return lastId();
  }
  QStringList lines(const QByteArray& text) {
    // The final line must be closed too. Splitting then leaves one empty piece at the end, which
    // is removed so that the size of the list is the number of lines.
    EXPECT_TRUE(text.endsWith("\r\n"));
    QStringList l = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
  }
};

TEST_F(Export, Version3Record) {
  const int merc = addFull(QStringLiteral("Mercator chart"), true);
  const int plain = addFull(QStringLiteral("Skewed chart"), false);
  // No datum has this number, so the lookup finds nothing and the export has to fall back on
  // WGS-84.
  exec(QStringLiteral("UPDATE Charts SET datum = 9999 WHERE chart = ?1"), {plain});
  const int folder = addFolder(QStringLiteral("Coast"));
  addMember(folder, merc);
  // 4242 is a key without a row, placed between two good ones to show that the export carries on
  // after it.
  const QStringList l = lines(catalogue::ChartInfoV3(*db_, {merc, 4242, plain}, true).text);
  ASSERT_GE(l.size(), 3);
  EXPECT_EQ(l[0], QStringLiteral("Brimwave Pro Chart Information 3.0"));
  EXPECT_EQ(l[1], QString());
  const int end = l.indexOf(QStringLiteral("End"));
  const QStringList first = l.mid(2, end - 2);
  // Compared as a whole list, so order counts and an extra line fails: a Mercator record must not
  // hold a third point. The image name loses its folder, and width and height are in pixels, 9555
  // / 15 = 637 and 9975 / 15 = 665.
  EXPECT_EQ(first, (QStringList{
                       "Description = Mercator chart",
                       "ImageName = a.bmp",
                       "Mercator = True",
                       "Latitude1 =  52.5",
                       "Longitude1 = -4.25",
                       "Latitude2 =  51",
                       "Longitude2 = -3",
                       "X1 =  10",
                       "Y1 =  20",
                       "X2 =  600",
                       "Y2 =  400",
                       "Width =  637",
                       "Height =  665",
                       "TopMargin =  1",
                       "BottomMargin =  2",
                       "LeftMargin =  3",
                       "RightMargin =  4",
                       "Scale = ",
                       "Depth = Meters",
                       "RevisionDate = 1/1/2020",
                       "Datum = WGS-84",
                       "Folder = Coast",
                   }));
  // The second chart is not Mercator, so its third point must appear, and it belongs to no folder.
  const QStringList second = l.mid(end + 1);
  EXPECT_TRUE(second.contains(QStringLiteral("Latitude3 =  50.5")));
  EXPECT_TRUE(second.contains(QStringLiteral("X3 =  300")));
  EXPECT_TRUE(second.contains(QStringLiteral("Datum = WGS-84")));  // its datum is not in the table
  EXPECT_FALSE(second.contains(QStringLiteral("Folder = Coast")));
  EXPECT_EQ(l.count(QStringLiteral("End")), 2);  // the chart without a row is left out
}

TEST_F(Export, Version2LineAndRefusal) {
  const int chart = addFull(QStringLiteral("Mercator chart"), true);
  // A path with a drive but no backslash has no folder to strip, so it is expected back in full.
  exec(QStringLiteral("UPDATE Charts SET bitmap = 'C:chart.bmp' WHERE chart = ?1"), {chart});
  const QStringList l = lines(catalogue::ChartInfoV2(*db_, {chart}).text);
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(l[0], QStringLiteral("BRIMWAVE Chart Information 2.0"));
  const QString& r = l[1];
  // The line has fixed columns: 50 for the description, ten numbers of 10, six whole numbers of 6
  // from 150, the datum number in 7 from 186 and its name in 50 from 193. The file name comes last
  // and takes whatever length it needs.
  EXPECT_EQ(r.left(50), QStringLiteral("Mercator chart").leftJustified(50));
  EXPECT_EQ(r.mid(50, 20), QStringLiteral("+052.50000-004.25000"));
  // The picture positions 10, 20, 600 and 400, then 9555 and 9975, each filled with zeros to six
  // digits without a separator.
  EXPECT_EQ(r.mid(150, 36), QStringLiteral("000010000020000600000400009555009975"));
  EXPECT_EQ(r.mid(186, 7), QStringLiteral("0000116"));
  EXPECT_EQ(r.mid(193, 50), QStringLiteral("WGS-84").leftJustified(50));
  EXPECT_EQ(r.mid(243), QStringLiteral("C:chart.bmp"));

  // 1234.5 would be written in eleven characters and push every later column one place to the
  // right.
  const int wide = addFull(QStringLiteral("Wide chart"), true, 1234.5);
  // One chart that does not fit refuses the whole file: the text is empty although the first chart
  // is good, and the chart at fault is named.
  const catalogue::ChiExport refused = catalogue::ChartInfoV2(*db_, {chart, wide});
  EXPECT_TRUE(refused.text.isEmpty());
  EXPECT_EQ(refused.refusedChart, QStringLiteral("Wide chart"));
}

TEST_F(Export, WindowVersionsAndWriteFailure) {
  addFull(QStringLiteral("One"), true);
  gpsexpch w;
  EXPECT_TRUE(w.v30->isChecked());
  EXPECT_TRUE(w.Check1->isChecked());
  // Version 2.0 takes the tick away and locks the box. Going back to 3.0 unlocks it but does not
  // bring the tick back, so the user has to set it again.
  w.v20->click();
  EXPECT_FALSE(w.Check1->isChecked());
  EXPECT_FALSE(w.Check1->isEnabled());
  w.v30->click();
  EXPECT_TRUE(w.Check1->isEnabled());
  EXPECT_FALSE(w.Check1->isChecked());

  // Nothing is selected yet, so the export stops with a message before it asks for a file.
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No record selected"));

  w.List1->selectAll();
  // Replaces the file dialog, which would wait for a user. Returning true means that a file was
  // chosen.
  catalogue::setExportFilePicker([](const QString&, QString* file) {
    *file = QStringLiteral("/nonexistent-folder/x.chi");
    return true;
  });
  w.show();
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  // Only the start is compared, so whatever the message adds after it is left open.
  EXPECT_TRUE(
      messages_.lastText().startsWith(QStringLiteral("The file /nonexistent-folder/x.chi could not be written")));
  // After a failure both buttons must work again, since the same window is used for the next
  // attempts.
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_TRUE(w.Command2->isEnabled());
  EXPECT_TRUE(w.isVisible());

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.chi"));
  catalogue::setExportFilePicker([file](const QString&, QString* f) {
    *f = file;
    return true;
  });
  // A full disk: told, the window stays, and an earlier export keeps what it held.
  {
    // The inner block closes the file before the export runs, so that its content is on disk by
    // then.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
  }
  {
    // The earlier export is 14 bytes and fits under the limit of 16, while the new one does not.
    // The limit ends with the block, so the later export is free of it.
    const test::FileSizeLimit full(16);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
  }
  EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("The file %1 could not be written").arg(file)));
  EXPECT_TRUE(w.isVisible());
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The whole old content has to survive; a file emptied before the failing write would show
    // here.
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
  }
  // With room the same export works.
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  // The picker is set for the whole process, so it is taken back before another test runs.
  catalogue::setExportFilePicker({});
  EXPECT_FALSE(w.isVisible());
  // sizeof counts the closing NUL, so the new file must be longer than 15 bytes.
  EXPECT_GT(QFileInfo(file).size(), qint64(sizeof("earlier export")));
  // The folder is remembered with a final slash once an export has worked.
  EXPECT_EQ(shared().settings.LastCHIExportDir, dir.path() + QLatin1Char('/'));
}

// A name the file's code page cannot hold is told by name before anything is written; the
// window stays open with its choice, so the chart can be left out.
TEST_F(Export, ANameTheFileCannotHoldIsToldAndNothingIsWritten) {
  // Windows-1252 has a code for Š but none for the Greek letters, so exactly one of the two names
  // must be refused.
  addFull(QString::fromUtf8("Šibenik"), true);
  addFull(QString::fromUtf8("Ύδρα"), true);
  gpsexpch w;
  w.show();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.chi"));
  catalogue::setExportFilePicker([file](const QString&, QString* f) {
    *f = file;
    return true;
  });
  w.List1->selectAll();
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  // One message for the whole export, not one for each chart.
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("Nothing was written.")));
  // The name stands in quotes on a line of its own at the end. The other chart can be written and
  // so must not be listed.
  EXPECT_TRUE(messages_.lastText().endsWith(QString::fromUtf8("\n\"Ύδρα\""))) << messages_.lastText().toStdString();
  EXPECT_FALSE(messages_.lastText().contains(QString::fromUtf8("Šibenik")));
  // The names are checked before the file is opened, so not even an empty file may be left.
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Command1->isEnabled());

  // Without it the other chart is written, Š as Windows-1252 writes it (0x8A).
  for (int r = 0; r < w.List1->count(); ++r)
    w.List1->item(r)->setSelected(w.List1->item(r)->text().startsWith(QChar(0x160)));
  // Only the name starting with Š (0x160) is still selected, in the same window and with the same
  // picker.
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  catalogue::setExportFilePicker({});
  EXPECT_FALSE(w.isVisible());
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Compared as bytes, with the line ends around it, so that a UTF-8 file or a replaced letter
  // would fail.
  EXPECT_TRUE(
      written.readAll().contains("\r\nDescription = \x8A"
                                 "ibenik\r\n"));
}

// ---- every chart row of a catalogue made from the real charts ----

// What the catalogue needs of a KAP text header (records up to the byte 0x1A; a line
// that starts with blanks continues the record before it).
struct KapHeader {
  QString name, projection, depthUnits, editionDate;
  int width = 0, height = 0, scale = 0;
  struct Ref {
    // Picture position first and then the geographic one, in the order of the record.
    double x, y, lat, lon;
  };
  std::vector<Ref> refs;
  // Corner points of the chart's border, latitude first.
  std::vector<std::pair<double, double>> border;
};

// Returns the text between \"KEY=\" and the next comma, or a null string when the key is absent.
// With RA the search goes on to the second comma, so \"RA=637,665,DU=254\" gives \"637,665\".
QString fieldOf(const QString& record, const QString& key) {
  const int at = record.indexOf(key + QLatin1Char('='));
  if (at < 0) return QString();
  const int start = at + key.size() + 1;
  int end = record.indexOf(QLatin1Char(','), start);
  // RA= holds two numbers.
  if (key == QLatin1String("RA") && end >= 0) end = record.indexOf(QLatin1Char(','), end + 1);
  // A length of -1 takes everything to the end, for the last field of a record.
  return record.mid(start, end < 0 ? -1 : end - start);
}

// An unreadable file gives an empty header, which SetUp passes over because it has no reference
// points.
KapHeader readKap(const QString& path) {
  KapHeader h;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return h;
  // The picture data follows the text, so a limited piece from the start is enough and is then cut
  // at the 0x1A byte.
  QByteArray head = f.read(400000);
  const int end = head.indexOf(char(0x1A));
  if (end >= 0) head.truncate(end);
  QStringList records;
  // Splitting at runs of CR and LF takes either kind of line end. A continued line is joined with
  // a comma, so that its fields part like the others.
  for (const QString& raw : QString::fromLatin1(head).split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
    if (raw.startsWith(QLatin1Char(' ')) && !records.isEmpty())
      records.last() += QLatin1Char(',') + raw.trimmed();
    else if (!raw.isEmpty())
      records << raw;
  }
  for (const QString& r : records) {
    // The four characters of the record name and its slash are dropped. In a REF or PLY record
    // part 0 is then the number of the point, and the values start at part 1.
    const QStringList parts = r.mid(4).split(QLatin1Char(','));
    if (r.startsWith(QLatin1String("BSB/"))) {
      h.name = fieldOf(r, QStringLiteral("NA"));
      const QStringList ra = fieldOf(r, QStringLiteral("RA")).split(QLatin1Char(','));
      if (ra.size() == 2) h.width = ra[0].toInt(), h.height = ra[1].toInt();
    } else if (r.startsWith(QLatin1String("KNP/"))) {
      h.scale = fieldOf(r, QStringLiteral("SC")).toInt();
      h.projection = fieldOf(r, QStringLiteral("PR"));
      h.depthUnits = fieldOf(r, QStringLiteral("UN"));
    } else if (r.startsWith(QLatin1String("CED/"))) {
      h.editionDate = fieldOf(r, QStringLiteral("ED"));
    } else if (r.startsWith(QLatin1String("REF/")) && parts.size() >= 5) {
      h.refs.push_back({parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble()});
    } else if (r.startsWith(QLatin1String("PLY/")) && parts.size() >= 3) {
      h.border.push_back({parts[1].toDouble(), parts[2].toDouble()});
    }
  }
  return h;
}

// Puts one row in Charts for each usable KAP file and keeps the same values in rows_, in the same
// order. The tests export the keys and compare the file with rows_, not with the database.
class RealCatalogue : public Export {
 protected:
  struct Row {
    int id = 0;
    QString description, bitmap;
    bool mercator = false;
    double lat1, lon1, lat2, lon2, lat3, lon3, x1, y1, x2, y2, x3, y3, latmin, lonmin, latmax, lonmax, milelat, milelon;
    int width = 0, height = 0;
    QString scale, depth, revised;
    QStringList folders;
  };

  void SetUp() override {
    Export::SetUp();
    // Without the chart files rows_ stays empty, and each test asks for the data first.
    const QString charts = test::realData(QStringLiteral("charts"));
    if (charts.isEmpty()) return;
    // The second name contains quote marks, which have to pass through the database and the file
    // unchanged.
    const int folderA = addFolder(QStringLiteral("Pacific")), folderB = addFolder(QStringLiteral("Kapstadt 'x'"));
    QDirIterator it(charts, {QStringLiteral("*.KAP")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const KapHeader h = readKap(path);
      // Three reference points and the first border point are read below without a further check,
      // so headers lacking them are left out here.
      if (h.refs.size() < 3 || h.border.empty() || h.width <= 0) continue;
      Row r;
      // Cut to 50 characters, the width of the description column in version 2.0; scale, depth and
      // date are cut to 15.
      r.description = h.name.left(50);
      r.bitmap = path;
      r.mercator = h.projection.contains(QStringLiteral("MERCATOR"), Qt::CaseInsensitive);
      r.lat1 = h.refs[0].lat, r.lon1 = h.refs[0].lon, r.x1 = h.refs[0].x, r.y1 = h.refs[0].y;
      r.lat2 = h.refs[1].lat, r.lon2 = h.refs[1].lon, r.x2 = h.refs[1].x, r.y2 = h.refs[1].y;
      // The third point is narrowed to single precision before it is stored, and the test compares
      // it with wider tolerances than the first two.
      r.lat3 = float(h.refs[2].lat), r.lon3 = float(h.refs[2].lon), r.x3 = float(h.refs[2].x),
      r.y3 = float(h.refs[2].y);
      // Starts from a real border point and not from zero, which would stay as the maximum for a
      // chart wholly in southern or western waters.
      r.latmin = r.latmax = h.border[0].first;
      r.lonmin = r.lonmax = h.border[0].second;
      for (const auto& [lat, lon] : h.border) {
        r.latmin = std::min(r.latmin, lat), r.latmax = std::max(r.latmax, lat);
        r.lonmin = std::min(r.lonmin, lon), r.lonmax = std::max(r.lonmax, lon);
      }
      // Pixels to a minute: a picture 6000 high over half a degree, or 30 minutes, gives 200.
      r.milelat = h.height / ((r.latmax - r.latmin) * 60);
      r.milelon = h.width / ((r.lonmax - r.lonmin) * 60);
      r.width = h.width;
      r.height = h.height;
      r.scale = QString::number(h.scale).left(15);
      r.depth = h.depthUnits.left(15);
      r.revised = h.editionDate.left(15);
      // The picture size goes in as 15 times the pixels, which the version 3.0 export divides out
      // again and version 2.0 writes as it is.
      exec(QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
                          "longitude2, latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, "
                          "latmax, lonmax, milelat, milelon, top_margin, bottom_margin, left_margin, right_margin, "
                          "Scale, Depth, Revised) VALUES (?1, ?2, ?3, 116, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                          "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, 0, 0, 0, 0, ?24, ?25, ?26)"),
           {r.description,
            r.bitmap,
            r.mercator ? -1 : 0,
            r.lat1,
            r.lon1,
            r.lat2,
            r.lon2,
            r.lat3,
            r.lon3,
            r.x1,
            r.y1,
            r.x2,
            r.y2,
            r.x3,
            r.y3,
            double(r.width * 15),
            double(r.height * 15),
            r.latmin,
            r.lonmin,
            r.latmax,
            r.lonmax,
            r.milelat,
            r.milelon,
            r.scale,
            r.depth,
            r.revised});
      // Asked straight after the chart's insert, because addMember inserts a row too and would
      // change the answer.
      r.id = lastId();
      // The size is taken before this row is added. Row 0 goes into both folders, row 1 into none,
      // row 2 into the first and row 3 into the second, so the first four rows cover every
      // combination. The names are kept in the order the export is expected to list them.
      if (rows_.size() % 2 == 0) {
        addMember(folderA, r.id);
        r.folders << QStringLiteral("Pacific");
      }
      if (rows_.size() % 3 == 0) {
        addMember(folderB, r.id);
        r.folders << QStringLiteral("Kapstadt 'x'");
      }
      rows_.push_back(r);
    }
  }
  QList<int> keys() const {
    QList<int> k;
    for (const Row& r : rows_) k << r.id;
    return k;
  }
  std::vector<Row> rows_;
};

// A number of the file read back: the C form, nothing else on the line.
double number(const QString& text, bool* ok) {
  QString t = text;
  // The blank that stands in for a plus sign. A minus would be in the same place and is left for
  // the conversion.
  if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  *ok = !t.contains(QLatin1Char('e'), Qt::CaseInsensitive) && !t.isEmpty();
  bool parsed = false;
  const double v = t.toDouble(&parsed);
  *ok = *ok && parsed;
  return v;
}

TEST_F(RealCatalogue, Version3GivesBackEveryRow) {
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts")));
  ASSERT_GE(rows_.size(), 5u);
  const QStringList l = lines(catalogue::ChartInfoV3(*db_, keys(), true).text);
  int at = 1;
  for (const Row& r : rows_) {
    ASSERT_LT(at, l.size());
    ASSERT_EQ(l[at++], QString());
    QMap<QString, QString> fields;
    QStringList folders;
    // A chart may be in several folders, so Folder lines are collected in a list in their order;
    // the other keys go into a map.
    for (; at < l.size() && l[at] != QLatin1String("End"); ++at) {
      // Parted at the first \" = \", so a value that contains the same characters stays whole.
      const int eq = l[at].indexOf(QStringLiteral(" = "));
      ASSERT_GT(eq, 0) << l[at].toStdString();
      const QString key = l[at].left(eq), value = l[at].mid(eq + 3);
      if (key == QLatin1String("Folder"))
        folders << value;
      else
        fields.insert(key, value);
    }
    ++at;  // End
    SCOPED_TRACE(r.description.toStdString());
    EXPECT_EQ(fields.value(QStringLiteral("Description")), r.description);
    EXPECT_EQ(fields.value(QStringLiteral("ImageName")), QFileInfo(r.bitmap).fileName());
    EXPECT_EQ(fields.value(QStringLiteral("Mercator")), r.mercator ? QStringLiteral("True") : QStringLiteral("False"));
    // Asks for a plain number without exponent as well as for the right value, so a field that is
    // missing fails too.
    auto same = [&](const char* key, double expected, double tolerance) {
      bool ok = false;
      const double v = number(fields.value(QLatin1String(key)), &ok);
      EXPECT_TRUE(ok) << key << " " << fields.value(QLatin1String(key)).toStdString();
      EXPECT_NEAR(v, expected, tolerance) << key;
    };
    // Fifteen significant digits leave at least twelve decimals for a coordinate below 1000, which
    // is why so narrow a tolerance holds.
    same("Latitude1", r.lat1, 1e-12);
    same("Longitude1", r.lon1, 1e-12);
    same("Latitude2", r.lat2, 1e-12);
    same("Longitude2", r.lon2, 1e-12);
    same("X1", r.x1, 1e-9);
    same("Y2", r.y2, 1e-9);
    // A Mercator chart is calibrated by two points, and its record must not mention a third.
    if (!r.mercator) {
      same("Latitude3", r.lat3, 1e-4);
      same("Y3", r.y3, 1e-2);
    } else {
      EXPECT_FALSE(fields.contains(QStringLiteral("Latitude3")));
    }
    // Zero tolerance: the division by 15 has to give back the exact pixel count.
    same("Width", r.width, 0);
    same("Height", r.height, 0);
    EXPECT_EQ(fields.value(QStringLiteral("Scale")), r.scale);
    EXPECT_EQ(fields.value(QStringLiteral("Depth")), r.depth);
    EXPECT_EQ(fields.value(QStringLiteral("RevisionDate")), r.revised);
    EXPECT_EQ(fields.value(QStringLiteral("Datum")), QStringLiteral("WGS-84"));
    EXPECT_EQ(folders, r.folders);
  }
  // Nothing may follow the last End.
  EXPECT_EQ(at, l.size());
}

TEST_F(RealCatalogue, Version2ColumnsGiveBackEveryRow) {
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts")));
  ASSERT_GE(rows_.size(), 5u);
  // Charts of a large scale have more than 999.99999 pixels to a minute: their lines would
  // not keep the columns; charts of three points would lose their calibration. Version 2.0
  // refuses them and the rest goes through.
  std::vector<Row> fitting;
  QList<int> fittingKeys;
  int wide = 0;
  for (const Row& r : rows_) {
    // From 999.999995 on, five decimals round up to 1000.00000, which takes eleven characters with
    // its sign.
    if (r.mercator && std::fabs(r.milelat) < 999.999995 && std::fabs(r.milelon) < 999.999995) {
      fitting.push_back(r);
      fittingKeys << r.id;
    } else if (wide == 0) {
      // Keeps the first chart that does not fit; 0 means there is none, as the row keys are not
      // zero.
      wide = r.id;
    }
  }
  if (wide != 0) {
    // With such a chart among the keys the whole catalogue is refused, so no partial text may come
    // back.
    const catalogue::ChiExport refused = catalogue::ChartInfoV2(*db_, keys());
    EXPECT_TRUE(refused.text.isEmpty());
    EXPECT_FALSE(refused.refusedChart.isEmpty());
  }
  ASSERT_GE(fitting.size(), 3u);
  const catalogue::ChiExport out = catalogue::ChartInfoV2(*db_, fittingKeys);
  ASSERT_TRUE(out.refusedChart.isEmpty()) << out.refusedChart.toStdString();
  const QStringList l = lines(out.text);
  // The title and one line for each chart.
  ASSERT_EQ(size_t(l.size()), fitting.size() + 1);
  for (size_t i = 0; i < fitting.size(); ++i) {
    const Row& r = fitting[i];
    const QString& line = l[int(i) + 1];
    SCOPED_TRACE(r.description.toStdString());
    EXPECT_EQ(line.left(50).trimmed(), r.description.trimmed());
    // In column order, so that number k starts at 50 + 10 * k: latmin, with k = 4, is at 90.
    const double fixed[] = {r.lat1,   r.lon1,   r.lat2,   r.lon2,    r.latmin,
                            r.lonmin, r.latmax, r.lonmax, r.milelat, r.milelon};
    for (int k = 0; k < 10; ++k) {
      const QString field = line.mid(50 + 10 * k, 10);
      EXPECT_TRUE(field.startsWith(QLatin1Char('+')) || field.startsWith(QLatin1Char('-'))) << field.toStdString();
      // After the sign come exactly three whole digits, which puts the point at place 4; a wider
      // number would move it.
      EXPECT_EQ(field.indexOf(QLatin1Char('.')), 4) << field.toStdString();
      // Half a unit of the fifth decimal, the most that rounding can take away, with a little room
      // for the binary form.
      EXPECT_NEAR(field.toDouble(), fixed[k], 5.000001e-6) << k;
    }
    // The positions can have fractions but the columns hold whole numbers, so the expected value
    // goes through RoundToWhole before it is compared.
    const double whole[] = {r.x1, r.y1, r.x2, r.y2, double(r.width * 15), double(r.height * 15)};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(line.mid(150 + 6 * k, 6).toLongLong(), RoundToWhole(whole[k])) << k;
    EXPECT_EQ(line.mid(186, 7), QStringLiteral("0000116"));
    EXPECT_EQ(line.mid(193, 50).trimmed(), QStringLiteral("WGS-84"));
    // The last column is not filled out with blanks, so it is compared without trimming.
    EXPECT_EQ(line.mid(243), QFileInfo(r.bitmap).fileName());
  }
}

}  // namespace
}  // namespace bw
