// The BSB import windows driven as a user drives them, over small folders made of copies
// of real charts: the wizard's pages, its selection, destinations and folder choice, its
// failures; the folder importer's datum question; the two datum choosers.
#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>

#include "bsbsupport.h"
#include "chartimport/datumchoosers.h"
#include "chartimport/formbsb.h"
#include "chartimport/gpsimbsb.h"
#include "platform/settings/settingsstore.h"
#include "systemerror.h"
#include "tests/bridges/chartfixtures.h"

namespace bw {
namespace {

using test::control;

QString Noaa(const QString& name) { return test::realData(QStringLiteral("charts/noaa/") + name); }

class BsbWindows : public test::BsbFixture {
 protected:
  void SetUp() override {
    test::BsbFixture::SetUp();
    if (Noaa(QStringLiteral("14988_2.KAP")).isEmpty()) GTEST_SKIP() << "../shared/realdata is absent";
  }

  // A folder holding copies of real charts under the given names.
  QString Folder(const QString& name, const QList<std::pair<QString, QString>>& copies) {
    const QString dir = tmp_.filePath(name);
    QDir().mkpath(dir);
    for (const auto& [from, to] : copies) QFile::copy(Noaa(from), dir + QLatin1Char('/') + to);
    return dir + QLatin1Char('/');
  }
  // A chart whose header names no datum.
  void NoDatumChart(const QString& path) {
    QFile in(Noaa(QStringLiteral("14988_2.KAP")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    const int at = bytes.indexOf("KNP/SC=42240,GD=NAD83");
    ASSERT_GE(at, 0);
    bytes.replace(at + 13, 2, "XX");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  long charts() { return count(QStringLiteral("SELECT count(*) FROM Charts")); }

  // Page 1 to page 2 over the typed folder.
  void Scan(FormBSB& w, const QString& folder) {
    control<QLineEdit>(&w, "EditPath")->setText(folder);
    click(control<QPushButton>(&w, "ButtonNext"));
  }
  void Next(FormBSB& w) { click(control<QPushButton>(&w, "ButtonNext")); }
  QStringList Results(FormBSB& w) {
    QStringList l;
    auto* r = control<QTreeWidget>(&w, "ListViewResults");
    for (int i = 0; i < r->topLevelItemCount(); ++i) l << r->topLevelItem(i)->text(1);
    return l;
  }

  QTemporaryDir tmp_;
};

TEST_F(BsbWindows, WizardScansTheTypedFolderAndRefusesWhatItCannotUse) {
  const QString one = Folder(QStringLiteral("one"), {{"14988_2.KAP", "14988_2.KAP"}});
  const QString two = Folder(QStringLiteral("two"), {{"14988_2.KAP", "a.kap"}, {"12205_12.KAP", "B.Kap"}});
  const QString none = Folder(QStringLiteral("none"), {{"12205.BSB", "12205.BSB"}});
  QDir().mkpath(none + QStringLiteral("sub"));
  QFile::copy(Noaa(QStringLiteral("14988_2.KAP")), none + QStringLiteral("sub/x.KAP"));
  FormBSB w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Import BSB charts"));
  EXPECT_FALSE(control<QPushButton>(&w, "ButtonPrev")->isEnabled());

  // A refused folder is selected whole, so what is typed next replaces it.
  auto* path = control<QLineEdit>(&w, "EditPath");
  Scan(w, tmp_.filePath(QStringLiteral("missing")));
  EXPECT_EQ(messages_.lastText(),
            tmp_.filePath(QStringLiteral("missing")) + QStringLiteral(" does not exist. Please enter a valid path"));
  EXPECT_EQ(path->selectedText(), tmp_.filePath(QStringLiteral("missing")));
  Scan(w, none);  // subfolders are not searched
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No BSB charts found"));
  EXPECT_EQ(path->selectedText(), path->text());
  EXPECT_EQ(w.CurrentPage(), 1);

  Scan(w, one);
  ASSERT_EQ(w.CurrentPage(), 2);
  EXPECT_EQ(w.FoundFiles(), QStringList{"14988_2.KAP"});
  click(control<QPushButton>(&w, "ButtonPrev"));
  // The folder the user types is the one searched.
  Scan(w, two);
  ASSERT_EQ(w.CurrentPage(), 2);
  EXPECT_EQ(w.FoundFiles(), (QStringList{"B.Kap", "a.kap"}));
  auto* list = control<QTreeWidget>(&w, "ListView");
  EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("NAD83"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("WGS-84"));
  EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("BASSWOOD LAKE EASTERN PART EXTENSION  A"));
}

// The wizard by the keyboard alone: Enter goes on from a page's field (the folder typed on
// page 1, the chart list, the chart folder), Tab reaches Next and Start on every page, and
// Enter on the results closes the window with its "&Ok".
TEST_F(BsbWindows, WizardGoesOnByTheKeyboardOnEveryPage) {
  const QString dir = Folder(QStringLiteral("k"), {{"14988_2.KAP", "A.KAP"}});
  FormBSB w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* next = control<QPushButton>(&w, "ButtonNext");
  const auto focused = [&] {
    QWidget* f = QApplication::focusWidget();
    return f && w.isAncestorOf(f) ? f : nullptr;
  };
  const auto press = [&](Qt::Key key) {
    ASSERT_NE(focused(), nullptr) << "the keyboard is in the wizard";
    QTest::keyClick(focused(), key);
  };
  const auto tabToNext = [&] {
    for (int i = 0; i < 40 && focused() != next; ++i) press(Qt::Key_Tab);
    return focused() == next;
  };

  auto* path = control<QLineEdit>(&w, "EditPath");
  path->setFocus();
  path->setText(dir);
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 2);
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 3);
  // The page hidden with the keyboard must not leave it on < Previous.
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 4);
  click(control<QPushButton>(&w, "ButtonPrev"));
  click(control<QPushButton>(&w, "ButtonPrev"));
  ASSERT_EQ(w.CurrentPage(), 2);
  ASSERT_TRUE(tabToNext()) << "page 2";
  press(Qt::Key_Space);
  ASSERT_EQ(w.CurrentPage(), 3);
  ASSERT_TRUE(tabToNext()) << "page 3";
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 4);
  auto* folder = control<QComboBox>(&w, "ComboFolder");
  folder->setEditText(QStringLiteral("Sounds"));
  ASSERT_TRUE(tabToNext()) << "page 4";
  EXPECT_EQ(next->text(), QStringLiteral("Start"));
  folder->setFocus();
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 5);
  EXPECT_EQ(Results(w), QStringList{"Ok"});
  EXPECT_EQ(charts(), 1);
  press(Qt::Key_Return);
  EXPECT_FALSE(w.isVisible()) << "Ok closes";
}

