// The menu command "&Import chart information file..." and the automatic import at
// start-up, driven as a user would: files chosen, questions answered, lines selected.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "catalogue/gpsimpch.h"
#include "chartimport/chimport.h"
#include "chartimport/formautoimport.h"
#include "chartimport_fixture.h"
#include "platform/settings/settingsstore.h"
#include "proclocks.h"

namespace bw {
namespace {

using test::control;

// The queue's place in the settings store. queue() and queued() both use this pair, and
// FormAutoImport finds the entries only if it reads the same one.
const QString kApp = QStringLiteral("GPS");
const QString kSection = QStringLiteral("AutoImport");

// Builds a complete file as CRLF-ended Latin-1 lines; join() puts breaks only between lines, so
// the last one is appended. Pixel (0, 0) lies at 52 N 4 E and pixel (600, 960) at 51 N 5 E. The
// 960 rows for one degree of latitude against 600 columns for one of longitude fit Mercator, which
// stretches latitude by about 1.6 near 51.5 N. Changing one corner alone would break that match.
QByteArray V3File(const QString& description, const QString& picture) {
  return (QStringList{QStringLiteral("Brimwave Pro Chart Information 3.0"),
                      QString(),
                      QStringLiteral("Description = ") + description,
                      QStringLiteral("ImageName = ") + picture,
                      QStringLiteral("Mercator = True"),
                      QStringLiteral("Latitude1 = 52"),
                      QStringLiteral("Longitude1 = 4"),
                      QStringLiteral("Latitude2 = 51"),
                      QStringLiteral("Longitude2 = 5"),
                      QStringLiteral("X1 = 0"),
                      QStringLiteral("Y1 = 0"),
                      QStringLiteral("X2 = 600"),
                      QStringLiteral("Y2 = 960"),
                      QStringLiteral("Width = 600"),
                      QStringLiteral("Height = 960"),
                      QStringLiteral("TopMargin = 0"),
                      QStringLiteral("BottomMargin = 0"),
                      QStringLiteral("LeftMargin = 0"),
                      QStringLiteral("RightMargin = 0"),
                      QStringLiteral("Scale ="),
                      QStringLiteral("Depth ="),
                      QStringLiteral("RevisionDate ="),
                      QStringLiteral("Datum = WGS-84"),
                      QStringLiteral("End")}
              .join(QStringLiteral("\r\n")) +
          QStringLiteral("\r\n"))
      .toLatin1();
}

class ChartInfoWindows : public test::ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    settings::reloadAll();
    importFile(QStringLiteral("a.png"), "a");
    importFile(QStringLiteral("b.png"), "b");
  }
  // The picker is installed through a free function and its lambda holds `this`, so it must be
  // cleared before the fixture is destroyed, or a later import command would call into a dead
  // object.
  void TearDown() override {
    setChartInfoFilesPicker({});
    ImportFixture::TearDown();
  }
  // Stands in for the file dialog: it notes the folder the command proposes and returns the given
  // list, which is captured by value because the call comes later. An empty list acts as a
  // cancelled dialog.
  void pick(const QStringList& files) {
    setChartInfoFilesPicker([this, files](const QString& initial) {
      initialFolder_ = initial;
      return files;
    });
  }
  // Searches the application's top-level widgets because the import commands hand no window back
  // to the test. A window that exists but is hidden does not count.
  static bool progressShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<gpsimpch*>(w) && w->isVisible()) return true;
    return false;
  }
  // Each comparison adds 0 or 1, so refusals and other notices kept in the same list are left out
  // of the count.
  int questions() const {
    int n = 0;
    for (const auto& m : messages_.messages) n += m.buttons == ui::Buttons::YesNo;
    return n;
  }

  QString initialFolder_;
};

