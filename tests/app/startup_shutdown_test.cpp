// The main window's start-up and shutdown: their order, the cases that end early, and
// what each of them leaves behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/gps.h"
#include "app/instancelock.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/paths/programfolder.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw {
namespace {

// Replaces every outside step by a recorder; `calls` gets the name of each as it runs.
struct Fixture {
  // Declared first and so destroyed last: the folder outlives the sink and the main window.
  test::ScopedHome home;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gps> w;
  QStringList calls;
  // The password as it stood when the database was opened. It has to be copied at that moment,
  // because it is cleared before Load() returns.
  QString passwordAtLogon;
  std::function<bool()> programsInstanceTest;  // the program's own, for the tests of the lock

  // Shared state and the settings store are reset before the main window is created, so nothing
  // from an earlier test reaches it. A test can replace single services afterwards, as long as it
  // does so before the step that uses them.
  Fixture() {
    resetShared();
    settings::reloadAll();
    w = std::make_unique<gps>();
    auto& sv = w->services();
    programsInstanceTest = sv.otherInstanceRunning;
    // Makes a recorder for services without a result. It keeps only the pointer to the name, which
    // holds because string literals last as long as the program.
    auto rec = [this](const char* name) { return [this, name] { calls << QLatin1String(name); }; };
    // False means that no other copy runs, so Load() goes on.
    sv.otherInstanceRunning = [this] {
      calls << "instance test";
      return false;
    };
    sv.getLocaleSeparators = rec("locale");
    sv.sdkInitialize = rec("sdk init");
    sv.sdkFinalize = rec("sdk exit");
    sv.firstRunSwap = [this] {
      calls << "first run";
      return false;
    };
    // True lets the start-up go on; false is the user's Cancel.
    sv.showStartWindow = [this] {
      calls << "start window";
      return true;
    };
    sv.openMainDatabase = [this](bool) {
      calls << "open database";
      passwordAtLogon = shared().mainwin.LogonPassword;
      return true;
    };
    // Stands in for the stored settings with the least that a normal start needs: graphs of one
    // hour with a point each minute, every status panel flagged (-1 is on) and one toolbar button.
    sv.loadSettings = [this](settings::MainWindowLink*) {
      calls << "load settings";
      auto& s = shared().settings;
      s.GraphInterval = {1, 1, 1};
      s.GraphLength = {1, 1, 1};
      for (int i = 1; i <= kStatusPanels; ++i) s.StatusbarShow[i] = -1;
      s.ToolbarButtons = 1;
    };
    sv.saveSettings = [this](settings::MainWindowLink*) {
      calls << "save settings";
      return true;
    };
    sv.setMenuTexts = rec("menu texts");
    sv.rebuildToolbar = rec("toolbar");
    sv.showChartWindow = rec("chart window");
    sv.closeChartWindow = [this] {
      calls << "close chart window";
      // The chart window may still store a track here: the database must be there.
      EXPECT_FALSE(w->steps().contains(QStringLiteral("close database")));
    };
    sv.startCommunication = rec("start comm");
    sv.showTip = rec("tip");
    sv.showAutoImport = rec("auto import");
    sv.playSound = [this](const QString& f) { calls << "sound " + f; };
    sv.closeRecordsets = rec("close recordsets");
    sv.closeDatabase = rec("close database");
  }
  // The window is destroyed here and not by the member order. `calls` is declared after `w` and
  // would go first, while the recorders still append to it during Unload(). Some tests have
  // already called Unload(), so this is then a second call.
  ~Fixture() {
    w->Unload();
    w.reset();
    resetShared();
  }
};

// Checks the order in three ways: the step names the window notes itself, the outside calls made,
// and, in `seen`, whether the effect of an earlier step is really there when a later one runs.
TEST(Startup, RunsItsStepsInOrder) {
  Fixture f;
  // What each outside step finds done when it runs: the effects of the steps before it.
  QStringList seen;
  // The canonical path, because a temporary folder may be reached through a symbolic link while
  // currentPath() gives the resolved one.
  const QString folder = QFileInfo(paths::programFolder()).canonicalFilePath();
  settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("Database"),
                        QStringLiteral("/charts/nav.mdb"));
  auto& sv = f.w->services();
  // These replacements still append to `calls`, or the list of outside calls compared at the end
  // would have gaps.
  sv.firstRunSwap = [&] {
    f.calls << "first run";
    if (QFileInfo(QDir::currentPath()).canonicalFilePath() == folder) seen << "in the program folder";
    return false;
  };
  // At this point the texts and the database path must be ready, since the user can already see
  // and answer this window, but the main window must not show yet.
  sv.showStartWindow = [&] {
    f.calls << "start window";
    if (shared().texts.MsgCancelTracking == QStringLiteral("Cancel tracking?")) seen << "messages loaded";
    if (shared().settings.DatabasePath == QStringLiteral("/charts/nav.mdb")) seen << "database path read";
    if (!f.w->isVisible()) seen << "main window not yet shown";
    return true;
  };
  sv.openMainDatabase = [&](bool) {
    f.calls << "open database";
    if (f.w->isVisible()) seen << "main window shown";
    return true;
  };
  // Keeps the fixture's loader and calls it after the look at the start values, so the settings
  // still arrive.
  const auto load = sv.loadSettings;
  sv.loadSettings = [&](settings::MainWindowLink* link) {
    if (shared().chart.ChartId == -1 && shared().nav.UsePcTime) seen << "start values set";
    load(link);
  };
  sv.showChartWindow = [&] {
    f.calls << "chart window";
    if (f.w->Timer1()->isActive()) seen << "housekeeping running";
    if (f.w->StatusBar1()->isVisibleTo(f.w.get())) seen << "status bar shown";
  };
  ASSERT_TRUE(f.w->Load());
  // A note is added only when its condition held, so an absent entry names the step that came too
  // late.
  EXPECT_EQ(seen,
            (QStringList{"in the program folder", "messages loaded", "database path read", "main window not yet shown",
                         "main window shown", "start values set", "housekeeping running", "status bar shown"}));
  const QStringList expected{"second instance",
                             "program folder",
                             "locale separators",
                             "help file",
                             "receiver link",
                             "chart SDK",
                             "night colours",
                             "command line",
                             "fresh installation",
                             "status bar",
                             "texts",
                             "current chart",
                             "database path",
                             "start window",
                             "show main window",
                             "open database",
                             "start values",
                             "settings",
                             "placement",
                             "position control",
                             "printer",
                             "graphs",
                             "tracking menus",
                             "toolbar",
                             "rulers",
                             "log",
                             "chart list",
                             "housekeeping timer",
                             "menus and status bar",
                             "chart window",
                             "command-line actions",
                             "pointer",
                             "tip",
                             "automatic import",
                             "saved folder"};
  EXPECT_EQ(f.w->steps(), expected);
  // Shorter than the list of steps: "tip" and "automatic import" are noted as steps even when the
  // settings ask for neither and their services are not called.
  EXPECT_EQ(f.calls, (QStringList{"instance test", "locale", "sdk init", "first run", "menu texts", "start window",
                                  "open database", "load settings", "toolbar", "chart window"}));
  EXPECT_TRUE(f.w->Timer1()->isActive());
  EXPECT_TRUE(f.w->Timer3()->isActive());
  EXPECT_FALSE(f.w->logtimer()->isActive());
  EXPECT_EQ(shared().mainwin.PanelLogFile, QStringLiteral("Log is stopped"));
  // One hour at one point a minute, both ends included: 60 / 1 + 1 = 61.
  EXPECT_EQ(shared().mainwin.GraphTemperature.size(), 61u);
  EXPECT_EQ(shared().chart.ChartId, -1);
  EXPECT_EQ(f.w->windowTitle(), QStringLiteral("Brimwave Pro 3.3"));
  EXPECT_TRUE(f.w->isVisible());
  EXPECT_TRUE(f.w->StatusBar1()->isVisibleTo(f.w.get()));
  for (const char* m : {"m_file", "m_chart", "f_tracks", "m_log", "m_communication", "gpshelp"})
    EXPECT_TRUE(f.w->findChild<QMenu*>(QLatin1String(m))->menuAction()->isVisible()) << m;
}

