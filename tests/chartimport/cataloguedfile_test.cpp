// Whether a chart file is in the catalogue already: the file a row names, found as the
// chart window finds it, or a copy of it; and the descriptions the importers make up,
// which never take another chart's row.
#include "chartimport/cataloguedfile.h"

#include <QDir>
#include <QFile>

#include "chartimport_fixture.h"
#include "platform/paths/programfolder.h"

namespace bw {
namespace {

class CataloguedFile : public test::ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    // The chart lies in the program folder, where a stored relative path starts.
    ASSERT_TRUE(QDir(paths::programFolder()).mkpath(QStringLiteral("Charts/Sub")));
    chart_ = paths::programFolder() + QStringLiteral("/Charts/Sub/12205_12.KAP");
    write(chart_, "the chart's bytes");
  }
  int row(const QString& description, const QString& bitmap) { return addChart(description, bitmap); }
  static QString backslashed(const QString& path) {
    QString p = path;
    return p.replace(QLatin1Char('/'), QLatin1Char('\\'));
  }
  QString chart_;
};

TEST_F(CataloguedFile, TheFileARowNamesIsFoundAsTheChartWindowFindsIt) {
  const QString folder = paths::programFolder();
  write(importDir_ + QStringLiteral("12205_12.kap"), "the chart's bytes");
  write(chartDir_ + QStringLiteral("12205_12.KAP"), "another edition");
  write(importDir_ + QStringLiteral("copy.KAP"), "the chart's bytes");
  struct Case {
    const char* name;
    QString bitmap;
    bool there;     // the file is in the catalogue
    bool thisOnes;  // the row may be rewritten for the file
  };
  const Case cases[] = {
      {"the same path", chart_, true, true},
      {"backslashes, other case", backslashed(folder + QStringLiteral("/charts/sub/12205_12.kap")), true, true},
      {"relative to the program folder", QStringLiteral("charts\\SUB\\12205_12.Kap"), true, true},
      {"with a drive letter", QStringLiteral("C:") + backslashed(chart_), true, true},
      {"a copy elsewhere", importDir_ + QStringLiteral("12205_12.kap"), true, true},
      {"another edition of the name", chartDir_ + QStringLiteral("12205_12.KAP"), false, false},
      {"the same bytes, another name", importDir_ + QStringLiteral("copy.KAP"), false, false},
      {"its name, gone from here", QStringLiteral("/gone/12205_12.KAP"), false, true},
  };
  for (const Case& c : cases) {
    exec(QStringLiteral("DELETE FROM Charts"));
    const int other = row(QStringLiteral("Other"), QStringLiteral("/charts/12205_1.KAP"));
    const int key = row(QStringLiteral("Stored"), c.bitmap);
    const CataloguedChart found = FindChartOfFile(*db_, chart_);
    EXPECT_EQ(found.chart, c.there ? key : 0) << c.name;
    if (c.there) EXPECT_EQ(found.description, QStringLiteral("Stored")) << c.name;
    EXPECT_EQ(ChartIsOfFile(*db_, key, chart_), c.thisOnes) << c.name;
    EXPECT_FALSE(ChartIsOfFile(*db_, other, chart_)) << c.name;
  }
  // The row naming the file itself comes before one naming a copy.
  exec(QStringLiteral("DELETE FROM Charts"));
  row(QStringLiteral("Copy"), importDir_ + QStringLiteral("12205_12.kap"));
  const int itself = row(QStringLiteral("Itself"), chart_);
  EXPECT_EQ(FindChartOfFile(*db_, chart_).chart, itself);
  EXPECT_EQ(ChartsOfFile(*db_, chart_).size(), 2);
}

TEST_F(CataloguedFile, AMadeUpDescriptionNeverTakesAnotherChartsRow) {
  write(importDir_ + QStringLiteral("other.KAP"), "another chart");
  const auto describe = [](int n) { return NumberedDescription(QStringLiteral("Harbour [12205_12]"), n); };
  int chart = -1;
  // Free: the chart gets it.
  EXPECT_EQ(PlaceDescription(*db_, describe, chart_, chart), QStringLiteral("Harbour [12205_12]"));
  EXPECT_EQ(chart, 0);
  // Another file's row carries it, and the second: the third is this chart's.
  const int other = row(QStringLiteral("harbour [12205_12]"), importDir_ + QStringLiteral("other.KAP"));
  row(QStringLiteral("Harbour [12205_12] (2)"), QStringLiteral("/elsewhere/other.KAP"));
  EXPECT_EQ(PlaceDescription(*db_, describe, chart_, chart), QStringLiteral("Harbour [12205_12] (3)"));
  EXPECT_EQ(chart, 0);
  // This chart's own row under a name: that row.
  const int own = row(QStringLiteral("Harbour [12205_12] (3)"), chart_);
  EXPECT_EQ(PlaceDescription(*db_, describe, chart_, chart), QStringLiteral("Harbour [12205_12] (3)"));
  EXPECT_EQ(chart, own);
  EXPECT_NE(chart, other);
  // Nothing more to try: nothing.
  const auto once = [](int n) { return n == 1 ? QStringLiteral("HARBOUR [12205_12]") : QString(); };
  EXPECT_TRUE(PlaceDescription(*db_, once, chart_, chart).isEmpty());
  // A numbered description still fits the column.
  const QString fifty(50, QLatin1Char('d'));
  EXPECT_EQ(NumberedDescription(fifty, 1), fifty);
  EXPECT_EQ(NumberedDescription(fifty, 12), QString(45, QLatin1Char('d')) + QStringLiteral(" (12)"));
}

}  // namespace
}  // namespace bw
