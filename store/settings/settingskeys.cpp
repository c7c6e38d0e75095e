/*
 * Builds the table that ties each stored setting to its section, key, default, text form, limits
 * and mirror. buildLoadOrder fills the list through Builder, and loadOrder keeps that one list for
 * the whole run. buildSaveOrder picks entries from it by name, so saveOrder holds pointers into
 * loadOrder's vector, which must therefore not change once built. The table holds no setting
 * values itself: its functions find the mirror when they are given a SettingsMirrors. Load order
 * matters where a default comes from a mirror that an earlier key fills.
 */
#include "store/settings/settingskeys.h"

#include <QDir>

#include "platform/paths/programfolder.h"
#include "store/settings/mainwindowlink.h"
#include "store/state.h"

namespace bw::settings {

namespace {

using Mirror = std::function<MirrorRef(SettingsMirrors&)>;

// Wraps a pointer to member in a function that finds the field in whichever SettingsMirrors it is
// given, so the table is not tied to one instance. The result points into that instance and must
// not outlive it.
template <typename T>
Mirror field(T SettingsMirrors::*m) {
  return [m](SettingsMirrors& s) -> MirrorRef { return &(s.*m); };
}

// Does the same for one slot of an array member. The index is not checked here, so the calling
// loops must keep it below N; the status-bar loop runs from 1 up to kStatusPanels itself and so
// needs one slot more than there are panels.
template <typename T, size_t N>
Mirror element(std::array<T, N> SettingsMirrors::*m, int i) {
  return [m, i](SettingsMirrors& s) -> MirrorRef { return &(s.*m)[size_t(i)]; };
}

// One talker's flags have no field of their own, so the reference carries the matrix address
// together with the talker's index.
Mirror flagColumn(NmeaMatrix SettingsMirrors::*m, int talker) {
  return [m, talker](SettingsMirrors& s) -> MirrorRef { return FlagColumn{&(s.*m), talker}; };
}

QString programFolder() { return paths::programFolder(); }

// Collects the entries in the order of the add calls. The reference returned by add lets the
// caller set the rarer fields, such as width, menuItem or defaultFrom, on the entry just made. Use
// it before the next add: push_back may move the vector's storage and leave it dangling.
struct Builder {
  std::vector<KeyDef> keys;

