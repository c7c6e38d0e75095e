// Chart folders: the folder list and its name dialog, the charts of a folder, and the
// rows they leave in the catalogue.
#include <QListWidget>
#include <QTest>
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartlist.h"
#include "catalogue/formdirectory.h"
#include "catalogue/gpsfl.h"
#include "catalogue/gpsimpch.h"
#include "cataloguefixture.h"
#include "windowbuttons.h"

namespace bw {
namespace {

using test::control;

class Folders : public test::CatalogueFixture {
 protected:
  // Opens the name dialog through `button` of the list, types `name` and presses OK (then
  // Cancel when the dialog refused the name and stays open).
  void nameDialog(gpsfl& list, const char* button, const QString& name) {
    onNextDialog([name](QWidget* d) {
      auto* field = control<QLineEdit>(d, "description");
      field->clear();
      // Letters beyond ASCII arrive as from an input method, inserted whole.
      const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
      if (ascii)
        QTest::keyClicks(field, name);
      else
        field->insert(name);
      QTest::mouseClick(control<QPushButton>(d, "Command1"), Qt::LeftButton);
      if (d->isVisible()) QTest::mouseClick(control<QPushButton>(d, "Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(&list, button), Qt::LeftButton);
  }
  QStringList texts(QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }
};

TEST_F(Folders, EmptyTableRefusesEditDeleteAndCharts) {
  gpsfl w;
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("fl_folder")));
  for (const char* b : {"Command2", "Command3", "Command4"}) {
    messages_.clear();
    QTest::mouseClick(control<QPushButton>(&w, b), Qt::LeftButton);
    ASSERT_EQ(messages_.messages.size(), 1u) << b;
    EXPECT_EQ(messages_.lastText(), QStringLiteral("No record selected"));
  }
}

TEST_F(Folders, ClosingEnablesTheMenuItemAgain) {
  gpsfl w;
  w.show();
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("fl_folder")));
}

TEST_F(Folders, NewRenameAndRefusedNames) {
  gpsfl w;
  nameDialog(w, "Command1", QStringLiteral("North Sea"));
  nameDialog(w, "Command1", QStringLiteral("Baltic"));
  EXPECT_EQ(texts(w.List1), (QStringList{QStringLiteral("Baltic"), QStringLiteral("North Sea")}));
  EXPECT_EQ(w.List1->currentRow(), 0);

  // A quote cannot be typed; an empty name never reaches the table.
  nameDialog(w, "Command1", QStringLiteral("O'Brien \"x\""));
  EXPECT_TRUE(texts(w.List1).contains(QStringLiteral("OBrien x")));
  messages_.clear();
  nameDialog(w, "Command1", QString());
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Description must have a value"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 3);

  // A taken name, new or renamed, is refused and reported.
  messages_.clear();
  nameDialog(w, "Command1", QStringLiteral("baltic"));
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Folder already exists"));
  EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Exclamation);

  // Renaming keeps the key, so the memberships stay with the folder.
  const int baltic = int(db_->QueryNative(QStringLiteral("SELECT folder FROM Folders WHERE description = 'Baltic'"))
                             .first()
                             .first()
                             .toLong());
  addMember(baltic, addChart(QStringLiteral("Kiel")));
  w.List1->setCurrentRow(0);
  nameDialog(w, "Command2", QStringLiteral("Ostsee"));
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT description FROM Folders WHERE folder = ?1"), {baltic})
                .first()
                .first()
                .toString(),
            QStringLiteral("Ostsee"));
  EXPECT_EQ(members(baltic), 1);
  messages_.clear();
  w.List1->setCurrentRow(texts(w.List1).indexOf(QStringLiteral("Ostsee")));
  nameDialog(w, "Command2", QStringLiteral("North Sea"));
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Folder already exists"));
  // Nor a name another folder has in other letters' case, whichever letters.
  addFolder(QStringLiteral("übergabe σοφός"));
  w.List1->setCurrentRow(texts(w.List1).indexOf(QStringLiteral("Ostsee")));
  messages_.clear();
  nameDialog(w, "Command2", QStringLiteral("ÜBERGABE ΣΟΦΌΣ"));
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Folder already exists"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders WHERE description = 'Ostsee'")), 1);
}

