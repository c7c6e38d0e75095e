// Importing chart information files into the catalogue: files written by the catalogue's
// export read back to the same rows, the rules of each version, and the failures that
// leave the catalogue as it was.
#include "chartimport/chartinfoimport.h"

#include <QRegularExpression>
#include <cerrno>
#include <cmath>

#include "catalogue/calib_support.h"
#include "catalogue/chartinfoexport.h"
#include "chartimport/chartinfofile.h"
#include "chartimport_fixture.h"
#include "chartview/calibration.h"
#include "commalocale.h"
#include "databasedump.h"
#include "systemerror.h"

namespace bw {
namespace {

// Meridional parts in minutes as the nautical tables give them: 7915.7 log10 tan(45 + lat/2).
double Parts(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * M_PI / 180)); }

// The final join adds a line end after the last line too, so a record's closing "End" or a
// fixed-column line is a complete line. toLatin1 turns characters above U+00FF into "?", so file
// text built here has to stay within Latin-1; names beyond it go through the export instead.
QByteArray Crlf(const QStringList& lines) {
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// A version 3 record; `extra` replaces keys by their lines.
QStringList V3(const QString& description, const QString& picture, const QStringList& folders = {},
               const QString& datum = QStringLiteral("WGS-84"), double lat2 = 51) {
  // The empty string at index 0 separates records and also fixes the numbering that the tests edit
  // by: 1 is Description, 2 ImageName, 3 Mercator, 4 to 7 the two positions, 8 to 11 X1 to Y2, 12
  // and 13 Width and Height, 14 to 17 the margins, 18 Scale and 21 Datum. Adding or moving a line
  // here shifts those edits onto other keys without a compile error.
  QStringList l = {QString(),
                   QStringLiteral("Description = ") + description,
                   QStringLiteral("ImageName = ") + picture,
                   QStringLiteral("Mercator = True"),
                   QStringLiteral("Latitude1 =  52"),
                   QStringLiteral("Longitude1 =  4"),
                   QStringLiteral("Latitude2 = ") + QString::number(lat2),
                   QStringLiteral("Longitude2 =  5"),
                   QStringLiteral("X1 =  0"),
                   QStringLiteral("Y1 =  0"),
                   QStringLiteral("X2 =  600"),
                   QStringLiteral("Y2 =  960"),
                   QStringLiteral("Width =  600"),
                   QStringLiteral("Height =  960"),
                   QStringLiteral("TopMargin =  0"),
                   QStringLiteral("BottomMargin =  0"),
                   QStringLiteral("LeftMargin =  0"),
                   QStringLiteral("RightMargin =  0"),
                   QStringLiteral("Scale = 1:50000"),
                   QStringLiteral("Depth = Meters"),
                   QStringLiteral("RevisionDate = 2024"),
                   QStringLiteral("Datum = ") + datum};
  // Folder lines come after index 21, so a record with folders keeps the same indices for its
  // other keys but grows in length. That matters where a test expects a line number in a message.
  for (const QString& f : folders) l << QStringLiteral("Folder = ") + f;
  // "End" closes the record; without folders it is the 23rd line, at index 22.
  l << QStringLiteral("End");
  return l;
}
// The first line of a file decides its version. ChartInfoVersion reads it back from the file, so a
// test picks the rules it wants by putting one of these three lines first.
const QString kV3 = QStringLiteral("Brimwave Pro Chart Information 3.0");
const QString kV2 = QStringLiteral("BRIMWAVE Chart Information 2.0");
const QString kV1 = QStringLiteral("BRIMWAVE Chart Information 1.0");

// A version 1 or 2 line: Mercator chart, datum number and (version 2) datum name.
QString Fixed(const QString& description, const QString& picture, int datum = 116,
              const QString& datumName = QStringLiteral("WGS-84"), int version = 2,
              const QString& lat1 = QStringLiteral("+052.00000"), const QString& lon1 = QStringLiteral("+004.00000")) {
  // Columns counted from 1: description 1-50, then ten fields of ten: latitude1 51, longitude1 61,
  // latitude2 71, longitude2 81, southern limit 91, western 101, northern 111, eastern 121,
  // milelat 131, milelon 141. Six fields of six follow from 151: x1, y1, x2, y2, then width 175
  // and height 181 in fifteenths of a pixel, so 009000 is 600 pixels and 014400 is 960. The datum
  // number fills 187-193. leftJustified pads but does not cut, so a description over 50 characters
  // would push every later field to the right.
  QString l = description.leftJustified(50, QLatin1Char(' ')) + lat1 + lon1 +
              QStringLiteral(
                  "+051.00000+005.00000+051.00000+004.00000+052.00000+005.00000+012.50000+007.25000"
                  "000010000020000600000400009000014400") +
              QString::number(datum).rightJustified(7, QLatin1Char('0'));
  // The name takes columns 194-243, so the picture starts at column 244 in version 2 and at 194 in
  // version 1.
  if (version == 2) l += datumName.leftJustified(50, QLatin1Char(' '));
  return l + picture;
}

// Gives the tests a single way to run an import: the version is taken from the file itself, and
// the progress callback is recorded for checking.
class ChartInfoImport : public test::ImportFixture {
 protected:
  // The path has to name a file that is already written, because its version is read before the
  // import starts. `copy` asks for the pictures to be copied to the chart folder. The result
  // reports whether the file was committed and how many charts were stored or skipped; the texts
  // shown to the user are in messages_, which this method does not clear.
  ChartInfoImportResult import(const QString& path, bool copy = false) {
    const int16_t v = ChartInfoVersion(path);
    // An EXPECT and not an ASSERT, since the method returns a value and gtest's ASSERT macros need
    // a void function. The import therefore still runs with version 0 after this failure.
    EXPECT_NE(v, 0) << path.toStdString();
    seen_.clear();
    return ImportChartInfoData(*db_, path, copy, v, [this](const QString& d) { seen_ << d; });
  }
  // The content holds the file's own name, so a test that reads a copy back can tell which picture
  // it came from and whether an older file was replaced.
  QString picture(const QString& name) { return importFile(name, "picture " + name.toLatin1()); }

  // Descriptions in the order the import reported them, for the last call of import() alone.
  QStringList seen_;
};

// Files are read and written with "." whatever the locale; the reruns check it.
TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

// ---- files written by the catalogue's export ----

TEST_F(ChartInfoImport, Version3WrittenByTheExportReadsBackToTheSameRows) {
  // A Mercator chart whose reference points are its corners, and a three-point chart
  // whose corners are its points, so the bounds the import works out are those corners.
  exec(QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
                      "longitude2, latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, latmax, "
                      "lonmax, milelat, milelon, top_margin, bottom_margin, left_margin, right_margin, Scale, Depth, "
                      "Revised, bsb) VALUES ('Mercator chart', 'C:\\old\\m.png', -1, 116, 52, 4, 51, 5, 0, 0, 0, 0, "
                      "600, 960, 0, 0, 9000, 14400, 51, 4, 52, 5, ?1, 10, 0, 0, 0, 0, '1:50000', 'Meters', '2024', 0)"),
       {960 / (Parts(52) - Parts(51))});
  // Three points make this chart: (0, 0), (500, 0) and (0, 400) pixels, at 36 S 174.5 E, 36 S 175
  // E and 37 S 174.5 E. The size is stored in fifteenths of a pixel, 500 x 15 = 7500 and 400 x 15
  // = 6000, so the picture's corners fall on those points. milelat and milelon are 0 because mile
  // scales belong to Mercator charts.
  exec(QStringLiteral(
      "INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
      "longitude2, latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, latmax, "
      "lonmax, milelat, milelon, top_margin, bottom_margin, left_margin, right_margin, Scale, Depth, "
      "Revised, bsb) VALUES ('Skewed chart', '/old/s.png', 0, 115, -36, 174.5, -36, 175, -37, 174.5, "
      "0, 0, 500, 0, 0, 400, 7500, 6000, -37, 174.5, -36, 175, 0, 0, 0, 0, 0, 0, ' ', 'Fathoms', ' ', 0)"));
  const int coast = addFolder(QStringLiteral("Coast"));
  const int north = addFolder(QStringLiteral("North"));
  // Chart 1 is in two folders and chart 2 shares one of them, three memberships over two folders.
  // An import that made a new folder for each Folder line would end with three folders instead of
  // two.
  addMember(coast, 1);
  addMember(north, 1);
  addMember(coast, 2);
  // The rows have to be read before the deletes below, as they are what the imported rows are
  // compared with.
  const auto before = db_->QueryNative(QStringLiteral("SELECT * FROM Charts ORDER BY chart"));
  // The exported bytes go into the import folder unchanged, so the test covers what the export
  // really writes and not a text built by the helpers above.
  const QString file = importFile(QStringLiteral("catalogue.chi"), catalogue::ChartInfoV3(*db_, {1, 2}, true).text);
  // Version 3 refuses a chart whose picture is missing from the folder of the file, so both
  // pictures must be there before the import runs.
  picture(QStringLiteral("m.png"));
  picture(QStringLiteral("s.png"));
  // Memberships go first, so that none is left pointing at a folder or chart already gone. After
  // the three deletes the rows found later can have come from the file and nowhere else.
  exec(QStringLiteral("DELETE FROM \"Folder charts\""));
  exec(QStringLiteral("DELETE FROM Folders"));
  exec(QStringLiteral("DELETE FROM Charts"));

  const ChartInfoImportResult r = import(file);
  EXPECT_TRUE(r.committed);
  EXPECT_EQ(r.stored, 2);
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  EXPECT_EQ(seen_, (QStringList{"Mercator chart", "Skewed chart"}));
  const auto after = db_->QueryNative(QStringLiteral("SELECT * FROM Charts ORDER BY chart"));
  ASSERT_EQ(after.size(), 2);
  // The table definition gives the column names in the order of SELECT *, so a column added to
  // Charts later is compared here without a change to the test.
  const jet::TableDef def = db_->GetTableDef(QStringLiteral("Charts"));
  for (int row = 0; row < 2; ++row) {
    for (int c = 0; c < def.fields.size(); ++c) {
      const QString name = def.fields[c].name.toLower();
      // The number and the creation time belong to the new row, so they may differ from the
      // exported ones.
      if (name == QLatin1String("chart") || name == QLatin1String("created")) continue;
      const jet::Value& was = before[row][c];
      const jet::Value& is = after[row][c];
      if (name == QLatin1String("bitmap")) {
        // The folder stored with the old row is dropped, whether it was written with backslashes
        // or slashes: C:\old\m.png comes back as m.png in the folder of the imported file.
        EXPECT_EQ(is.toString(), importDir_ + (row == 0 ? "m.png" : "s.png"));
      } else if (was.kind() == jet::Value::Kind::Text) {
        EXPECT_EQ(is.toString(), was.toString()) << name.toStdString();
      } else {
        // The scales are worked out from meridional parts taken in single precision.
        const double relative = name == QLatin1String("milelat") ? 1e-5 : 1e-6;
        // The tolerance grows with the value but does not shrink below that of 1: a size of 9000
        // may differ by 0.009, a column holding 0 by 0.000001. Without the lower bound of 1, a 0
        // would have to match exactly.
        EXPECT_NEAR(is.toDouble(), was.toDouble(), relative * std::max(1.0, std::fabs(was.toDouble())))
            << row << " " << name.toStdString();
      }
    }
  }
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 2);
  EXPECT_EQ(memberships(), 3);
  // The totals above would also fit memberships tied to the wrong charts. This join checks one
  // pair by name, since the numbers of folders and charts may have changed.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" m JOIN Folders f ON f.folder = m.folder "
                                 "JOIN Charts c ON c.chart = m.chart WHERE f.description = 'North' AND "
                                 "c.description = 'Mercator chart'")),
            1);
}