// The order carries the dependencies: the chart window closes while the database is open, the
// recordsets close before their database, and the placement is stored before the settings are
// saved.
TEST(Shutdown, RunsItsStepsInOrderAndStoresEverything) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  shared().settings.SoundEnabled = -1;
  shared().settings.SoundGoodbye = QStringLiteral("GOODBYE.WAV");
  // steps() goes on growing from Load() to Unload(), so the shutdown part is cut off at this
  // length.
  const qsizetype before = f.w->steps().size();
  f.calls.clear();
  f.w->Unload();
  const QStringList shutdown = f.w->steps().mid(before);
  EXPECT_EQ(shutdown,
            (QStringList{"communication off", "last position", "dispatcher", "NMEA ports", "modem port", "log timer",
                         "test-file timer", "chart window", "recordsets", "close database", "files", "other windows",
                         "placement", "goodbye sound", "settings", "registry", "colours", "chart SDK"}));
  EXPECT_EQ(f.calls, (QStringList{"close chart window", "close recordsets", "close database", "sound GOODBYE.WAV",
                                  "save settings", "sdk exit"}));
  EXPECT_FALSE(f.w->Timer1()->isActive());
  // The placement went into the settings store, although saveSettings is only a recorder here.
  EXPECT_TRUE(settings::HasKey(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("Width")));
}