// Page 4 reached by Enter gives the keyboard to the folder box, its folder name selected:
// one Enter starts the run (the box's completion must not take it). Esc presses nothing:
// the wizard names no cancel button.
TEST_F(BsbWindows, OneEnterStartsWithAFolderInTheBoxAndEscLeavesTheWizardOpen) {
  exec(QStringLiteral("INSERT INTO Folders (folder, description) VALUES (4, 'Lakes')"));
  const QString dir = Folder(QStringLiteral("k4"), {{"14988_2.KAP", "A.KAP"}});
  FormBSB w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const auto press = [&](Qt::Key key) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f && w.isAncestorOf(f)) << "the keyboard is in the wizard";
    QTest::keyClick(f, key);
  };
  auto* path = control<QLineEdit>(&w, "EditPath");
  path->setFocus();
  path->setText(dir);
  press(Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 2);
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 3);
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 4);
  auto* folder = control<QComboBox>(&w, "ComboFolder");
  ASSERT_EQ(QApplication::focusWidget(), folder);
  ASSERT_EQ(folder->currentText(), QStringLiteral("Lakes"));
  ASSERT_TRUE(folder->lineEdit()->hasSelectedText());
  press(Qt::Key_Escape);
  EXPECT_EQ(w.CurrentPage(), 4);
  EXPECT_EQ(charts(), 0);
  press(Qt::Key_Return);
  ASSERT_EQ(w.CurrentPage(), 5) << "one Enter starts";
  EXPECT_EQ(Results(w), QStringList{"Ok"});
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" WHERE folder = 4")), 1);
  press(Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  press(Qt::Key_Return);
  EXPECT_FALSE(w.isVisible()) << "Ok closes";
}

