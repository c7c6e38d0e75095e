// The setup windows driven as a user would: what they show, refuse and store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "geodesy/compass.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/settings/loadsettings.h"
#include "store/settings/settingskeys.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw {
namespace {

// A main database of the current schema with row 1 of System, two folders, and a link
// that records what the windows ask of the main and chart windows.
class SetupWindows : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the folder that holds gps.mdb outlives db and the
  // recorders below it.
  test::ScopedHome home;
  ui::ScopedRecordingSink sink;
  std::shared_ptr<jet::Database> db;
  // One log for most link callbacks, in the order they came. Tests check its last entry, count an
  // entry, or compare the whole list, which also proves that nothing else was asked.
  QStringList calls;
  // What the file and colour choosers answer. An empty optional plays the user cancelling.
  std::optional<QString> fileAnswer;
  std::optional<QColor> colourAnswer;
  QImage vesselPicture;
  // Starts true, so a false value seen later proves that vesselSymbol was called and passed false.
  bool vesselLines = true;

  void SetUp() override {
    // Shared state and link are global to the process, so both are cleared before anything is
    // built on them. The database is filled and placed in shared() before LoadSettings runs.
    resetShared();
    resetSetupLink();
    db = jet::Database::Create(home.path() + "/gps.mdb");
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    db->Execute(QStringLiteral("INSERT INTO Folders (description) VALUES (\"North Sea\")"));
    db->Execute(QStringLiteral("INSERT INTO Folders (description) VALUES (\"Wadden\")"));
    shared().db.MainDb = db;
    settings::LoadSettings();
    SetupLink& l = setupLink();
    // The callbacks capture this fixture. TearDown resets the link so that none of them is left
    // pointing at a destroyed test.
    l.chooseFile = [this](const QString&, const QString& name, const QString& filter) {
      // Logs the name and filter the window passed, as in "file old.ico Icons|*.ICO", so a test
      // can see what the chooser was opened with.
      calls << "file " + name + " " + filter;
      return fileAnswer;
    };
    l.chooseColor = [this](const QColor&) { return colourAnswer; };
    l.rebuildToolbar = [this] { calls << "toolbar"; };
    l.applyStatusbar = [this] { calls << "statusbar"; };
    l.graphSampler = [this](bool on) { calls << (on ? "sampler on" : "sampler off"); };
    l.setMenuCaption = [this](const QString& item, const QString& caption) { calls << item + "=" + caption; };
    l.vesselSymbol = [this](const QImage& p, bool lines) {
      // Keeps the picture instead of logging a call. A null vesselPicture after Ok therefore means
      // that no symbol was handed over.
      vesselPicture = p;
      vesselLines = lines;
    };
    l.currentposition = [this](bool) { calls << "currentposition"; };
  }
  void TearDown() override {
    resetSetupLink();
    // The shared reference goes first, then the database is closed through the fixture's own
    // pointer, which SetUp also kept in db for this purpose and for systemColumn.
    shared().db.MainDb.reset();
    db->Close();
    resetShared();
  }

  jet::Value systemColumn(const char* column) {
    // Opens a new recordset for each call, so the value comes from the stored row and not from the
    // settings in memory. Tests compare the two separately because some columns are meant to
    // differ from memory.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM System WHERE ID = 1"));
    return rs->Field(QLatin1String(column));
  }

