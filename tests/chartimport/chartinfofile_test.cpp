// The reader of chart information files: the first line, the line ends, the key lines of
// versions 3 and 101 and the fixed columns of versions 1 and 2, on small files made for
// each case.
#include "chartimport/chartinfofile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace bw {
namespace {

// Lines joined with CR LF, as the writer ends them.
QByteArray Crlf(std::initializer_list<const char*> lines) {
  QByteArray b;
  // The last line gets its CR LF too, so results can be joined to one another or to a first line
  // without running two lines together.
  for (const char* l : lines) b += QByteArray(l) + "\r\n";
  return b;
}

// A version 3 Mercator record as the writer lays it out.
QByteArray V3Record(const char* description = "Harbour", const char* mercator = "True") {
  // The leading empty string puts a blank line before the record, which the reader has to skip.
  // The constData() pointers belong to temporaries that live until the whole return expression
  // ends, so Crlf must copy the text within this call, as it does.
  return Crlf({"",
               (QByteArray("Description = ") + description).constData(),
               "ImageName = harbour.png",
               (QByteArray("Mercator = ") + mercator).constData(),
               "Latitude1 =  52.5",
               "Longitude1 = -4.5",
               "Latitude2 =  52",
               "Longitude2 = -4",
               "X1 =  10",
               "Y1 =  20",
               "X2 =  610",
               "Y2 =  420",
               "Width =  1000",
               "Height =  800",
               "TopMargin =  1",
               "BottomMargin =  2",
               "LeftMargin =  3",
               "RightMargin =  4",
               "Scale = 1:50000",
               "Depth = Meters",
               "RevisionDate = ",
               "Datum = WGS-84",
               "Folder = Coast",
               "Folder = North",
               "End"});
}

// Each case goes through both entries, ChartInfoVersion on a file and ParseChartInfo on the same
// bytes, so the two must agree. Letter case, a leading blank and a trailing blank all count; text
// after the line end does not.
TEST(ChartInfoVersionTest, OnlyTheExactFirstLinesNameAVersion) {
  struct Case {
    QByteArray bytes;
    int version;
  };
  const Case cases[] = {
      {"BRIMWAVE Chart Information 1.0\r\n", 1},
      {"BRIMWAVE Chart Information 2.0\r\nrest", 2},
      {"Brimwave Pro Chart Information 3.0", 3},
      {"Brimwave Pro Tidora Chart Information 1.0\r\n", 101},
      {"Brimwave Pro Chart Information 3.0\r", 3},
      {"Brimwave Pro Chart Information 3.0 \r\n", 0},  // a trailing blank
      {"BRIMWAVE PRO CHART INFORMATION 3.0\r\n", 0},
      {"BRIMWAVE CHART INFORMATION 2.0\r\n", 0},
      {" BRIMWAVE Chart Information 2.0\r\n", 0},
      {"Brimwave Pro Chart Information 3.0\n", 0},  // an LF alone stays part of the line
      {"", 0},
  };
  QTemporaryDir dir;
  int n = 0;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("f%1.chi").arg(n++));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes the buffered bytes; without it ChartInfoVersion could open a file that is
    // still empty.
    f.close();
    EXPECT_EQ(ChartInfoVersion(path), c.version) << c.bytes.constData();
    EXPECT_EQ(ParseChartInfo(c.bytes).version, c.version) << c.bytes.constData();
  }
  // An unreadable path gives the same 0 as an unknown first line, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(ChartInfoVersion(dir.filePath(QStringLiteral("missing.chi"))), 0);
  EXPECT_EQ(ChartInfoVersion(dir.path()), 0);                   // a folder cannot be read as a file
  EXPECT_EQ(ChartInfoVersion(QStringLiteral("/dev/zero")), 0);  // nor a device that never ends
}

// A line end closes a line and does not open another, so the final CR LF adds no empty string to
// the list.
TEST(ChartInfoLines, CrAndCrLfEndALineAndAnLfAloneDoesNot) {
  EXPECT_EQ(SplitChartInfoLines("a\r\nb\rc\nd\r\n"), (QStringList{"a", "b", "c\nd"}));
  // The first CR ends "a"; the second pairs with the LF and ends an empty line, which is kept.
  // Line numbers depend on such lines being counted.
  EXPECT_EQ(SplitChartInfoLines("a\r\r\nb"), (QStringList{"a", "", "b"}));
  EXPECT_TRUE(SplitChartInfoLines("").isEmpty());
  // Bytes above 127 are the single-byte code page's characters.
  EXPECT_EQ(SplitChartInfoLines("Kj\xf8ge\r\n"), QStringList{QStringLiteral("Kjøge")});
}