// The size of a minimised window is of no use at the next start, so it is not stored. The home is
// new, so a Width key could only come from this shutdown; the other settings are still saved.
TEST(Shutdown, MinimisedWindowKeepsItsStoredPlacement) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  f.w->showMinimized();
  if (!f.w->isMinimized()) GTEST_SKIP() << "this platform does not minimise windows";
  f.w->Unload();
  EXPECT_FALSE(settings::HasKey(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("Width")));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("save settings")));
}

TEST(Shutdown, StoresTheLastPositionInTheSystemRow) {
  Fixture f;
  auto db = jet::Database::Create(QDir(f.home.programFolder()).filePath(QStringLiteral("gps.mdb")));
  database::CreateMainSchema(*db);
  // The row starts at 0, 0, so the values read back at the end can only have come from the
  // shutdown.
  db->ExecuteNative(QStringLiteral("INSERT INTO \"System\" (ID, latitude, longitude) VALUES (1, 0, 0)"));
  // The database is handed over as the shared main database, which is where the shutdown writes
  // the position and what it closes.
  f.w->services().openMainDatabase = [&](bool) {
    shared().db.MainDb = db;
    return true;
  };
  ASSERT_TRUE(f.w->Load());
  // Both numbers are sums of powers of two (3/8 and 13/16 after the point), so a float holds them
  // exactly and no rounding blurs the comparison.
  Measured(shared().nav).CurrentLat = 52.375f;
  Measured(shared().nav).CurrentLon = -4.8125f;
  f.w->Unload();
  EXPECT_FALSE(db->IsOpen());  // closed by the shutdown
  // Opened anew, so the values come from the file and not from the connection that wrote them.
  auto reopened = jet::Database::Open(QDir(f.home.programFolder()).filePath(QStringLiteral("gps.mdb")));
  const auto row = reopened->QueryNative(QStringLiteral("SELECT latitude, longitude FROM \"System\" WHERE ID = 1"));
  ASSERT_EQ(row.size(), 1);
  EXPECT_FLOAT_EQ(row[0][0].toDouble(), 52.375);
  EXPECT_FLOAT_EQ(row[0][1].toDouble(), -4.8125);
}

// An error in one shutdown step must not keep the later ones from running: the settings would be
// lost and the chart SDK left open.
TEST(Shutdown, AFailingStepIsReportedAndTheRestStillRuns) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  f.w->services().closeChartWindow = [] { throw jet::Error(3260, QStringLiteral("locked")); };
  f.calls.clear();
  f.w->Unload();
  // One failure gives one message, which carries the error's number.
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.contains(QStringLiteral("3260")));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("save settings")));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("sdk exit")));
}