TEST_F(ChartInfoWindows, ImportsEveryChartInformationFileOfTheSelection) {
  const int old = addChart(QStringLiteral("Old chart"));
  const int folder = addFolder(QStringLiteral("Coast"));
  addMember(folder, old);
  // A filter on a single chart number could not yield the three charts expected in the list at the
  // end, so it shows whether the import still follows the current folder.
  shared().mainwin.FolderChartSql = QStringLiteral("SELECT * FROM Charts WHERE chart = 0");
  shared().settings.LastCHIImportDir = QStringLiteral("/before/");
  const QString a = importFile(QStringLiteral("a.chi"), V3File(QStringLiteral("Alpha"), QStringLiteral("a.png")));
  // Right extension, wrong content. It is picked between the two good files, so Bravo arrives only
  // if the import goes on after a refusal.
  const QString notChi = importFile(QStringLiteral("notes.chi"), "just some notes\r\n");
  const QString b = importFile(QStringLiteral("b.chi"), V3File(QStringLiteral("Bravo"), QStringLiteral("b.png")));
  pick({a, notChi, b});
  // The answer has to be waiting before the command runs, since the question is asked and answered
  // inside ch_import_Click.
  messages_.answers.push_back(ui::Answer::No);

  ch_import_Click(nullptr);
  EXPECT_EQ(initialFolder_, QStringLiteral("/before/"));
  EXPECT_EQ(shared().settings.LastCHIImportDir, importDir_);
  // One copy question and one refusal. The assertion stops the test here because the next lines
  // index both messages.
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(
      messages_.messages[0].text.toStdString(),
      ("Do you want Brimwave Pro to copy the charts from " + importDir_ + " to " + chartDir_ + "?").toStdString());
  EXPECT_EQ(messages_.messages[0].icon, ui::Icon::Information);
  EXPECT_EQ(messages_.messages[1].text, QStringLiteral("File is not a valid chart information file: ") + notChi);
  EXPECT_EQ(messages_.messages[1].icon, ui::Icon::Exclamation);
  EXPECT_EQ(charts(), 3);
  // After the answer No the row names the picture where it already lay, not a place in the chart
  // folder.
  EXPECT_EQ(column(QStringLiteral("Bravo"), QStringLiteral("bitmap")).toString(), importDir_ + QStringLiteral("b.png"));
  EXPECT_FALSE(progressShown());
  // The list holds every chart, whatever folder was current.
  EXPECT_EQ(mainListTexts(), (QStringList{"Alpha", "Bravo", "Old chart"}));
  EXPECT_EQ(mainList_->itemData(0).toInt(), int(column(QStringLiteral("Alpha"), QStringLiteral("chart")).toLong()));
}

TEST_F(ChartInfoWindows, TheCopyQuestionIsAskedOnlyWhereCopyingCanHappen) {
  // Only the first line is swapped, which is enough to make this a wave chart file. Its picture is
  // an absolute path outside the import folder, so any copying or rewriting of the path would show
  // in the stored row.
  const QString wave =
      importFile(QStringLiteral("wave.chi"),
                 V3File(QStringLiteral("Wave"), QStringLiteral("/waves/w.gif"))
                     .replace("Brimwave Pro Chart Information 3.0", "Brimwave Pro Tidora Chart Information 1.0"));
  const QString a = importFile(QStringLiteral("a.chi"), V3File(QStringLiteral("Alpha"), QStringLiteral("a.png")));

  pick({wave});  // a single wave chart file is never copied
  ch_import_Click(nullptr);
  EXPECT_EQ(questions(), 0);
  EXPECT_EQ(charts(), 1);

  pick({wave, a});  // several files: asked once; Yes copies all but the wave chart
  // Cleared before the answer is queued, so that questions() counts this run alone.
  messages_.clear();
  messages_.answers.push_back(ui::Answer::Yes);
  ch_import_Click(nullptr);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(column(QStringLiteral("Alpha"), QStringLiteral("bitmap")).toString(), chartDir_ + QStringLiteral("a.png"));
  EXPECT_EQ(read(chartDir_ + QStringLiteral("a.png")), QByteArray("a"));
  EXPECT_EQ(column(QStringLiteral("Wave"), QStringLiteral("bitmap")).toString(), QStringLiteral("/waves/w.gif"));

  // The selected folder is the chart folder, in other letters: no question.
  shared().settings.ChartDir = importDir_.toUpper();
  // a.chi is no wave chart and would normally raise the question, so its absence here comes from
  // the folder match.
  pick({a});
  messages_.clear();
  ch_import_Click(nullptr);
  EXPECT_EQ(questions(), 0);

  // Cancelling the dialog changes nothing.
  pick({});
  shared().settings.LastCHIImportDir = QStringLiteral("/kept/");
  ch_import_Click(nullptr);
  EXPECT_EQ(shared().settings.LastCHIImportDir, QStringLiteral("/kept/"));
}

