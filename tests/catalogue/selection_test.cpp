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
#include "chartview/chartrow.h"
#include "platform/jet/error.h"
#include "store/database/infodbfile.h"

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
  EXPECT_EQ(c.ChartId, alpha_) << "the key of the chart named, not the one shown before";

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
  shared().chart.ChartId = zulu_;
  choose(d, "chart", QStringLiteral("outside"));
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("outside"));
  EXPECT_EQ(shared().chart.ChartId, outside_);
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

// Charts open by their description without the blanks around it and without regard to
// case: a description equal to another chart's but for those is that chart's and refused,
// a row an older version stored with blanks is still found, and blanks typed around a new
// description are not stored.
TEST_F(Manager, ADescriptionEqualButForBlanksOrCaseIsRefusedAndEveryChartStillOpens) {
  exec(QStringLiteral("UPDATE Charts SET description = ' Outside  ' WHERE chart = ?1"), {outside_});
  exec(QStringLiteral("UPDATE Charts SET bitmap = '/old/a.kap' WHERE chart = ?1"), {alpha_});
  FormChartManager m;
  m.ListCharts->setCurrentRow(m.ListCharts->row(m.ListCharts->findItems(QStringLiteral("alpha"), Qt::MatchExactly)[0]),
                              QItemSelectionModel::ClearAndSelect);
  ASSERT_EQ(m.EditDescription->text(), QStringLiteral("alpha"));
  for (const char* typed : {"Zulu ", " Zulu", "  zULU  ", "outside", "Outside", "\tOUTSIDE "}) {
    messages_.clear();
    m.EditDescription->setText(QLatin1String(typed));
    QTest::mouseClick(m.ButtonApply, Qt::LeftButton);
    ASSERT_EQ(messages_.messages.size(), 1u) << typed;
    EXPECT_EQ(messages_.lastText(), QStringLiteral("Chart already exists")) << typed;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE description = 'alpha' COLLATE BINARY")), 1)
        << typed;
  }
  // Blanks alone are no description.
  messages_.clear();
  m.EditDescription->setText(QStringLiteral("   "));
  QTest::mouseClick(m.ButtonApply, Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Description must have a value"));

  messages_.clear();
  messages_.answers = {ui::Answer::Yes};  // the file is not there
  m.EditDescription->setText(QStringLiteral("  Alpha harbour "));
  QTest::mouseClick(m.ButtonApply, Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
  EXPECT_EQ(
      db_->QueryNative(QStringLiteral("SELECT description FROM Charts WHERE chart = ?1"), {alpha_})[0][0].toString(),
      QStringLiteral("Alpha harbour"));

  // Each chart opens as itself, by any of the names that name it.
  const std::pair<const char*, int> opens[] = {
      {"Zulu", zulu_}, {" zulu ", zulu_}, {"Outside", outside_}, {"OUTSIDE", outside_}, {"alpha harbour", alpha_}};
  for (const auto& [name, key] : opens) {
    const auto row = FindChartRow(QLatin1String(name));
    ASSERT_TRUE(row) << name;
    EXPECT_EQ(row->chart, key) << name;
  }
}

// Information points shown only on one chart name it by its description. Renaming the
// chart asks whether they follow; Yes moves every one of them (whatever blanks or case
// they were stored with) and nothing else, No leaves the points as they were.
class ManagerWithInfoPoints : public Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    const QString file = QDir(home_.programFolder()).filePath(QStringLiteral("Harbours.mdb"));
    infodb::Description d;
    d.name = QStringLiteral("Harbours");
    ASSERT_FALSE(infodb::CreateInfoDatabase(file, d));
    auto& s = shared().db;
    s.InfoDb = jet::Database::Open(file);
    // As gpsainfo stores them: a new point's chart name filled to 50, an edited one trimmed.
    // A name in another letter case shows the point on no chart (the overlay compares it
    // exactly), and stays so.
    for (const auto& [name, chart] : std::initializer_list<std::pair<const char*, QString>>{
             {"Fuel berth", QStringLiteral("alpha").leftJustified(50)},
             {"Harbour office", QStringLiteral("alpha")},
             {"Zulu quay", QStringLiteral("Zulu")},
             {"Other case", QStringLiteral("ALPHA")},
             {"Everywhere", QStringLiteral(" ")}})
      s.InfoDb->ExecuteNative(
          QStringLiteral("INSERT INTO \"Info points\" (Name, File, Latitude, Longitude, Icon, Chart, Created) "
                         "VALUES (?1, 'a.pdf', 43.5, 16.25, ' ', ?2, 40000)"),
          {QString::fromLatin1(name), chart});
    s.InfoRs = s.InfoDb->OpenRecordset(QStringLiteral("Info points"));
    s.InfoDbOpen = true;
    exec(QStringLiteral("UPDATE Charts SET bitmap = '/old/a.kap'"));
  }
  void TearDown() override {
    auto& s = shared().db;
    s.InfoRs.reset();
    if (s.InfoDb) s.InfoDb->Close();
    s.InfoDb.reset();
    Manager::TearDown();
  }
  QList<QList<jet::Value>> points() {
    return shared().db.InfoDb->QueryNative(QStringLiteral("SELECT * FROM \"Info points\" ORDER BY Info"));
  }
  QString chartOf(const char* point) {
    return shared()
        .db.InfoDb
        ->QueryNative(QStringLiteral("SELECT Chart FROM \"Info points\" WHERE Name = ?1"),
                      {QString::fromLatin1(point)})[0][0]
        .toString();
  }
  void rename(FormChartManager& m, const QString& to, std::vector<ui::Answer> answers) {
    m.ListCharts->setCurrentRow(
        m.ListCharts->row(m.ListCharts->findItems(QStringLiteral("alpha"), Qt::MatchFixedString)[0]),
        QItemSelectionModel::ClearAndSelect);
    messages_.clear();
    messages_.answers.assign(answers.begin(), answers.end());
    m.EditDescription->setText(to);
    QTest::mouseClick(m.ButtonApply, Qt::LeftButton);
  }
};

