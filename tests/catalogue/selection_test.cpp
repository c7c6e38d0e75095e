// Choosing the current chart and folder, deleting charts and correcting catalogue entries
// in the chart manager; the main chart list follows.
#include <QFile>
#include <QListWidget>
#include <QTest>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartlist.h"
#include "catalogue/formchartmanager.h"
#include "catalogue/gpsdelch.h"
#include "catalogue/gpsselch.h"
#include "cataloguefixture.h"
#include "platform/jet/error.h"

namespace bw {
namespace {

using test::control;

class Selection : public test::CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    coast_ = addFolder(QStringLiteral("Coast"));
    empty_ = addFolder(QStringLiteral("Empty"));
    zulu_ = addChart(QStringLiteral("Zulu"));
    alpha_ = addChart(QStringLiteral("alpha"));
    outside_ = addChart(QStringLiteral("Outside"));
    addMember(coast_, zulu_);
    addMember(coast_, alpha_);
  }
  void choose(QDialog& d, const char* field, const QString& text) {
    auto* f = control<QLineEdit>(&d, field);
    f->setText(text);
    QTest::mouseClick(control<QPushButton>(&d, "Command1"), Qt::LeftButton);
  }
  void chooseFolder(const QString& name) {
    gpsselfl d;
    choose(d, "folder", name);
  }
  int coast_ = 0, empty_ = 0, zulu_ = 0, alpha_ = 0, outside_ = 0;
};