// The check is the first step, and a refusal ends Load() there. Unload() then does only what needs
// no settings or database, so the running copy's data stay untouched.
TEST(Startup, SecondInstanceEndsWithoutReadingOrWritingAnything) {
  Fixture f;
  f.w->services().otherInstanceRunning = [] { return true; };
  EXPECT_FALSE(f.w->Load());
  EXPECT_TRUE(f.w->canceled());
  f.w->Unload();
  EXPECT_EQ(f.w->steps(), (QStringList{"second instance", "communication off", "colours", "chart SDK"}));
  // The chart SDK is closed even though this start never opened it. The instance test is missing
  // from the list because its replacement above does not record.
  EXPECT_EQ(f.calls, (QStringList{"sdk exit"}));
  EXPECT_FALSE(f.w->isVisible());
  // Not even the placement was written: the settings file was never created.
  EXPECT_FALSE(QFile::exists(settings::storeFile(QStringLiteral("GPS"))));
}

TEST(Startup, InstanceLockRefusesASecondHolderOfTheFolder) {
  test::ScopedHome home;
  const QString folder = paths::programFolder();
  // Held by pointer so that the test can give up the lock in the middle, as a program that ends
  // would.
  auto first = std::make_unique<InstanceLock>(folder);
  ASSERT_EQ(first->acquire(), InstanceLock::Result::Acquired);
  bool cameForward = false;
  // A later start does not only find the folder taken; it can also ask the holder to show itself,
  // which arrives as this callback.
  first->listenForLaterStarts([&] { cameForward = true; });
  InstanceLock second(folder);
  EXPECT_EQ(second.acquire(), InstanceLock::Result::HeldByOther);
  EXPECT_TRUE(InstanceLock::askHolderToComeForward(folder));
  // The request comes in through the event loop, so the test has to let the loop run, for at most
  // five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return cameForward; }, 5000));
  first.reset();  // the first program ended
  // The same object that was refused can try again; a refusal leaves nothing behind that stands in
  // the way.
  EXPECT_EQ(second.acquire(), InstanceLock::Result::Acquired);
}

// The later start reaches the first whatever the temporary folder: with a TMPDIR of 110
// characters a socket path there would pass the system's limit of 107.
TEST(Startup, ASecondStartBringsTheFirstForwardWithALongTemporaryFolder) {
  // Created before TMPDIR changes, so the program folder itself does not lie below the long path.
  Fixture f;
  test::ShortTempDir base;
  QString longTmp = base.path();
  while (longTmp.size() < 110) longTmp += QStringLiteral("/temporary-files");
  // Each round adds 16 characters and may pass the mark, so the path is cut to exactly 110.
  longTmp.truncate(110);
  ASSERT_TRUE(QDir().mkpath(longTmp));
  // Puts TMPDIR back even when an ASSERT leaves the test early. A null value means it was not set
  // at all, which differs from set but empty. It is declared after `base`, so the variable is
  // restored before that folder goes.
  struct RestoreTmp {
    QByteArray old = qgetenv("TMPDIR");
    ~RestoreTmp() { old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
  } restoreTmp;
  qputenv("TMPDIR", QFile::encodeName(longTmp));
  // Makes sure that Qt really takes the long folder; without this the test could pass on a short
  // one.
  ASSERT_EQ(QDir::tempPath().size(), 110);

  InstanceLock first(paths::programFolder());
  ASSERT_EQ(first.acquire(), InstanceLock::Result::Acquired);
  bool cameForward = false;
  first.listenForLaterStarts([&] { cameForward = true; });
  f.w->services().otherInstanceRunning = f.programsInstanceTest;
  EXPECT_FALSE(f.w->Load());
  EXPECT_TRUE(f.w->canceled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cameForward; }, 5000));
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.contains(QStringLiteral("already running")));
}