// ReadChartInfoLine returns 0 for the wanted key, 1 for End, -2 for a line that does not fit and
// -1 when no lines are left. Blank lines are skipped, and a line that fails is used up as well, so
// the calls below must stay in the order of the list.
TEST(ChartInfoLines, KeyLinesGiveTheirResults) {
  ChartInfoLineReader in({"", "   ", "  description=A = B  ", "end", "X1 12", "Y1 = 3", "X1 = 4"});
  QString v = QStringLiteral("unchanged");
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("Description"), v), 0);
  EXPECT_EQ(v, QStringLiteral("A = B"));  // everything after the first "="
  // Line numbers start at 1 and include the two blank lines skipped on the way.
  EXPECT_EQ(in.lineNumber(), 3);
  // Resetting the value shows that End and the two misfits after it leave the caller's string
  // alone.
  v = QStringLiteral("unchanged");
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("X1"), v), 1);
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("X1"), v), -2);  // no "="
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("X1"), v), -2);  // another key
  EXPECT_EQ(v, QStringLiteral("unchanged"));
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("x1"), v), 0);
  EXPECT_EQ(v, QStringLiteral("4"));
  EXPECT_EQ(in.ReadChartInfoLine(QStringLiteral("X1"), v), -1);
  // A tab is no blank: the key reads "\tX1".
  ChartInfoLineReader tab({"\tX1 = 5"});
  EXPECT_EQ(tab.ReadChartInfoLine(QStringLiteral("X1"), v), -2);
  EXPECT_TRUE(ParseChartInfoBool(QStringLiteral("TRUE")));
  EXPECT_FALSE(ParseChartInfoBool(QStringLiteral("-1")));
  // The flag parser does not trim. ReadChartInfoLine has already taken the blanks off a value, as
  // "A = B" above shows.
  EXPECT_FALSE(ParseChartInfoBool(QStringLiteral(" true")));
}

TEST(ChartInfoVersion3, ARecordReadsEveryKey) {
  // Different factors for the two directions make a swap visible: height 800 at 15 would give
  // 12000 instead of 9600.
  const ChartInfoFile f = ParseChartInfo("Brimwave Pro Chart Information 3.0\r\n" + V3Record(), 15, 12);
  ASSERT_EQ(f.error, ChartInfoError::None);
  ASSERT_EQ(f.records.size(), 1);
  const ChartInfoRecord& r = f.records[0];
  EXPECT_EQ(r.description, QStringLiteral("Harbour"));
  EXPECT_EQ(r.imageName, QStringLiteral("harbour.png"));
  EXPECT_TRUE(r.mercator);
  EXPECT_EQ(r.latitude1, 52.5);
  EXPECT_EQ(r.longitude1, -4.5);
  // A Mercator record has no lines for a third point, so its fields stay 0.
  EXPECT_EQ(r.latitude3, 0);
  EXPECT_EQ(r.x2, 610);
  EXPECT_EQ(r.y2, 420);
  EXPECT_EQ(r.x3, 0);
  EXPECT_EQ(r.maxx, 15000);  // width 1000 at 15 twips per pixel
  EXPECT_EQ(r.maxy, 9600);   // height 800 at 12
  EXPECT_EQ(r.rightMargin, 4);
  EXPECT_EQ(r.scale, QStringLiteral("1:50000"));
  EXPECT_EQ(r.revised, QStringLiteral(" "));  // empty becomes one blank
  EXPECT_EQ(r.datumDescription, QStringLiteral("WGS-84"));
  // Folder may repeat; the names are gathered in file order until End.
  EXPECT_EQ(r.folders, (QStringList{"Coast", "North"}));
  // The first line of the file is 1, the blank line from V3Record is 2, and the record counts from
  // its Description line.
  EXPECT_EQ(r.line, 3);
}

TEST(ChartInfoVersion3, OtherCaseAndNoBlanksReadTheSame) {
  QByteArray loose = V3Record();
  loose.replace(" = ", "=");
  loose = loose.toLower();
  // This has to follow toLower: the search text is lower case, and the upper-case key put in here
  // would otherwise be lowered again.
  loose.replace("\r\nlatitude2", "\r\n\r\n   \r\nLATITUDE2");  // blank lines anywhere
  const ChartInfoFile a = ParseChartInfo("Brimwave Pro Chart Information 3.0\r\n" + V3Record());
  const ChartInfoFile b = ParseChartInfo("Brimwave Pro Chart Information 3.0\r\n" + loose);
  ASSERT_EQ(b.error, ChartInfoError::None);
  ASSERT_EQ(b.records.size(), 1);
  EXPECT_EQ(b.records[0].description, QStringLiteral("harbour"));  // the value was lowered too
  EXPECT_EQ(b.records[0].latitude2, a.records[0].latitude2);
  EXPECT_EQ(b.records[0].maxx, a.records[0].maxx);
  EXPECT_EQ(b.records[0].folders, (QStringList{"coast", "north"}));
}