TEST_F(Selection, ChoosingAFolderNarrowsTheListAndRequestsItsFirstChart) {
  auto& c = shared().chart;
  c.ChartId = 42;
  c.ZoomFactor = 3;
  chooseFolder(QStringLiteral("coast"));  // another letter case: the typed text is kept
  EXPECT_EQ(shared().settings.FolderId, coast_);
  EXPECT_EQ(shared().settings.FolderName, QStringLiteral("coast"));
  EXPECT_EQ(shared().mainwin.PanelFolder, QStringLiteral("coast"));
  EXPECT_FALSE(shared().mainwin.FolderChartSql.isEmpty());
  EXPECT_EQ(mainListTexts(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zulu")}));
  EXPECT_EQ(c.ChartName, QStringLiteral("alpha"));
  EXPECT_TRUE(c.RequestLoadChart);
  EXPECT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  EXPECT_EQ(c.ChartId, 42);

  c.RequestLoadChart = false;
  chooseFolder(QStringLiteral("Empty"));
  EXPECT_TRUE(mainListTexts().isEmpty());
  EXPECT_EQ(shared().mainwin.PanelFolder, QStringLiteral("Empty"));
  EXPECT_FALSE(c.RequestLoadChart);
}

TEST_F(Selection, RefusedChoicesKeepTheDialogOpen) {
  struct Case {
    bool folder;
    QString text, message;
  };
  for (const Case& k : {Case{true, QString(), QStringLiteral("No folder selected")},
                        Case{true, QStringLiteral("Nowhere"), QStringLiteral("Folder does not exist")},
                        Case{false, QString(), QStringLiteral("No chart selected")},
                        Case{false, QStringLiteral("Nothing \"quoted\""), QStringLiteral("Chart does not exist")}}) {
    messages_.clear();
    std::unique_ptr<QDialog> d;
    if (k.folder)
      d = std::make_unique<gpsselfl>();
    else
      d = std::make_unique<gpsselch>();
    d->show();
    choose(*d, k.folder ? "folder" : "chart", k.text);
    EXPECT_EQ(messages_.lastText(), k.message);
    EXPECT_TRUE(d->isVisible()) << k.message.toStdString();
  }
  EXPECT_FALSE(shared().chart.RequestLoadChart);
  EXPECT_EQ(shared().settings.FolderId, 0);
}

TEST_F(Selection, SelectChartListsTheFolderButTakesAnyChart) {
  {
    gpsselch all;
    EXPECT_EQ(all.List1->count(), 3);
  }
  chooseFolder(QStringLiteral("Coast"));
  shared().chart.RequestLoadChart = false;
  gpsselch d;
  ASSERT_EQ(d.List1->count(), 2);
  QTest::mouseClick(d.List1->viewport(), Qt::LeftButton, {}, d.List1->visualItemRect(d.List1->item(1)).center());
  EXPECT_EQ(d.chart->text(), QStringLiteral("Zulu"));
  choose(d, "chart", QStringLiteral("outside"));
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("outside"));
  EXPECT_TRUE(shared().chart.RequestLoadChart);
}

TEST_F(Selection, DeletingChartsByKeyWithTheirMemberships) {
  const int twin = addChart(QStringLiteral("Zulu"));
  addMember(empty_, twin);
  chooseFolder(QStringLiteral("Coast"));
  gpsdelch d;
  ASSERT_EQ(d.List1->count(), 4);
  messages_.clear();
  QTest::mouseClick(control<QPushButton>(&d, "Command1"), Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No record selected"));

  // The second of the two charts named Zulu, by its key.
  int row = -1;
  for (int i = 0; i < d.List1->count(); ++i)
    if (d.List1->idAt(i) == twin) row = i;
  ASSERT_GE(row, 0);
  d.List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  d.List1->item(row)->setSelected(true);
  messages_.answers = {ui::Answer::Yes};
  QTest::mouseClick(control<QPushButton>(&d, "Command1"), Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Are you sure you want to delete? Zulu"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE chart = ?1"), {twin}), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE chart = ?1"), {zulu_}), 1);
  EXPECT_EQ(members(empty_), 0);
  EXPECT_EQ(members(coast_), 2);
  // The main list stays narrowed to the current folder.
  EXPECT_EQ(mainListTexts(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zulu")}));
}

class Manager : public Selection {};

TEST_F(Manager, ListingAFolderLeavesTheCurrentFolderAlone) {
  FormChartManager m;
  EXPECT_EQ(m.ComboFolders->itemText(0), QStringLiteral("All charts"));
  EXPECT_EQ(m.ListCharts->count(), 3);
  m.ComboFolders->setCurrentIndex(m.ComboFolders->findText(QStringLiteral("Coast")));
  m.ComboFolders_Click();
  EXPECT_EQ(m.ListCharts->count(), 2);
  EXPECT_TRUE(shared().mainwin.FolderChartSql.isEmpty());
  EXPECT_EQ(m.EditDescription->text(), QStringLiteral("alpha"));
}

TEST_F(Manager, ApplyToOneChart) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QLatin1Char('/');
  QFile(folder + QStringLiteral("a.kap")).open(QIODevice::WriteOnly);
  exec(QStringLiteral("UPDATE Charts SET bitmap = ?1 WHERE chart = ?2"), {QStringLiteral("/old/a.kap"), alpha_});
  FormChartManager m;
  ASSERT_EQ(m.ListCharts->item(0)->text(), QStringLiteral("alpha"));
  EXPECT_EQ(m.EditPath->text(), QStringLiteral("/old/"));
  EXPECT_EQ(m.EditBitmap->text(), QStringLiteral("a.kap"));

  // A missing file is asked about; No writes nothing.
  m.EditPath->setText(QStringLiteral("/nowhere"));
  messages_.answers = {ui::Answer::No};
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("/nowhere/ does not exist, would you like to continue?"));
  EXPECT_EQ(messages_.messages.back().title, QStringLiteral("Warning"));
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT bitmap FROM Charts WHERE chart = ?1"), {alpha_})
                .first()
                .first()
                .toString(),
            QStringLiteral("/old/a.kap"));

  // An empty description is refused.
  m.EditDescription->clear();
  messages_.clear();
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Description must have a value"));

  // A full path typed into the bitmap box keeps its file name; the list is rebuilt sorted
  // and the chart chosen again.
  m.EditDescription->setText(QStringLiteral("Zz renamed"));
  m.EditPath->setText(dir.path());
  m.EditBitmap->setText(QStringLiteral("/elsewhere/a.kap"));
  messages_.clear();
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
  const auto row =
      db_->QueryNative(QStringLiteral("SELECT description, bitmap FROM Charts WHERE chart = ?1"), {alpha_});
  EXPECT_EQ(row.first()[0].toString(), QStringLiteral("Zz renamed"));
  EXPECT_EQ(row.first()[1].toString(), folder + QStringLiteral("a.kap"));
  ASSERT_EQ(m.ListCharts->selectedItems().size(), 1);
  EXPECT_EQ(m.ListCharts->selectedItems().first()->text(), QStringLiteral("Zz renamed"));
  EXPECT_EQ(m.ListCharts->currentRow(), 2);
}