// The presence of a lock file does not mean that the folder is held. Leftovers must not keep the
// program from starting, or the user would have to delete the file by hand.
TEST(Startup, ALockFileLeftEmptyOrDamagedIsStale) {
  test::ScopedHome home;
  const QString folder = paths::programFolder();
  for (const QByteArray& content :
       {QByteArray(), QByteArray("\0\0\xff garbage"), QByteArray("99999999\nother-host\n")}) {
    // Truncate replaces what the pass before left in the file.
    QFile f(QDir(folder).filePath(QStringLiteral("brimwave.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // Released at the end of each pass, so the next content is tried on a folder that nobody
    // holds.
    InstanceLock lock(folder);
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Acquired) << content.toStdString();
  }
}

TEST(Startup, AProgramFolderThatCannotBeUsedIsNamedWithTheReason) {
  Fixture f;
  // A plain file stands where the folder should be made.
  const QString blocked = f.home.path() + QStringLiteral("/blocked");
  {
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The program folder is asked for below a plain file, so no mkpath can create it.
  qputenv("BRIMWAVE_HOME", (blocked + QStringLiteral("/program")).toLocal8Bit());
  f.w->services().otherInstanceRunning = f.programsInstanceTest;
  EXPECT_FALSE(f.w->Load());
  EXPECT_TRUE(f.w->canceled());
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.contains(QDir::toNativeSeparators(blocked + QStringLiteral("/program"))));
  // Stop, where a step that fails after the database is open shows Exclamation: here the program
  // cannot run at all.
  EXPECT_EQ(f.sink.messages[0].icon, ui::Icon::Stop);
}

// Here the lock's holder does not listen for later starts, unlike in the test with the long
// temporary folder. The user must get the message all the same.
TEST(Startup, ASecondCopySaysSoInsteadOfEndingSilently) {
  Fixture f;
  InstanceLock running(paths::programFolder());
  ASSERT_EQ(running.acquire(), InstanceLock::Result::Acquired);
  f.w->services().otherInstanceRunning = f.programsInstanceTest;
  EXPECT_FALSE(f.w->Load());
  EXPECT_TRUE(f.w->canceled());
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.contains(QStringLiteral("already running")));
}

// The question comes before the first shutdown step. A No therefore leaves everything as it was:
// window shown, chart window open, timer running.
TEST(Shutdown, AnsweringNoToCancelTrackingKeepsTheProgramRunning) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  int asked = 0;
  bool keepTracking = true;
  // True means that the chart window may close. The flag is captured by reference, so the second
  // close gets the other answer.
  f.w->services().queryCloseChartWindow = [&] {
    ++asked;
    return !keepTracking;
  };
  EXPECT_FALSE(f.w->close());
  EXPECT_TRUE(f.w->isVisible());
  EXPECT_FALSE(f.w->steps().contains(QStringLiteral("communication off")));
  EXPECT_FALSE(f.calls.contains(QStringLiteral("close chart window")));
  EXPECT_TRUE(f.w->Timer1()->isActive());

  keepTracking = false;
  EXPECT_TRUE(f.w->close());
  // Each attempt to close asks again; the first answer is not remembered.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(f.w->steps().contains(QStringLiteral("communication off")));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("close chart window")));
}

// The values collect in memory and go to the file at the end of the shutdown, so that it is
// written once and not for each key.
TEST(Shutdown, SettingsAreWrittenOnceAtTheEnd) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  const QString store = settings::storeFile(QStringLiteral("GPS"));
  // The file is removed and the store read again, so a file found during the shutdown must have
  // been written by it.
  QFile::remove(store);
  settings::reloadAll();
  // Starts as true so that the test also fails if saveSettings is never called.
  bool writtenEarly = true;
  f.w->services().saveSettings = [&](settings::MainWindowLink*) {
    // The placement is stored before the settings: it waits in memory too.
    writtenEarly = QFile::exists(store);
    for (int i = 0; i < 50; ++i)
      settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("Keys"), QString::number(i), QStringLiteral("x"));
    return true;
  };
  f.w->Unload();
  EXPECT_FALSE(writtenEarly);
  // Read back from the file; without this the value could come from memory and prove nothing about
  // the writing.
  settings::reloadAll();
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("Keys"), QStringLiteral("49")),
            QStringLiteral("x"));
  // The placement, stored before the settings step, reached the file too.
  EXPECT_TRUE(settings::HasKey(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("Top")));
  EXPECT_TRUE(f.sink.messages.empty());
}