// Each number chosen here fits the fixed columns exactly, with at most five decimals, and the
// fields version 2 has no column for hold what its import stores for them: -1 for x3 and y3, 0 for
// the margins, a blank for Scale, Depth and Revised. That allows the comparison of doubles without
// a tolerance. The sizes are whole pixels: 9555 is 637 x 15 and 9975 is 665 x 15.
TEST_F(ChartInfoImport, Version2WrittenByTheExportReadsBackToTheSameRows) {
  exec(
      QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
                     "longitude2, latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, latmax, "
                     "lonmax, milelat, milelon, top_margin, bottom_margin, left_margin, right_margin, Scale, Depth, "
                     "Revised, bsb) VALUES ('Harbour', 'C:\\old\\h.png', -1, 115, 52.375, -4.12, 51.5, -3.25, 0, 0, "
                     "10, 20, 600, 400, -1, -1, 9555, 9975, 51.5, -4.12, 52.375, -3.25, 12.5, 7.25, 0, 0, 0, 0, ' ', "
                     "' ', ' ', 0)"));
  const auto before = db_->QueryNative(QStringLiteral("SELECT * FROM Charts"));
  const QString file = importFile(QStringLiteral("v2.chi"), catalogue::ChartInfoV2(*db_, {1}).text);
  exec(QStringLiteral("DELETE FROM Charts"));
  // No h.png is made first: without copying, version 2 stores the path in the chart folder and
  // does not ask for the picture.
  EXPECT_TRUE(import(file).committed);
  const auto after = db_->QueryNative(QStringLiteral("SELECT * FROM Charts"));
  ASSERT_EQ(after.size(), 1);
  const jet::TableDef def = db_->GetTableDef(QStringLiteral("Charts"));
  for (int c = 0; c < def.fields.size(); ++c) {
    const QString name = def.fields[c].name.toLower();
    if (name == QLatin1String("chart") || name == QLatin1String("created")) continue;
    if (name == QLatin1String("bitmap"))
      EXPECT_EQ(after[0][c].toString(), chartDir_ + QStringLiteral("h.png"));
    else if (before[0][c].kind() == jet::Value::Kind::Text)
      EXPECT_EQ(after[0][c].toString(), before[0][c].toString()) << name.toStdString();
    else
      EXPECT_DOUBLE_EQ(after[0][c].toDouble(), before[0][c].toDouble()) << name.toStdString();
  }
}