  KeyDef& add(const QString& section, const QString& key, const QString& def, ReadAs read, WriteAs write,
              Mirror mirror) {
    KeyDef k;
    k.section = section;
    k.key = key;
    k.defaultText = def;
    k.read = read;
    k.write = write;
    k.mirror = std::move(mirror);
    keys.push_back(std::move(k));
    return keys.back();
  }
  // The variant with limits sets them after the plain add. Entries made without it keep the lo and
  // hi that KeyDef starts with.
  KeyDef& add(const QString& section, const QString& key, const QString& def, ReadAs read, WriteAs write, Mirror mirror,
              double lo, double hi) {
    KeyDef& k = add(section, key, def, read, write, std::move(mirror));
    k.lo = lo;
    k.hi = hi;
    return k;
  }
};

const QString kGps = QStringLiteral("GPS");

// The six talker prefixes of a fresh installation.
// Decca and Loran-C are switched off; a new installation takes "$GN", the lead of today's
// satellite receivers, and the sounder "$SD" in their places. With "$II" the instruments'
// family, the dispatcher then hears GN, GL, GA, GB/BD and II, SD, VW, WI, HC, HE, IN, EC
// besides GP. Stored lists are read as they stand.
const char* const kTalkerDefaults[kTalkers] = {"$GP", "$AP", "$RA", "$GN", "$SD", "$II"};

// The pens of the chart overlays: key, colour default, colour mirror, width default, width mirror.
struct Pen {
  const char* key;
  const char* color;
  int32_t SettingsMirrors::*colorMirror;
  const char* width;
  int32_t SettingsMirrors::*widthMirror;
};
// One row gives two keys: the first becomes "Waypoints" in section "Colors" and "Waypoints" in
// section "Width". The load and save lists both loop over this table, so a new pen needs only a
// row here and its two mirrors.
const Pen kPens[] = {
    {"Waypoints", "65280", &SettingsMirrors::ColorWaypoints, "1", &SettingsMirrors::WidthWaypoints},
    {"Routes", "255", &SettingsMirrors::ColorRoutes, "2", &SettingsMirrors::WidthRoutes},
    {"CurrentTrack", "16711680", &SettingsMirrors::ColorCurrentTrack, "2", &SettingsMirrors::WidthCurrentTrack},
    {"DrawTrack", "16711680", &SettingsMirrors::ColorDrawTrack, "1", &SettingsMirrors::WidthDrawTrack},
    {"DrawFix", "0", &SettingsMirrors::ColorDrawFix, "1", &SettingsMirrors::WidthDrawFix},
    {"Proximity", "255", &SettingsMirrors::ColorProximity, "1", &SettingsMirrors::WidthProximity},
    {"Position", "255", &SettingsMirrors::ColorPosition, "1", &SettingsMirrors::WidthPosition},
    {"Circles", "255", &SettingsMirrors::ColorCircles, "1", &SettingsMirrors::WidthCircles},
    {"Radar", "255", &SettingsMirrors::ColorRadar, "2", &SettingsMirrors::WidthRadar},
};

// Line widths in pixels; 0 or less draws nothing sensible.
constexpr double kMinWidth = 1, kMaxWidth = 100;

std::vector<KeyDef> buildLoadOrder() {
  Builder b;
  // One "1" for each sentence slot. It is the default of the NMEAIn and NMEAOut keys alike, so
  // with nothing stored all filter flags of a talker start out set.
  const QString kAllFlags = QString(kSentenceSlots, QLatin1Char('1'));

  // Status-bar panels 1..15; written by the status-bar setup, not here.
  for (int i = 1; i <= kStatusPanels; ++i)
    b.add(QStringLiteral("Statusbar"), QString::number(i),
          (i >= 7 && i <= 13) ? QStringLiteral("0") : QStringLiteral("-1"), ReadAs::Whole, WriteAs::NotWritten,
          element(&SettingsMirrors::StatusbarShow, i));

  // Chart window behaviour.
  b.add(kGps, "AutoScroll", "True", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::AutoScroll));
  b.add(kGps, "AutoScrollSpeed", "3", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::AutoScrollSpeed), 1, 200);
  b.add(kGps, "CrosshairColor", "0", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::CrosshairColor));
  b.add(kGps, "CrosshairInverse", "False", ReadAs::Truth, WriteAs::TruthWord,
        field(&SettingsMirrors::CrosshairInverse));
  b.add(kGps, "ShowTip", "True", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::ShowTip));
  b.add(kGps, "CenterChart", "True", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::CenterChart));
  b.add(kGps, "ViewMargin", "0.25", ReadAs::Real, WriteAs::Single, field(&SettingsMirrors::ViewMargin), 0.1, 0.4);
  b.add(kGps, "ZoomMode", "0", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::ZoomMode), 0, 2);

  // Serial channels.
  b.add("COMM", "Ports", "1", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::PortCount), 1, kPortChannels);
  for (int c = 0; c < kPortChannels; ++c) {
    // Channel 0 shares section "COMM" with the "Ports" count above, so "Port" and "Ports" are two
    // different keys side by side there.
    const QString sec = commSection(c);
    // The line parameters stay texts although most look like numbers, so they carry no limits.
    // Handshake is the one number of the group and is limited to 0..2.
    b.add(sec, "Baudrate", "4800", ReadAs::Text, WriteAs::Text, element(&SettingsMirrors::PortBaudrate, c));
    b.add(sec, "Bits", "8", ReadAs::Text, WriteAs::Text, element(&SettingsMirrors::PortBits, c));
    b.add(sec, "Parity", "N", ReadAs::Text, WriteAs::Text, element(&SettingsMirrors::PortParity, c));
    b.add(sec, "Paritybits", "1", ReadAs::Text, WriteAs::Text, element(&SettingsMirrors::PortParitybits, c));
    b.add(sec, "Port", "1", ReadAs::Text, WriteAs::Text, element(&SettingsMirrors::PortNumber, c));
    b.add(sec, "Handshake", "0", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::PortHandshake, c), 0, 2);
  }

  // Modem port.
  b.add("Ships", "Baudrate", "4800", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::ShipsBaudrate));
  b.add("Ships", "Bits", "8", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::ShipsBits));
  b.add("Ships", "Parity", "N", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::ShipsParity));
  b.add("Ships", "Paritybits", "1", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::ShipsParitybits));
  // The default differs from the "1" of the serial channels, so with nothing stored the modem does
  // not name the same port as the first channel.
  b.add("Ships", "Port", "2", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::ShipsPort));
  b.add("Ships", "Handshake", "2", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::ShipsHandshake), 0, 2);
  b.add("Ships", "Communication", "0", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::ShipsCommunication));

  // Anchor watch radius, nautical miles.
  b.add("Anchor", "Watch", "0.07", ReadAs::LeadingNumber, WriteAs::ThreeDecimals, field(&SettingsMirrors::AnchorWatch),
        0, 1e6);

  // With the signed form -1 is stored as "-1" and 0 as " 0", the blank standing in the place of
  // the sign. readWhole accepts that leading blank.
  b.add("Chart", "Track", "-1", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::ShowTrack));
  b.add("Chart", "Tracking", "-1", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::Tracking));
  b.add("Chart", "Circles", "0", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::ShowCircles));
  {
    KeyDef& last = b.add("Chart", "Last", "", ReadAs::Text, WriteAs::TextOf, field(&SettingsMirrors::LastChart));
    // The stored name is exactly 50 characters long: a name of 12 gets 38 blanks after it, and a
    // longer one is cut after the 50th.
    last.width = 50;
    // The chart on screen at exit is the one to reopen.
    last.saveFrom = [](const SettingsMirrors&) { return shared().chart.ChartName; };
  }

  {
    KeyDef& scale =
        b.add("Folder", "SearchScale", "-1", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::SearchScale));
    // Derives the search-chart caption from the value just loaded: -1, like any value but 0, picks
    // the detail wording and 0 the overview wording. Both words must already be in shared().texts
    // by then. The caption is stored there even without a window; with one, both menu items get
    // the same text.
    scale.afterLoad = [](SettingsMirrors& s, MainWindowLink* win) {
      auto& t = shared().texts;
      t.SearchChartCaption = s.SearchScale != 0 ? t.WordSearchChartDetail : t.WordSearchChartOverview;
      if (win) {
        win->setMenuCaption(QStringLiteral("ch_search"), t.SearchChartCaption);
        win->setMenuCaption(QStringLiteral("p_search"), t.SearchChartCaption);
      }
    };
  }

  b.add("Chart", "Accuracy", "100", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::ChartAccuracy), 0, 32767);

  // The default depends on where the program is installed, so it is a function instead of a fixed
  // text. The icon, test and chart folder defaults all end in "/", so that a file name can be
  // appended directly.
  b.add(kGps, "IconDir", "", ReadAs::Folder, WriteAs::Text, field(&SettingsMirrors::IconDir)).defaultFrom =
      [](const SettingsMirrors&) { return programFolder() + QStringLiteral("/icons/"); };
  // This key is only read. As with the status-bar panels, the write form is NotWritten and
  // buildSaveOrder does not list it.
  b.add(kGps, "Maxicons", "0", ReadAs::Whole, WriteAs::NotWritten, field(&SettingsMirrors::Maxicons), 0, 32767);
  b.add(kGps, "TestDir", "", ReadAs::Folder, WriteAs::Text, field(&SettingsMirrors::TestDir)).defaultFrom =
      [](const SettingsMirrors&) { return programFolder() + QStringLiteral("/"); };
  b.add(kGps, "ChartDir", "", ReadAs::Folder, WriteAs::Text, field(&SettingsMirrors::ChartDir)).defaultFrom =
      [](const SettingsMirrors&) { return programFolder() + QStringLiteral("/charts/"); };
  b.add(kGps, "Windtop", "0", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::Windtop));
  b.add(kGps, "Windleft", "0", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::Windleft));
  // The default 2 is the value of MainWindowLink::WindowState::Maximised, so with nothing stored
  // the window opens maximised. The numbers of that enum are part of the stored format and must
  // not be rearranged.
  b.add(kGps, "MainWindowState", "2", ReadAs::Whole, WriteAs::WindowState, field(&SettingsMirrors::MainWindowState));

  // The menu mark is the only home of this value, so the mirror is an empty std::function. Calling
  // it would throw, so code that walks the table has to test the mirror first. Rulers and
  // Crosshairs below have a mirror besides their mark.
  b.add(kGps, "Toolbar", "True", ReadAs::MenuMark, WriteAs::MenuMark, {}).menuItem = QStringLiteral("e_toolbar");
  b.add(kGps, "Rulers", "False", ReadAs::MenuMark, WriteAs::MenuMark, field(&SettingsMirrors::ShowRulers)).menuItem =
      QStringLiteral("e_rulers");
  b.add(kGps, "Crosshairs", "False", ReadAs::MenuMark, WriteAs::MenuMark, field(&SettingsMirrors::ShowCrosshairs))
      .menuItem = QStringLiteral("e_crosshairs");

  // The upper limit is included, so the value can equal kPortChannels, one more than the last
  // channel index used in the port loop above. It must not be used as an array index without
  // regard to that.
  b.add(kGps, "NMEAOutput", "0", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::NmeaOutputPort), 0,
        kPortChannels);
  b.add(kGps, "Autopilot", "0", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::AutopilotPort), 0,
        kPortChannels);
  b.add(kGps, "Decimals", "3", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::PositionDecimals), 0, 8);

  b.add("Sound", "Enabled", "-1", ReadAs::Whole, WriteAs::Signed, field(&SettingsMirrors::SoundEnabled));
  b.add("Sound", "Welcome", "WELCOME.WAV", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::SoundWelcome));
  b.add("Sound", "Goodbye", "GOODBYE.WAV", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::SoundGoodbye));
  b.add("Sound", "Anchor", "ANCHOR.WAV", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::SoundAnchor));
  b.add("Sound", "Approach", "APPROACH.WAV", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::SoundApproach));
  b.add("Sound", "Proximity", "PROXIM.WAV", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::SoundProximity));

  for (const Pen& p : kPens) b.add("Colors", p.key, p.color, ReadAs::Whole, WriteAs::Signed, field(p.colorMirror));
  for (const Pen& p : kPens)
    b.add("Width", p.key, p.width, ReadAs::Whole, WriteAs::Signed, field(p.widthMirror), kMinWidth, kMaxWidth);

  b.add(kGps, "Database", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::DatabasePath)).defaultFrom =
      [](const SettingsMirrors&) { return programFolder() + QStringLiteral("/gps.mdb"); };
  // The default is the ChartDir mirror, so this entry has to stay behind "ChartDir". Placed before
  // it, the default would be taken from a mirror not yet loaded.
  b.add("Tidora", "Path", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::TidoraPath)).defaultFrom =
      [](const SettingsMirrors& s) { return s.ChartDir; };
  // The width fixes the text at two characters, so a single "H" is written as "H" and one blank.
  b.add("Tidora", "Parameter", "HS", ReadAs::TextOf, WriteAs::TextOf, field(&SettingsMirrors::TidoraParameter)).width =
      2;
  b.add("Tidora", "WindSpeed", "4", ReadAs::Whole, WriteAs::Plain, field(&SettingsMirrors::TidoraWindSpeed));
  b.add("Tidora", "WindDir", "NN", ReadAs::TextOf, WriteAs::TextOf, field(&SettingsMirrors::TidoraWindDir)).width = 2;
  // The working directory is asked for when the default is needed, not when the table is built.
  // The import, export and calibration folders below share this one function.
  const auto currentDir = [](const SettingsMirrors&) { return QDir::currentPath(); };
  b.add(kGps, "LastCHIImportDir", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::LastCHIImportDir))
      .defaultFrom = currentDir;
  b.add(kGps, "LastCHIExportDir", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::LastCHIExportDir))
      .defaultFrom = currentDir;
  b.add(kGps, "LastBSBImportDir", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::LastBSBImportDir))
      .defaultFrom = currentDir;
  b.add(kGps, "LastWDFImportDir", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::LastWDFImportDir))
      .defaultFrom = currentDir;
  b.add(kGps, "LastCalibDir", "", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::LastCalibDir)).defaultFrom =
      currentDir;

  // History graphs. The interval divides 60 and the length counts hours of samples, so
  // both are held to at least 1 (and a length to a year).
  for (int g = 0; g < kGraphs; ++g) {
    // Graph sections count from 0 ("Graph0", "Graph1"), unlike the serial sections, where the
    // second channel is "COMM2".
    const QString sec = QStringLiteral("Graph") + QString::number(g);
    b.add(sec, "Graph_left", "0", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphLeft, g));
    b.add(sec, "Graph_top", "0", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphTop, g));
    b.add(sec, "Graph_width", "6550", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphWidth, g));
    b.add(sec, "Graph_height", "4650", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphHeight, g));
    b.add(sec, "Graph_interval", "1", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphInterval, g), 1,
          1440);
    b.add(sec, "Graph_min", "1", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphMin, g));
    b.add(sec, "Graph_max", "100", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphMax, g));
    // The upper limit of 8760 hours is 365 days of 24 hours.
    b.add(sec, "Graph_length", "1", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::GraphLength, g), 1, 8760);
  }

  // Only one decimal survives a save: a mirror value of 2.34 is written "2.3" and comes back as
  // 2.3 at the next start.
  for (int i = 0; i < kDeviationEntries; ++i)
    b.add("Deviation", QStringLiteral("Deviation") + QString::number(i), "0", ReadAs::Real, WriteAs::OneDecimal,
          element(&SettingsMirrors::DeviationTable, i));

  // NMEA filters of each talker, then the talker prefixes.
  for (int t = 0; t < kTalkers; ++t) {
    const QString n = QString::number(t);
    b.add(kGps, "NMEAOut" + n, kAllFlags, ReadAs::Flags, WriteAs::Flags,
          flagColumn(&SettingsMirrors::NmeaOutMatrix, t));
    b.add(kGps, "NMEAIn" + n, kAllFlags, ReadAs::Flags, WriteAs::Flags, flagColumn(&SettingsMirrors::NmeaInMatrix, t));
    b.add(kGps, "AllNMEA" + n, "0", ReadAs::Whole, WriteAs::Plain, element(&SettingsMirrors::AllNmeaFlags, t));
  }
  // The prefixes are held at three characters, the "$" included, as in "$GP". Incoming and
  // outgoing lists take the same defaults, so an entry added to kTalkerDefaults must also be three
  // characters long.
  for (int t = 0; t < kTalkers; ++t)
    b.add(kGps, "IDin" + QString::number(t), kTalkerDefaults[t], ReadAs::TextOf, WriteAs::TextOf,
          element(&SettingsMirrors::TalkerIn, t))
        .width = 3;
  for (int t = 0; t < kTalkers; ++t)
    b.add(kGps, "IDOut" + QString::number(t), kTalkerDefaults[t], ReadAs::TextOf, WriteAs::TextOf,
          element(&SettingsMirrors::TalkerOut, t))
        .width = 3;

  b.add("Toolbar", "Buttons", "-1", ReadAs::ToolbarList, WriteAs::ToolbarList, field(&SettingsMirrors::ToolbarButtons));

  // Go-to guidance and the autopilot sentences. Written "GoTo"/"Autopilot", asked for
  // as "GOTO"/"AutoPilot"; the store matches either.
  const QString kGoTo = QStringLiteral("GoTo");
  // Adds an entry that is written under "GoTo" but looked up under "GOTO". It returns the entry so
  // that a call can still set a lower limit or a loadKey of its own.
  const auto go = [&](const char* key, const QString& def, ReadAs read, WriteAs write, Mirror m) -> KeyDef& {
    KeyDef& k = b.add(kGoTo, key, def, read, write, std::move(m));
    k.loadSection = QStringLiteral("GOTO");
    return k;
  };
  // "-1" and "0" serve as truth texts here because readTruth takes any number but 0 as true. After
  // the first save the key holds "True" or "False", which reads back to the same value.
  go("Alarm", "-1", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoAlarmEnabled));
  // Just the lower limit is set, to rule out negative distances; the upper one stays as KeyDef has
  // it. The default "0.1" is written back as "0.100".
  go("AlarmDistance", "0.1", ReadAs::LeadingNumber, WriteAs::ThreeDecimals, field(&SettingsMirrors::GotoAlarmDistance))
      .lo = 0;
  go("Automatic", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoAutomatic));
  go("TurnDistance", "0.1", ReadAs::LeadingNumber, WriteAs::ThreeDecimals, field(&SettingsMirrors::GotoTurnDistance))
      .lo = 0;
  go("Autopilot", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoAutoPilot)).loadKey =
      QStringLiteral("AutoPilot");
  // This talker is stored without the "$" that the entries of the IDin and IDOut lists carry, and
  // without a fixed width.
  go("TalkerID", "GP", ReadAs::Text, WriteAs::Text, field(&SettingsMirrors::GotoTalkerID));
  go("AAM", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendAAM));
  go("APB", "-1", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendAPB));
  go("APA", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendAPA));
  go("BOD", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendBOD));
  go("BWC", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendBWC));
  go("XTE", "-1", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendXTE));
  go("VTG", "0", ReadAs::Truth, WriteAs::TruthWord, field(&SettingsMirrors::GotoSendVTG));

  // keys is a member of the local b, so a plain return would copy the whole list with its strings
  // and functions. The move hands it over instead, and b is not used afterwards.
  return std::move(b.keys);
}