TEST_F(BsbWindows, ToggleKeepsMarksAndFlagsTogetherAndBrokenChartsStayUnchecked) {
  const QString dir = Folder(QStringLiteral("c"), {{"14988_2.KAP", "A.KAP"}, {"12205_12.KAP", "B.KAP"}});
  {
    QFile bad(dir + QStringLiteral("C.KAP"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a chart at all");
  }
  FormBSB w;
  w.show();
  Scan(w, dir);
  ASSERT_EQ(w.CurrentPage(), 2);
  auto* list = control<QTreeWidget>(&w, "ListView");
  auto marks = [&] {
    QString s;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      s += list->topLevelItem(i)->checkState(0) == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
    return s;
  };
  auto flags = [&] {
    QString s;
    for (const auto& e : w.ChartEntries()) s += e.Checked ? QLatin1Char('x') : QLatin1Char('-');
    return s;
  };
  EXPECT_EQ(marks(), QStringLiteral("xx-"));
  EXPECT_LT(w.ChartEntries()[2].Status, 0);
  EXPECT_TRUE(w.ChartEntries()[2].Description.startsWith(QStringLiteral("Error (")));
  list->topLevelItem(2)->setCheckState(0, Qt::Checked);  // a click on the red item
  EXPECT_EQ(marks(), QStringLiteral("xx-"));
  click(control<QPushButton>(&w, "ButtonToggle"));
  EXPECT_EQ(marks(), QStringLiteral("---"));
  EXPECT_EQ(flags(), marks());
  Next(w);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No charts selected"));
  EXPECT_EQ(w.CurrentPage(), 2);
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  click(control<QPushButton>(&w, "ButtonToggle"));
  EXPECT_EQ(marks(), QStringLiteral("x--"));
  EXPECT_EQ(flags(), marks());

  // Select datum gives the highlighted charts the chosen datum; the marks stay.
  list->topLevelItem(0)->setSelected(true);
  onNextDialog([](QWidget* d) {
    auto* combo = d->findChild<QComboBox*>(QStringLiteral("ComboDatum"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("European 1950")));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  click(control<QPushButton>(&w, "ButtonDatum"));
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("European 1950"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("WGS-84"));
  EXPECT_EQ(marks(), QStringLiteral("x--"));

  Next(w);
  Next(w);
  control<QCheckBox>(&w, "CheckFolder")->setChecked(true);
  control<QComboBox>(&w, "ComboFolder")->setEditText(QStringLiteral("Never made"));
  Next(w);
  ASSERT_EQ(w.CurrentPage(), 5);
  EXPECT_EQ(Results(w), QStringList{"Ok"});
  // "Do not store in a folder": no folder, no membership.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Folders")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\"")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts c JOIN Datums d ON d.datum = c.datum WHERE "
                                 "d.description = 'European 1950'")),
            1);
}

TEST_F(BsbWindows, WizardCopiesThroughATemporaryNameAndNeverOntoTheSource) {
  const QString dir =
      Folder(QStringLiteral("src"),
             {{"12205_12.KAP", "12205_12.KAP"}, {"12205.BSB", "12205.BSB"}, {"14988_2.KAP", "14988_2.KAP"}});
  const QString dest = tmp_.filePath(QStringLiteral("dest/"));
  auto run = [&](const QString& target) {
    FormBSB w;
    w.show();
    Scan(w, dir);
    Next(w);
    control<QRadioButton>(&w, "OptionUser")->click();
    control<QLineEdit>(&w, "EditDestDir")->setText(target);
    messages_.answers.push_back(ui::Answer::Yes);
    Next(w);
    EXPECT_EQ(w.CurrentPage(), 4);
    control<QComboBox>(&w, "ComboFolder")->setEditText(QStringLiteral("Sounds"));
    Next(w);
    return Results(w);
  };
  // The destination is created on the user's word; a chart without its .bsb is refused.
  EXPECT_EQ(run(tmp_.filePath(QStringLiteral("dest"))),
            (QStringList{"Ok", dir + QStringLiteral("14988.bsb is missing")}));
  EXPECT_TRUE(QFile::exists(dest + QStringLiteral("12205_12.KAP")));
  EXPECT_TRUE(QFile::exists(dest + QStringLiteral("12205.BSB")));
  EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT bitmap FROM Charts")).first().first().toString(),
            dest + QStringLiteral("12205_12.KAP"));

  // Importing into the search folder itself copies nothing over the source, and the
  // second run finds the row and the membership it made before.
  QFile src(dir + QStringLiteral("12205_12.KAP"));
  const qint64 size = src.size();
  messages_.answers.clear();
  EXPECT_EQ(run(dir).first(),
            QStringLiteral("In the catalogue already as \"LITTLE RIVER EXTENSION [12205_12]\", updated"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(QFile(dir + QStringLiteral("12205_12.KAP")).size(), size);
  EXPECT_EQ(QFile(Noaa(QStringLiteral("12205_12.KAP"))).size(), size);
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\"")), 1);
  EXPECT_EQ(mainListTexts(), QStringList{"LITTLE RIVER EXTENSION [12205_12]"});
}

