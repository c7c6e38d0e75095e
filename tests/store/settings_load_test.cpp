// LoadSettings and SaveSettings over the per-user store: defaults of an empty store, the
// round trip of every mirror, conversions that fail, ranges, letter case and menu marks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <functional>
#include <map>

#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/settings/loadsettings.h"
#include "store/settings/mainwindowlink.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw::settings {
namespace {

// Takes the place of the main window: it records the marks and captions that loading sets, and
// supplies the marks and window state that saving asks for.
class FakeMainWindow : public MainWindowLink {
 public:
  std::map<QString, bool> marks;
  std::map<QString, QString> captions;
  WindowState state = WindowState::Maximised;

  void setMenuChecked(const QString& item, bool checked) override { marks[item] = checked; }
  bool menuChecked(const QString& item) const override {
    // Looks up without inserting, because the marks of two windows are compared as whole maps and
    // a mere question must not add an entry. An item that was not set counts as unchecked.
    auto it = marks.find(item);
    return it != marks.end() && it->second;
  }
  void setMenuCaption(const QString& item, const QString& caption) override { captions[item] = caption; }
  WindowState windowState() const override { return state; }
};

// The mirrors and texts sit in one shared state for the whole process, so it is reset before a
// test and again after it.
class SettingsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    SetCommonTexts();
  }
  void TearDown() override { resetShared(); }

  static void put(const QString& section, const QString& key, const QString& value) {
    // A failed ASSERT returns from this helper only; the calling test runs on and is marked as
    // failed.
    ASSERT_TRUE(SaveSetting(kSettingsApp, section, key, value));
  }
  // What the file holds, not what the process has cached.
  static QString stored(const QString& section, const QString& key) {
    reloadAll();
    // The marker text tells a key that is absent from one stored as an empty text.
    return GetSetting(kSettingsApp, section, key, QStringLiteral("<missing>"));
  }
  static SettingsMirrors& s() { return shared().settings; }

  test::ScopedHome home_;
  FakeMainWindow win_;
};