// Lists by name the keys to be written, in their own order. Calling loadOrder first makes sure the
// entries exist. A new setting has to be named here as well as in buildLoadOrder, or it will be
// loaded but never saved.
std::vector<const KeyDef*> buildSaveOrder() {
  const auto& all = loadOrder();
  std::vector<const KeyDef*> out;
  // Takes the first entry whose section and key both match, ignoring case. Two entries with the
  // same names would therefore yield the first one both times.
  const auto put = [&](const QString& section, const QString& key) {
    for (const KeyDef& k : all)
      if (k.section.compare(section, Qt::CaseInsensitive) == 0 && k.key.compare(key, Qt::CaseInsensitive) == 0) {
        out.push_back(&k);
        return;
      }
    // Reached only when no entry matches, which means that a name here and one in buildLoadOrder
    // have drifted apart. A debug build stops with the section and key in the message; where
    // assertions are compiled out, the name is left out of the list.
    Q_ASSERT_X(false, "buildSaveOrder", qPrintable(section + "/" + key));
  };
  // Puts several keys of one section in the order given.
  const auto putAll = [&](const QString& section, std::initializer_list<const char*> keys) {
    for (const char* k : keys) put(section, k);
  };

  put(kGps, "MainWindowState");
  putAll(kGps, {"LastCHIImportDir", "LastCHIExportDir", "LastBSBImportDir", "LastWDFImportDir", "LastCalibDir"});
  putAll("Tidora", {"Path", "Parameter", "WindSpeed", "WindDir"});
  putAll(kGps, {"AutoScroll", "AutoScrollSpeed", "CrosshairColor", "CrosshairInverse", "ShowTip", "CenterChart",
                "ViewMargin", "ZoomMode", "Windtop", "Windleft", "Decimals", "IconDir", "TestDir", "ChartDir",
                "Database", "NMEAOutput", "Autopilot"});
  putAll(kGps, {"Toolbar", "Rulers", "Crosshairs"});
  put("COMM", "Ports");
  for (int c = 0; c < kPortChannels; ++c)
    putAll(commSection(c), {"Baudrate", "Bits", "Parity", "Paritybits", "Port", "Handshake"});
  putAll("Ships", {"Baudrate", "Bits", "Parity", "Paritybits", "Port", "Handshake", "Communication"});
  put("Anchor", "Watch");
  putAll("Chart", {"Circles", "Track", "Tracking", "Accuracy", "Last"});
  put("Folder", "SearchScale");
  // All colours come before all widths, as in the load list.
  for (const Pen& p : kPens) put("Colors", p.key);
  for (const Pen& p : kPens) put("Width", p.key);
  putAll("Sound", {"Enabled", "Welcome", "Goodbye", "Anchor", "Approach", "Proximity"});
  for (int g = 0; g < kGraphs; ++g)
    putAll(QStringLiteral("Graph") + QString::number(g), {"Graph_left", "Graph_top", "Graph_width", "Graph_height",
                                                          "Graph_interval", "Graph_min", "Graph_max", "Graph_length"});
  put("Toolbar", "Buttons");
  for (int i = 0; i < kDeviationEntries; ++i) put("Deviation", QStringLiteral("Deviation") + QString::number(i));
  for (int t = 0; t < kTalkers; ++t) {
    const QString n = QString::number(t);
    put(kGps, "NMEAIn" + n);
    put(kGps, "NMEAOut" + n);
    put(kGps, "AllNMEA" + n);
  }
  // IDin0 and IDOut0 stand next to each other here, while the load list has all IDin keys before
  // the IDOut keys. Since put searches by name, either order can change without the other.
  for (int t = 0; t < kTalkers; ++t) {
    put(kGps, "IDin" + QString::number(t));
    put(kGps, "IDOut" + QString::number(t));
  }
  // The lookup compares KeyDef::section, the written name "GoTo", and KeyDef::key; loadSection and
  // loadKey play no part in it.
  putAll("GoTo", {"Alarm", "AlarmDistance", "Automatic", "TurnDistance", "Autopilot", "TalkerID", "APA", "AAM", "APB",
                  "BOD", "BWC", "VTG", "XTE"});
  return out;
}

}  // namespace