TEST_F(Folders, DeletionNamesTheSelectionAndTakesTheMemberships) {
  const int a = addFolder(QStringLiteral("Alpha")), b = addFolder(QStringLiteral("Bravo"));
  addFolder(QStringLiteral("Charlie"));
  const int chart = addChart(QStringLiteral("Chart"));
  addMember(a, chart);
  addMember(b, chart);
  gpsfl w;
  // The focus on Alpha, the selection on Bravo: the question names Bravo.
  w.List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  w.List1->clearSelection();
  w.List1->item(1)->setSelected(true);
  messages_.answers = {ui::Answer::No};
  QTest::mouseClick(control<QPushButton>(&w, "Command3"), Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Are you sure you want to delete? Bravo"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 3);

  w.List1->item(0)->setSelected(true);
  messages_.answers = {ui::Answer::Yes};
  QTest::mouseClick(control<QPushButton>(&w, "Command3"), Qt::LeftButton);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Are you sure you want to delete this selection?"));
  EXPECT_EQ(texts(w.List1), QStringList{QStringLiteral("Charlie")});
  EXPECT_EQ(members(a) + members(b), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts")), 1);  // charts stay

  // Keys of deleted folders are never handed out again.
  EXPECT_GT(catalogue::AddFolder(QStringLiteral("Delta")), b);
}

// Deleting the current folder leaves no current folder pointing at it: the main list shows
// every chart and the status bar no folder.
TEST_F(Folders, DeletingTheCurrentFolderListsAllCharts) {
  const int current = addFolder(QStringLiteral("Current"));
  addFolder(QStringLiteral("Other"));
  const int a = addChart(QStringLiteral("A"));
  addChart(QStringLiteral("B"));
  addMember(current, a);
  auto& s = shared().settings;
  s.FolderId = current;
  SelectSavedFolder(mainList_.get());
  ASSERT_EQ(mainListTexts(), QStringList{QStringLiteral("A")});
  ASSERT_EQ(shared().mainwin.PanelFolder, QStringLiteral("Current"));
  gpsfl w;
  w.List1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);  // Current
  messages_.answers = {ui::Answer::Yes};
  QTest::mouseClick(control<QPushButton>(&w, "Command3"), Qt::LeftButton);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 1);
  EXPECT_EQ(s.FolderId, 0);
  EXPECT_TRUE(s.FolderName.isEmpty());
  EXPECT_TRUE(shared().mainwin.PanelFolder.isEmpty());
  EXPECT_TRUE(shared().mainwin.FolderChartSql.isEmpty());
  EXPECT_EQ(mainListTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(Folders, ChartsOfAFolderByKey) {
  const int folder = addFolder(QStringLiteral("Coast"));
  const int kiel1 = addChart(QStringLiteral("Kiel")), kiel2 = addChart(QStringLiteral("Kiel"));
  const int kielLower = addChart(QStringLiteral("kiel"));
  const int aarhus = addChart(QStringLiteral("Aarhus"));
  addMember(folder, aarhus);
  addMember(folder, 999);  // its chart was deleted long ago
  gpsfl list;
  list.List1->setCurrentRow(0);
  onNextDialog([&](QWidget* d) {
    auto* w = qobject_cast<gpsfold*>(d);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Coast"));
    EXPECT_EQ(texts(w->fllist), QStringList{QStringLiteral("Aarhus")});  // the orphan is left out
    w->chlist->selectAll();
    QTest::mouseClick(control<QPushButton>(w, "w_add"), Qt::LeftButton);
    // Two charts of one name stay two; a name differing in case is another chart.
    EXPECT_EQ(w->fllist->count(), 4);
    EXPECT_EQ(w->chlist->selectedItems().size(), 4);
    QTest::mouseClick(control<QPushButton>(w, "w_add"), Qt::LeftButton);  // nothing twice
    EXPECT_EQ(w->fllist->count(), 4);
    // Remove two adjacent charts.
    w->fllist->clearSelection();
    w->fllist->item(1)->setSelected(true);
    w->fllist->item(2)->setSelected(true);
    QTest::mouseClick(control<QPushButton>(w, "w_remove"), Qt::LeftButton);
    EXPECT_EQ(w->fllist->count(), 2);
    w->close();
  });
  QTest::mouseClick(control<QPushButton>(&list, "Command4"), Qt::LeftButton);
  const auto rows = db_->QueryNative(
      QStringLiteral("SELECT chart FROM \"Folder charts\" WHERE folder = ?1 AND chart <> 999 ORDER BY chart"),
      {folder});
  // Sorted Aarhus, Kiel, Kiel, kiel: the two charts named Kiel went, by key.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].first().toLong(), std::min(aarhus, kielLower));
  EXPECT_EQ(rows[1].first().toLong(), std::max(aarhus, kielLower));
  EXPECT_EQ(members(folder), 3);  // with the orphan, which nobody removed
  Q_UNUSED(kiel1);
  Q_UNUSED(kiel2);
}

TEST_F(Folders, ClosingTheChartsWindowRefillsANarrowedMainList) {
  const int shown = addFolder(QStringLiteral("Shown")), edited = addFolder(QStringLiteral("Edited"));
  const int a = addChart(QStringLiteral("A")), b = addChart(QStringLiteral("B"));
  addMember(shown, a);
  shared().mainwin.FolderChartSql =
      QStringLiteral(
          "SELECT Charts.* FROM [Folder charts], Charts  WHERE [Folder charts].Chart = Charts.chart AND "
          "[Folder charts].Folder = ") +
      QString::number(shown);
  mainList_->addItem(QStringLiteral("stale"));
  gpsfl list;
  list.descriptionField()->setText(QStringLiteral("Edited"));
  list.folderField()->setText(QString::number(edited));
  {
    gpsfold w(&list);
    w.show();
    w.reject();  // Escape
  }
  EXPECT_EQ(mainListTexts(), QStringList{QStringLiteral("A")});
  addMember(shown, b);
  {
    gpsfold w(&list);
    w.show();
    w.close();  // the close box
  }
  EXPECT_EQ(mainListTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

  // With all charts shown the main list is left alone.
  shared().mainwin.FolderChartSql.clear();
  mainList_->clear();
  {
    gpsfold w(&list);
    w.show();
    w.reject();
  }
  EXPECT_EQ(mainList_->count(), 0);
}

// Enter and Esc in the catalogue's dialogs that its windows open: the folder name dialog
// names Ok and Cancel; the charts of a folder, the folder picker and the import progress
// name none (the picker has no cancel button, and the progress window is closed by the
// importer alone).
TEST_F(Folders, EnterAndEscPressTheButtonsEachDialogNames) {
  addFolder(QStringLiteral("Coast"));
  addChart(QStringLiteral("Kiel"));
  gpsfl list;
  list.List1->setCurrentRow(0);
  const test::DialogKeyRow rows[] = {
      {"gpsefl", [&] { return new gpsefl(&list); }, "description", {"Command1"}, {"Command2"}},
      {"gpsfold", [&] { return new gpsfold(&list); }, "chlist", {}, {}},
      {"FormDirectory", [] { return new FormDirectory; }, "Dir", {}, {}},
      {"gpsimpch", [] { return new gpsimpch; }, nullptr, {}, {}},
  };
  for (const test::DialogKeyRow& row : rows) test::CheckDialogKeys(row);
}

}  // namespace
}  // namespace bw