// Nothing has been put in the store, so what the mirrors hold after loading are the defaults. A
// changed default has to be changed here as well.
TEST_F(SettingsLoad, EmptyStoreGivesEveryDefault) {
  LoadStoreSettings(&win_);
  const QString pf = home_.programFolder();
  const SettingsMirrors& m = s();

  EXPECT_TRUE(m.AutoScroll);
  EXPECT_EQ(m.AutoScrollSpeed, 3);
  EXPECT_EQ(m.CrosshairColor, 0);
  EXPECT_FALSE(m.CrosshairInverse);
  EXPECT_TRUE(m.ShowTip);
  EXPECT_TRUE(m.CenterChart);
  EXPECT_FLOAT_EQ(m.ViewMargin, 0.25f);
  EXPECT_EQ(m.ZoomMode, 0);
  EXPECT_EQ(m.IconDir, pf + "/icons/");
  EXPECT_EQ(m.TestDir, pf + "/");
  EXPECT_EQ(m.ChartDir, pf + "/charts/");
  EXPECT_EQ(m.Maxicons, 0);
  EXPECT_EQ(m.Windtop, 0);
  EXPECT_EQ(m.Windleft, 0);
  // 2 stands for maximised and 0 for a normal window, as the tests of saving show.
  EXPECT_EQ(m.MainWindowState, 2);
  EXPECT_EQ(m.PositionDecimals, 3);
  EXPECT_EQ(m.DatabasePath, pf + "/gps.mdb");
  for (const QString* dir :
       {&m.LastCHIImportDir, &m.LastCHIExportDir, &m.LastBSBImportDir, &m.LastWDFImportDir, &m.LastCalibDir})
    EXPECT_EQ(*dir, QDir::currentPath());

  // Panels 7 to 13 hidden, the others shown.
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(m.StatusbarShow[i], (i >= 7 && i <= 13) ? 0 : -1) << "panel " << i;

  // These whole-number mirrors hold -1 for on and 0 for off, while the bool mirrors are checked
  // with true and false.
  EXPECT_EQ(m.ShowTrack, -1);
  EXPECT_EQ(m.Tracking, -1);
  EXPECT_EQ(m.ShowCircles, 0);
  EXPECT_EQ(m.LastChart, "");
  EXPECT_EQ(m.ChartAccuracy, 100);
  // -1 selects the detail search and 0 the overview; loading also sets the matching caption text
  // and hands it to the window.
  EXPECT_EQ(m.SearchScale, -1);
  EXPECT_EQ(shared().texts.SearchChartCaption, "Search chart (detail)");

  EXPECT_EQ(m.ColorWaypoints, 65280);
  EXPECT_EQ(m.ColorRoutes, 255);
  EXPECT_EQ(m.ColorCurrentTrack, 16711680);
  EXPECT_EQ(m.ColorDrawTrack, 16711680);
  EXPECT_EQ(m.ColorDrawFix, 0);
  EXPECT_EQ(m.ColorProximity, 255);
  EXPECT_EQ(m.ColorPosition, 255);
  EXPECT_EQ(m.ColorCircles, 255);
  EXPECT_EQ(m.ColorRadar, 255);
  // The two arrays run in parallel, so a pen added to one needs its width at the same place in the
  // other.
  const int32_t widths[] = {m.WidthWaypoints, m.WidthRoutes,   m.WidthCurrentTrack, m.WidthDrawTrack, m.WidthDrawFix,
                            m.WidthProximity, m.WidthPosition, m.WidthCircles,      m.WidthRadar};
  const int32_t wantWidths[] = {1, 2, 2, 1, 1, 1, 1, 1, 2};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(widths[i], wantWidths[i]) << "pen " << i;

  EXPECT_EQ(m.SoundEnabled, -1);
  EXPECT_EQ(m.SoundWelcome, "WELCOME.WAV");
  EXPECT_EQ(m.SoundGoodbye, "GOODBYE.WAV");
  EXPECT_EQ(m.SoundAnchor, "ANCHOR.WAV");
  EXPECT_EQ(m.SoundApproach, "APPROACH.WAV");
  EXPECT_EQ(m.SoundProximity, "PROXIM.WAV");

  EXPECT_EQ(m.TidoraPath, m.ChartDir);
  EXPECT_EQ(m.TidoraParameter, "HS");
  EXPECT_EQ(m.TidoraWindSpeed, 4);
  EXPECT_EQ(m.TidoraWindDir, "NN");

  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(m.GraphLeft[g], 0);
    EXPECT_EQ(m.GraphTop[g], 0);
    EXPECT_EQ(m.GraphWidth[g], 6550);
    EXPECT_EQ(m.GraphHeight[g], 4650);
    EXPECT_EQ(m.GraphInterval[g], 1);
    EXPECT_EQ(m.GraphMin[g], 1);
    EXPECT_EQ(m.GraphMax[g], 100);
    EXPECT_EQ(m.GraphLength[g], 1);
  }
  for (float d : m.DeviationTable) EXPECT_EQ(d, 0.0f);

  // The built-in toolbar: 21 positions, and a spare element holding 29.
  EXPECT_EQ(m.ToolbarButtons, 21);
  // Twenty-one positions make 22 elements: the list is always one longer than the button count,
  // which the toolbar test also relies on.
  const QVector<int16_t> toolbar = {-1, 28, 1,  14, 15, 16, 17, 26, 12, 27, -2,
                                    11, 25, -2, 13, 18, 0,  4,  -2, 20, 21, 29};
  EXPECT_EQ(m.ToolbarButtonIds, toolbar);

  // Channel 0 opens as "4800,N,8,1" on port 1 without handshaking; one channel in use.
  EXPECT_EQ(m.PortCount, 1);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(m.PortBaudrate[c], "4800");
    EXPECT_EQ(m.PortParity[c], "N");
    EXPECT_EQ(m.PortBits[c], "8");
    EXPECT_EQ(m.PortParitybits[c], "1");
    EXPECT_EQ(m.PortNumber[c], "1");
    EXPECT_EQ(m.PortHandshake[c], 0);
  }
  EXPECT_EQ(m.ShipsBaudrate, "4800");
  EXPECT_EQ(m.ShipsBits, "8");
  EXPECT_EQ(m.ShipsParity, "N");
  EXPECT_EQ(m.ShipsParitybits, "1");
  EXPECT_EQ(m.ShipsPort, "2");
  EXPECT_EQ(m.ShipsHandshake, 2);
  EXPECT_EQ(m.ShipsCommunication, 0);

  // No output or autopilot channel; every sentence of every talker handled and repeated.
  EXPECT_EQ(m.NmeaOutputPort, 0);
  EXPECT_EQ(m.AutopilotPort, 0);
  for (int slot = 0; slot < 23; ++slot)
    for (int t = 0; t < 6; ++t) {
      EXPECT_EQ(m.NmeaInMatrix[slot][t], 1);
      EXPECT_EQ(m.NmeaOutMatrix[slot][t], 1);
    }
  // Decca and Loran-C give way to today's satellite receivers and sounders.
  const char* talkers[] = {"$GP", "$AP", "$RA", "$GN", "$SD", "$II"};
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(m.AllNmeaFlags[t], 0);
    EXPECT_EQ(m.TalkerIn[t], talkers[t]);
    EXPECT_EQ(m.TalkerOut[t], talkers[t]);
  }

  EXPECT_TRUE(m.GotoAlarmEnabled);
  EXPECT_FLOAT_EQ(m.GotoAlarmDistance, 0.1f);
  EXPECT_FALSE(m.GotoAutomatic);
  EXPECT_FLOAT_EQ(m.GotoTurnDistance, 0.1f);
  EXPECT_FALSE(m.GotoAutoPilot);
  EXPECT_EQ(m.GotoTalkerID, "GP");
  EXPECT_FALSE(m.GotoSendAPA);
  EXPECT_FALSE(m.GotoSendAAM);
  EXPECT_TRUE(m.GotoSendAPB);
  EXPECT_FALSE(m.GotoSendBOD);
  EXPECT_FALSE(m.GotoSendBWC);
  EXPECT_FALSE(m.GotoSendVTG);
  EXPECT_TRUE(m.GotoSendXTE);
  EXPECT_FLOAT_EQ(m.AnchorWatch, 0.07f);

  // The toolbar mark has no check on a mirror here, unlike the rulers and crosshairs, which are
  // set both as a mark and as a mirror.
  EXPECT_TRUE(win_.menuChecked("e_toolbar"));
  EXPECT_FALSE(win_.menuChecked("e_rulers"));
  EXPECT_FALSE(win_.menuChecked("e_crosshairs"));
  EXPECT_FALSE(m.ShowRulers);
  EXPECT_FALSE(m.ShowCrosshairs);
  // Two menu items carry the search caption, and both must follow the search scale.
  EXPECT_EQ(win_.captions["ch_search"], "Search chart (detail)");
  EXPECT_EQ(win_.captions["p_search"], "Search chart (detail)");
}