TEST_F(ChartInfoWindows, TheProgressWindowClosesWhenAFileFails) {
  // The header and fields are valid but gone.png was not created, so the failure comes from the
  // picture and not from the check of the file's first line.
  const QString bad =
      importFile(QStringLiteral("bad.chi"), V3File(QStringLiteral("Alpha"), QStringLiteral("gone.png")));
  ImportChartInfoFile(bad, false, 3);
  EXPECT_FALSE(progressShown());
  EXPECT_EQ(charts(), 0);
  EXPECT_EQ(messages_.messages.size(), 1u);
}

// ---- the queue at start-up ----

class AutoImport : public ChartInfoWindows {
 protected:
  void queue(const QString& key, const QString& path) { settings::SaveSetting(kApp, kSection, key, path); }
  // Reads the store itself rather than the window's list, so the tests see what would be left for
  // the next start.
  QStringList queued() {
    QStringList keys;
    for (const auto& e : settings::GetAllSettings(kApp, kSection)) keys << e.first;
    return keys;
  }
};

// Of four entries, Second is deselected and Third points to a missing file. First and Fourth
// become charts, Third gives the single message, and only Second stays queued: a selected file
// leaves the queue even when its import fails.
TEST_F(AutoImport, ImportsTheSelectedFilesAndTakesThemOffTheQueue) {
  queue(QStringLiteral("First"),
        importFile(QStringLiteral("a.chi"), V3File(QStringLiteral("Alpha"), QStringLiteral("a.png"))));
  queue(QStringLiteral("Second"),
        importFile(QStringLiteral("b.chi"), V3File(QStringLiteral("Bravo"), QStringLiteral("b.png"))));
  queue(QStringLiteral("Third"), importDir_ + QStringLiteral("missing.chi"));
  queue(QStringLiteral("Fourth"),
        importFile(QStringLiteral("c.chi"), V3File(QStringLiteral("Charlie"), QStringLiteral("a.png"))));
  EXPECT_TRUE(AutoImportQueued());

  FormAutoImport w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Auto Import - The following new CHI files are found:"));
  auto* list = control<QListWidget>(&w, "List");
  ASSERT_EQ(list->count(), 4);
  // Entries keep the order in which they were saved; sorted by name, Fourth would stand here.
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Second"));
  EXPECT_EQ(list->selectedItems().size(), 4);  // every entry starts selected
  w.show();
  // Ctrl toggles this one entry, where a plain click would select it alone. The window is shown
  // first so that the items are laid out, and the viewport gets the click because visualItemRect()
  // uses its coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    list->visualItemRect(list->item(1)).center());
  EXPECT_FALSE(list->item(1)->isSelected());
  QTest::mouseClick(control<QPushButton>(&w, "ButtonImport"), Qt::LeftButton);

  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(queued(), QStringList{QStringLiteral("Second")});
  EXPECT_EQ(charts(), 2);
  EXPECT_EQ(column(QStringLiteral("Charlie"), QStringLiteral("bitmap")).toString(),
            importDir_ + QStringLiteral("a.png"));
  ASSERT_EQ(messages_.messages.size(), 1u);  // the missing file
  EXPECT_EQ(messages_.lastText(),
            QStringLiteral("File is not a valid chart information file: ") + importDir_ + QStringLiteral("missing.chi"));
  EXPECT_EQ(mainListTexts(), (QStringList{"Alpha", "Charlie"}));
}