// Two good records stand before each broken one. The count of 2 shows that they are kept and that
// the unfinished third is not added.
TEST(ChartInfoVersion3, ErrorsStopAfterTheCompleteRecords) {
  const QByteArray head = "Brimwave Pro Chart Information 3.0\r\n";
  struct Case {
    const char* name;
    QByteArray third;
    ChartInfoError error;
  };
  QByteArray mercatorWith3 = V3Record();
  // The replaced text must match V3Record to the blank, or nothing is changed and the case fails.
  // On a Mercator chart X1 is due after Longitude2, so Latitude3 counts as a wrong key.
  mercatorWith3.replace("Longitude2 = -4\r\n", "Longitude2 = -4\r\nLatitude3 = 51\r\n");
  QByteArray endEarly = V3Record();
  endEarly.replace("Width =  1000\r\n", "End\r\n");
  QByteArray cut = V3Record();
  // The cut falls at the start of a line, so Height is still whole and the reader runs out of
  // lines when it wants TopMargin.
  cut.truncate(cut.indexOf("TopMargin"));
  QByteArray noEquals = V3Record();
  noEquals.replace("X2 =  610", "X2  610");
  QByteArray noEnd = V3Record();
  // Running out of lines after the folders is still an error, because only End completes a record.
  noEnd.replace("End\r\n", "");
  const Case cases[] = {
      {"a third point on a Mercator chart", mercatorWith3, ChartInfoError::Syntax},
      {"End where Width belongs", endEarly, ChartInfoError::UnexpectedEnd},
      {"the file ends inside a record", cut, ChartInfoError::EndOfFile},
      {"a line without =", noEquals, ChartInfoError::Syntax},
      {"no End after the folders", noEnd, ChartInfoError::EndOfFile},
  };
  for (const Case& c : cases) {
    const ChartInfoFile f = ParseChartInfo(head + V3Record("One") + V3Record("Two") + c.third);
    EXPECT_EQ(f.error, c.error) << c.name;
    EXPECT_EQ(f.records.size(), 2) << c.name;
  }
  // A three-point record carries its third point.
  QByteArray three = V3Record("Skew", "False");
  // With Mercator False the third position is read straight after the second, and X3 and Y3
  // straight after Y2.
  three.replace("Longitude2 = -4\r\n", "Longitude2 = -4\r\nLatitude3 = 51.5\r\nLongitude3 = -3.5\r\n");
  three.replace("Y2 =  420\r\n", "Y2 =  420\r\nX3 = 7\r\nY3 = 8\r\n");
  const ChartInfoFile f = ParseChartInfo(head + three);
  ASSERT_EQ(f.error, ChartInfoError::None);
  EXPECT_FALSE(f.records[0].mercator);
  EXPECT_EQ(f.records[0].longitude3, -3.5);
  EXPECT_EQ(f.records[0].y3, 8);
  // Nothing after the first line is a file without charts, no error.
  const ChartInfoFile empty = ParseChartInfo(head + "\r\n  \r\n");
  EXPECT_EQ(empty.error, ChartInfoError::None);
  EXPECT_TRUE(empty.records.isEmpty());
}

// A description that is too long is shortened without an error, and the record is still read.
TEST(ChartInfoVersion3, DescriptionsAreCutTo50Characters) {
  const QByteArray longName(60, 'x');
  const ChartInfoFile f = ParseChartInfo("Brimwave Pro Chart Information 3.0\r\n" + V3Record(longName.constData()));
  ASSERT_EQ(f.records.size(), 1);
  EXPECT_EQ(f.records[0].description, QString(50, QLatin1Char('x')));
}

// A version 2 line laid out column by column.
QString V2Line(const QString& description, const QString& datumName, const QString& picture) {
  // Columns count from 1: description 1 to 50, ten numbers of ten characters to 150, six of six
  // digits to 186, the datum number to 193, the datum name to 243, then the picture. leftJustified
  // pads but does not cut, so a description or datum name over 50 characters would shift the
  // fields behind it.
  return description.leftJustified(50, QLatin1Char(' ')) +
         QStringLiteral(
             "+052.37500-004.12000+051.00000-003.00000          -005.00000+053.00000-002.00000"
             "+012.50000+007.25000000010000020000600000400009555009975") +
         QStringLiteral("0000116") + datumName.leftJustified(50, QLatin1Char(' ')) + picture;
}