// Charts are found by their description without regard to case: one that another chart
// carries is refused before anything is asked or written; the chart's own, in another
// case, is not another chart's.
TEST_F(Manager, ADescriptionAnotherChartCarriesIsRefused) {
  exec(QStringLiteral("UPDATE Charts SET bitmap = '/old/a.kap' WHERE chart = ?1"), {alpha_});
  FormChartManager m;
  ASSERT_EQ(m.ListCharts->item(0)->text(), QStringLiteral("alpha"));
  m.EditDescription->setText(QStringLiteral("ZULU"));
  m.ButtonApply_Click();
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Chart already exists"));
  EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT count(*) FROM Charts WHERE description = 'alpha'"))
                .first()
                .first()
                .toLong(),
            1);
  EXPECT_EQ(m.EditDescription->text(), QStringLiteral("ZULU")) << "the typed text stays to be corrected";

  // The catalogue itself refuses it too, whoever asks.
  EXPECT_THROW(catalogue::UpdateChart(alpha_, QStringLiteral("outside"), QStringLiteral("/old/a.kap")), jet::Error);

  m.EditDescription->setText(QStringLiteral("Alpha"));
  messages_.clear();
  messages_.answers = {ui::Answer::Yes};  // the file is not there
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT description FROM Charts WHERE chart = ?1"), {alpha_})
                .first()
                .first()
                .toString(),
            QStringLiteral("Alpha"));
}

TEST_F(Manager, ApplyToSeveralChartsMovesOnlyTheDirectory) {
  exec(QStringLiteral("UPDATE Charts SET bitmap = 'C:\\old\\' || description || '.bmp'"));
  FormChartManager m;
  m.ListCharts->selectAll();
  EXPECT_FALSE(m.EditBitmap->isEnabled());
  m.EditPath->setText(QStringLiteral("/charts/new"));
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
  const auto rows = db_->QueryNative(QStringLiteral("SELECT description, bitmap FROM Charts ORDER BY chart"));
  ASSERT_EQ(rows.size(), 3);
  for (const auto& r : rows)
    EXPECT_EQ(r[1].toString(), QStringLiteral("/charts/new/") + r[0].toString() + QStringLiteral(".bmp"));

  m.ListCharts->clearSelection();
  messages_.clear();
  m.ButtonApply_Click();
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No record selected"));
}

TEST_F(Manager, ChosenLocationsLongerThanAHundredCharactersAreRefused) {
  exec(QStringLiteral("UPDATE Charts SET bitmap = '/old/abcde', bsb = -1 WHERE chart = ?1"), {alpha_});
  FormChartManager m;
  ASSERT_EQ(m.EditBitmap->text(), QStringLiteral("abcde"));
  EXPECT_TRUE(m.ButtonInfo->isEnabled());  // a chart of the chart library
  QString offered;
  catalogue::setDirectoryPicker([&offered](const QString&, QString* picked) {
    *picked = offered;
    return true;
  });
  offered = QLatin1Char('/') + QString(94, QLatin1Char('d'));  // 95 characters and the separator: 101 with the file
  m.ButtonBrowse_Click();
  EXPECT_EQ(messages_.lastText(), shared().texts.MsgPathTooLongMoveThe);
  EXPECT_EQ(m.EditPath->text(), QStringLiteral("/old/"));
  offered.chop(1);
  m.ButtonBrowse_Click();
  EXPECT_EQ(m.EditPath->text(), offered + QLatin1Char('/'));
  catalogue::setDirectoryPicker({});

  // Several charts chosen: only the directory can be given.
  m.ListCharts->selectAll();
  EXPECT_TRUE(m.EditDescription->text().isEmpty());
  EXPECT_FALSE(m.ButtonBitmap->isEnabled());
  EXPECT_TRUE(m.EditPath->isEnabled());
}

TEST_F(Manager, ClosingReselectsTheCurrentChartByKey) {
  const int twin = addChart(QStringLiteral("Zulu"));
  UpdateChartCombo(mainList_.get(), false);
  shared().chart.ChartId = twin;
  {
    FormChartManager m;
    m.reject();  // the close box refreshes too
  }
  EXPECT_EQ(mainList_->count(), 4);
  EXPECT_EQ(mainList_->currentData().toInt(), twin);
  EXPECT_EQ(shared().chart.ChartId, twin);
  EXPECT_TRUE(shared().chart.RequestLoadChart);
}

}  // namespace
}  // namespace bw