  template <typename T = QWidget>
  static T* child(QWidget* w, const QString& name) {
    // The ASSERT macros work in void functions only, so a wrong name is recorded here with EXPECT
    // and the null pointer goes back to the caller. The name in the failure text is the clue to
    // look for.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  // Clicks where a user would: on the shown window.
  static void click(QWidget* w, const QString& name) {
    if (!w->isVisible()) w->show();
    // QTabWidget keeps its pages in an inner stacked widget, so a page's grandparent is the tab
    // widget. The walk below climbs from the control to the window, tests that grandparent at each
    // step and selects the page, since a control on a hidden page cannot be clicked.
    QWidget* c = child(w, name);
    // A control on a tab behind the others: its tab first.
    for (QWidget* a = c; a && a != w; a = a->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(a->parentWidget() ? a->parentWidget()->parentWidget() : nullptr))
        if (tabs->indexOf(a) >= 0) tabs->setCurrentWidget(a);
    QTest::mouseClick(c, Qt::LeftButton);
  }
  // setText replaces the whole text without key presses and does not emit editingFinished. A test
  // that needs the check made on leaving a field emits that signal itself.
  static void type(QWidget* w, const QString& name, const QString& text) { child<QLineEdit>(w, name)->setText(text); }
  static QString text(QWidget* w, const QString& name) { return child<QLineEdit>(w, name)->text(); }
};

// ---- navigation set-up ----------------------------------------------------------------

TEST_F(SetupWindows, NavigationShowsTheSettings) {
  auto& s = shared().settings;
  s.ReceiverDatum = 99999;  // no such datum
  s.Units = "Km";
  // The speed is kept in base units and multiplied for display: 5 * 1.852 = 9.26, shown as "9.3"
  // with one decimal.
  s.UnitFactor = 1.852f;
  s.PlanSpeed = 5;
  // The sign is shown apart from the number: -2.5 appears as "2.5" with var_w chosen, and Ok puts
  // the sign back.
  s.Variation = -2.5f;
  // No folder has this id, so the list falls back to its first entry, North Sea, and the name
  // "gone" is not shown.
  s.FolderId = 77;
  s.FolderName = "gone";
  s.ViewMargin = 0.333f;
  s.PositionGrid = 2;
  // The window reads the settings in its constructor, so they must be in place before this line.
  // The checks below run before it is shown.
  gpssetup w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Navigation"));
  EXPECT_EQ(child<QTabWidget>(&w, "TabStrip1")->tabText(2), QStringLiteral("Extra"));
  EXPECT_EQ(child<QComboBox>(&w, "datum1")->currentIndex(), -1);  // shows no datum in its place
  EXPECT_EQ(text(&w, "vspeed"), QStringLiteral("9.3"));
  EXPECT_EQ(child<QLabel>(&w, "speedlabel")->text(), QStringLiteral("Km/h"));
  EXPECT_EQ(child<QLabel>(&w, "gridlabel")->text(), QStringLiteral("Km"));
  EXPECT_EQ(text(&w, "variation"), QStringLiteral("2.5"));
  EXPECT_TRUE(child<QRadioButton>(&w, "var_w")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&w, "Check1")->isChecked());
  EXPECT_EQ(child<QComboBox>(&w, "folder")->currentText(), QStringLiteral("North Sea"));
  EXPECT_EQ(text(&w, "EditMargin"), QStringLiteral("0.33"));
  EXPECT_EQ(text(&w, "griddist"), QStringLiteral("1.00"));
  // No fixed arrow: the icon field and its button are off.
  EXPECT_FALSE(child(&w, "cursor")->isEnabled());
  EXPECT_FALSE(child(&w, "Command3")->isEnabled());
  // The ellipsoid list follows the UTM choice.
  EXPECT_TRUE(child(&w, "datum")->isEnabled());
  click(&w, "grid(3)");
  EXPECT_FALSE(child(&w, "datum")->isEnabled());
  click(&w, "grid(2)");
  EXPECT_TRUE(child(&w, "datum")->isEnabled());
  // The window's own menu item is off for as long as it is open, which keeps a second one from
  // being opened from the menu.
  EXPECT_FALSE(shared().mainwin.menuEnabled("s_navigation"));
}

TEST_F(SetupWindows, NavigationStoresEverythingAtOnce) {
  auto& s = shared().settings;
  {
    // Sets utm directly in the row, and the inner block drops the recordset before the window is
    // made. The later check on utm then shows that Ok leaves this column alone even when grid(3)
    // is stored.
    auto rs = db->OpenRecordset("System");
    rs->FindFirst("Id = 1");
    rs->Edit();
    rs->SetField("utm", true);
    rs->Update();
  }
  // Ok also writes the current position into the row. 52.5 has an exact float value, so the
  // latitude column can be held to a tight tolerance.
  Measured(shared().nav).CurrentLat = 52.5f;
  gpssetup w;
  w.show();
  click(&w, "km");
  // Typed in Km/h and divided on storing: 10 / 1.852 is about 5.3996, which is what PlanSpeed must
  // hold.
  type(&w, "vspeed", "10");
  type(&w, "variation", "3");
  click(&w, "var_w");
  click(&w, "grid(3)");
  click(&w, "pos_aut");
  click(&w, "fs_normal");
  type(&w, "interval", "30");
  type(&w, "loginterval", "600");
  type(&w, "decimals", "4");
  // Picks the second folder on purpose. Ticking Check1 next moves the choice back to the first, so
  // the row must end up with folder 1 and not 2.
  child<QComboBox>(&w, "folder")->setCurrentIndex(1);
  click(&w, "Check1");  // ticked: the first folder
  click(&w, "ChartView(1)");
  type(&w, "EditAutoScroll", "25");
  click(&w, "Command1");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(s.Units, QStringLiteral("Km"));
  EXPECT_NEAR(s.PlanSpeed, 10 / 1.852, 1e-4);
  EXPECT_FLOAT_EQ(s.Variation, -3);
  EXPECT_EQ(s.PositionGrid, 3);
  EXPECT_EQ(s.Positioning, -1);
  EXPECT_EQ(s.TrackInterval, 30);
  EXPECT_EQ(s.LogInterval, 600);
  EXPECT_EQ(s.PositionDecimals, 4);
  EXPECT_FALSE(s.CenterChart);
  EXPECT_EQ(s.AutoScrollSpeed, 25);
  EXPECT_EQ(s.SearchScale, 0);
  // The folder columns change only the next start.
  EXPECT_EQ(s.FolderId, 0);
  EXPECT_EQ(systemColumn("folder").toLong(), 1);
  EXPECT_EQ(systemColumn("Folder name").toString(), QStringLiteral("North Sea"));
  EXPECT_EQ(systemColumn("grid").toLong(), 3);
  EXPECT_TRUE(systemColumn("rd").toBool());
  EXPECT_TRUE(systemColumn("utm").toBool());  // never set back here
  EXPECT_EQ(systemColumn("units").toString(), QStringLiteral("Km"));
  EXPECT_NEAR(systemColumn("variation").toDouble(), -3, 1e-6);
  EXPECT_NEAR(systemColumn("latitude").toDouble(), 52.5, 1e-6);
  EXPECT_EQ(systemColumn("Track interval").toLong(), 30);
  // Two blanks, not an empty string, are what the column holds when no fixed icon is chosen.
  EXPECT_EQ(systemColumn("Icon").toString(), QStringLiteral("  "));
  EXPECT_TRUE(calls.contains("ch_search=Search chart (overview)"));
  EXPECT_TRUE(calls.contains("p_search=Search chart (overview)"));
  // The toolbar is rebuilt after the captions have been set; the check on the last call holds that
  // order.
  EXPECT_EQ(calls.last(), QStringLiteral("toolbar"));
}