// Every per-user mirror set away from its default.
void fillNonDefault(SettingsMirrors& m) {
  // The values below have to differ from the defaults, or a mirror that is not saved would still
  // pass the round trip. They also have to survive loading unchanged, which means staying inside
  // the ranges and in the written precision.
  m.AutoScroll = false;
  m.AutoScrollSpeed = 17;
  m.CrosshairColor = 0x00A0B0C0;
  m.CrosshairInverse = true;
  m.ShowTip = false;
  m.CenterChart = false;
  m.ViewMargin = 0.3f;
  m.ZoomMode = 2;
  // The folders already end in a separator. Loading adds one where it is missing, and the
  // comparison would then fail.
  m.IconDir = "/data/icons/";
  m.TestDir = "C:\\tests\\";
  m.ChartDir = "/data/charts/";
  m.Windtop = 1200;
  m.Windleft = -300;
  m.MainWindowState = 0;
  m.PositionDecimals = 5;
  m.DatabasePath = "/data/nav.mdb";
  m.LastCHIImportDir = "/a";
  m.LastCHIExportDir = "/b";
  m.LastBSBImportDir = "/c";
  m.LastWDFImportDir = "/d";
  m.LastCalibDir = "/e";
  // Port numbers are held to 0 to 4 on loading, so both values stay inside that range and differ
  // from each other.
  m.NmeaOutputPort = 2;
  m.AutopilotPort = 3;
  for (int slot = 0; slot < 23; ++slot)
    for (int t = 0; t < 6; ++t) {
      // The two tables get different patterns, so one read in place of the other is noticed: slot
      // 1 of talker 0 is 1 here and 0 in the output table.
      m.NmeaInMatrix[slot][t] = int16_t((slot + t) % 2);
      m.NmeaOutMatrix[slot][t] = int16_t((slot * t) % 2);
    }
  m.AllNmeaFlags = {1, 0, 1, 0, 0, 1};
  // Three characters each, the length to which loading cuts or fills these texts.
  m.TalkerIn = {"$GN", "$XA", "$YB", "$ZC", "$WD", "$VE"};
  m.TalkerOut = {"$GN", "$XA", "$YB", "$ZC", "$WD", "!AI"};
  m.ShowTrack = 0;
  m.Tracking = 0;
  m.ShowCircles = -1;
  m.ChartAccuracy = 250;
  m.SearchScale = 0;
  m.ColorWaypoints = 1;
  m.ColorRoutes = 2;
  m.ColorCurrentTrack = 3;
  m.ColorDrawTrack = 4;
  m.ColorDrawFix = 5;
  m.ColorProximity = 6;
  m.ColorPosition = 7;
  m.ColorCircles = 8;
  m.ColorRadar = 9;
  m.WidthWaypoints = 3;
  m.WidthRoutes = 4;
  m.WidthCurrentTrack = 5;
  m.WidthDrawTrack = 6;
  m.WidthDrawFix = 7;
  m.WidthProximity = 8;
  m.WidthPosition = 9;
  m.WidthCircles = 10;
  m.WidthRadar = 11;
  m.SoundEnabled = 0;
  m.SoundWelcome = "hello.wav";
  m.SoundGoodbye = "bye.wav";
  m.SoundAnchor = "anchor drag.wav";
  m.SoundApproach = "near.wav";
  // An empty text has to come back empty and must not be taken for a missing key, which would give
  // PROXIM.WAV.
  m.SoundProximity = "";
  m.TidoraPath = "/data/tidora/";
  m.TidoraParameter = "TP";
  m.TidoraWindSpeed = 7;
  m.TidoraWindDir = "SW";
  for (int g = 0; g < 3; ++g) {
    // Adding the graph's number makes the three graphs differ, so values stored under the wrong
    // graph are noticed.
    m.GraphLeft[g] = 100 + g;
    m.GraphTop[g] = 200 + g;
    m.GraphWidth[g] = 7000 + g;
    m.GraphHeight[g] = 5000 + g;
    m.GraphInterval[g] = int16_t(2 + g);
    m.GraphMin[g] = int16_t(-5 - g);
    m.GraphMax[g] = int16_t(1030 + g);
    m.GraphLength[g] = int16_t(24 + g);
  }
  // Runs from -3.9 to 3.6 in steps of 0.5. The added 0.1 keeps zero, the default, out of the
  // table, and one decimal is enough to write each value.
  for (int i = 0; i < 16; ++i) m.DeviationTable[i] = float(i - 8) * 0.5f + 0.1f;
  m.ToolbarButtons = 4;
  // Five ids for four positions, in keeping with the spare element at the end.
  m.ToolbarButtonIds = {-1, 3, -2, 29, 0};
  // Only three channels are in use, yet four are filled below: the settings of an unused channel
  // must be kept too.
  m.PortCount = 3;
  m.PortBaudrate = {"9600", "38400", "4800", "19200"};
  m.PortBits = {"7", "8", "8", "8"};
  m.PortParity = {"E", "O", "N", "N"};
  m.PortParitybits = {"2", "1", "1", "1"};
  m.PortNumber = {"3", "4", "5", "6"};
  m.PortHandshake = {1, 2, 0, 1};
  m.ShipsBaudrate = "2400";
  m.ShipsBits = "7";
  m.ShipsParity = "E";
  m.ShipsParitybits = "2";
  m.ShipsPort = "5";
  m.ShipsHandshake = 0;
  m.ShipsCommunication = -1;
  m.GotoAlarmEnabled = false;
  m.GotoAlarmDistance = 0.25f;
  m.GotoAutomatic = true;
  m.GotoTurnDistance = 1.5f;
  m.GotoAutoPilot = true;
  // The blanks on both sides are part of the value and must not be trimmed on the way through the
  // file.
  m.GotoTalkerID = " II ";
  m.GotoSendAPA = true;
  m.GotoSendAAM = true;
  m.GotoSendAPB = false;
  m.GotoSendBOD = true;
  m.GotoSendBWC = true;
  m.GotoSendVTG = true;
  m.GotoSendXTE = false;
  // Needs three decimals; with fewer it would come back as another value.
  m.AnchorWatch = 0.075f;
  m.ShowRulers = true;
  m.ShowCrosshairs = true;
}