TEST(ChartInfoFixedColumns, Version2FieldsReadByTheirColumns) {
  const ChartInfoRecord r = ReadChartInfoFixedLine(
      V2Line(QStringLiteral("  Harbour"), QStringLiteral("WGS-84"), QStringLiteral(" My Chart.PNG ")), 2);
  EXPECT_EQ(r.description, QStringLiteral("Harbour"));
  EXPECT_EQ(r.latitude1, 52.375);
  EXPECT_EQ(r.longitude1, -4.12);
  EXPECT_EQ(r.latitude2, 51);
  EXPECT_EQ(r.latmin, 0);  // a field of blanks
  EXPECT_EQ(r.lonmin, -5);
  EXPECT_EQ(r.latmax, 53);
  EXPECT_EQ(r.lonmax, -2);
  EXPECT_EQ(r.milelat, 12.5);
  EXPECT_EQ(r.milelon, 7.25);
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 20);
  EXPECT_EQ(r.x2, 600);
  EXPECT_EQ(r.y2, 400);
  // The sizes are taken as they stand in the columns; no twips per pixel are applied, unlike the
  // width and height of version 3.
  EXPECT_EQ(r.maxx, 9555);
  EXPECT_EQ(r.maxy, 9975);
  // The line has no columns for a third point, which shows here as -1, where a version 3 Mercator
  // record has 0.
  EXPECT_EQ(r.x3, -1);
  EXPECT_EQ(r.datumNumber, 116);
  EXPECT_EQ(r.datumDescription, QStringLiteral("WGS-84"));
  EXPECT_EQ(r.imageName, QStringLiteral(" My Chart.PNG "));  // blanks and case as written
  EXPECT_TRUE(r.mercator);
  // Neither a scale nor a Mercator flag has a column, so these two are fixed values: one blank and
  // true.
  EXPECT_EQ(r.scale, QStringLiteral(" "));

  // Version 1 has no datum name: the picture starts at column 194.
  QString v1 = V2Line(QStringLiteral("Old"), QString(), QString());
  // V2Line pads even an empty datum name to 50 blanks; cutting after the datum number removes
  // them, so the picture lands on column 194.
  v1.truncate(193);
  v1 += QStringLiteral("old.bmp");
  const ChartInfoRecord o = ReadChartInfoFixedLine(v1, 1);
  EXPECT_EQ(o.imageName, QStringLiteral("old.bmp"));
  EXPECT_TRUE(o.datumDescription.isEmpty());
  EXPECT_EQ(o.datumNumber, 116);
}

TEST(ChartInfoFixedColumns, AFileOfLinesGivesOneRecordEach) {
  const QByteArray bytes = "BRIMWAVE Chart Information 2.0\r\n" +
                           V2Line(QStringLiteral("A"), QStringLiteral("WGS-84"), QStringLiteral("a.png")).toLatin1() +
                           "\r\n\r\n" + V2Line(QStringLiteral("B"), QString(), QStringLiteral("b.png")).toLatin1() +
                           "\r\n";
  const ChartInfoFile f = ParseChartInfo(bytes);
  ASSERT_EQ(f.version, 2);
  ASSERT_EQ(f.records.size(), 2);  // the empty line describes no chart
  EXPECT_EQ(f.records[1].description, QStringLiteral("B"));
  EXPECT_EQ(f.records[1].line, 4);
  // A short line reads as far as it goes.
  const ChartInfoRecord s = ReadChartInfoFixedLine(QStringLiteral("Short"), 2);
  EXPECT_EQ(s.description, QStringLiteral("Short"));
  EXPECT_EQ(s.latitude1, 0);
  EXPECT_TRUE(s.imageName.isEmpty());
}

TEST(ChartInfoLongitudes, AreBroughtIntoTheHalfCircles) {
  // Whole turns of 360 are added or taken away: 190 - 360 = -170 and 725 - 720 = 5. Both ends of
  // the range stay as they are, and 540 comes out as 180, not -180.
  const std::pair<double, double> cases[] = {{190, -170}, {-190, 170}, {180, 180},  {-180, -180},
                                             {540, 180},  {725, 5},    {-4.5, -4.5}};
  for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(NormaliseLongitude(in), out) << in;
}

}  // namespace
}  // namespace bw