// Names in the Western letters of Windows-1252 (Croatian Š and Ž, the euro sign, a dash)
// leave in that code page byte for byte as iconv writes it, and come back whole, each chart
// on its own row; a text the code page cannot hold (Greek, Croatian Č) stops the export by
// the chart's name, so no chart comes back as "?" or under another chart's name.
TEST_F(ChartInfoImport, WesternNamesComeBackWholeAndOthersAreRefusedByName) {
  if (!test::HaveTool("iconv")) GTEST_SKIP() << "iconv is missing";
  // The expected bytes come from a separate program, so a mistake in the export's own code page
  // table cannot hide by appearing on both sides of the comparison.
  auto windows1252 = [](const QString& text) {
    return test::RunTool(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "WINDOWS-1252"}, text.toUtf8());
  };
  // Texts are bound as parameters, so the accented letters reach the row unchanged. The returned
  // number is the key to pass to the export or to addMember.
  auto add = [this](const QString& description, const QString& picture) {
    exec(QStringLiteral("INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, "
                        "longitude2, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, latmax, lonmax, milelat, "
                        "milelon, top_margin, bottom_margin, left_margin, right_margin, Scale, Depth, Revised, bsb) "
                        "VALUES (?1, ?2, -1, 115, 43.75, 15.75, 43.7, 15.95, 10, 20, 600, 400, -1, -1, 9555, 9975, "
                        "43.7, 15.75, 43.75, 15.95, 12.5, 7.25, 0, 0, 0, 0, ' ', ' ', ' ', 0)"),
         {description, QStringLiteral("C:\\old\\") + picture});
    return lastId();
  };
  const QStringList names = {QString::fromUtf8("Šibenik"), QString::fromUtf8("Žirje"), QString::fromUtf8("Harbour €")};
  const QStringList pictures = {QString::fromUtf8("Šibenik.png"), QString::fromUtf8("Žirje – sjever.png"),
                                QStringLiteral("harbour.png")};
  const QString folder = QString::fromUtf8("Kornati – Žut");
  // Both versions run over the same names. Each round empties the tables first, because an import
  // matches charts by description and would otherwise update the rows left by the round before.
  for (int version : {3, 2}) {
    SCOPED_TRACE(version);
    exec(QStringLiteral("DELETE FROM \"Folder charts\""));
    exec(QStringLiteral("DELETE FROM Folders"));
    exec(QStringLiteral("DELETE FROM Charts"));
    QList<int> keys;
    for (int i = 0; i < names.size(); ++i) keys << add(names[i], pictures[i]);
    // One chart in a folder is enough to bring the folder's name into the version 3 file.
    addMember(addFolder(folder), keys.first());
    const catalogue::ChiExport out =
        version == 3 ? catalogue::ChartInfoV3(*db_, keys, true) : catalogue::ChartInfoV2(*db_, keys);
    // The streamed text is evaluated only if the assertion fails, so first() is not called on an
    // empty list.
    ASSERT_TRUE(out.unwritable.isEmpty()) << out.unwritable.first().description.toStdString();
    ASSERT_FALSE(out.text.isEmpty());
    // The folder's name is looked for in version 3 alone, because version 2 has no place for
    // folders.
    for (const QString& text : names + pictures + (version == 3 ? QStringList{folder} : QStringList{})) {
      const QByteArray bytes = windows1252(text);
      // contains() is true for an empty array, so an iconv run that gave nothing would make the
      // next check pass without testing anything.
      ASSERT_FALSE(bytes.isEmpty()) << text.toStdString();
      EXPECT_TRUE(out.text.contains(bytes)) << text.toStdString();
    }
    const QString file = importFile(QStringLiteral("western%1.chi").arg(version), out.text);
    for (const QString& p : pictures) picture(p);
    // Empties the tables a second time, now between export and import, so the rows counted below
    // were read from the file.
    exec(QStringLiteral("DELETE FROM \"Folder charts\""));
    exec(QStringLiteral("DELETE FROM Folders"));
    exec(QStringLiteral("DELETE FROM Charts"));
    const ChartInfoImportResult r = import(file);
    ASSERT_TRUE(r.committed) << messages_.lastText().toStdString();
    EXPECT_EQ(r.stored, 3);
    EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
    // The two versions store different folders: version 3 the one the file lies in, version 2 the
    // chart folder, even though the pictures were not copied there.
    const QString dir = version == 3 ? importDir_ : chartDir_;
    // The binary collation demands the exact letters, and the description and the picture must be
    // found on the same row. A chart stored under its neighbour's name would give a count of 0.
    for (int i = 0; i < names.size(); ++i)
      EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE description = ?1 COLLATE BINARY AND "
                                     "bitmap = ?2"),
                      {names[i], dir + pictures[i]}),
                1)
          << names[i].toStdString();
    if (version == 3)
      EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders WHERE description = ?1 COLLATE BINARY"), {folder}),
                1);
  }

  // Greek, a Croatian letter outside the code page, and a Latin chart in a Greek folder.
  add(QString::fromUtf8("Ύδρα"), QStringLiteral("hydra.png"));
  add(QString::fromUtf8("Čiovo"), QStringLiteral("ciovo.png"));
  // The chart's own name and picture are plain Latin, so a refusal of this chart can come from its
  // folder's name alone.
  const int hvar = add(QStringLiteral("Hvar"), QStringLiteral("hvar.png"));
  addMember(addFolder(QString::fromUtf8("Κυκλάδες")), hvar);
  // The three charts left from the version 2 round are exported along with the new ones. Their
  // names can be written, so the empty text below shows that one refused chart holds back the
  // whole export. The order by number makes the order of the refusals predictable.
  QList<int> all;
  for (const auto& row : db_->QueryNative(QStringLiteral("SELECT chart FROM Charts ORDER BY chart")))
    all << int(row.first().toLong());
  for (int version : {3, 2}) {
    SCOPED_TRACE(version);
    const catalogue::ChiExport out =
        version == 3 ? catalogue::ChartInfoV3(*db_, all, true) : catalogue::ChartInfoV2(*db_, all);
    EXPECT_TRUE(out.text.isEmpty()) << "nothing is written";
    QStringList refused;
    // Pairs the chart with the text that could not be written. They are the same where the
    // description is at fault, and differ for Hvar, where the text is the folder's name.
    for (const auto& u : out.unwritable) refused << u.description + QLatin1Char('|') + u.text;
    QStringList expected = {QString::fromUtf8("Ύδρα|Ύδρα"), QString::fromUtf8("Čiovo|Čiovo")};
    if (version == 3) expected << QString::fromUtf8("Hvar|Κυκλάδες");  // only version 3 writes folders
    EXPECT_EQ(refused, expected);
  }
}

// ---- the rules of each version ----

// Latitude of a number of meridional parts, by the inverse of the tables' formula.
double LatitudeOfParts(double parts) { return 2 * (std::atan(std::pow(10.0, parts / 7915.7)) * 180 / M_PI - 45); }

// Width 600 and height 960 with margins of 30, 60, 48 and 96 leave the chart between x 30 and 540
// and y 48 and 864. The same corners are then worked out in two ways: by straight proportion for
// the three-point chart, and through meridional parts for the latitudes of the Mercator chart.
TEST_F(ChartInfoImport, BoundsAreTheInnerCornersOfTheMargins) {
  picture(QStringLiteral("a.png"));
  // Works by the indices of V3, so it has to run before lines are inserted; afterwards 14 to 17
  // would be other keys.
  auto margins = [](QStringList l) {
    l[14] = QStringLiteral("TopMargin = 48");
    l[15] = QStringLiteral("BottomMargin = 96");
    l[16] = QStringLiteral("LeftMargin = 30");
    l[17] = QStringLiteral("RightMargin = 60");
    return l;
  };
  QStringList linear = margins(V3(QStringLiteral("Linear"), QStringLiteral("a.png")));
  linear[3] = QStringLiteral("Mercator = False");
  linear[6] = QStringLiteral("Latitude2 = 52");
  // The two inserted lines move X1 to index 10, Y1 to 11, X2 to 12 and Y2 to 13, which is why the
  // edits below use those numbers. The result is three points: (0, 0) at 52 N 4 E, (600, 0) at 52
  // N 5 E and (0, 960) at 51 N 4 E.
  linear.insert(8, QStringLiteral("Latitude3 = 51"));
  linear.insert(9, QStringLiteral("Longitude3 = 4"));
  linear[12] = QStringLiteral("X2 = 600");
  linear[13] = QStringLiteral("Y2 = 0");
  linear.insert(14, QStringLiteral("X3 = 0"));
  linear.insert(15, QStringLiteral("Y3 = 960"));
  const QStringList mercator = margins(V3(QStringLiteral("Mercator"), QStringLiteral("a.png")));
  ASSERT_TRUE(import(importFile(QStringLiteral("m.chi"), Crlf(QStringList{kV3} + linear + mercator))).committed);
  // Three points: pixel (30, 48) and (600 - 60, 960 - 96) by plain proportion.
  EXPECT_NEAR(column(QStringLiteral("Linear"), QStringLiteral("latmax")).toDouble(), 52 - 48.0 / 960, 1e-6);
  // In numbers the four limits are 51.95 N, 4.05 E, 51.1 N and 4.9 E: one degree spans 960 pixels
  // down and 600 across.
  EXPECT_NEAR(column(QStringLiteral("Linear"), QStringLiteral("lonmin")).toDouble(), 4 + 30.0 / 600, 1e-6);
  EXPECT_NEAR(column(QStringLiteral("Linear"), QStringLiteral("latmin")).toDouble(), 52 - 864.0 / 960, 1e-6);
  EXPECT_NEAR(column(QStringLiteral("Linear"), QStringLiteral("lonmax")).toDouble(), 4 + 540.0 / 600, 1e-6);
  // A three-point chart gets no mile scale.
  EXPECT_EQ(column(QStringLiteral("Linear"), QStringLiteral("milelat")).toDouble(), 0);
  // Mercator: 960 pixels between the meridional parts of 52 and 51 degrees.
  const double perMinute = 960 / (Parts(52) - Parts(51));
  // One degree of latitude here is about 96.4 meridional minutes, so 960 pixels give nearly 9.96
  // pixels a minute. The 48 pixels of the top margin are taken off as meridional parts and turned
  // back into a latitude, because latitude does not change evenly with y on a Mercator chart.
  EXPECT_NEAR(column(QStringLiteral("Mercator"), QStringLiteral("latmax")).toDouble(),
              LatitudeOfParts(Parts(52) - 48 / perMinute), 1e-4);
  EXPECT_NEAR(column(QStringLiteral("Mercator"), QStringLiteral("latmin")).toDouble(),
              LatitudeOfParts(Parts(52) - 864 / perMinute), 1e-4);
  EXPECT_NEAR(column(QStringLiteral("Mercator"), QStringLiteral("lonmin")).toDouble(), 4 + 30.0 / 600, 1e-6);
  EXPECT_NEAR(column(QStringLiteral("Mercator"), QStringLiteral("lonmax")).toDouble(), 4 + 540.0 / 600, 1e-6);
  // Longitude does run evenly with x: 600 pixels over 60 minutes is 10 a minute.
  EXPECT_NEAR(column(QStringLiteral("Mercator"), QStringLiteral("milelon")).toDouble(), 600.0 / 60, 1e-9);
}