TEST_F(ManagerWithInfoPoints, RenamingAsksWhetherThePointsFollow) {
  const auto before = points();
  {
    FormChartManager m;
    // Blanks only: the points still show on the chart, nothing is asked.
    rename(m, QStringLiteral(" alpha  "), {ui::Answer::Yes});  // Yes: the file is not there
    ASSERT_EQ(messages_.messages.size(), 2u);
    EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
    EXPECT_EQ(points(), before);

    // No: the chart is renamed, the points stay as they were.
    rename(m, QStringLiteral("Marina"), {ui::Answer::Yes, ui::Answer::No});
    ASSERT_EQ(messages_.messages.size(), 3u);
    EXPECT_EQ(messages_.messages[1].text,
              QStringLiteral("2 information points of the open information database are shown only on the chart "
                             "\"alpha\". Show them on \"Marina\" from now on?"));
    EXPECT_EQ(messages_.messages[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
    EXPECT_EQ(points(), before);
    EXPECT_EQ(FindChartRow(QStringLiteral("Marina"))->chart, alpha_);
    EXPECT_FALSE(shared().chart.RequestRedraw);

    // Back, then Yes: both points follow; the others, and every other field, stay.
    exec(QStringLiteral("UPDATE Charts SET description = 'alpha' WHERE chart = ?1"), {alpha_});
    m.ComboFolders_Click();
    rename(m, QStringLiteral("Marina "), {ui::Answer::Yes, ui::Answer::Yes});
    EXPECT_EQ(messages_.lastText(), QStringLiteral("Charts updated sucessfully"));
  }
  EXPECT_EQ(chartOf("Fuel berth"), QStringLiteral("Marina"));
  EXPECT_EQ(chartOf("Harbour office"), QStringLiteral("Marina"));
  const auto after = points();
  ASSERT_EQ(after.size(), before.size());
  for (int r = 0; r < after.size(); ++r)
    for (int c = 0; c < after[r].size(); ++c)
      if (c != 6 || (r != 0 && r != 1)) EXPECT_EQ(after[r][c], before[r][c]) << r << " " << c;
  // The open recordset the chart draws from sees them under the new name.
  auto& rs = *shared().db.InfoRs;
  rs.MoveFirst();
  EXPECT_EQ(rs.Field(QStringLiteral("Chart")).toString(), QStringLiteral("Marina"));
  EXPECT_TRUE(shared().chart.RequestRedraw);
}

// The points move only with their chart: a chart the database refuses to rename keeps them.
TEST_F(ManagerWithInfoPoints, ARefusedRenameLeavesThePoints) {
  const auto before = points();
  exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Charts BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  FormChartManager m;
  rename(m, QStringLiteral("Marina"), {ui::Answer::Yes, ui::Answer::Yes});
  EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("The chart was not changed")))
      << messages_.lastText().toStdString();
  EXPECT_EQ(points(), before);
  EXPECT_EQ(
      db_->QueryNative(QStringLiteral("SELECT description FROM Charts WHERE chart = ?1"), {alpha_})[0][0].toString(),
      QStringLiteral("alpha"));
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