TEST(Shutdown, SettingsThatCannotBeWrittenNameTheFile) {
  Fixture f;
  ASSERT_TRUE(f.w->Load());
  // Fifty changed keys, so that a report for each failed key would show up as more than one
  // message below.
  f.w->services().saveSettings = [](settings::MainWindowLink*) {
    for (int i = 0; i < 50; ++i)
      settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("Keys"), QString::number(i), QStringLiteral("x"));
    return true;
  };
  // The settings folder cannot be made: a plain file stands in its place.
  const QString store = settings::storeFile(QStringLiteral("GPS"));
  // The folder goes first, then its parent is made sure of, so that the plain file can be created
  // under the folder's name.
  const QString folder = QFileInfo(store).absolutePath();
  QDir(folder).removeRecursively();
  QDir().mkpath(QFileInfo(folder).absolutePath());
  {
    QFile block(folder);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
  }
  f.w->Unload();
  // One message for the whole store, with the path of the file, so that the user can tell where to
  // look.
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.contains(QDir::toNativeSeparators(store)));
}

// A close in the middle of Load() must not pull the window away from under the steps still to
// come. It is only noted, and start-up runs to its normal last step.
TEST(Startup, ACloseDuringStartUpWaitsUntilStartUpHasEnded) {
  Fixture f;
  f.w->services().showStartWindow = [&] {
    f.w->close();  // the window's close box while the start window runs its loop
    return true;
  };
  ASSERT_TRUE(f.w->Load());
  EXPECT_TRUE(f.w->closeRequested());
  EXPECT_FALSE(f.w->steps().contains(QStringLiteral("communication off")));
  EXPECT_EQ(f.w->steps().last(), QStringLiteral("saved folder"));
}

// Cancel comes before the database is opened and the settings are read. Unload() must therefore
// store neither position nor settings, or it would put values never loaded over the stored ones.
TEST(Startup, CancelInTheStartWindowEndsBeforeTheDatabase) {
  Fixture f;
  f.w->services().showStartWindow = [] { return false; };
  EXPECT_FALSE(f.w->Load());
  EXPECT_TRUE(f.w->canceled());
  f.w->Unload();
  EXPECT_FALSE(f.calls.contains(QStringLiteral("open database")));
  EXPECT_FALSE(f.calls.contains(QStringLiteral("save settings")));
  EXPECT_FALSE(f.w->steps().contains(QStringLiteral("last position")));
}