TEST_F(ChartInfoImport, ImportingAFileTwiceKeepsOneRowAndOneMembershipEach) {
  picture(QStringLiteral("a.png"));
  QStringList record =
      V3(QStringLiteral("A"), QStringLiteral("a.png"), {QStringLiteral("Coast"), QStringLiteral("North")});
  // 29 characters for a column that keeps 15, to see that the text is cut and the chart still
  // imported.
  record[18] = QStringLiteral("Scale = 1:50000 (soundings in metres)");
  const QString file = importFile(QStringLiteral("a.chi"), Crlf(QStringList{kV3} + record));
  EXPECT_TRUE(import(file).committed);
  // A text longer than its column keeps what fits.
  EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("Scale")).toString(), QStringLiteral("1:50000 (soundi"));
  // Spoils two values so that the second import has to write the row again. Had it merely found
  // the chart and passed it over, x2 and created would still be 1 below.
  exec(QStringLiteral("UPDATE Charts SET created = 1, x2 = 1"));
  EXPECT_TRUE(import(file).committed);
  EXPECT_EQ(charts(), 1);
  // The folders are found again by name and the memberships are not added twice.
  EXPECT_EQ(memberships(), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 2);
  EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("x2")).toDouble(), 600);
  EXPECT_GT(column(QStringLiteral("A"), QStringLiteral("created")).toDouble(), 40000);  // this century
}

TEST_F(ChartInfoImport, DescriptionsMatchWhateverTheirCase) {
  // One existing row for each version, stored in lower case, while the files spell the names in
  // capitals.
  addChart(QStringLiteral("abc"));
  addChart(QStringLiteral("def"));
  picture(QStringLiteral("a.png"));
  import(
      importFile(QStringLiteral("3.chi"), Crlf(QStringList{kV3} + V3(QStringLiteral("ABC"), QStringLiteral("a.png")))));
  import(importFile(QStringLiteral("2.chi"), Crlf({kV2, Fixed(QStringLiteral("DEF"), QStringLiteral("a.png"))})));
  EXPECT_EQ(charts(), 2);
  // Version 3 rewrites the description, so the row takes the spelling of the file.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE description = 'ABC' COLLATE BINARY")), 1);
  // Version 2 leaves the stored spelling alone while it updates the rest; the milelat of 12.5
  // checked next comes from the file's line.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE description = 'def' COLLATE BINARY")), 1);
  EXPECT_EQ(column(QStringLiteral("def"), QStringLiteral("milelat")).toDouble(), 12.5);
}

// A description longer than its column is cut to fit: the cut one never takes the row of
// another picture's chart, the chart is numbered instead, and a second import finds it.
TEST_F(ChartInfoImport, ACutDescriptionTakesNoOtherChartsRow) {
  // 47 characters and 3 more make exactly the 50 the column holds, so "tern part" is what gets cut
  // off and the cut text equals the description of the other chart.
  const QString fifty = QStringLiteral("Approaches to the harbour of a very long name, ") + QStringLiteral("Wes");
  ASSERT_EQ(fifty.size(), 50);
  picture(QStringLiteral("b.png"));
  const int other = addChart(fifty, importDir_ + QStringLiteral("b.png"));
  picture(QStringLiteral("a.png"));
  const QString file =
      importFile(QStringLiteral("long.chi"),
                 Crlf(QStringList{kV3} + V3(fifty + QStringLiteral("tern part"), QStringLiteral("a.png"))));
  // The second run must find the numbered row made by the first. If it looked for the cut
  // description alone it would meet the other chart again and add a third row.
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(import(file).committed) << run;
    EXPECT_EQ(charts(), 2) << run;
    // The number has to fit within the 50 characters too, so four characters of the description
    // give way to " (2)": 46 + 4 = 50.
    EXPECT_EQ(column(fifty.left(46) + QStringLiteral(" (2)"), QStringLiteral("bitmap")).toString(),
              importDir_ + QStringLiteral("a.png"));
    EXPECT_EQ(column(fifty, QStringLiteral("bitmap")).toString(), importDir_ + QStringLiteral("b.png"));
  }
  // Cut to the description of its own row, it updates that row, as any re-import does.
  exec(QStringLiteral("DELETE FROM Charts WHERE chart = ?1"), {other});
  // The remaining row has the picture a.png, the same as in the file. Equal picture and equal cut
  // description mean the same chart, so no number is added this time.
  exec(QStringLiteral("UPDATE Charts SET description = ?1"), {fifty});
  EXPECT_TRUE(import(file).committed);
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(column(fifty, QStringLiteral("x2")).toDouble(), 600);
}

TEST_F(ChartInfoImport, AFixedColumnFileMakesAThreePointChartMercator) {
  exec(
      QStringLiteral("INSERT INTO Charts (description, mercator, x3, y3, top_margin, latitude3) VALUES "
                     "('Skew', 0, 5, 6, 7, 50)"));
  const ChartInfoImportResult r =
      import(importFile(QStringLiteral("2.chi"), Crlf({kV2, Fixed(QStringLiteral("Skew"), QStringLiteral("s.png"))})));
  EXPECT_TRUE(r.committed);
  // The fixed columns have no third point and no margins, so the old values 5, 6, 7 and 50 must be
  // cleared when the row is updated. Left in place, they would describe a three-point chart on a
  // row now marked Mercator.
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("mercator")).toLong(), -1);
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("x3")).toDouble(), -1);
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("y3")).toDouble(), -1);
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("top_margin")).toDouble(), 0);
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("latitude3")).toDouble(), 0);
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("bitmap")).toString(), chartDir_ + QStringLiteral("s.png"));
  EXPECT_EQ(column(QStringLiteral("Skew"), QStringLiteral("Scale")).toString(), QStringLiteral(" "));
}