// Code that asks for the search scale before the settings are loaded (and every test after
// a reset) sees the default detail search, as a fresh user's settings load it.
TEST_F(SettingsLoad, ResetSearchScaleIsTheDefault) {
  resetShared();
  // Taken before loading overwrites it, so that the value after a bare reset can be compared with
  // the loaded default.
  const int16_t reset = s().SearchScale;
  LoadStoreSettings(&win_);
  EXPECT_EQ(s().SearchScale, -1);
  EXPECT_EQ(reset, s().SearchScale);
}

TEST_F(SettingsLoad, SavedStoreLoadsBackEveryMirror) {
  // Twice: once under a decimal-comma locale, where numbers must still be written with ".".
  for (const QLocale& locale :
       {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    // The default locale belongs to the whole process. It is set before anything is written, so
    // number formatting that followed the locale would put a comma in the file.
    QLocale::setDefault(locale);
    resetShared();
    SetCommonTexts();
    // Removes what the pass under the previous locale saved, and the reload drops the copy held in
    // memory.
    QFile::remove(storeFile(kSettingsApp));
    reloadAll();
    s().DecimalSeparator = locale.decimalPoint().at(0);

    fillNonDefault(s());
    // The stored "Last" is taken from the chart on screen, not from the LastChart mirror, which is
    // why only the expected copy gets that name.
    shared().chart.ChartName = "Harbour 10";
    win_.marks = {{"e_toolbar", false}, {"e_rulers", true}, {"e_crosshairs", true}};
    win_.state = MainWindowLink::WindowState::Normal;
    // A copy made before saving, corrected below where loading is meant to give something other
    // than what was filled in.
    SettingsMirrors want = s();
    want.LastChart = "Harbour 10" + QString(40, ' ');  // "Last" keeps the chart on screen, as 50 characters
    // Loading sets what SaveSettings leaves alone to the defaults.
    want.Maxicons = 0;
    for (int i = 1; i <= 15; ++i) want.StatusbarShow[i] = (i >= 7 && i <= 13) ? 0 : -1;

    ASSERT_TRUE(SaveSettings(&win_));
    EXPECT_EQ(stored("Anchor", "Watch"), "0.075");
    // Entry 0 is (0 - 8) * 0.5 + 0.1 = -3.9, written with a point also under the German locale.
    EXPECT_EQ(stored("Deviation", "Deviation0"), "-3.9");
    EXPECT_EQ(stored("GPS", "ViewMargin"), "0.3");
    EXPECT_EQ(stored("Chart", "Last").size(), 50);

    // Clears the filled mirrors; otherwise the comparison could succeed on values still in memory,
    // without anything having been loaded.
    resetShared();
    SetCommonTexts();
    // The separator is one of the mirrors compared below, so it must be the same as when the
    // expected copy was made.
    s().DecimalSeparator = locale.decimalPoint().at(0);
    // A window without marks, so the marks found in it afterwards must come from the store.
    FakeMainWindow fresh;
    LoadStoreSettings(&fresh);
    // Compares the mirrors as a whole, so a newly added mirror that is not saved can be caught
    // here once fillNonDefault sets it.
    EXPECT_TRUE(s() == want);
    // Field by field where it matters most, for a readable failure.
    EXPECT_EQ(s().DeviationTable, want.DeviationTable);
    EXPECT_EQ(s().NmeaInMatrix, want.NmeaInMatrix);
    EXPECT_EQ(s().NmeaOutMatrix, want.NmeaOutMatrix);
    EXPECT_EQ(s().ToolbarButtonIds, want.ToolbarButtonIds);
    EXPECT_EQ(s().LastChart, want.LastChart);
    EXPECT_EQ(s().GotoTalkerID, " II ");
    EXPECT_EQ(s().MainWindowState, 0);
    EXPECT_EQ(fresh.marks, win_.marks);
    EXPECT_EQ(shared().texts.SearchChartCaption, "Search chart (overview)");
    EXPECT_EQ(fresh.captions["ch_search"], "Search chart (overview)");
    EXPECT_EQ(fresh.captions["p_search"], "Search chart (overview)");
  }
  // Puts the C locale back, since the German one would otherwise stay in force for the tests that
  // follow.
  QLocale::setDefault(QLocale::c());
}

// A stored text that does not convert takes the key's default, and a value outside its
// sane range is held to the range; the keys after a bad one are still read.
TEST_F(SettingsLoad, BadTextsFallBackAndRangesHold) {
  struct Case {
    const char* section;
    const char* key;
    const char* text;
    // Returns a double whatever the mirror's type, so one table serves them all; a bool arrives as
    // 0 or 1.
    std::function<double(const SettingsMirrors&)> get;
    double want;
  };
  // Two outcomes must be kept apart. A readable number outside the sane range goes to the nearest
  // limit: ZoomMode 7 becomes 2 and Accuracy -5 becomes 0. A text that is no number, or a number
  // too large for the mirror's type, takes the default: "abc" gives speed 3 and Windtop 70000
  // gives 0. Section COMM2 belongs to channel 1, as sections count from 1 and the array from 0.
  const Case cases[] = {
      {"GPS", "AutoScrollSpeed", "abc", [](auto& m) { return m.AutoScrollSpeed; }, 3},
      {"GPS", "CrosshairInverse", "True", [](auto& m) { return m.CrosshairInverse; }, 1},  // read after the bad one
      {"GPS", "Decimals", " 4", [](auto& m) { return m.PositionDecimals; }, 4},
      {"GPS", "AutoScroll", "-1", [](auto& m) { return m.AutoScroll; }, 1},
      {"GPS", "ShowTip", "false", [](auto& m) { return m.ShowTip; }, 0},
      {"GPS", "CenterChart", "maybe", [](auto& m) { return m.CenterChart; }, 1},
      {"GPS", "ViewMargin", "abc", [](auto& m) { return m.ViewMargin; }, 0.25f},
      {"GPS", "ZoomMode", "7", [](auto& m) { return m.ZoomMode; }, 2},
      {"GPS", "NMEAOutput", "9", [](auto& m) { return m.NmeaOutputPort; }, 4},
      {"GPS", "Autopilot", "-2", [](auto& m) { return m.AutopilotPort; }, 0},
      {"GPS", "Windtop", "70000", [](auto& m) { return m.Windtop; }, 0},  // beyond 16 bits
      {"COMM", "Ports", "0", [](auto& m) { return m.PortCount; }, 1},
      {"COMM2", "Handshake", "5", [](auto& m) { return m.PortHandshake[1]; }, 2},
      {"Chart", "Accuracy", "-5", [](auto& m) { return m.ChartAccuracy; }, 0},
      {"Colors", "Routes", "red", [](auto& m) { return m.ColorRoutes; }, 255},
      {"Width", "Radar", "0", [](auto& m) { return m.WidthRadar; }, 1},
      {"Graph0", "Graph_interval", "0", [](auto& m) { return m.GraphInterval[0]; }, 1},
      {"Graph1", "Graph_interval", "x", [](auto& m) { return m.GraphInterval[1]; }, 1},
      {"Graph2", "Graph_length", "-3", [](auto& m) { return m.GraphLength[2]; }, 1},
      {"Deviation", "Deviation3", "1,5", [](auto& m) { return m.DeviationTable[3]; }, 1.5},
      {"Deviation", "Deviation4", "east", [](auto& m) { return m.DeviationTable[4]; }, 0},
      {"Anchor", "Watch", "", [](auto& m) { return m.AnchorWatch; }, 0.07f},
      {"GoTo", "AlarmDistance", "0,250", [](auto& m) { return m.GotoAlarmDistance; }, 0.25},
      {"GoTo", "TurnDistance", "0.250nm", [](auto& m) { return m.GotoTurnDistance; }, 0.25},
      {"GoTo", "Alarm", "", [](auto& m) { return m.GotoAlarmEnabled; }, 1},
      {"GoTo", "APB", "?", [](auto& m) { return m.GotoSendAPB; }, 1},
      {"GoTo", "Automatic", "", [](auto& m) { return m.GotoAutomatic; }, 0},
  };
  // The texts are stored together and loaded once, so a bad text that stopped the loading would
  // show in the keys read after it.
  for (const Case& c : cases) put(c.section, c.key, c.text);
  LoadStoreSettings();
  // The limits and defaults written with an f are singles widened to double, which makes the
  // comparison with a float mirror exact.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.get(s()), c.want) << c.section << "/" << c.key << " = " << c.text;
}

TEST_F(SettingsLoad, SectionsAndKeysInAnyCase) {
  // Panel 7 is hidden by default, so -1 can only come from this key. The other two values are away
  // from their defaults for the same reason.
  put("STATUSBAR", "7", "-1");
  put("goto", "autopilot", "True");
  put("gps", "decimals", "6");
  LoadStoreSettings();
  EXPECT_EQ(s().StatusbarShow[7], -1);
  EXPECT_TRUE(s().GotoAutoPilot);
  EXPECT_EQ(s().PositionDecimals, 6);

  // Saving goes into the sections already there, not into second ones.
  ASSERT_TRUE(SaveSettings());
  QFile f(storeFile(kSettingsApp));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // Counting the headings without regard to case finds a second section under another spelling,
  // which a lookup by name could hide.
  EXPECT_EQ(text.count("[goto]", Qt::CaseInsensitive), 1);
  EXPECT_EQ(text.count("[gps]", Qt::CaseInsensitive), 1);
  EXPECT_EQ(stored("GoTo", "Autopilot"), "True");
}

TEST_F(SettingsLoad, SentenceFlagsAndTalkerPrefixes) {
  // The number in the key is the talker and the place in the text is the sentence slot. Text "101"
  // switches on slots 0 and 2; the slots beyond its end are off and do not take the default of 1.
  put("GPS", "NMEAIn2", "101");
  // Only the character 1 means on. The x in slot 1 and the minus sign in slot 3 both read as off,
  // and neither shifts the slots after it.
  put("GPS", "NMEAOut4", "1x1-1");
  put("GPS", "IDin1", "$APXY");
  put("GPS", "IDOut3", "$A");
  LoadStoreSettings();
  for (int slot = 0; slot < 23; ++slot) {
    EXPECT_EQ(s().NmeaInMatrix[slot][2], (slot == 0 || slot == 2) ? 1 : 0) << slot;
    EXPECT_EQ(s().NmeaInMatrix[slot][1], 1) << slot;  // other talkers untouched
  }
  EXPECT_EQ(s().NmeaOutMatrix[0][4], 1);
  EXPECT_EQ(s().NmeaOutMatrix[1][4], 0);
  EXPECT_EQ(s().NmeaOutMatrix[3][4], 0);
  EXPECT_EQ(s().NmeaOutMatrix[4][4], 1);
  EXPECT_EQ(s().TalkerIn[1], "$AP");
  EXPECT_EQ(s().TalkerOut[3], "$A ");

  ASSERT_TRUE(SaveSettings());
  // Saving writes a character for each of the 23 slots, so the short text comes back at full
  // length with the same meaning.
  EXPECT_EQ(stored("GPS", "NMEAIn2"), "10100000000000000000000");
  EXPECT_EQ(stored("GPS", "IDOut3"), "$A ");
}

TEST_F(SettingsLoad, Toolbar) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QString>> keys;
    int16_t positions;
    QVector<int16_t> ids;  // positions only; empty to skip
  };
  const QVector<int16_t> builtIn = {-1, 28, 1, 14, 15, 16, 17, 26, 12, 27, -2, 11, 25, -2, 13, 18, 0, 4, -2, 20, 21};
  // A count that is missing, unreadable or negative gives the built-in toolbar, but 0 is a real
  // choice and leaves it empty. An id that is missing, unknown or already used becomes -3: of the
  // two 14s the first stays. The id -2 is exempt and may occur more than once.
  const Case cases[] = {
      {"missing", {}, 21, builtIn},
      {"minus one", {{"Buttons", "-1"}}, 21, builtIn},
      {"none", {{"Buttons", "0"}}, 0, {}},
      {"three without Button keys", {{"Buttons", "3"}}, 3, {-3, -3, -3}},
      {"below minus one", {{"Buttons", "-5"}}, 21, builtIn},
      {"unreadable count", {{"Buttons", "many"}}, 21, builtIn},
      {"ids out of range and twice",
       {{"Buttons", "5"},
        {"Button0", "14"},
        {"Button1", "14"},
        {"Button2", "99"},
        {"Button3", "-2"},
        {"Button4", "-2"}},
       5,
       {14, -3, -3, -2, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the keys of the previous case, whose Button entries would otherwise be read in this
    // one.
    DeleteSetting(kSettingsApp, "Toolbar");
    for (const auto& [k, v] : c.keys) put("Toolbar", k, v);
    resetShared();
    LoadStoreSettings();
    EXPECT_EQ(s().ToolbarButtons, c.positions);
    ASSERT_EQ(s().ToolbarButtonIds.size(), c.positions + 1);
    // Compares the positions alone; the size check above has already accounted for the spare
    // element.
    EXPECT_EQ(s().ToolbarButtonIds.mid(0, c.positions), c.ids.mid(0, c.positions));
  }

  put("Toolbar", "Buttons", "30000");
  LoadStoreSettings();
  // The count is held to 100, which also bounds the list built from it.
  EXPECT_EQ(s().ToolbarButtons, 100);
}

TEST_F(SettingsLoad, MenuMarksAndWindowStateAtExit) {
  put("GPS", "Rulers", "False");
  put("GPS", "Crosshairs", "True");
  // 0 differs from the default of 2, so the check after the minimised save can tell a kept value
  // from a default.
  put("GPS", "MainWindowState", "0");
  LoadStoreSettings(&win_);
  EXPECT_FALSE(win_.menuChecked("e_rulers"));
  EXPECT_FALSE(s().ShowRulers);
  EXPECT_TRUE(win_.menuChecked("e_crosshairs"));
  EXPECT_TRUE(s().ShowCrosshairs);

  // The user ticks "Rulers" while ShowRulers stays off: the mark is what is written.
  win_.marks["e_rulers"] = true;
  win_.marks["e_crosshairs"] = false;
  // Set against the mark just cleared: the stored "False" shows that the mark decides here as
  // well, in the opposite direction to the rulers.
  s().ShowCrosshairs = true;
  win_.state = MainWindowLink::WindowState::Minimised;
  ASSERT_TRUE(SaveSettings(&win_));
  EXPECT_EQ(stored("GPS", "Rulers"), "True");
  EXPECT_EQ(stored("GPS", "Crosshairs"), "False");
  EXPECT_EQ(stored("GPS", "MainWindowState"), "0");  // minimised: kept as stored

  win_.state = MainWindowLink::WindowState::Maximised;
  ASSERT_TRUE(SaveSettings(&win_));
  EXPECT_EQ(stored("GPS", "MainWindowState"), "2");

  // Without a main window the marks keep their stored texts.
  put("GPS", "Toolbar", "False");
  // With no window there is nothing to ask for marks, and writing a default instead would undo the
  // user's choice.
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(stored("GPS", "Toolbar"), "False");
  EXPECT_EQ(stored("GPS", "Rulers"), "True");
}

TEST_F(SettingsLoad, FoldersEndInASeparator) {
  // The separator added is a backslash even after a path with forward slashes.
  put("GPS", "IconDir", "/data/icons");
  // An empty text is a stored value, so the default program folder is not used; the added
  // separator is all that is left.
  put("GPS", "TestDir", "");
  put("GPS", "ChartDir", "D:\\Charts\\");
  LoadStoreSettings();
  EXPECT_EQ(s().IconDir, "/data/icons\\");
  EXPECT_EQ(s().TestDir, "\\");
  EXPECT_EQ(s().ChartDir, "D:\\Charts\\");
  EXPECT_EQ(s().TidoraPath, "D:\\Charts\\");  // defaults to the chart folder just read
}

TEST_F(SettingsLoad, FailedWriteKeepsTheOtherKeysAndReportsOnce) {
  // Fills the mirrors with the defaults first, so the failed save has known values for the keys
  // not changed here, such as XTE.
  LoadStoreSettings();
  s().AutoScrollSpeed = 42;
  s().AnchorWatch = 0.5f;

  // A file where the settings folder should be: nothing can be written.
  const QString folder = QFileInfo(storeFile(kSettingsApp)).absolutePath();
  QDir(folder).removeRecursively();
  // Makes only the parent again. It must exist for the blocking file to be created, while the
  // folder itself must stay away.
  QDir().mkpath(QFileInfo(folder).absolutePath());
  {
    // The block closes the file at its end, before the save is tried.
    QFile block(folder);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
  }
  ui::ScopedRecordingSink sink;
  EXPECT_FALSE(SaveSettings());
  // The save covers many keys, yet the user must see one message and not one for each key.
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_TRUE(sink.messages[0].text.startsWith("Error: ")) << sink.messages[0].text.toStdString();

  // Once the folder can be made, the next write carries every key of the failed save.
  QFile::remove(folder);
  // Writing a single key is enough to bring out the values still held from the failed save.
  ASSERT_TRUE(SaveSetting(kSettingsApp, "Tidora", "WindSpeed", "5"));
  // The helper reloads from the file, so this shows that the earlier values really reached it and
  // are not merely still in memory.
  EXPECT_EQ(stored("GPS", "AutoScrollSpeed"), "42");
  EXPECT_EQ(stored("Anchor", "Watch"), "0.500");
  EXPECT_EQ(stored("GoTo", "XTE"), "True");
  // Still the one message from before: the write that succeeded reports nothing.
  EXPECT_EQ(sink.messages.size(), 1u);
}

}  // namespace
}  // namespace bw::settings