// The loader runs after the database is open, so this failure leaves something to release, unlike
// a Cancel in the start window.
TEST(Startup, AFailedStepAfterTheDatabaseIsReportedAndEndsCleanly) {
  Fixture f;
  f.w->services().loadSettings = [](settings::MainWindowLink*) {
    throw jet::Error(3078, QStringLiteral("table System missing"));
  };
  EXPECT_FALSE(f.w->Load());
  // A state of its own beside canceled(): the program stopped by itself, not at the user's wish or
  // because of another copy.
  EXPECT_TRUE(f.w->startupFailed());
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_EQ(f.sink.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_TRUE(f.sink.messages[0].text.startsWith(QStringLiteral("Error: ")));
  // "placement" follows directly after "settings" in the normal order, so its absence shows that
  // Load() stopped at the failure.
  EXPECT_FALSE(f.w->steps().contains(QStringLiteral("placement")));
  f.w->Unload();
  // Resources are released, but settings that were never read are not written back.
  EXPECT_TRUE(f.w->steps().contains(QStringLiteral("close database")));
  EXPECT_FALSE(f.calls.contains(QStringLiteral("save settings")));
  EXPECT_FALSE(f.w->steps().contains(QStringLiteral("last position")));
}

// The number of points is hours * 60 / minutes + 1, where an interval of 0 gives the same as 1. {1
// h, 0} makes 60 / 1 + 1 = 61, {3 h, 2} makes 180 / 2 + 1 = 91, and a length of 0 leaves the
// single starting point.
TEST(Startup, StoredGraphIntervalOfZeroCannotDivide) {
  Fixture f;
  f.w->services().loadSettings = [](settings::MainWindowLink*) {
    shared().settings.GraphInterval = {0, 2, 0};
    shared().settings.GraphLength = {1, 3, 0};
  };
  ASSERT_TRUE(f.w->Load());
  EXPECT_EQ(shared().mainwin.GraphTemperature.size(), 61u);
  EXPECT_EQ(shared().mainwin.GraphPressure.size(), 91u);
  EXPECT_EQ(shared().mainwin.GraphDepth.size(), 1u);
}

// Two starts, each in a scope of its own, so that the first window and its shared state are gone
// before the second begins.
TEST(Startup, StatusBarShowsTheFlaggedPanelsOnly) {
  {
    Fixture f;
    f.w->services().loadSettings = [](settings::MainWindowLink*) {};  // every flag off
    ASSERT_TRUE(f.w->Load());
    EXPECT_FALSE(f.w->StatusBar1()->isVisibleTo(f.w.get()));
  }
  {
    Fixture f;
    f.w->services().loadSettings = [](settings::MainWindowLink*) {
      // Flags are indexed by panel number, from 1, and -1 is on.
      shared().settings.StatusbarShow[2] = -1;
      shared().settings.StatusbarShow[14] = -1;
    };
    ASSERT_TRUE(f.w->Load());
    EXPECT_TRUE(f.w->StatusBar1()->isVisibleTo(f.w.get()));
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(f.w->panel(i)->isVisibleTo(f.w.get()), i == 2 || i == 14) << i;
    EXPECT_EQ(f.w->panel(2)->objectName(), QStringLiteral("position"));
    EXPECT_EQ(f.w->panel(14)->toolTip(), QStringLiteral("Logging status"));
  }
}

// `/l` asks for the last chart, but only when that was a real chart: the name "Tracksheet" or an
// empty one requests nothing. `/c` asks for the choice of a chart and `/s` starts the
// communication, and the two work together on one line.
TEST(Startup, CommandLineActions) {
  struct Case {
    const char* line;
    const char* lastChart;
    bool loadRequested;
    bool choiceRequested;
    bool commStarted;
  };
  const Case cases[] = {
      {"/l", "Harbour approach", true, false, false},
      {"/l", "Tracksheet", false, false, false},
      {"/l", "", false, false, false},
      {"/s /c", "Harbour approach", false, true, true},
      {"", "Harbour approach", false, false, false},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, since the requests stay in the shared state.
    Fixture f;
    f.w->services().loadSettings = [&](settings::MainWindowLink*) {
      shared().settings.LastChart = QString::fromLatin1(c.lastChart);
    };
    ASSERT_TRUE(f.w->Load(QString::fromLatin1(c.line)));
    const auto& chart = shared().chart;
    EXPECT_EQ(chart.RequestLoadChart, c.loadRequested) << c.line << " " << c.lastChart;
    if (c.loadRequested) {
      EXPECT_EQ(chart.ChartName, QString::fromLatin1(c.lastChart));
      // The chart is requested by name alone; its id stays -1 until it is loaded.
      EXPECT_EQ(chart.ChartId, -1);
    }
    EXPECT_EQ(chart.RequestChartChoice, c.choiceRequested) << c.line;
    EXPECT_EQ(f.calls.contains(QStringLiteral("start comm")), c.commStarted) << c.line;
  }
}

// The password is needed once, when the database is opened. Afterwards it is cleared from the
// shared state, while the user name stays.
TEST(Startup, PasswordReachesTheLogOnAndIsThenForgotten) {
  Fixture f;
  ASSERT_TRUE(f.w->Load(QStringLiteral("/u:skipper /p:s3cret-word")));
  EXPECT_EQ(f.passwordAtLogon, QStringLiteral("s3cret-word"));
  EXPECT_EQ(shared().mainwin.LogonUser, QStringLiteral("skipper"));
  EXPECT_TRUE(shared().mainwin.LogonPassword.isEmpty());
  // Looks for the first part of the word only, so that a shortened copy in a step name or a
  // message is found as well.
  for (const QString& s : f.w->steps()) EXPECT_FALSE(s.contains(QStringLiteral("s3cret")));
  for (const auto& m : f.sink.messages) EXPECT_FALSE(m.text.contains(QStringLiteral("s3cret")));
}

// Running the log means several things that must agree: panel text, timer, a first row in the
// queue and the two menu items, of which just one can be chosen.
TEST(Startup, StartLogRaisesTheStartRowAndRunsTheLogTimer) {
  Fixture f;
  f.w->services().loadSettings = [](settings::MainWindowLink*) { shared().settings.StartLog = -1; };
  ASSERT_TRUE(f.w->Load());
  const auto& w = shared().mainwin;
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
  EXPECT_TRUE(f.w->logtimer()->isActive());
  // An ASSERT, because front() on an empty queue is undefined.
  ASSERT_EQ(w.LogQueue.size(), 1u);
  EXPECT_EQ(w.LogQueue.rows().front().memo, QStringLiteral("Start logging"));
  EXPECT_TRUE(w.LogQueue.rows().front().takesInputLabel);
  EXPECT_FALSE(f.w->menuItem(QStringLiteral("l_start"))->isEnabled());
  EXPECT_TRUE(f.w->menuItem(QStringLiteral("l_stop"))->isEnabled());
}

TEST(Startup, AutomationClientStartShowsNoStartWindowMenusOrStatusBar) {
  Fixture f;
  // Set after the fixture, whose constructor resets the shared state, and before Load(), which
  // decides by it.
  shared().mainwin.StartedByAutomation = true;
  ASSERT_TRUE(f.w->Load());
  EXPECT_FALSE(f.calls.contains(QStringLiteral("start window")));
  // Only what the user would see is left out; the client still gets an open database.
  EXPECT_TRUE(f.calls.contains(QStringLiteral("open database")));
  EXPECT_FALSE(f.w->findChild<QMenu*>(QStringLiteral("m_file"))->menuAction()->isVisible());
  EXPECT_FALSE(f.w->StatusBar1()->isVisibleTo(f.w.get()));
}

TEST(Startup, TipAndAutomaticImportWhenTheSettingsAskForThem) {
  Fixture f;
  f.w->services().loadSettings = [](settings::MainWindowLink*) { shared().settings.ShowTip = true; };
  // Stored after the fixture has made its own home, so it goes into the test's settings and is
  // there when Load() looks for files to import.
  settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("AutoImport"), QStringLiteral("File1"),
                        QStringLiteral("/charts/a.chi"));
  ASSERT_TRUE(f.w->Load());
  EXPECT_TRUE(f.calls.contains(QStringLiteral("tip")));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("auto import")));
  EXPECT_TRUE(f.w->menuItem(QStringLiteral("MenuTip"))->isChecked());
}