TEST_F(SetupWindows, NavigationOkKeepsADatumAndEllipsoidThatAreGone) {
  // Deleted by another program: Ok stores what was set, not the first entry of the list.
  auto& s = shared().settings;
  // Neither id exists in the lists. "datum1" is the receiver datum and "datum" the ellipsoid,
  // despite the names. An index of -1 on Ok has to mean keep the stored id.
  s.ReceiverDatum = 99999;
  s.GridEllipse = 88888;
  gpssetup w;
  w.show();
  EXPECT_EQ(child<QComboBox>(&w, "datum")->currentIndex(), -1);
  click(&w, "Command1");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(s.ReceiverDatum, 99999);
  EXPECT_EQ(s.GridEllipse, 88888);
  EXPECT_EQ(systemColumn("GPS datum").toLong(), 99999);
  EXPECT_EQ(systemColumn("ellipse").toLong(), 88888);
}

TEST_F(SetupWindows, NavigationRefusesWithItsMessageAndFocusAndStoresNothing) {
  // A full copy of the settings. Comparing all of it after each refusal catches a field stored
  // before the check that failed.
  const SettingsMirrors before = shared().settings;
  gpssetup w;
  w.show();
  // focusWidget() answers for the active window only, so without this the focus checks below could
  // find no widget at all.
  QApplication::setActiveWindow(&w);
  type(&w, "griddist", "0");
  type(&w, "decimals", "x");
  // None of the messages below is about this field. It is a changed value that would show up in
  // the comparison with before if Ok stored fields one by one as it checked them.
  type(&w, "vspeed", "99");
  click(&w, "Command1");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("Griddistance cannot be zero"));
  EXPECT_EQ(text(&w, "decimals"), QStringLiteral("x")) << "a typo is kept for the user to mend";
  EXPECT_EQ(QApplication::focusWidget(), child(&w, "griddist"));
  // result() is 0 until a dialog is finished, and 0 is also QDialog::Rejected. The check says that
  // Ok did not accept.
  EXPECT_EQ(w.result(), 0);
  EXPECT_EQ(shared().settings, before);
  EXPECT_FALSE(calls.contains("toolbar"));
  // The typo in decimals is named next, by its label and range.
  type(&w, "griddist", "1");
  click(&w, "Command1");
  EXPECT_EQ(sink.lastText(), QStringLiteral("Decimals must be a whole number from 0 to 8."));
  EXPECT_EQ(QApplication::focusWidget(), child(&w, "decimals"));
  EXPECT_EQ(text(&w, "decimals"), QStringLiteral("x"));
  EXPECT_EQ(shared().settings, before);
  // A field on another tab is brought forward.
  type(&w, "decimals", "3");
  type(&w, "variation", "east");
  click(&w, "Command1");
  EXPECT_EQ(sink.lastText(), QStringLiteral("Variation not numeric"));
  // Variation sits on the second tab. The tab has to come forward before the field can take the
  // focus.
  EXPECT_EQ(child<QTabWidget>(&w, "TabStrip1")->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), child(&w, "variation"));
  // Cancel leaves everything as it was.
  click(&w, "Command2");
  EXPECT_EQ(shared().settings, before);
}

