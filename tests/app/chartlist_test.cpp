// The chart list: all charts or the current folder's, sorted by description; choosing an
// entry requests that chart; the folder saved at the last exit at start-up.

#include "catalogue/chartlist.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "appdb.h"

namespace bw {
namespace {

struct Catalogue : test::AppDatabase {
  void chart(int key, const QString& description) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Charts\" (chart, description) VALUES (?, ?)"), {key, description});
  }
  void folder(int key, const QString& description, const QList<int>& charts) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Folders\" (folder, description) VALUES (?, ?)"),
                      {key, description});
    for (int c : charts)
      db->ExecuteNative(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart) VALUES (?, ?)"), {key, c});
  }
  static QStringList texts(const QComboBox& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.itemText(i);
    return out;
  }
};

TEST(ChartList, EmptyDatabaseGivesAnEmptyList) {
  Catalogue t;
  QComboBox list;
  list.addItem(QStringLiteral("stale"));
  UpdateChartCombo(&list, false);
  EXPECT_EQ(list.count(), 0);
  UpdateChartCombo(&list, true);  // folder mode without a folder
  EXPECT_EQ(list.count(), 0);
}

TEST(ChartList, AllChartsSortedAndChoosingOneRequestsIt) {
  Catalogue t;
  t.chart(7, QStringLiteral("Zeeland"));
  t.chart(3, QStringLiteral("approach Harbour"));
  t.chart(5, QStringLiteral("Bay"));
  QComboBox list;
  UpdateChartCombo(&list, false);
  EXPECT_EQ(Catalogue::texts(list), (QStringList{"approach Harbour", "Bay", "Zeeland"}));
  EXPECT_TRUE(shared().mainwin.FolderChartSql.isEmpty());

  EXPECT_FALSE(ChartListClick(&list));  // nothing selected
  list.setCurrentIndex(2);
  ASSERT_TRUE(ChartListClick(&list));
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Zeeland"));
  EXPECT_EQ(shared().chart.ChartId, 7);
  EXPECT_TRUE(shared().chart.RequestLoadChart);
}

TEST(ChartList, FolderModeListsTheFoldersChartsOnly) {
  Catalogue t;
  t.chart(1, QStringLiteral("Zuid"));
  t.chart(2, QStringLiteral("Amstel"));
  t.chart(3, QStringLiteral("Elsewhere"));
  t.folder(4, QStringLiteral("The \"Home\" waters"), {1, 2});
  shared().settings.FolderName = QStringLiteral("The \"Home\" waters");
  QComboBox list;
  UpdateChartCombo(&list, false);
  EXPECT_EQ(Catalogue::texts(list), (QStringList{"Amstel", "Zuid"}));
  EXPECT_EQ(list.itemData(0).toInt(), 2);
  EXPECT_EQ(shared().mainwin.FolderChartSql,
            QStringLiteral("SELECT Charts.* FROM [Folder charts], Charts  WHERE [Folder charts].Chart = "
                           "Charts.chart AND [Folder charts].Folder =  4"));
  ASSERT_TRUE(shared().mainwin.FolderChartRs);

  list.setCurrentIndex(0);
  ASSERT_TRUE(ChartListClick(&list));
  EXPECT_EQ(shared().chart.ChartId, 2);

  // An unknown folder leaves the list empty and the folder SQL as it was.
  shared().settings.FolderName = QStringLiteral("Gone");
  UpdateChartCombo(&list, false);
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(shared().mainwin.FolderChartSql.endsWith(QStringLiteral(" 4")));
}

TEST(ChartList, ChoosingAChartDeletedMeanwhileChangesNothing) {
  Catalogue t;
  t.chart(9, QStringLiteral("Old chart"));
  QComboBox list;
  UpdateChartCombo(&list, false);
  t.db->ExecuteNative(QStringLiteral("DELETE FROM \"Charts\""));
  shared().chart.ChartName = QStringLiteral("Current");
  list.setCurrentIndex(0);
  EXPECT_FALSE(ChartListClick(&list));
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Current"));
  EXPECT_FALSE(shared().chart.RequestLoadChart);
}

// Filled again (after an import, say), the list still shows the chart on screen, found
// by its key among charts of one name; without a chart on screen it shows none.
TEST(ChartList, FilledAgainTheListStillShowsTheChartOnScreen) {
  Catalogue t;
  t.chart(3, QStringLiteral("Bay"));
  t.chart(5, QStringLiteral("Bay"));
  t.chart(8, QStringLiteral("Approach"));
  QComboBox list;
  shared().chart.ChartId = 5;
  UpdateChartCombo(&list, false);
  EXPECT_EQ(list.currentData().toInt(), 5);
  EXPECT_EQ(list.currentText(), QStringLiteral("Bay"));
  shared().chart.ChartId = -1;  // the track sheet
  UpdateChartCombo(&list, false);
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(list.count(), 3);
}

TEST(ChartList, ChartNameIsCutToFiftyCharacters) {
  Catalogue t;
  t.chart(1, QStringLiteral("x"));
  ASSERT_TRUE(SelectChart(QString(60, QLatin1Char('N')), 1));
  EXPECT_EQ(shared().chart.ChartName, QString(50, QLatin1Char('N')));
}

TEST(ChartList, SavedFolderAtStartUp) {
  {  // a folder with charts: its first chart by name is requested
    Catalogue t;
    t.chart(1, QStringLiteral("Zuid"));
    t.chart(2, QStringLiteral("Amstel"));
    t.folder(4, QStringLiteral("Home"), {1, 2});
    shared().settings.FolderId = 4;
    QComboBox list;
    SelectSavedFolder(&list);
    EXPECT_EQ(shared().mainwin.PanelFolder, QStringLiteral("Home"));
    EXPECT_EQ(shared().settings.FolderName, QStringLiteral("Home"));
    EXPECT_EQ(Catalogue::texts(list), (QStringList{"Amstel", "Zuid"}));
    EXPECT_EQ(shared().chart.ChartId, 2);
    EXPECT_TRUE(shared().chart.RequestLoadChart);
  }
  {  // a folder without charts: shown, list empty, nothing requested
    Catalogue t;
    t.chart(1, QStringLiteral("Zuid"));
    t.folder(5, QStringLiteral("Empty"), {});
    shared().settings.FolderId = 5;
    QComboBox list;
    SelectSavedFolder(&list);
    EXPECT_EQ(shared().mainwin.PanelFolder, QStringLiteral("Empty"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(shared().chart.RequestLoadChart);
  }
  {  // a folder that no longer exists: cleared, all charts listed
    Catalogue t;
    t.chart(1, QStringLiteral("Zuid"));
    shared().settings.FolderId = 99;
    shared().settings.FolderName = QStringLiteral("Deleted");
    QComboBox list;
    SelectSavedFolder(&list);
    EXPECT_TRUE(shared().mainwin.PanelFolder.isEmpty());
    EXPECT_TRUE(shared().settings.FolderName.isEmpty());
    EXPECT_EQ(Catalogue::texts(list), (QStringList{"Zuid"}));
    EXPECT_FALSE(shared().chart.RequestLoadChart);
  }
}

}  // namespace
}  // namespace bw