TEST(Startup, FirstRunReachesTheDatabaseOpening) {
  for (const bool first : {false, true}) {
    Fixture f;
    f.w->services().firstRunSwap = [&] { return first; };
    // Starts as the opposite of what is expected, so that the test fails if the opening is never
    // called or gets the wrong value.
    bool firstRunSeen = !first;
    f.w->services().openMainDatabase = [&](bool firstRun) {
      firstRunSeen = firstRun;
      return true;
    };
    ASSERT_TRUE(f.w->Load());
    EXPECT_EQ(firstRunSeen, first);
  }
}

TEST(Startup, ToolbarHoldsTheChartListUntilItsButtonsAreBuilt) {
  Fixture f;
  // An empty service is allowed: Load() passes over it, and the toolbar keeps the chart list it
  // was created with.
  f.w->services().rebuildToolbar = nullptr;
  ASSERT_TRUE(f.w->Load());
  EXPECT_TRUE(f.w->Toolbar1()->isVisibleTo(f.w.get()));
  EXPECT_TRUE(f.w->chartslist()->isVisibleTo(f.w.get()));
}

// Needs no Load(), as the window's own resize handling sets the request. Qt holds back resize
// events of a hidden window until it is shown, hence the second size after show().
TEST(MainWindow, ResizeRequestsAChartLayout) {
  Fixture f;
  shared().chart.RequestLayout = false;
  f.w->resize(640, 480);
  f.w->show();
  f.w->resize(700, 500);
  EXPECT_TRUE(shared().chart.RequestLayout);
}

}  // namespace
}  // namespace bw