TEST_F(BsbWindows, CopyingToTheProgramsChartFolderMakesItAndAFailedCopySaysWhy) {
  const QString dir = Folder(QStringLiteral("src"), {{"12205_12.KAP", "12205_12.KAP"}, {"12205.BSB", "12205.BSB"}});
  auto run = [&] {
    FormBSB w;
    w.show();
    Scan(w, dir);
    Next(w);
    control<QRadioButton>(&w, "OptionGpsDir")->click();
    Next(w);
    EXPECT_EQ(w.CurrentPage(), 4);
    Next(w);
    return Results(w);
  };
  // A fresh program folder has no chart folder: it is made, without a question.
  shared().settings.ChartDir = tmp_.filePath(QStringLiteral("fresh/charts/"));
  EXPECT_EQ(run().join(QLatin1Char('|')).toStdString(), "Ok");
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_TRUE(QFile::exists(shared().settings.ChartDir + QStringLiteral("12205_12.KAP")));
  EXPECT_TRUE(QFile::exists(shared().settings.ChartDir + QStringLiteral("12205.BSB")));

  // A file where the folder should be: the status tells why the copy failed.
  QFile blocker(tmp_.filePath(QStringLiteral("blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  shared().settings.ChartDir = tmp_.filePath(QStringLiteral("blocked/charts/"));
  EXPECT_EQ(run().join(QLatin1Char('|')).toStdString(),
            (QStringLiteral("Cannot copy file ") + dir + QStringLiteral("12205_12.KAP: the folder ") +
             shared().settings.ChartDir + QStringLiteral(" cannot be made: ") + test::systemErrorText(ENOTDIR))
                .toStdString());
}

TEST_F(BsbWindows, DatabaseErrorNamesTheChartAndEndsTheRunWithTheButtonsBack) {
  const QString dir = Folder(QStringLiteral("d"), {{"14988_2.KAP", "A.KAP"}, {"12205_12.KAP", "B.KAP"}});
  FormBSB w;
  w.show();
  Scan(w, dir);
  Next(w);
  Next(w);
  control<QCheckBox>(&w, "CheckFolder")->setChecked(true);
  // While the run goes on, Start, Previous and Cancel cannot be pressed.
  bool lockedDuringRun = false;
  QTimer::singleShot(0, [&] {
    lockedDuringRun = !control<QPushButton>(&w, "ButtonNext")->isEnabled() &&
                      !control<QPushButton>(&w, "ButtonCancel")->isEnabled() &&
                      !control<QPushButton>(&w, "ButtonPrev")->isEnabled();
  });
  exec(QStringLiteral("DROP TABLE Charts"));
  Next(w);
  EXPECT_TRUE(lockedDuringRun);
  ASSERT_EQ(w.CurrentPage(), 5);
  EXPECT_EQ(Results(w), QStringList{"Database error"});
  ASSERT_FALSE(messages_.messages.empty());
  // The chart and why, in words (the chart list's refresh then misses the table as well).
  const QString start = QStringLiteral("Nothing of ") + dir + QStringLiteral("A.KAP was imported: ");
  const auto told = std::find_if(messages_.messages.begin(), messages_.messages.end(),
                                 [&](const auto& m) { return m.text.startsWith(start); });
  ASSERT_NE(told, messages_.messages.end()) << messages_.lastText().toStdString();
  EXPECT_FALSE(told->text.contains(QLatin1String("Error"))) << told->text.toStdString();
  EXPECT_EQ(told->icon, ui::Icon::Exclamation);
  EXPECT_TRUE(control<QPushButton>(&w, "ButtonCancel")->isEnabled());
}

TEST_F(BsbWindows, FolderImporterAsksForAMissingDatumAndAbortMeansAbort) {
  const QString dir = Folder(QStringLiteral("f"), {{"12205_12.KAP", "C.KAP"}});
  NoDatumChart(dir + QStringLiteral("A.KAP"));
  NoDatumChart(dir + QStringLiteral("B.KAP"));
  int asked = 0;
  auto run = [&](std::function<void(bsbimport::DatumAnswers&)> answer, const QString& folder = QString()) {
    asked = 0;
    gpsimbsb::setDatumQuestion([&, answer](bsbimport::DatumAnswers& a) {
      ++asked;
      answer(a);
    });
    shared().settings.LastBSBImportDir = dir;
    auto* w = new gpsimbsb;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_EQ(control<QListWidget>(w, "File1")->selectedItems().size(), 3);
    control<QComboBox>(w, "Combo1")->setEditText(folder);
    click(control<QPushButton>(w, "Command1"));
    gpsimbsb::setDatumQuestion({});
  };
  // Cancelling the question stops the run before the chart in question.
  run([](bsbimport::DatumAnswers& a) { a.AbortImport = true; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(charts(), 0);
  // "Ignore" for all: asked once, the two charts without a datum skipped.
  run([](bsbimport::DatumAnswers& a) {
    EXPECT_EQ(a.BSBName, QStringLiteral("BASSWOOD LAKE EASTERN PART EXTENSION  A [A.KAP]")) << a.BSBName.toStdString();
    a.IgnoreChart = a.ApplyAll = true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(charts(), 1);
  // A datum for each: both stored with it, in the named folder, once.
  run(
      [](bsbimport::DatumAnswers& a) {
        a.IgnoreChart = false;
        a.NewDatum = 37;
      },
      QStringLiteral("Lakes"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts WHERE datum = 37")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts")), 3);
  messages_.clear();
  run([](bsbimport::DatumAnswers& a) { a.NewDatum = 37; }, QStringLiteral("Lakes"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts")), 3);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\"")), 3);
  // The run names the charts it found there, once, when it ends.
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText().toStdString(),
            "These charts were in the catalogue already; their entries were updated:\n"
            "A.KAP as \"BASSWOOD LAKE EASTERN PART EXTENSIO [A.KAP]\"\n"
            "B.KAP as \"BASSWOOD LAKE EASTERN PART EXTENSIO [B.KAP]\"\n"
            "C.KAP as \"LITTLE RIVER EXTENSION [C.KAP]\"");
  EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Information);
  EXPECT_EQ(mainList_->count(), 3);
}

// Either importer twice, or one after the other in either order, the wizard's charts
// copied into the charts folder or left where they are: each chart file is stored once, and
// the later run says under which names the charts were there. The chart on screen stays
// chosen in the main chart list however often the list is filled again.
TEST_F(BsbWindows, EachChartFileIsStoredOnceWhicheverImporterRunsFirst) {
  const QString dir =
      Folder(QStringLiteral("both"),
             {{"12205_12.KAP", "12205_12.KAP"}, {"12205_7.KAP", "12205_7.KAP"}, {"12205.BSB", "12205.BSB"}});
  const int shown = addChart(QStringLiteral("Harbour"), QStringLiteral("/p/harbour.png"));
  shared().chart.ChartId = shown;
  enum Importer { Wizard, WizardCopying, FolderImporter };
  // One run over the folder: the wizard's result lines, or the folder importer's message.
  const auto importOnce = [&](Importer who) {
    messages_.clear();
    if (who == FolderImporter) {
      shared().settings.LastBSBImportDir = dir;
      auto* w = new gpsimbsb;
      w->setAttribute(Qt::WA_DeleteOnClose);
      w->show();
      click(control<QPushButton>(w, "Command1"));
      return messages_.messages.empty() ? QStringList() : messages_.lastText().split(QLatin1Char('\n'));
    }
    FormBSB w;
    w.show();
    Scan(w, dir);
    Next(w);
    control<QRadioButton>(&w, who == WizardCopying ? "OptionGpsDir" : "OptionSource")->click();
    Next(w);
    Next(w);
    return Results(w);
  };
  const std::pair<Importer, Importer> orders[] = {
      {Wizard, Wizard},
      {WizardCopying, WizardCopying},
      {FolderImporter, FolderImporter},
      {Wizard, FolderImporter},
      {FolderImporter, Wizard},
      {WizardCopying, FolderImporter},
      {FolderImporter, WizardCopying},
      {Wizard, WizardCopying},
  };
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(testing::Message() << "first " << first << ", then " << second);
    exec(QStringLiteral("DELETE FROM Charts WHERE chart <> ?1"), {shown});
    for (const QString& f : QDir(shared().settings.ChartDir).entryList(QDir::Files))
      QFile::remove(shared().settings.ChartDir + f);
    const QStringList firstSaid = importOnce(first);
    EXPECT_EQ(charts(), 3) << firstSaid.join(QLatin1Char('|')).toStdString();
    // The names the first run made up.
    const QString ext = first == FolderImporter ? QStringLiteral(".KAP") : QString();
    const QString little = QStringLiteral("LITTLE RIVER EXTENSION [12205_12") + ext + QLatin1Char(']');
    const QString scupp = QStringLiteral("SCUPPERNONG RIVER EXTENSION [12205_7") + ext + QLatin1Char(']');
    const QStringList said = importOnce(second);
    EXPECT_EQ(charts(), 3);
    if (second == FolderImporter)
      EXPECT_EQ(said,
                (QStringList{QStringLiteral("These charts were in the catalogue already; their entries were updated:"),
                             QStringLiteral("12205_12.KAP as \"") + little + QLatin1Char('"'),
                             QStringLiteral("12205_7.KAP as \"") + scupp + QLatin1Char('"')}));
    else
      EXPECT_EQ(said, (QStringList{
                          QStringLiteral("In the catalogue already as \"") + little + QStringLiteral("\", updated"),
                          QStringLiteral("In the catalogue already as \"") + scupp + QStringLiteral("\", updated")}));
    EXPECT_EQ(mainList_->count(), 3);
    EXPECT_EQ(mainList_->currentData().toInt(), shown) << mainList_->currentText().toStdString();
  }
}

// A chart the catalogue holds under its path spelt otherwise (backslashes, other case, a
// drive letter) is found for what it is; a name the importer makes up is never taken from
// another chart's row, though a row whose file has gone (the chart moved) is rewritten.
TEST_F(BsbWindows, ChartsAreKnownByTheirFileNotByTheirMadeUpNames) {
  const QString dir = Folder(QStringLiteral("names"), {{"12205_12.KAP", "12205_12.KAP"}});
  const QString other =
      Folder(QStringLiteral("other"), {{"14988_2.KAP", "12205_12.KAP"}}) + QStringLiteral("12205_12.KAP");
  const QString little = QStringLiteral("LITTLE RIVER EXTENSION [12205_12]");
  QString spelt = QStringLiteral("C:") + (dir + QStringLiteral("12205_12.kap")).toUpper();
  spelt.replace(QLatin1Char('/'), QLatin1Char('\\'));
  struct Case {
    const char* name;
    QString description, bitmap;
    QStringList said;
    QStringList rows;  // descriptions afterwards
  };
  const Case cases[] = {
      {"spelt otherwise",
       QStringLiteral("Old name"),
       spelt,
       {QStringLiteral("In the catalogue already as \"Old name\", updated")},
       {QStringLiteral("Old name")}},
      {"another chart's name", little, other, {QStringLiteral("Ok")}, {little, little + QStringLiteral(" (2)")}},
      {"moved", little, QStringLiteral("/gone/12205_12.KAP"), {QStringLiteral("Ok")}, {little}},
  };
  for (const Case& c : cases) {
    exec(QStringLiteral("DELETE FROM Charts"));
    const int before = addChart(c.description, c.bitmap);
    FormBSB w;
    w.show();
    Scan(w, dir);
    Next(w);
    control<QRadioButton>(&w, "OptionSource")->click();
    Next(w);
    Next(w);
    EXPECT_EQ(Results(w), c.said) << c.name;
    QStringList rows;
    for (const auto& r : db_->QueryNative(QStringLiteral("SELECT description FROM Charts ORDER BY chart")))
      rows << r.first().toString();
    EXPECT_EQ(rows, c.rows) << c.name;
    // The other chart's row keeps its file; this chart's row names the file imported.
    const QString kept = db_->QueryNative(QStringLiteral("SELECT bitmap FROM Charts WHERE chart = ?1"), {before})
                             .first()
                             .first()
                             .toString();
    EXPECT_EQ(kept, c.bitmap == other ? other : dir + QStringLiteral("12205_12.KAP")) << c.name;
  }
}

TEST_F(BsbWindows, FolderImporterSkipsAChartItCannotOpen) {
  const QString dir = Folder(QStringLiteral("g"), {{"12205_12.KAP", "B.KAP"}});
  {
    QFile bad(dir + QStringLiteral("A.KAP"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("broken");
  }
  shared().settings.LastBSBImportDir = dir;
  auto* w = new gpsimbsb;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Import BSB Charts"));
  // While the run goes on, neither OK nor Cancel can be pressed.
  bool locked = false;
  QTimer::singleShot(0, [&] {
    locked = !control<QPushButton>(w, "Command1")->isEnabled() && !control<QPushButton>(w, "Command2")->isEnabled();
  });
  click(control<QPushButton>(w, "Command1"));
  EXPECT_TRUE(locked);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Cannot load BSB chart (") + dir + QStringLiteral("A.KAP)"));
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(shared().settings.LastBSBImportDir, dir);
}

// A chart whose header gives its longitudes east of 180: its REF and PLY longitudes moved
// by 360 degrees (written with the same number of characters) and its polynomials put out
// of use, so its position comes from those REF points alone.
void ShiftedLongitudeChart(const QString& from, const QString& to) {
  test::MovedChart(from, to, [](double&, double& lon) { lon += 360; });
}

TEST_F(BsbWindows, LongitudesEastOf180AreStoredWest) {
  const QString dir = Folder(QStringLiteral("w"), {{"12205_12.KAP", "A.KAP"}});
  ShiftedLongitudeChart(Noaa(QStringLiteral("12205_12.KAP")), dir + QStringLiteral("B.KAP"));
  FormBSB w;
  w.show();
  Scan(w, dir);
  ASSERT_EQ(w.CurrentPage(), 2);
  Next(w);
  Next(w);
  control<QCheckBox>(&w, "CheckFolder")->setChecked(true);
  Next(w);
  ASSERT_EQ(Results(w), (QStringList{"Ok", "Ok"}));
  const auto rows = db_->QueryNative(
      QStringLiteral("SELECT longitude1, longitude2, lonmin, lonmax, latitude1 FROM Charts ORDER BY description"));
  ASSERT_EQ(rows.size(), 2);
  for (int c = 0; c < 4; ++c) {
    EXPECT_GE(rows[1][c].toDouble(), -180);
    EXPECT_LT(rows[1][c].toDouble(), 180);
    // The same chart read through its REF points: the same place within a few pixels.
    EXPECT_NEAR(rows[1][c].toDouble(), rows[0][c].toDouble(), 0.002) << c;
  }
}

TEST_F(BsbWindows, WizardKeepsItsChoicesInItsSettings) {
  const QString dir = Folder(QStringLiteral("s"), {{"12205_12.KAP", "A.KAP"}});
  const QString dest = tmp_.filePath(QStringLiteral("dest/"));
  {
    FormBSB w;
    w.show();
    EXPECT_TRUE(control<QLineEdit>(&w, "EditPath")->text().isEmpty());
    EXPECT_TRUE(control<QRadioButton>(&w, "OptionSource")->isChecked());
    EXPECT_FALSE(control<QLineEdit>(&w, "EditDestDir")->isEnabled());
    EXPECT_EQ(control<QLabel>(&w, "LabelGpsDir")->text(), shared().settings.ChartDir);
    Scan(w, dir);
    Next(w);
    control<QRadioButton>(&w, "OptionUser")->click();
    EXPECT_TRUE(control<QLineEdit>(&w, "EditDestDir")->isEnabled());
    control<QLineEdit>(&w, "EditDestDir")->setText(dest);
    control<QCheckBox>(&w, "CheckFolder")->setChecked(true);
    EXPECT_FALSE(control<QComboBox>(&w, "ComboFolder")->isEnabled());
    click(control<QPushButton>(&w, "ButtonCancel"));
  }
  EXPECT_EQ(settings::GetSetting("GPS", "BSBImport", "DestDirOption"), QStringLiteral("2"));
  EXPECT_EQ(settings::GetSetting("GPS", "BSBImport", "NoFolder"), QStringLiteral("True"));
  // The search folder is kept once an import ran from it.
  EXPECT_TRUE(settings::GetSetting("GPS", "BSBImport", "ImportDir").isEmpty());
  FormBSB w;
  w.show();
  EXPECT_TRUE(control<QRadioButton>(&w, "OptionUser")->isChecked());
  EXPECT_EQ(control<QLineEdit>(&w, "EditDestDir")->text(), dest);
  EXPECT_TRUE(control<QCheckBox>(&w, "CheckFolder")->isChecked());
  Scan(w, dir);
  Next(w);
  control<QRadioButton>(&w, "OptionSource")->click();
  Next(w);
  Next(w);
  EXPECT_EQ(Results(w), QStringList{"Ok"});
  click(control<QPushButton>(&w, "ButtonCancel"));
  EXPECT_EQ(settings::GetSetting("GPS", "BSBImport", "ImportDir"), dir);
  FormBSB again;
  EXPECT_EQ(control<QLineEdit>(&again, "EditPath")->text(), dir);
}

TEST_F(BsbWindows, TileChartIsInstalledUnderTheChartsFolder) {
  // <root>/CHARTHDR/ABC.HDR with 3 x 2 tiles of 40 x 30 pixels in <root>/ABC/.
  const QString root = tmp_.filePath(QStringLiteral("pcx"));
  auto write = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(root + QStringLiteral("/CHARTHDR/ABC.HDR"),
        "VER/1.0\r\nBSB/NA=PCX TEST,NU=P1,RA=120,60,DU=254\r\nKNP/SC=50000,GD=WGS84,PR=MERCATOR\r\n"
        "REF/1,0,0,52.5,4.0\r\nREF/2,120,0,52.5,4.2\r\nREF/3,120,60,52.4,4.2\r\nREF/4,0,60,52.4,4.0\r\n");
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r)
      write(root + QStringLiteral("/ABC/ABC.%1%2").arg(QChar('A' + c - 1)).arg(r, 2, 10, QChar('0')),
            test::charts::makePcx(40, 30, std::vector<uint8_t>(40 * 30, uint8_t(c + r))));
  FormBSB w;
  w.show();
  Scan(w, root + QStringLiteral("/CHARTHDR"));
  ASSERT_EQ(w.CurrentPage(), 2) << messages_.lastText().toStdString();
  ASSERT_EQ(w.ChartEntries().front().Status, 0) << w.ChartEntries().front().Description.toStdString();
  Next(w);
  // A tile chart always goes into a folder of charts.
  EXPECT_FALSE(control<QRadioButton>(&w, "OptionSource")->isEnabled());
  EXPECT_TRUE(control<QRadioButton>(&w, "OptionGpsDir")->isChecked());
  Next(w);
  control<QCheckBox>(&w, "CheckFolder")->setChecked(true);
  Next(w);
  EXPECT_EQ(Results(w), QStringList{"Ok"});
  const QString chartDir = shared().settings.ChartDir;
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT bitmap FROM Charts")).first().first().toString(),
            chartDir + QStringLiteral("ABC/CHARTHDR/ABC.HDR"));
  EXPECT_TRUE(QFile::exists(chartDir + QStringLiteral("ABC/CHARTHDR/ABC.HDR")));
  EXPECT_TRUE(QFile::exists(chartDir + QStringLiteral("ABC/ABC/ABC.C02")));
}

TEST_F(BsbWindows, SelectDatumPicker) {
  FormSelectDatum d;
  auto* combo = control<QComboBox>(&d, "ComboDatum");
  EXPECT_EQ(combo->currentIndex(), 0);
  d.SetDatum(99999);
  EXPECT_EQ(combo->currentIndex(), 0);
  d.SetDatumStr(QStringLiteral("wgs-84"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("WGS-84"));
  QTimer::singleShot(0, &d, [&d] { d.close(); });
  EXPECT_FALSE(d.Execute());
  d.SetDatum(37);
  QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(control<QPushButton>(&d, "ButtonOk"), Qt::LeftButton); });
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.GetDatum(), 37);
  EXPECT_EQ(d.GetDatumStr(), QStringLiteral("European 1950"));
  EXPECT_EQ(d.GetDatumIndex(), combo->findData(37));
}