TEST_F(SetupWindows, NavigationKeepsTheWindowWhenTheSystemRowCannotBeWritten) {
  const SettingsMirrors before = shared().settings;
  gpssetup w;
  // Dropped after the window has loaded, so that opening succeeds and the failure comes from the
  // write on Ok. Memory must then stay as it was, or it would disagree with the database.
  db->ExecuteNative(QStringLiteral("DROP TABLE System"));
  type(&w, "vspeed", "12");
  click(&w, "Command1");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_TRUE(sink.messages[0].text.startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(w.result(), 0);
  EXPECT_EQ(shared().settings, before);
}

// The pictures are named from the program's working folder, so that no case depends on
// how long the temporary folder's path is; the long one is 120 characters, as a program
// folder under a long home path gives.
TEST_F(SetupWindows, VesselIconFromAPictureFileOnly) {
  const QString oldCurrent = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(home.path()));
  // A destructor restores the working folder because a failed ASSERT returns from the middle of
  // the test. Left unrestored, later tests would run inside a temporary folder.
  struct RestoreCurrent {
    QString path;
    ~RestoreCurrent() { QDir::setCurrent(path); }
  } restore{oldCurrent};

  QImage boat(16, 16, QImage::Format_ARGB32);
  boat.fill(Qt::red);
  ASSERT_TRUE(boat.save(QStringLiteral("boat.png"), "PNG"));
  QString longIco = QStringLiteral("home-of-a-sailor-with-a-long-name/.local/share/brimwave/icons/");
  // The length on the right is taken before the append: the folder part has 62 characters, so 120
  // - 62 - 4 = 54 letters are added, then the 4 of ".ico", making 120.
  longIco += QString(120 - longIco.size() - 4, QLatin1Char('v')) + QStringLiteral(".ico");
  ASSERT_EQ(longIco.size(), 120);
  // Saving an image does not create folders, so the long path is made first.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(longIco).path()));
  ASSERT_TRUE(boat.save(longIco, "ICO"));
  {
    // The inner block closes the file, and so flushes its text to disk, before any window tries to
    // read it.
    QFile f(QStringLiteral("notes.ico"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture\n");
  }
  struct Case {
    QString file;
    bool usable;
  };
  const Case cases[] = {
      {QStringLiteral("boat.png"), true},
      {longIco, true},
      {QStringLiteral("notes.ico"), false},  // readable, but no picture
      {QStringLiteral("missing.ico"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // All cases share one fixture, so messages, picture, settings and row are put back each time.
    // Otherwise a refused file could seem stored because an accepted one came before it.
    sink.clear();
    vesselPicture = QImage();
    shared().settings.CursorSetting = 0;
    shared().settings.VesselIcon = QStringLiteral("  ");
    db->ExecuteNative(QStringLiteral("UPDATE System SET Icon = '  ', cursor = 0 WHERE ID = 1"));
    gpssetup w;
    // CursorSetting was reset to 0, so this single click ticks the box and enables the field.
    click(&w, "oldcursor");
    EXPECT_TRUE(child(&w, "cursor")->isEnabled());
    type(&w, "cursor", c.file);
    EXPECT_EQ(text(&w, "cursor"), c.file);  // the field holds the whole path
    click(&w, "Command1");
    if (c.usable) {
      EXPECT_TRUE(sink.messages.empty());
      EXPECT_EQ(w.result(), QDialog::Accepted);
      EXPECT_EQ(shared().settings.CursorSetting, -1);
      EXPECT_EQ(shared().settings.VesselIcon, c.file);
      EXPECT_EQ(systemColumn("Icon").toString(), c.file);
      EXPECT_FALSE(vesselLines);
      EXPECT_EQ(vesselPicture.size(), QSize(16, 16));
    } else {
      // Told, naming the file; the window stays with what was typed and nothing is stored.
      ASSERT_EQ(sink.messages.size(), 1u);
      EXPECT_TRUE(
          sink.messages[0].text.startsWith(QStringLiteral("The vessel picture %1 cannot be used: ").arg(c.file)))
          << sink.messages[0].text.toStdString();
      // Longer than the fixed part means that a reason follows the colon. Its wording is not
      // checked.
      EXPECT_GT(sink.messages[0].text.size(),
                QStringLiteral("The vessel picture %1 cannot be used: ").arg(c.file).size());
      EXPECT_EQ(w.result(), 0);
      EXPECT_EQ(text(&w, "cursor"), c.file);
      EXPECT_EQ(shared().settings.CursorSetting, 0);
      EXPECT_EQ(systemColumn("Icon").toString(), QStringLiteral("  "));
      EXPECT_TRUE(vesselPicture.isNull());
    }
  }
  // Two of the four cases are usable, and each asks for one redraw; the refused ones ask for none.
  EXPECT_EQ(calls.count("currentposition"), 2);
  // The next opening shows the icon, whole.
  shared().settings.CursorSetting = -1;
  // Set by hand because the last case of the loop was refused and left the icon blank.
  shared().settings.VesselIcon = longIco;
  gpssetup again;
  EXPECT_EQ(text(&again, "cursor"), longIco);
}

TEST_F(SetupWindows, IconDialogKeepsTheNameWhenCancelled) {
  gpssetup w;
  click(&w, "oldcursor");
  type(&w, "cursor", "old.ico");
  fileAnswer.reset();
  click(&w, "Command3");
  EXPECT_EQ(text(&w, "cursor"), QStringLiteral("old.ico"));
  // The name already in the field is passed on as the starting choice.
  EXPECT_EQ(calls.last(), QStringLiteral("file old.ico Icons|*.ICO"));
  fileAnswer = QStringLiteral("/tmp/new.ico");
  // A double click on the field opens the same chooser as the button. The chosen path need not
  // exist, since it is not checked before Ok.
  QTest::mouseDClick(child(&w, "cursor"), Qt::LeftButton);
  EXPECT_EQ(text(&w, "cursor"), QStringLiteral("/tmp/new.ico"));
  // Unticking empties the field.
  click(&w, "oldcursor");
  EXPECT_EQ(text(&w, "cursor"), QString());
}

TEST_F(SetupWindows, NavigationCrosshairColourAndFieldChecks) {
  gpssetup w;
  w.show();
  colourAnswer = QColor(0, 0, 255);
  click(&w, "EditCrosshairColor");
  colourAnswer.reset();
  click(&w, "EditCrosshairColor");  // cancelled: stays blue
  type(&w, "EditMargin", "0.5");
  // Leaving the field reformats a valid value, so 0.333 becomes "0.33", but leaves one outside 0.1
  // to 0.4 untouched. The message is held back until Ok.
  emit child<QLineEdit>(&w, "EditMargin")->editingFinished();
  EXPECT_EQ(text(&w, "EditMargin"), QStringLiteral("0.5")) << "kept as typed, for OK to name";
  click(&w, "Command1");
  EXPECT_EQ(sink.lastText(), QStringLiteral("Margin must be a number from 0.1 to 0.4."));
  EXPECT_EQ(child<QTabWidget>(&w, "TabStrip1")->currentIndex(), 2);
  type(&w, "EditMargin", "0.333");
  emit child<QLineEdit>(&w, "EditMargin")->editingFinished();
  EXPECT_EQ(text(&w, "EditMargin"), QStringLiteral("0.33"));
  click(&w, "scaleplus");
  EXPECT_EQ(text(&w, "offset"), QStringLiteral("1"));
  click(&w, "Command1");
  // Colours are stored with red in the lowest byte and blue in the highest, so QColor(0, 0, 255)
  // becomes 0xff0000.
  EXPECT_EQ(shared().settings.CrosshairColor, 0xff0000);
}

TEST_F(SetupWindows, MenuItemIsEnabledAgainWhenTheWindowCloses) {
  gpssetup w;
  EXPECT_FALSE(shared().mainwin.menuEnabled("s_navigation"));
  // QDialog turns a close into reject() only while it is visible, so the window must be shown for
  // the close box to be tried. The three windows below end through reject, accept and done, and
  // all must give their item back.
  w.show();
  w.close();  // the close box
  EXPECT_TRUE(shared().mainwin.menuEnabled("s_navigation"));
  gpscolor c;
  gpsstool t;
  gpsgset g;
  for (const char* item : {"s_colors", "s_toolbar", "s_graph"}) EXPECT_FALSE(shared().mainwin.menuEnabled(item));
  c.reject();
  t.accept();
  g.done(QDialog::Rejected);
  for (const char* item : {"s_colors", "s_toolbar", "s_graph"}) EXPECT_TRUE(shared().mainwin.menuEnabled(item));
}

// ---- deviation table ------------------------------------------------------------------

TEST_F(SetupWindows, DeviationTableIsWhatTheCompassUsesNext) {
  auto& table = shared().settings.DeviationTable;
  table[3] = 1.234f;
  // With no variation, the change made by CompassToTrue below comes from the deviation alone: 90 +
  // (-3) = 87.
  shared().settings.Variation = 0;
  gpsdev w;
  EXPECT_EQ(text(&w, "Text1(3)"), QStringLiteral("1.2"));
  // Entries are 22.5 degrees apart, so the index times 22.5 is the heading: 1 is 22.5, 2 is 45, 4
  // is 90 and 5 is 112.5.
  EXPECT_EQ(child<QLabel>(&w, "Label1(1)")->text(), QString::fromUtf8("22.5°"));
  type(&w, "Text1(4)", "-3");  // 90 degrees: 3 degrees west
  type(&w, "Text1(2)", "");
  click(&w, "Command1");
  EXPECT_FLOAT_EQ(table[4], -3);
  // An empty box counts as zero deviation. The width fields of the colour window refuse an empty
  // box instead.
  EXPECT_FLOAT_EQ(table[2], 0);
  // Ok stores what the boxes show, so an untouched 1.234 is rounded to 1.2 as well.
  EXPECT_FLOAT_EQ(table[3], 1.2f);  // as the box showed it
  // A compass course of 90 is a true course of 87 with 3 degrees west deviation.
  EXPECT_NEAR(CompassToTrue(90), 87, 1e-4);
}

TEST_F(SetupWindows, DeviationOutOfRangeIsNamedWithTheFocusAndStoresNothing) {
  auto& table = shared().settings.DeviationTable;
  table.fill(1);
  gpsdev w;
  w.show();
  QApplication::setActiveWindow(&w);
  type(&w, "Text1(2)", "abc");
  // Two boxes are wrong at once, and the first in table order is named. This one comes up after
  // the first is mended.
  type(&w, "Text1(5)", "360.5");
  click(&w, "Command1");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.lastText(), QString::fromUtf8("Deviation at 45° must be a number from -360 to 360."));
  EXPECT_EQ(QApplication::focusWidget(), child(&w, "Text1(2)"));
  EXPECT_EQ(text(&w, "Text1(2)"), QStringLiteral("abc"));
  for (float v : table) EXPECT_FLOAT_EQ(v, 1);
  type(&w, "Text1(2)", "");
  click(&w, "Command1");
  EXPECT_EQ(sink.lastText(), QString::fromUtf8("Deviation at 112.5° must be a number from -360 to 360."));
  EXPECT_EQ(QApplication::focusWidget(), child(&w, "Text1(5)"));
  for (float v : table) EXPECT_FLOAT_EQ(v, 1);
  // (Enter as Ok is the child window's key, tried from the main window with the other keys.)
  type(&w, "Text1(5)", "-360");
  click(&w, "Command1");
  EXPECT_FLOAT_EQ(table[5], -360);
  EXPECT_FLOAT_EQ(table[2], 0);
  table.fill(1);
  gpsdev other;
  type(&other, "Text1(0)", "9");
  click(&other, "Command2");
  for (float v : table) EXPECT_FLOAT_EQ(v, 1);
}

// ---- colours and widths ---------------------------------------------------------------

TEST_F(SetupWindows, ColoursAndWidthsStoreOnOkOnly) {
  auto& s = shared().settings;
  // Green is the middle byte and reads the same in either byte order. The red chosen later is what
  // shows the order: it is stored as 0x0000ff.
  s.ColorRoutes = 0x00ff00;
  s.WidthRoutes = 3;
  {
    gpscolor w;
    EXPECT_EQ(text(&w, "width_rts"), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(&w, "col_rts")->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(child<QLabel>(&w, "Label1(2)")->text(), QStringLiteral("Circles/Heading"));
    colourAnswer = QColor(255, 0, 0);
    click(&w, "col_rts");
    type(&w, "width_rts", "7px");
    click(&w, "Command2");
  }
  EXPECT_EQ(s.ColorRoutes, 0x00ff00);
  EXPECT_EQ(s.WidthRoutes, 3);
  gpscolor w;
  colourAnswer = QColor(255, 0, 0);
  click(&w, "col_rts");
  colourAnswer.reset();
  click(&w, "col_wps");  // cancelled: kept
  // Read before Ok, while the window has stored nothing, so this is the value that the cancelled
  // choice must leave in place.
  const int32_t waypoints = s.ColorWaypoints;
  // A width the pens cannot draw is named, and no pen changes.
  for (const char* typed : {"3.5", "80", "", "7px", "0"}) {
    // The inputs fail in different ways: not whole, above 50, empty, trailing text, below 1. The
    // chosen red must not be stored either, so colours wait for the widths to pass.
    type(&w, "width_rts", typed);
    click(&w, "Command1");
    EXPECT_EQ(sink.lastText(), QStringLiteral("Width (Routes) must be a whole number from 1 to 50.")) << typed;
    EXPECT_EQ(s.ColorRoutes, 0x00ff00) << typed;
    EXPECT_EQ(s.WidthRoutes, 3) << typed;
  }
  type(&w, "width_rts", "4");
  // The upper limit is itself accepted.
  type(&w, "width_rdr", "50");
  click(&w, "Command1");
  EXPECT_EQ(s.ColorRoutes, 0x0000ff);  // red in the lowest byte
  EXPECT_EQ(s.ColorWaypoints, waypoints);
  EXPECT_EQ(s.WidthRoutes, 4);
  EXPECT_EQ(s.WidthRadar, 50);
}

// ---- toolbar --------------------------------------------------------------------------

QStringList items(QListWidget* list) {
  QStringList out;
  // Texts in row order, so indexOf on the result gives the row to select.
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

TEST_F(SetupWindows, ToolbarListsAndOk) {
  auto& s = shared().settings;
  ASSERT_EQ(s.ToolbarButtons, settings::kDefaultToolbarPositions);
  gpsstool w;
  auto* list1 = child<QListWidget>(&w, "List1");
  auto* list2 = child<QListWidget>(&w, "List2");
  // The stored bar starts with 21 entries, while the Default button fills in 28. The two numbers
  // are not interchangeable.
  EXPECT_EQ(list2->count(), 21);
  EXPECT_EQ(list2->item(0)->text(), QStringLiteral("Select chart"));
  EXPECT_EQ(list1->item(0)->text(), QStringLiteral("----"));
  EXPECT_FALSE(items(list1).contains(QStringLiteral("Zoom")));
  // ">>" with a place chosen inserts before it; Escape in the toolbar list forgets it.
  list1->setCurrentRow(items(list1).indexOf(QStringLiteral("Calculations")));
  // Row 1 is the chosen place, so Calculations becomes item 1 and the old item 1 moves down.
  list2->setCurrentRow(1);
  click(&w, "Command1");
  EXPECT_EQ(list2->item(1)->text(), QStringLiteral("Calculations"));
  EXPECT_FALSE(items(list1).contains(QStringLiteral("Calculations")));
  list1->setCurrentRow(0);
  list2->setCurrentRow(0);
  // Without Escape, row 0 would still be the chosen place and the separator would go in front of
  // it. With the place forgotten it goes to the end.
  QTest::keyClick(list2, Qt::Key_Escape);
  click(&w, "Command1");
  EXPECT_EQ(list2->item(list2->count() - 1)->text(), QStringLiteral("----"));
  // A command leaves the left list when it is moved, but the separator stays there so it can be
  // used again.
  EXPECT_EQ(list1->item(0)->text(), QStringLiteral("----"));
  // "<<" puts a command back at the end.
  list2->setCurrentRow(0);
  click(&w, "Command2");
  EXPECT_EQ(list1->item(list1->count() - 1)->text(), QStringLiteral("Select chart"));
  click(&w, "Command3");
  // 21 at the start, plus Calculations and a separator, less Select chart, makes 22. The id list
  // is one longer than that count.
  EXPECT_EQ(s.ToolbarButtons, 22);
  EXPECT_EQ(s.ToolbarButtonIds.size(), 23);
  EXPECT_EQ(s.ToolbarButtonIds[0], 2);  // Calculations
  // The separator's id, at index 21 because it was added at the end.
  EXPECT_EQ(s.ToolbarButtonIds[21], -2);
  EXPECT_EQ(calls, QStringList{"toolbar"});
}

TEST_F(SetupWindows, ToolbarDefaultChangesNothingUntilOk) {
  auto& s = shared().settings;
  const QVector<int16_t> before = s.ToolbarButtonIds;
  {
    gpsstool w;
    click(&w, "Command5");
    EXPECT_EQ(child<QListWidget>(&w, "List2")->count(), 28);
    click(&w, "Command4");
  }
  EXPECT_EQ(s.ToolbarButtonIds, before);
  EXPECT_EQ(s.ToolbarButtons, settings::kDefaultToolbarPositions);
  EXPECT_TRUE(calls.isEmpty());
  gpsstool w;
  click(&w, "Command5");
  click(&w, "Command3");
  EXPECT_EQ(s.ToolbarButtons, 28);
  // Compares the 28 entries in use and leaves out whatever follows them in either list.
  EXPECT_EQ(s.ToolbarButtonIds.mid(0, 28), setup::DefaultButtonList().mid(0, 28));
}

// ---- status bar -----------------------------------------------------------------------

TEST_F(SetupWindows, StatusBarChoiceIsAppliedAndWrittenAtOnce) {
  auto& flags = shared().settings.StatusbarShow;
  // The flags count from 1 and the boxes from 0, so flags[3] belongs to Check1(2). A 1 must count
  // as ticked although the window itself writes -1.
  flags[3] = 1;  // written by hand
  {
    gpsstat w;
    EXPECT_TRUE(child<QCheckBox>(&w, "Check1(2)")->isChecked());
    EXPECT_EQ(child<QCheckBox>(&w, "Check1(0)")->text(), QStringLiteral("Input status"));
    click(&w, "Check1(0)");
    click(&w, "Command2");
  }
  EXPECT_NE(flags[1], 0);
  // Cancel must leave the settings store untouched as well as the flags in memory.
  EXPECT_FALSE(settings::HasKey(settings::kSettingsApp, "StatusBar", "1"));
  gpsstat w;
  for (int i = 0; i < kStatusPanels; ++i) child<QCheckBox>(&w, QStringLiteral("Check1(%1)").arg(i))->setChecked(false);
  // All boxes were cleared above, so this click ticks just one: box 4, which is panel 5 and is
  // written as -1.
  click(&w, "Check1(4)");
  click(&w, "Command1");
  for (int n = 1; n <= kStatusPanels; ++n) {
    EXPECT_EQ(flags[n], n == 5 ? -1 : 0) << n;
    EXPECT_EQ(settings::GetSetting(settings::kSettingsApp, "StatusBar", QString::number(n)), n == 5 ? "-1" : "0");
  }
  EXPECT_FALSE(settings::HasKey(settings::kSettingsApp, "StatusBar", "16"));
  EXPECT_EQ(calls, QStringList{"statusbar"});
  EXPECT_TRUE(shared().chart.RequestLayout);
}

// ---- graphs ---------------------------------------------------------------------------

TEST_F(SetupWindows, GraphsAreCheckedTogetherThenStoredAndResized) {
  auto& s = shared().settings;
  auto& w0 = shared().mainwin;
  // The buffer sizes here fit length * 60 / interval + 1: 61 for 1 and 1, 31 for an interval of 2,
  // and 121 for a length of 2.
  s.GraphInterval = {1, 1, 1};
  s.GraphLength = {1, 1, 1};
  s.GraphMin = {0, 900, 0};
  s.GraphMax = {30, 1100, 50};
  w0.GraphTemperature.assign(61, 0);
  // Numbers the samples by age, 0 the oldest and 60 the newest, so the test can tell which ones
  // survive the resize.
  for (int i = 0; i < 61; ++i) w0.GraphTemperature[size_t(i)] = float(i);
  w0.GraphPressure.assign(61, 1000);
  w0.GraphDepth.assign(61, 5);
  gpsgset w;
  EXPECT_EQ(child<QTabWidget>(&w, "TabStrip1")->tabText(1), QStringLiteral("&Barograph"));
  type(&w, "interval(0)", "2");
  type(&w, "max(1)", "800");  // below the minimum of 900
  click(&w, "c_ok");
  EXPECT_EQ(sink.lastText(), QStringLiteral("Minimum has to be less then maximum"));
  EXPECT_EQ(s.GraphInterval[0], 1);  // graph 0 waits for the others
  EXPECT_EQ(w0.GraphTemperature.size(), 61u);
  type(&w, "max(1)", "1050");
  type(&w, "period(2)", "2");
  click(&w, "c_ok");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(s.GraphInterval[0], 2);
  EXPECT_EQ(s.GraphMax[1], 1050);
  EXPECT_EQ(s.GraphLength[2], 2);
  ASSERT_EQ(w0.GraphTemperature.size(), 31u);
  EXPECT_FLOAT_EQ(w0.GraphTemperature.back(), 60);  // the newest sample stays last
  // The newest 31 samples, 30 to 60, are kept as they are. The buffer is cut at the old end and
  // not thinned to every second sample.
  EXPECT_FLOAT_EQ(w0.GraphTemperature.front(), 30);
  ASSERT_EQ(w0.GraphDepth.size(), 121u);
  // A longer buffer is filled with zeros at the old end, so the known depths stay against the
  // newest edge.
  EXPECT_FLOAT_EQ(w0.GraphDepth.front(), 0);
  EXPECT_FLOAT_EQ(w0.GraphDepth.back(), 5);
  // Sampling stops while the buffers change size and then resumes. The single pair also shows that
  // the refused Ok did not touch the sampler.
  EXPECT_EQ(calls, (QStringList{"sampler off", "sampler on"}));
}

TEST_F(SetupWindows, GraphCancelChangesNothing) {
  const SettingsMirrors before = shared().settings;
  gpsgset w;
  type(&w, "interval(0)", "");
  type(&w, "period(0)", "5");
  click(&w, "c_cancel");
  EXPECT_EQ(shared().settings, before);
}

}  // namespace
}  // namespace bw