// Channel 0 gives "COMM", channel 1 "COMM2" and channel 2 "COMM3"; there is no "COMM1". The names
// are part of the stored format, and the load and save lists must both take them from here so that
// the lookup succeeds.
QString commSection(int channel) {
  return channel == 0 ? QStringLiteral("COMM") : QStringLiteral("COMM") + QString::number(channel + 1);
}

// A new vector is made on each call, so a caller may change its copy without touching the
// defaults.
QVector<int16_t> defaultToolbarIds() {
  return {-1, 28, 1,  14, 15, 16, 17, 26, 12, 27,      // chart list .. night screen
          -2, 11, 25, -2, 13, 18, 0,  4,  -2, 20, 21,  // MOB .. show route
          29};                                         // spare element: find alternate chart
}

// The list is built on the first call and is constant from then on. Its entries keep their
// addresses until the program ends, which the pointers in saveOrder depend on.
const std::vector<KeyDef>& loadOrder() {
  static const std::vector<KeyDef> keys = buildLoadOrder();
  return keys;
}

// The first call also builds the load list if nobody has asked for it yet. The pointers belong to
// that list and must not be deleted.
const std::vector<const KeyDef*>& saveOrder() {
  static const std::vector<const KeyDef*> keys = buildSaveOrder();
  return keys;
}

}  // namespace bw::settings