TEST_F(BsbWindows, DatumQuestionAnswersAndCloseBox) {
  bsbimport::DatumAnswers a;
  a.BSBName = QStringLiteral("Lake [A.KAP]");
  a.NewDatum = 37;
  {
    FormBSBDatumQuery q(a);
    EXPECT_EQ(q.windowTitle(), QStringLiteral("Unknown chart datum"));
    EXPECT_EQ(control<QLabel>(&q, "LabelChart")->text(), a.BSBName);
    EXPECT_EQ(control<QComboBox>(&q, "ComboDatum")->currentData().toInt(), 37);
    control<QRadioButton>(&q, "OptionIgnore")->click();
    control<QCheckBox>(&q, "CheckAll")->setChecked(true);
    QTimer::singleShot(0, &q, [&q] { QTest::mouseClick(control<QPushButton>(&q, "ButtonContinue"), Qt::LeftButton); });
    q.exec();
  }
  EXPECT_TRUE(a.IgnoreChart);
  EXPECT_TRUE(a.ApplyAll);
  EXPECT_FALSE(a.AbortImport);
  EXPECT_EQ(a.NewDatum, 37);
  {
    FormBSBDatumQuery q(a);
    EXPECT_TRUE(control<QRadioButton>(&q, "OptionIgnore")->isChecked());
    QTimer::singleShot(0, &q, [&q] { q.close(); });
    q.exec();
  }
  EXPECT_TRUE(a.AbortImport);
  EXPECT_TRUE(a.IgnoreChart);
  EXPECT_TRUE(a.ApplyAll);
  EXPECT_EQ(a.NewDatum, 37);
}

TEST_F(BsbWindows, EmptyDatumTableIsGuarded) {
  exec(QStringLiteral("DELETE FROM Datums"));
  FormSelectDatum d;
  QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(control<QPushButton>(&d, "ButtonOk"), Qt::LeftButton); });
  EXPECT_FALSE(d.Execute());
  bsbimport::DatumAnswers a;
  FormBSBDatumQuery q(a);
  QTimer::singleShot(0, &q, [&q] { QTest::mouseClick(control<QPushButton>(&q, "ButtonContinue"), Qt::LeftButton); });
  q.exec();
  EXPECT_TRUE(a.IgnoreChart);
  // The wizard imports with no datum rather than with a position that is not there.
  const QString dir = Folder(QStringLiteral("e"), {{"12205_12.KAP", "B.KAP"}});
  FormBSB w;
  w.show();
  Scan(w, dir);
  EXPECT_EQ(control<QTreeWidget>(&w, "ListView")->topLevelItem(0)->text(2), QString());
  Next(w);
  Next(w);
  Next(w);
  EXPECT_EQ(Results(w), QStringList{"Ok"});
}

}  // namespace
}  // namespace bw