// Three windows open in turn on the same stored queue, each in its own block so that it is gone
// before the next reads what is left. Ignore drops the selected entries without importing them,
// while Close leaves the queue alone.
TEST_F(AutoImport, IgnoreAndCloseImportNothing) {
  queue(QStringLiteral("First"),
        importFile(QStringLiteral("a.chi"), V3File(QStringLiteral("Alpha"), QStringLiteral("a.png"))));
  queue(QStringLiteral("Second"),
        importFile(QStringLiteral("b.chi"), V3File(QStringLiteral("Bravo"), QStringLiteral("b.png"))));
  {
    FormAutoImport w;
    w.show();
    // Entries start selected, so without this Ignore would empty the queue.
    control<QListWidget>(&w, "List")->clearSelection();
    QTest::mouseClick(control<QPushButton>(&w, "ButtonIgnore"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(queued().size(), 2);
  }
  {
    FormAutoImport w;
    w.show();
    // Both entries are still selected here, so an unchanged queue shows that Close does not act on
    // the selection.
    QTest::mouseClick(control<QPushButton>(&w, "ButtonClose"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(queued().size(), 2);
  }
  {
    FormAutoImport w;
    w.show();
    auto* list = control<QListWidget>(&w, "List");
    list->clearSelection();
    QTest::mouseClick(control<QPushButton>(&w, "ButtonSelectAll"), Qt::LeftButton);
    EXPECT_EQ(list->selectedItems().size(), 2);
    // Leaves only Second selected: Ignore removes it and First remains.
    list->item(0)->setSelected(false);
    QTest::mouseClick(control<QPushButton>(&w, "ButtonIgnore"), Qt::LeftButton);
    EXPECT_EQ(queued(), QStringList{QStringLiteral("First")});
  }
  EXPECT_EQ(charts(), 0);
}

TEST_F(AutoImport, AnEmptyQueueClosesTheWindowAtOnce) {
  EXPECT_FALSE(AutoImportQueued());
  FormAutoImport w;
  EXPECT_TRUE(w.closesAtOnce());
  // Nothing here presses a button, so exec() returns only because the window ends itself;
  // otherwise the test would hang.
  EXPECT_EQ(w.exec(), QDialog::Rejected);
}

// The command's own file dialog, led to the program folder by a typed path: once it has
// listed the database's files the database still holds its locks.
TEST_F(ChartInfoWindows, TheFileDialogOnTheProgramFolderLeavesTheDatabaseItsLocks) {
  addChart(QStringLiteral("Old chart"));  // written: the shared memory is in use
  const QString db = db_->Name();
  // POSIX record locks belong to the process: closing any descriptor of a file drops the locks the
  // process holds on it. A dialog that opens the database files to learn their type could thus
  // take SQLite's locks away. The lock must be there beforehand, or the check after the dialog
  // would prove nothing.
  ASSERT_TRUE(test::Holds(db + QStringLiteral("-shm"), test::kShmInUse));
  shared().settings.LastCHIImportDir = importDir_;
  bool listed = false;
  // Scheduled first because ch_import_Click blocks in the modal dialog, whose event loop then runs
  // this lambda. No picker is set, so the real dialog opens.
  QTimer::singleShot(0, [&] {
    QFileDialog* dialog = nullptr;
    QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }, 5000);
    if (!dialog) return;
    // This object name and the file system model belong to Qt's own dialog, not to a native one.
    // If either is absent, `listed` stays false and the test fails below.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (name && model) {
      name->setText(QFileInfo(db).absolutePath());
      QTest::keyClick(name, Qt::Key_Return);
      // The type of a file is known once the dialog has looked into it.
      listed = QTest::qWaitFor(
          [&] {
            return !model->type(model->index(db + QStringLiteral("-shm"))).isEmpty() &&
                   !model->type(model->index(db)).isEmpty();
          },
          5000);
      // Keeps events running a little longer, so that file access still under way in the dialog
      // ends before the locks are checked.
      QTest::qWait(200);
    }
    // Outside the condition, so that the dialog closes and ch_import_Click returns even when the
    // widgets were not found.
    dialog->reject();
  });
  ch_import_Click(nullptr);
  // Without a completed listing the lock checks below would pass for a dialog that had not touched
  // the files.
  EXPECT_TRUE(listed);
  EXPECT_TRUE(test::Holds(db + QStringLiteral("-shm"), test::kShmInUse));
  EXPECT_TRUE(test::Holds(db, test::kSharedFirst));
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(charts(), 1);
}

}  // namespace
}  // namespace bw