TEST_F(ChartInfoImport, DatumsFollowEachVersionsRules) {
  picture(QStringLiteral("a.png"));
  import(importFile(
      QStringLiteral("3.chi"),
      Crlf(QStringList{kV3} + V3(QStringLiteral("Unknown"), QStringLiteral("a.png"), {}, QStringLiteral("Mars 2000")) +
           V3(QStringLiteral("Known"), QStringLiteral("a.png"), {}, QStringLiteral("wgs-72")))));
  import(importFile(QStringLiteral("1.chi"),
                    Crlf({kV1, Fixed(QStringLiteral("V1 unknown"), QStringLiteral("a.png"), 9999, {}, 1),
                          Fixed(QStringLiteral("V1 known"), QStringLiteral("a.png"), 116, {}, 1)})));
  import(importFile(
      QStringLiteral("2.chi"),
      Crlf({kV2, Fixed(QStringLiteral("V2 name wins"), QStringLiteral("a.png"), 116, QStringLiteral("WGS-72")),
            Fixed(QStringLiteral("V2 blank name"), QStringLiteral("a.png"), 116, QString()),
            Fixed(QStringLiteral("V2 neither"), QStringLiteral("a.png"), 9999, QStringLiteral("Mars 2000"))})));
  // A datum that is not known is stored as 0 without a message, and the chart is still imported.
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  // 115 stands for WGS-72 and 116 for WGS-84. Version 3 has a name alone, matched whatever its
  // case; version 1 has a number alone. In version 2 a known name wins over the number, as 116
  // with WGS-72 becomes 115, and a blank name leaves the number to decide.
  const std::pair<const char*, int> expected[] = {{"Unknown", 0},    {"Known", 115},        {"V1 unknown", 0},
                                                  {"V1 known", 116}, {"V2 name wins", 115}, {"V2 blank name", 116},
                                                  {"V2 neither", 0}};
  for (auto [name, datum] : expected)
    EXPECT_EQ(column(QLatin1String(name), QStringLiteral("datum")).toLong(), datum) << name;
}

TEST_F(ChartInfoImport, Version101TakesItsPicturePathAsItStandsAndNeverCopies) {
  // This first line differs from that of the other 1.0 format, and the records below it have the
  // keyed form of version 3 and not fixed columns. The picture does not exist, so a check for it
  // or an attempt to copy it would fail the import.
  const QString file = importFile(QStringLiteral("wave.chi"),
                                  Crlf(QStringList{QStringLiteral("Brimwave Pro Tidora Chart Information 1.0")} +
                                       V3(QStringLiteral("Wave"), QStringLiteral("/nowhere/waves/north.gif"))));
  EXPECT_TRUE(import(file, true).committed);
  EXPECT_EQ(column(QStringLiteral("Wave"), QStringLiteral("bitmap")).toString(),
            QStringLiteral("/nowhere/waves/north.gif"));
  EXPECT_TRUE(QDir(chartDir_).entryList(QDir::Files).isEmpty());
}

// ---- failures ----

TEST_F(ChartInfoImport, AnErrorInTheThirdRecordLeavesNoneOfTheFile) {
  picture(QStringLiteral("a.png"));
  // `third` is the faulty record placed after two good ones, and `message` the exact text
  // expected, where %1 stands for the path of the file.
  struct Case {
    const char* name;
    QStringList third;
    QString message;
  };
  QStringList syntax = V3(QStringLiteral("C"), QStringLiteral("a.png"));
  // The equals sign is missing, so the line has no key and value.
  syntax[8] = QStringLiteral("X1 0");
  QStringList end = V3(QStringLiteral("C"), QStringLiteral("a.png"));
  // "End" takes the place of Width, so the record closes before its size is known.
  end[12] = QStringLiteral("End");
  // Keeps indices 0 to 13, up to Height, so the file stops inside the record without an "End".
  const QStringList cut = V3(QStringLiteral("C"), QStringLiteral("a.png")).mid(0, 14);
  QStringList missing = V3(QStringLiteral("C"), QStringLiteral("gone.png"));
  // Both points at 52 N leave no difference of meridional parts to divide the 960 pixels by, so no
  // scale can be worked out.
  QStringList sameLatitudes = V3(QStringLiteral("C"), QStringLiteral("a.png"), {}, QStringLiteral("WGS-84"), 52);
  QStringList blank = V3(QStringLiteral("C"), QStringLiteral("a.png"));
  blank[1] = QStringLiteral("Description =  ");
  // A record with some of its lines, by index, written otherwise.
  const auto changed = [](std::initializer_list<std::pair<int, const char*>> lines) {
    QStringList l = V3(QStringLiteral("C"), QStringLiteral("a.png"));
    for (const auto& [i, text] : lines) l[i] = QLatin1String(text);
    return l;
  };
  const QStringList noWidth = changed({{12, "Width =  0"}});
  const QStringList negativeHeight = changed({{13, "Height = -960"}});
  // Three points with latitude 51 along the top and 52 at the bottom: the southern
  // limit lies north.
  QStringList upsideDown =
      changed({{3, "Mercator = False"}, {4, "Latitude1 =  51"}, {6, "Latitude2 =  51"}, {11, "Y2 =  0"}});
  // The later position is filled first, so that index 8 is still right for the third point's
  // latitude and longitude. Inserting twice at the same index puts the second line above the
  // first, hence Y3 before X3 here.
  upsideDown.insert(12, QStringLiteral("Y3 =  960"));
  upsideDown.insert(12, QStringLiteral("X3 =  0"));
  upsideDown.insert(8, QStringLiteral("Longitude3 =  4"));
  upsideDown.insert(8, QStringLiteral("Latitude3 =  52"));
  const Case cases[] = {
      {"syntax", syntax, QStringLiteral("Syntax error in %1")},
      {"end", end, QStringLiteral("Unexpected <End> in %1")},
      {"end of file", cut, QStringLiteral("Unexpected end of file reading %1")},
      {"missing picture", missing, QStringLiteral("Chart does not exist: ") + importDir_ + QStringLiteral("gone.png")},
      {"equal latitudes", sameLatitudes, QStringLiteral("Calibration error: C")},
      {"no description", blank,
       QStringLiteral("A chart without a description in line 50 of %1: no chart of this file is imported.")},
      {"no width", noWidth,
       QStringLiteral("Chart C has a width or height of 0 or less: no chart of this file is imported.")},
      {"negative height", negativeHeight,
       QStringLiteral("Chart C has a width or height of 0 or less: no chart of this file is imported.")},
      {"south above north", upsideDown,
       QStringLiteral(
           "The southern limit of chart C lies north of its northern limit: no chart of this file is imported.")},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A and B are good, and A brings a folder. The third record fails after they were read, so
    // rows or a folder left behind would show that the file was not undone as a whole.
    const QString file =
        importFile(QStringLiteral("bad%1.chi").arg(n++),
                   Crlf(QStringList{kV3} + V3(QStringLiteral("A"), QStringLiteral("a.png"), {QStringLiteral("Coast")}) +
                        V3(QStringLiteral("B"), QStringLiteral("a.png")) + c.third));
    messages_.clear();
    const ChartInfoImportResult r = import(file);
    EXPECT_FALSE(r.committed) << c.name;
    EXPECT_EQ(charts(), 0) << c.name;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 0) << c.name;
    ASSERT_EQ(messages_.messages.size(), 1u) << c.name;
    // arg() is used only where the text holds %1, since Qt prints a warning for a string without a
    // place marker.
    EXPECT_EQ(messages_.lastText().toStdString(),
              (c.message.contains(QLatin1String("%1")) ? c.message.arg(file) : c.message).toStdString())
        << c.name;
    // A failure must also close the transaction. One left open would take in the work of the next
    // case.
    EXPECT_EQ(db_->TransactionLevel(), 0);
  }
}

// A position out of range costs that chart alone, unlike the errors of the test before, which end
// the whole file. The chart after the two bad ones must still be stored, so the import has to go
// on reading from the next record.
TEST_F(ChartInfoImport, AChartOutOfRangeIsLeftOutAndTheOthersStay) {
  picture(QStringLiteral("a.png"));
  QStringList south = V3(QStringLiteral("Too far south"), QStringLiteral("a.png"));
  south[4] = QStringLiteral("Latitude1 = -95");
  QStringList overflow = V3(QStringLiteral("Overflow"), QStringLiteral("a.png"));
  // 1e999 is larger than a double can hold, so it cannot be used as a pixel position.
  overflow[9] = QStringLiteral("Y1 = 1e999");
  QStringList east = V3(QStringLiteral("Date line"), QStringLiteral("a.png"));
  // Longitudes past 180 are accepted and folded by 360 when stored: 189.5 becomes -170.5 and 190
  // becomes -170.
  east[5] = QStringLiteral("Longitude1 = 189.5");
  east[7] = QStringLiteral("Longitude2 = 190");
  const ChartInfoImportResult r =
      import(importFile(QStringLiteral("range.chi"), Crlf(QStringList{kV3} + south + overflow + east)));
  EXPECT_TRUE(r.committed);
  EXPECT_EQ(r.stored, 1);
  EXPECT_EQ(r.skipped, 2);
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[0].text,
            QStringLiteral("The position of chart Too far south is out of range: the chart is not imported."));
  EXPECT_EQ(charts(), 1);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Date line"), QStringLiteral("longitude2")).toDouble(), -170);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Date line"), QStringLiteral("longitude1")).toDouble(), -170.5);
  // Version 2 latitudes out of range as well.
  messages_.clear();
  import(importFile(QStringLiteral("r2.chi"),
                    Crlf({kV2, Fixed(QStringLiteral("North pole"), QStringLiteral("a.png"), 116,
                                     QStringLiteral("WGS-84"), 2, QStringLiteral("+091.00000"))})));
  // The chart at 91 degrees north is reported once and adds no row, so the count stays at the one
  // chart from the first file.
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(charts(), 1);
}

TEST_F(ChartInfoImport, AFixedColumnChartWithoutSizeOrWithReversedLimitsIsRefusedByName) {
  struct Case {
    int column;  // from 1, as the format counts
    const char* field;
    // The cases write a width of 0, a height of 0, a southern limit of 52.5 above the northern 52,
    // and a western limit of 6 beyond the eastern 5.
    const char* message;
  } cases[] = {
      {175, "000000", "Chart Bad has a width or height of 0 or less: no chart of this file is imported."},
      {181, "000000", "Chart Bad has a width or height of 0 or less: no chart of this file is imported."},
      {91, "+052.50000",
       "The southern limit of chart Bad lies north of its northern limit: no chart of this file is imported."},
      {101, "+006.00000",
       "The western limit of chart Bad lies east of its eastern limit: no chart of this file is imported."},
  };
  for (int version : {1, 2}) {
    for (const Case& c : cases) {
      QString bad = Fixed(QStringLiteral("Bad"), QStringLiteral("b.png"), 116, QStringLiteral("WGS-84"), version);
      // Columns count from 1 and QString positions from 0. The new text is as long as the field it
      // replaces, so the columns after it stay where they are.
      bad.replace(c.column - 1, int(qstrlen(c.field)), QLatin1String(c.field));
      messages_.clear();
      const QString file = importFile(
          QStringLiteral("fixed.chi"),
          Crlf({version == 1 ? kV1 : kV2,
                Fixed(QStringLiteral("Good"), QStringLiteral("a.png"), 116, QStringLiteral("WGS-84"), version), bad}));
      EXPECT_FALSE(import(file).committed) << version << " " << c.column;
      // The good chart on the line above is not kept either.
      EXPECT_EQ(charts(), 0);
      EXPECT_EQ(messages_.lastText().toStdString(), c.message) << version << " " << c.column;
    }
  }
}

TEST_F(ChartInfoImport, AChartTooLargeOrWithReversedLongitudesIsRefusedByName) {
  picture(QStringLiteral("a.png"));
  picture(QStringLiteral("b.png"));
  struct Case {
    int line;
    const char* value;
    const char* message;
  } cases[] = {
      {12, "Width = 1e12",
       "Chart Bad has a width or height larger than a picture can have: no chart of this file is imported."},
      {13, "Height = 2000000",
       "Chart Bad has a width or height larger than a picture can have: no chart of this file is imported."},
      // Longitude2 west of Longitude1 at a larger X: the chart's east edge lies west of its west edge.
      {7, "Longitude2 = 3",
       "The western limit of chart Bad lies east of its eastern limit: no chart of this file is imported."},
  };
  for (const Case& c : cases) {
    // `line` is an index of V3, so 12 is Width, 13 Height and 7 Longitude2.
    QStringList bad = V3(QStringLiteral("Bad"), QStringLiteral("b.png"));
    bad[c.line] = QLatin1String(c.value);
    messages_.clear();
    const QString file = importFile(QStringLiteral("big.chi"),
                                    Crlf(QStringList{kV3} + V3(QStringLiteral("Good"), QStringLiteral("a.png")) + bad));
    EXPECT_FALSE(import(file).committed) << c.value;
    EXPECT_EQ(charts(), 0) << c.value;
    EXPECT_EQ(messages_.lastText().toStdString(), c.message) << c.value;
  }
  // The largest picture a reader opens still imports.
  QStringList large = V3(QStringLiteral("Large"), QStringLiteral("a.png"));
  // 1048576 is the largest width accepted, while the 2000000 above is refused. The case guards
  // against a limit set one too low.
  large[12] = QStringLiteral("Width = 1048576");
  messages_.clear();
  EXPECT_TRUE(import(importFile(QStringLiteral("large.chi"), Crlf(QStringList{kV3} + large))).committed)
      << messages_.lastText().toStdString();
  EXPECT_EQ(charts(), 1);
}

TEST_F(ChartInfoImport, AFixedColumnLineWithoutDescriptionIsRefusedClearly) {
  const QString file = importFile(
      QStringLiteral("blank.chi"),
      Crlf({kV2, Fixed(QStringLiteral("Good"), QStringLiteral("a.png")), Fixed(QString(), QStringLiteral("b.png"))}));
  EXPECT_FALSE(import(file).committed);
  EXPECT_EQ(charts(), 0);
  EXPECT_EQ(
      messages_.lastText(),
      QStringLiteral("A chart without a description in line 3 of %1: no chart of this file is imported.").arg(file));
}

TEST_F(ChartInfoImport, ADatabaseFailureNamesTheFileAndStoresNothing) {
  // Stores a chart in another folder beforehand, so there is something to lose: the failing import
  // first rewrites this row and moves on to a new folder before it reaches the chart that is
  // refused.
  picture(QStringLiteral("a.png"));
  import(importFile(QStringLiteral("old.chi"), Crlf(QStringList{kV3} + V3(QStringLiteral("Old"), QStringLiteral("a.png"),
                                                                           {QStringLiteral("Harbour")}))));
  ASSERT_EQ(charts(), 1);
  messages_.clear();
  // A database that refuses the second chart, after the first was rewritten.
  test::RefuseNewRows(*db_, QStringLiteral("Charts"));
  // Taken after the refusal is set up, so that the set-up itself is part of both dumps and does
  // not count as a difference.
  const QStringList before = test::DumpDatabase(*db_);
  const QString file = importFile(
      QStringLiteral("f.chi"),
      Crlf(QStringList{kV3} + V3(QStringLiteral("Old"), QStringLiteral("a.png"), {QStringLiteral("Coast")}) +
           V3(QStringLiteral("A"), QStringLiteral("a.png"), {QStringLiteral("Coast")})));
  const ChartInfoImportResult r = import(file);
  EXPECT_FALSE(r.committed);
  // Compares the whole database, which also catches a changed row or a leftover folder that
  // counting charts would miss.
  EXPECT_EQ(test::DumpDatabase(*db_), before);
  ASSERT_EQ(messages_.messages.size(), 1u);
  const QString start = QStringLiteral("Nothing of %1 was imported: ").arg(file);
  EXPECT_TRUE(messages_.lastText().startsWith(start)) << messages_.lastText().toStdString();
  // The rest of the message must be plain words, without the word "Error" or a number. The path is
  // cut off first because it may hold digits itself.
  EXPECT_FALSE(messages_.lastText().mid(start.size()).contains(QRegularExpression(QStringLiteral("Error|\\d"))))
      << messages_.lastText().toStdString();
  EXPECT_EQ(messages_.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_EQ(db_->TransactionLevel(), 0);
}

// ---- pictures ----

TEST_F(ChartInfoImport, CopyingReplacesTheChartFoldersFileAndNeverCopiesAFileOntoItself) {
  picture(QStringLiteral("a.png"));
  // Same name and other content, so the check below can tell a replaced file from one that was
  // left alone.
  write(chartDir_ + QStringLiteral("a.png"), "old picture");
  EXPECT_TRUE(import(importFile(QStringLiteral("c.chi"),
                                Crlf(QStringList{kV3} + V3(QStringLiteral("A"), QStringLiteral("a.png")))),
                     true)
                  .committed);
  EXPECT_EQ(read(chartDir_ + QStringLiteral("a.png")), QByteArray("picture a.png"));
  EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("bitmap")).toString(), chartDir_ + QStringLiteral("a.png"));
  EXPECT_EQ(QDir(chartDir_).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

  // The chart folder itself, written another way, as the folder of the file.
  shared().settings.ChartDir = importDir_ + QStringLiteral("../import/");
  // Source and target are now one file under two spellings. Comparing the paths as text would not
  // notice, and a copy that first empties or removes its target would destroy the picture.
  EXPECT_TRUE(import(importDir_ + QStringLiteral("c.chi"), true).committed);
  EXPECT_EQ(read(importDir_ + QStringLiteral("a.png")), QByteArray("picture a.png"));

  // Version 2 copies after storing; a picture that is not there ends the file.
  shared().settings.ChartDir = chartDir_;
  messages_.clear();
  EXPECT_FALSE(
      import(importFile(QStringLiteral("2.chi"), Crlf({kV2, Fixed(QStringLiteral("B"), QStringLiteral("gone.png"))})),
             true)
          .committed);
  // The picture fails after the row was stored, so its absence here shows that the row was taken
  // back.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE description = 'B'")), 0);
  EXPECT_TRUE(
      messages_.lastText().startsWith(QStringLiteral("Cannot copy file ") + importDir_ + QStringLiteral("gone.png")))
      << messages_.lastText().toStdString();
}

TEST_F(ChartInfoImport, CopyingMakesAMissingChartFolderAndAFailedCopySaysWhy) {
  picture(QStringLiteral("a.png"));
  const QString file =
      importFile(QStringLiteral("c.chi"), Crlf(QStringList{kV3} + V3(QStringLiteral("A"), QStringLiteral("a.png"))));
  // A fresh program folder: the chart folder is not there yet.
  shared().settings.ChartDir = home_.path() + QStringLiteral("/fresh/charts/");
  EXPECT_TRUE(import(file, true).committed);
  EXPECT_EQ(read(shared().settings.ChartDir + QStringLiteral("a.png")), QByteArray("picture a.png"));

  // A file stands where the chart folder should be.
  write(home_.path() + QStringLiteral("/blocked"), "a file");
  // A path cannot go through a plain file, so making the folder fails with ENOTDIR, the reason the
  // message is expected to end with.
  shared().settings.ChartDir = home_.path() + QStringLiteral("/blocked/charts/");
  messages_.clear();
  EXPECT_FALSE(import(file, true).committed);
  EXPECT_EQ(messages_.lastText().toStdString(),
            (QStringLiteral("Cannot copy file ") + importDir_ + QStringLiteral("a.png: the folder ") + home_.path() +
             QStringLiteral("/blocked/charts/ cannot be made: ") + test::systemErrorText(ENOTDIR))
                .toStdString());
}

TEST_F(ChartInfoImport, PictureNamesCannotLeadOutOfTheirFolders) {
  // Lies one level above the import folder, where "../secret.png" would lead if the name were
  // followed as written.
  write(home_.path() + QStringLiteral("/secret.png"), "secret");
  picture(QStringLiteral("x.png"));
  // Version 3 looks for the file-name part in the file's own folder.
  import(importFile(QStringLiteral("3.chi"),
                    Crlf(QStringList{kV3} + V3(QStringLiteral("A"), QStringLiteral("../secret.png")))));
  // The message shows the name as the file gave it, although the lookup used its last part.
  EXPECT_EQ(messages_.lastText(),
            QStringLiteral("Chart does not exist: ") + importDir_ + QStringLiteral("../secret.png"));
  // Version 2 copies x.png from the file's folder into the chart folder, not beside it.
  EXPECT_TRUE(import(importFile(QStringLiteral("2.chi"),
                                Crlf({kV2, Fixed(QStringLiteral("B"), QStringLiteral("../../x.png"))})),
                     true)
                  .committed);
  // Both parts of "../.." are dropped for the stored path as well as for the copy, so the row
  // points to the file that was really written.
  EXPECT_EQ(column(QStringLiteral("B"), QStringLiteral("bitmap")).toString(), chartDir_ + QStringLiteral("x.png"));
  EXPECT_TRUE(QFile::exists(chartDir_ + QStringLiteral("x.png")));
}

// ---- charts across the 180th meridian ----

// A version 1 or 2 line from its numbers: the ten fields of columns 51-150 and the six of
// columns 151-186, WGS-84.
QString FixedLine(const QString& description, std::initializer_list<double> tens, std::initializer_list<double> sixes,
                  const QString& picture) {
  // 50 columns of description, ten fields of ten, six of six and the 7 digits of the datum make
  // 193, so a version 1 line is the first 193 characters with the picture put straight after them.
  // The caller has to pass exactly ten and six numbers, in the order of Fixed.
  QString l = description.leftJustified(50, QLatin1Char(' '));
  for (double v : tens) l += catalogue::ChiFixed(v);
  for (double v : sixes) l += catalogue::ChiWhole(v, 6);
  return l + QStringLiteral("0000116") + QStringLiteral("WGS-84").leftJustified(50, QLatin1Char(' ')) + picture;
}

// A 1000 x 1000 picture with margins of 10; point 1 at pixel (100, 100), point 2 at
// (900, 900) for a Mercator chart, (900, 100) and point 3 at (100, 900) for three points.
QStringList DateLineRecord(const QString& description, const QString& lon1, const QString& lon2, bool mercator = true) {
  QStringList l = {QString(),
                   QStringLiteral("Description = ") + description,
                   QStringLiteral("ImageName = a.png"),
                   QStringLiteral("Mercator = ") + (mercator ? QStringLiteral("True") : QStringLiteral("False")),
                   QStringLiteral("Latitude1 = -16.5"),
                   QStringLiteral("Longitude1 = ") + lon1,
                   QStringLiteral("Latitude2 = ") + (mercator ? QStringLiteral("-17") : QStringLiteral("-16.5")),
                   QStringLiteral("Longitude2 = ") + lon2};
  // Point 3 lies straight below point 1, so it takes the same longitude. These optional lines
  // shift what follows, so the indices of V3 do not hold for this record.
  if (!mercator) l << QStringLiteral("Latitude3 = -17") << QStringLiteral("Longitude3 = ") + lon1;
  l << QStringLiteral("X1 = 100") << QStringLiteral("Y1 = 100") << QStringLiteral("X2 = 900")
    << (mercator ? QStringLiteral("Y2 = 900") : QStringLiteral("Y2 = 100"));
  if (!mercator) l << QStringLiteral("X3 = 100") << QStringLiteral("Y3 = 900");
  l << QStringLiteral("Width = 1000") << QStringLiteral("Height = 1000") << QStringLiteral("TopMargin = 10")
    << QStringLiteral("BottomMargin = 10") << QStringLiteral("LeftMargin = 10") << QStringLiteral("RightMargin = 10")
    << QStringLiteral("Scale =") << QStringLiteral("Depth =") << QStringLiteral("RevisionDate =")
    << QStringLiteral("Datum = WGS-84") << QStringLiteral("End");
  return l;
}

TEST_F(ChartInfoImport, AChartAcrossTheDateLineImportsInEveryFormAsTheWizardCalibratesIt) {
  picture(QStringLiteral("a.png"));
  // 800 pixels over one degree of longitude, and over the meridional parts of 16.5 to 17 S.
  const double milelat = 800 / (Parts(-16.5) - Parts(-17));
  // The left margin ends at pixel 10, 90 pixels west of point 1, and the right one at 990, 890
  // pixels east of it. At 800 pixels a degree that is 179.3875 and 180.6125, the second folded to
  // -179.3875. The stored western limit is thus the larger number, and a plain comparison of the
  // two would refuse the chart.
  const double lonmin = 179.5 - 90.0 / 800, lonmax = 179.5 + 890.0 / 800 - 360;
  struct Case {
    const char* name;
    QByteArray file;
    bool mercator;
  } cases[] = {
      {"3 folded", Crlf(QStringList{kV3} + DateLineRecord("C", "179.5", "-179.5")), true},
      {"3 running on", Crlf(QStringList{kV3} + DateLineRecord("C", "179.5", "180.5")), true},
      {"3 three points", Crlf(QStringList{kV3} + DateLineRecord("C", "179.5", "-179.5", false)), false},
      {"2 folded",
       Crlf({kV2, FixedLine("C", {-16.5, 179.5, -17, -179.5, -17.05, 179.3875, -16.45, -179.3875, milelat, 800.0 / 60},
                            {100, 100, 900, 900, 15000, 15000}, "a.png")}),
       true},
      {"1 running on",
       Crlf({kV1, FixedLine("C", {-16.5, 179.5, -17, 180.5, -17.05, 179.3875, -16.45, 180.6125, milelat, 800.0 / 60},
                            {100, 100, 900, 900, 15000, 15000}, "")
                          .left(193) +
                      "a.png"}),
       true},
  };
  for (const Case& c : cases) {
    // The cases share the description C, so a row left from the case before would be updated and
    // could hide a value that was not written.
    exec(QStringLiteral("DELETE FROM Charts"));
    messages_.clear();
    const ChartInfoImportResult r = import(importFile(QStringLiteral("dateline.chi"), c.file));
    ASSERT_TRUE(r.committed) << c.name << ": " << messages_.lastText().toStdString();
    EXPECT_EQ(r.stored, 1) << c.name;
    EXPECT_NEAR(column("C", "lonmin").toDouble(), lonmin, 1e-4) << c.name;
    EXPECT_NEAR(column("C", "lonmax").toDouble(), lonmax, 1e-4) << c.name;
    // The second longitude is stored folded, whether the file had -179.5 or 180.5.
    EXPECT_DOUBLE_EQ(column("C", "longitude2").toDouble(), -179.5) << c.name;
    // The three-point chart has no mile scales, and the calibration below is built from them.
    if (!c.mercator) continue;
    EXPECT_NEAR(column("C", "milelon").toDouble(), 800.0 / 60, 1e-5) << c.name;  // five decimals in 1 and 2
    EXPECT_NEAR(column("C", "milelat").toDouble(), milelat, 1e-3) << c.name;
    // The chart window's calibration of the stored row puts point 2 where it belongs and
    // the picture's middle on the meridian.
    ChartCalibration cal;
    cal.mercator = -1;
    cal.latitude1 = column("C", "latitude1").toDouble();
    cal.longitude1 = column("C", "longitude1").toDouble();
    // The window counts 15 units to a pixel, so positions and scales from the row are both
    // multiplied by 15 before use.
    cal.x1 = cal.y1 = 100 * 15;
    cal.milelat = column("C", "milelat").toDouble() * 15;
    cal.milelon = column("C", "milelon").toDouble() * 15;
    double lat = 0, lon = 0;
    ChartPixelToLatLon(cal, 900 * 15, 900 * 15, lat, lon);
    EXPECT_NEAR(lat, -17, 1e-4) << c.name;
    EXPECT_NEAR(lon, -179.5, 1e-6) << c.name;
    // Pixel 500 is halfway between the points at 100 and 900, half a degree east of 179.5. The
    // result may be 180 or -180, the same meridian, so the sign is left out.
    ChartPixelToLatLon(cal, 500 * 15, 500 * 15, lat, lon);
    EXPECT_NEAR(std::fabs(lon), 180, 1e-6) << c.name;
  }
  // Points that truly run west as x grows are still refused, with the whole file.
  messages_.clear();
  exec(QStringLiteral("DELETE FROM Charts"));
  // From -179.5 to 179.5 the short way is one degree west, while x grows from 100 to 900. Allowing
  // for the meridian must not turn such a pair into a chart 359 degrees wide.
  EXPECT_FALSE(import(importFile(QStringLiteral("west.chi"),
                                 Crlf(QStringList{kV3} + V3(QStringLiteral("Good"), QStringLiteral("a.png")) +
                                      DateLineRecord("C", "-179.5", "179.5"))))
                   .committed);
  EXPECT_EQ(charts(), 0);
  EXPECT_EQ(messages_.lastText().toStdString(),
            "The western limit of chart C lies east of its eastern limit: no chart of this file is imported.");
}

TEST_F(ChartInfoImport, ReversedLatitudesAndValuesThatAreNoNumbersAreRefusedByName) {
  picture(QStringLiteral("a.png"));
  // Latitude 50 along the top, 51 at the bottom: the whole file is refused.
  QStringList upsideDown = V3(QStringLiteral("Upside down"), QStringLiteral("a.png"));
  // Point 1 at y 0 now has 50 N and point 2 at y 960 has 51 N, so the latitude grows downwards.
  upsideDown[4] = QStringLiteral("Latitude1 =  50");
  EXPECT_FALSE(
      import(importFile(QStringLiteral("u.chi"),
                        Crlf(QStringList{kV3} + V3(QStringLiteral("Good"), QStringLiteral("a.png")) + upsideDown)))
          .committed);
  EXPECT_EQ(charts(), 0);
  EXPECT_EQ(messages_.lastText().toStdString(),
            "The southern limit of chart Upside down lies north of its northern limit: no chart of this file is "
            "imported.");

  // A value that is no number, or a number out of range, leaves that chart out.
  struct Case {
    int line;
    const char* text;
    const char* message;
  } cases[] = {
      {4, "Latitude1 = nan", "The value of Latitude1 of chart Bad is not a number: the chart is not imported."},
      {9, "Y1 = -", "The value of Y1 of chart Bad is not a number: the chart is not imported."},
      {5, "Longitude1 = 400", "The position of chart Bad is out of range: the chart is not imported."},
      {17, "RightMargin = -5", "The position of chart Bad is out of range: the chart is not imported."},
  };
  for (const Case& c : cases) {
    QStringList bad = V3(QStringLiteral("Bad"), QStringLiteral("a.png"));
    // Each case replaces a single line of a good record, so the message can be due to that value
    // alone. The name in the message is the key as the file writes it.
    bad[c.line] = QLatin1String(c.text);
    exec(QStringLiteral("DELETE FROM Charts"));
    messages_.clear();
    const ChartInfoImportResult r = import(importFile(
        QStringLiteral("n.chi"), Crlf(QStringList{kV3} + V3(QStringLiteral("Good"), QStringLiteral("a.png")) + bad)));
    // The good chart is committed here, in contrast to the reversed latitudes above, where it was
    // lost with the rest of the file.
    EXPECT_TRUE(r.committed) << c.text;
    EXPECT_EQ(r.stored, 1) << c.text;
    EXPECT_EQ(charts(), 1) << c.text;
    EXPECT_EQ(messages_.lastText().toStdString(), c.message) << c.text;
  }
  // The fixed columns too; a field of blanks still reads as 0.
  exec(QStringLiteral("DELETE FROM Charts"));
  messages_.clear();
  QString nan = Fixed(QStringLiteral("Bad"), QStringLiteral("a.png"));
  // Position 70 is column 71, latitude2. The text is padded to ten characters to keep the later
  // fields in place.
  nan.replace(70, 10, QStringLiteral("nan       "));
  QString blankLon = Fixed(QStringLiteral("Blank"), QStringLiteral("a.png"));
  // Blanks out longitude1, which then reads as 0.
  blankLon.replace(60, 10, QString(10, QLatin1Char(' ')));
  // Moves the western limit from 4 to -0.5, so that the longitude 0 read from the blanks lies
  // between the limits of -0.5 and 5.
  blankLon.replace(100, 10, QStringLiteral("-000.50000"));
  const ChartInfoImportResult r = import(importFile(
      QStringLiteral("n2.chi"), Crlf({kV2, Fixed(QStringLiteral("Good"), QStringLiteral("a.png")), nan, blankLon})));
  EXPECT_TRUE(r.committed);
  // Good and Blank are stored, which shows that the bad line between them did not stop the
  // reading.
  EXPECT_EQ(r.stored, 2);
  EXPECT_EQ(messages_.lastText().toStdString(),
            "The value of latitude2 of chart Bad is not a number: the chart is not imported.");
}

}  // namespace
}  // namespace bw
