// The set-up windows of the NMEA input: serial channels with their devices, sentence
// filters and the go-to output, each read from and stored into the settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "nmea/commsetup.h"
#include "nmea/gpscauto.h"
#include "nmea/gpscnmea.h"
#include "nmea/gpscomm.h"
#include "nmeatestsupport.h"
#include "platform/comm/commcontrol.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/settings/loadsettings.h"
#include "testsupport.h"

namespace bw {
namespace {

// Each test builds a real set-up window over the shared settings, finds its widgets by object
// name, changes them, and calls the slot of a button directly, so no event loop or visible window
// is needed. What was stored is then read from the settings the windows write to, and often a
// second window is opened to see the values come back. Scopes in braces end one window before the
// next is built. The fixture gives every test a fresh home folder, default settings and a recorder
// for message boxes and beeps, so tests don't depend on each other's order.
template <typename T>
T* child(QWidget* w, const QString& name) {
  // The search goes through nested children too. An ASSERT would not compile in a function that
  // returns a value, so a missing name is reported here and the null pointer goes back to the
  // caller.
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name.toStdString();
  return c;
}
// Builds the object name of one element of a row of like widgets: el("port2", 1) is "port2(1)".
// The index counts from 0, so channel 2 or the second talker page is index 1.
QString el(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// Every test starts from the settings an empty settings store gives.
struct FreshSettings {
  // The reset comes first, since the texts and the loaded settings are put into the shared state
  // it clears.
  FreshSettings() {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    settings::LoadStoreSettings();
  }
};

class SetupWindows : public ::testing::Test {
 protected:
  // Members are built in the order they stand and destroyed in reverse, so this folder is there
  // before the settings are loaded and outlives everything below.
  test::ScopedHome home;
  FreshSettings fresh_;  // after the settings folder, before references into the state
  // Takes the messages and beeps the windows raise, so a refusal can be checked without a box that
  // waits for a click.
  ui::ScopedRecordingSink messages;
  // A reference, not a copy: what a window stores on OK shows here at once, and what a test sets
  // here is what the next window reads.
  SettingsMirrors& s = shared().settings;
};

// ---- Communication -------------------------------------------------------------------

TEST_F(SetupWindows, AddAndDeleteChannelsAndCancelUndoesThem) {
  {
    gpscomm w;
    // The menu entry is disabled while the window is open, and leaving through Cancel enables it
    // again.
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("s_comm")));
    EXPECT_EQ(w.channelCount(), 1);
    // Deleting the last remaining channel does nothing; there is at least one.
    w.Command4_Click();
    EXPECT_EQ(w.channelCount(), 1);
    // Starting from one channel, three additions reach the limit of 4 and the fourth is ignored.
    for (int i = 0; i < 4; ++i) w.Command3_Click();
    EXPECT_EQ(w.channelCount(), 4);
    auto* tabs = child<QTabBar>(&w, QStringLiteral("TabStrip1"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("4"));
    w.Command2_Click();
    EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("s_comm")));
  }
  // The three added channels lived in the window only, so Cancel leaves the stored count at 1.
  EXPECT_EQ(s.PortCount, 1);
  {
    gpscomm w;
    w.Command3_Click();
    // Channel 2's defaults clash with nothing: port 2.
    child<QRadioButton>(&w, el("port2", 1))->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(s.PortCount, 2);
  gpscomm w;
  EXPECT_EQ(w.channelCount(), 2);
  // The deletion, too, is held in the window until OK: the count stays 2 after Cancel.
  w.Command4_Click();
  w.Command2_Click();
  EXPECT_EQ(s.PortCount, 2);
}

TEST_F(SetupWindows, OutputChannelsAreExclusiveAndADeletedOneIsDropped) {
  s.PortCount = 3;
  // Each channel gets a port of its own, as OK refuses two channels on the same one.
  for (int i = 0; i < 3; ++i) s.PortNumber[size_t(i)] = QString::number(i + 1);
  // Stored output ports count channels from 1, with 0 for none, so 3 is the box with index 2.
  s.NmeaOutputPort = 3;
  gpscomm w;
  EXPECT_TRUE(child<QCheckBox>(&w, el("nmeaoutput", 2))->isChecked());
  // Ticking the autopilot box of channel 2 unticks it elsewhere; one channel may carry both.
  child<QCheckBox>(&w, el("autopilot", 0))->click();
  child<QCheckBox>(&w, el("autopilot", 1))->click();
  EXPECT_FALSE(child<QCheckBox>(&w, el("autopilot", 0))->isChecked());
  EXPECT_FALSE(child<QCheckBox>(&w, el("autopilot", 2))->isChecked());
  EXPECT_FALSE(child<QCheckBox>(&w, el("autopilot", 3))->isChecked());
  child<QCheckBox>(&w, el("nmeaoutput", 1))->click();
  // Channel 3 had the output at the start and lost it to channel 2 on the line before; this click
  // takes it back, so the output is on the channel deleted next.
  child<QCheckBox>(&w, el("nmeaoutput", 2))->click();
  EXPECT_FALSE(child<QCheckBox>(&w, el("nmeaoutput", 1))->isChecked());
  w.Command4_Click();  // channel 3, with the NMEA output, goes
  w.Command1_Click();
  EXPECT_EQ(s.PortCount, 2);
  EXPECT_EQ(s.NmeaOutputPort, 0);
  // The autopilot box ticked last has index 1, stored as 2. Its channel remains, so the deletion
  // leaves it alone.
  EXPECT_EQ(s.AutopilotPort, 2);
}

TEST_F(SetupWindows, SamePortTwiceIsRefusedAndStoresNothing) {
  s.PortCount = 2;
  s.PortNumber[0] = QStringLiteral("1");
  s.PortNumber[1] = QStringLiteral("2");
  // A copy of all settings, taken before the window opens, to compare with after the refusal.
  const SettingsMirrors before = s;
  gpscomm w;
  // A valid change made along with the clash. It must not reach the settings either, which shows
  // that the ports are checked before any value is stored.
  child<QComboBox>(&w, el("baudrate", 0))->setCurrentText(QStringLiteral("9600"));
  child<QRadioButton>(&w, el("port3", 0))->setChecked(true);
  child<QRadioButton>(&w, el("port3", 1))->setChecked(true);
  w.Command3_Click();
  w.Command1_Click();
  EXPECT_EQ(messages.lastText(), QStringLiteral("Same port used twice"));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(s == before);
  // 0 is the result of a dialog not yet accepted. The window stays open for a correction, which is
  // also why the menu entry is still disabled below.
  EXPECT_EQ(w.result(), 0);
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("s_comm")));
}

TEST_F(SetupWindows, StoredValuesOutsideTheListsSurviveOk) {
  // The baud rate 19200 and port 7 have no entry in the window, while the parity, bits, stop bits
  // and handshaking below do have a button. Both kinds must come through OK unchanged.
  s.PortBaudrate[0] = QStringLiteral("19200");
  s.PortParity[0] = QStringLiteral("O");
  s.PortBits[0] = QStringLiteral("7");
  s.PortParitybits[0] = QStringLiteral("2");
  s.PortNumber[0] = QStringLiteral("7");
  // The stored value counts from 0 and the buttons from 1, so 2 is shown by hand3.
  s.PortHandshake[0] = 2;
  gpscomm w;
  EXPECT_EQ(child<QComboBox>(&w, el("baudrate", 0))->currentIndex(), -1);
  EXPECT_TRUE(child<QRadioButton>(&w, el("parityodd", 0))->isChecked());
  EXPECT_TRUE(child<QRadioButton>(&w, el("bits7", 0))->isChecked());
  EXPECT_TRUE(child<QRadioButton>(&w, el("stopbits2", 0))->isChecked());
  EXPECT_TRUE(child<QRadioButton>(&w, el("hand3", 0))->isChecked());
  for (int n = 1; n <= 4; ++n)
    EXPECT_FALSE(child<QRadioButton>(&w, el(("port" + std::to_string(n)).c_str(), 0))->isChecked());
  // Labels of every page, in use or not.
  EXPECT_EQ(child<QRadioButton>(&w, el("parityodd", 3))->text(), QStringLiteral("O"));
  EXPECT_EQ(child<QRadioButton>(&w, el("parityeven", 3))->text(), QStringLiteral("E"));
  EXPECT_EQ(child<QLabel>(&w, el("Label13", 2))->text(), QStringLiteral("Handshaking"));
  // Nothing is selected for the baud rate or the port here. OK has to keep the stored value in
  // that case; writing the empty selection would lose 19200 and port 7.
  w.Command1_Click();
  EXPECT_EQ(s.PortBaudrate[0], QStringLiteral("19200"));
  EXPECT_EQ(s.PortParity[0], QStringLiteral("O"));
  EXPECT_EQ(s.PortBits[0], QStringLiteral("7"));
  EXPECT_EQ(s.PortParitybits[0], QStringLiteral("2"));
  EXPECT_EQ(s.PortNumber[0], QStringLiteral("7"));
  EXPECT_EQ(s.PortHandshake[0], 2);
}

TEST_F(SetupWindows, SerialDevicesAreListedStableNamesFirst) {
  // A temporary folder takes the place of /dev. Plain files will do, as the listing accepts them
  // by name; the subfolder must be made first because opening a file does not create it.
  QTemporaryDir dev;
  QDir(dev.path()).mkpath(QStringLiteral("serial/by-id"));
  // Created out of order, with two names that are no serial ports (tty0 and null), so both the
  // sorting and the filtering are put to work.
  for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty0", "ttyS0", "null",
                           "serial/by-id/usb-u-blox_GNSS-if00", "serial/by-id/usb-FTDI_AIS-if00-port0"}) {
    QFile f(dev.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList names;
  for (const QString& path : nmea::ListSerialDevices(dev.path())) names << path.mid(dev.path().size() + 1);
  // By-id names come first, then ttyUSB, ttyACM and ttyS. Within a kind the number counts, not the
  // text: ttyS2 stands before ttyS10, which plain string order would reverse.
  EXPECT_EQ(names, QStringList({"serial/by-id/usb-FTDI_AIS-if00-port0", "serial/by-id/usb-u-blox_GNSS-if00", "ttyUSB0",
                                "ttyUSB1", "ttyACM0", "ttyS0", "ttyS2", "ttyS10"}));
}

TEST_F(SetupWindows, TheDeviceOfAPortNumberIsStoredOnOkOnly) {
  // Port 1 gets a device other than its default, so the window must look up the stored path to
  // show it.
  comm::SetDevicePathForPort(1, QStringLiteral("/dev/ttyUSB0"));
  {
    gpscomm w;
    auto* device = child<QComboBox>(&w, el("device", 0));
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyUSB0"));
    // Choosing another port number replaces the device shown by the one that belongs to that
    // number.
    child<QRadioButton>(&w, el("port3", 0))->setChecked(true);
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyS2"));  // the default of COM3
    device->setCurrentText(QStringLiteral("/dev/serial/by-id/usb-u-blox_GNSS-if00"));
    w.Command2_Click();
  }
  // After Cancel both halves are as before: port 3 still has its default device and the channel
  // still uses port 1.
  EXPECT_EQ(comm::DevicePathForPort(3), QStringLiteral("/dev/ttyS2"));
  EXPECT_EQ(s.PortNumber[0], QStringLiteral("1"));
  {
    gpscomm w;
    child<QRadioButton>(&w, el("port3", 0))->setChecked(true);
    child<QComboBox>(&w, el("device", 0))->setCurrentText(QStringLiteral("/dev/serial/by-id/usb-u-blox_GNSS-if00"));
    w.Command1_Click();
  }
  EXPECT_EQ(comm::DevicePathForPort(3), QStringLiteral("/dev/serial/by-id/usb-u-blox_GNSS-if00"));
  // The channel moved from port 1 to port 3, but the device belongs to the port number, so port 1
  // keeps its own.
  EXPECT_EQ(comm::DevicePathForPort(1), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(s.PortNumber[0], QStringLiteral("3"));
  // Untouched port numbers keep no entry of their own.
  EXPECT_EQ(
      settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("Ports"), QStringLiteral("2"), QStringLiteral("none")),
      QStringLiteral("none"));
}

// ---- Sentence filters ----------------------------------------------------------------

TEST_F(SetupWindows, FiltersOfAFirstRun) {
  gpscnmea w;
  auto* tabs = child<QTabBar>(&w, QStringLiteral("TabStrip1"));
  // Decca and Loran-C gave way to today's satellite receivers and sounders.
  const char* ids[] = {"$GP", "$AP", "$RA", "$GN", "$SD", "$II"};
  // Six talker pages share one run of indexes, 22 boxes a page: box k of page t is t * 22 + k. DPT
  // stands outside that run, with a box named by page alone, such as DPTin0.
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(tabs->tabText(t), QLatin1String(ids[t]));
    EXPECT_FALSE(child<QCheckBox>(&w, el("allnmea", t))->isChecked());
    for (int k = 0; k < gpscnmea::kSlotsPerPage; ++k) {
      EXPECT_EQ(child<QCheckBox>(&w, el("nmeain", t * 22 + k))->checkState(), Qt::Checked);
      EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", t * 22 + k))->checkState(), Qt::Checked);
    }
    EXPECT_TRUE(child<QCheckBox>(&w, QStringLiteral("DPTin%1").arg(t))->isChecked());
  }
  EXPECT_EQ(child<QCheckBox>(&w, el("nmeain", 0))->text(), QStringLiteral("DBS/K"));
  // The last box of the last page: 5 * 22 + 21 = 131.
  EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", 5 * 22 + 21))->text(), QStringLiteral("ZDA"));
}

TEST_F(SetupWindows, TalkerIdsAreUpperCasedAndCheckedBeforeAnythingIsStored) {
  gpscnmea w;
  auto* id0 = child<QLineEdit>(&w, el("idin", 0));
  id0->clear();
  // Typed key by key, as a user would, so the upper-casing and the tab's text are seen to follow
  // the typing.
  QTest::keyClicks(id0, QStringLiteral("$sd"));
  EXPECT_EQ(id0->text(), QStringLiteral("$SD"));
  EXPECT_EQ(child<QTabBar>(&w, QStringLiteral("TabStrip1"))->tabText(0), QStringLiteral("$SD"));
  // Index 2 is the GGA box of talker 0, a valid change that must wait until every talker id has
  // passed; it is found in the matrix at the end.
  child<QCheckBox>(&w, el("nmeain", 2))->setChecked(false);
  const SettingsMirrors before = s;
  // Too short, the dollar sign in the wrong place, too long, and empty. Each is refused with one
  // beep and no message box, and the page of the bad id is brought to the front.
  for (const char* bad : {"$W", "WI$", "$WIX", ""}) {
    messages.clear();
    child<QLineEdit>(&w, el("idin", 3))->setText(QLatin1String(bad));
    w.Command1_Click();
    EXPECT_EQ(messages.beeps, 1) << bad;
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(s == before) << bad;  // also talker 0 before it
    EXPECT_EQ(child<QTabBar>(&w, QStringLiteral("TabStrip1"))->currentIndex(), 3);
  }
  child<QLineEdit>(&w, el("idin", 3))->setText(QStringLiteral("$WI"));
  w.Command1_Click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(s.TalkerIn[0], QStringLiteral("$SD"));
  // The id typed for input is stored for output as well.
  EXPECT_EQ(s.TalkerOut[0], QStringLiteral("$SD"));
  EXPECT_EQ(s.TalkerIn[3], QStringLiteral("$WI"));
  // The matrix is indexed by sentence slot, then by talker: only talker 0 loses GGA.
  EXPECT_EQ(s.NmeaInMatrix[SlotGGA][0], 0);
  EXPECT_EQ(s.NmeaInMatrix[SlotGGA][1], 1);
}

TEST_F(SetupWindows, AllNmeaGreysTheOutputsAndOffTicksThemAll) {
  {
    gpscnmea w;
    // Unticked beforehand, so that its tick at the end shows that switching "all" off ticks every
    // box and does not bring back the earlier choice.
    child<QCheckBox>(&w, el("nmeaout", 1 * 22 + 4))->setChecked(false);
    child<QCheckBox>(&w, el("allnmea", 1))->click();
    for (int k = 0; k < 22; ++k) {
      EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", 22 + k))->checkState(), Qt::PartiallyChecked);
      EXPECT_FALSE(child<QCheckBox>(&w, el("nmeaout", 22 + k))->isEnabled());
    }
    EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("DPTout1"))->isEnabled());
    w.Command1_Click();
  }
  // The greyed state is stored as 2, next to 0 for off and 1 for on, and it replaces the 0 of the
  // box unticked above.
  for (int k = 0; k < kSentenceSlots; ++k) EXPECT_EQ(s.NmeaOutMatrix[size_t(k)][1], 2) << k;
  EXPECT_EQ(s.AllNmeaFlags[1], 1);
  EXPECT_EQ(s.NmeaOutMatrix[SlotGGA][0], 1);
  gpscnmea w;
  // A new window must build the greyed, disabled boxes from the stored values alone, without a
  // click on the box.
  EXPECT_TRUE(child<QCheckBox>(&w, el("allnmea", 1))->isChecked());
  EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", 22 + 4))->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(child<QCheckBox>(&w, el("nmeaout", 22 + 4))->isEnabled());
  child<QCheckBox>(&w, el("allnmea", 1))->click();
  for (int k = 0; k < 22; ++k) {
    EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", 22 + k))->checkState(), Qt::Checked);
    EXPECT_TRUE(child<QCheckBox>(&w, el("nmeaout", 22 + k))->isEnabled());
  }
  // A ticked box takes one click to clear, never passing through the greyed state.
  child<QCheckBox>(&w, el("nmeaout", 22 + 4))->click();
  EXPECT_EQ(child<QCheckBox>(&w, el("nmeaout", 22 + 4))->checkState(), Qt::Unchecked);
}

TEST_F(SetupWindows, DptInputOffForOneTalkerIsTheLastDigitOfItsKey) {
  {
    gpscnmea w;
    child<QCheckBox>(&w, QStringLiteral("DPTin0"))->setChecked(false);
    w.Command1_Click();
  }
  EXPECT_EQ(s.NmeaInMatrix[SlotDPT][0], 0);
  EXPECT_EQ(s.NmeaInMatrix[SlotDPT][1], 1);
  // The window changes the settings in memory only; saving writes them to the store that
  // GetSetting reads.
  ASSERT_TRUE(settings::SaveSettings());
  // One key per talker holds one digit per sentence slot, DPT last, so only talker 0's final digit
  // turns 0.
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("NMEAIn0")),
            QStringLiteral("11111111111111111111110"));
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("NMEAIn1")),
            QStringLiteral("11111111111111111111111"));
}

// ---- Go-to and autopilot output ------------------------------------------------------

TEST_F(SetupWindows, GotoSetupShowsTheStoredSettingsInTheDisplayUnit) {
  // Distances are kept in nautical miles and shown times the unit's factor with three decimals:
  // 0.1 * 1.852 = 0.1852 is shown as 0.185, and 0.1 * 1.15078 as 0.115.
  struct Case {
    const char* units;
    float factor;
    const char* distance;
    const char* word;
  } cases[] = {{"Nm", 1, "0.100", "Nm"}, {"Km", 1.852f, "0.185", "Km"}, {"M", 1.15078f, "0.115", "M"}};
  for (const Case& c : cases) {
    s.Units = QLatin1String(c.units);
    s.UnitFactor = c.factor;
    gpscauto w;
    EXPECT_EQ(child<QLineEdit>(&w, QStringLiteral("alarm_dist"))->text(), QLatin1String(c.distance)) << c.units;
    EXPECT_EQ(child<QLineEdit>(&w, QStringLiteral("turn_dist"))->text(), QLatin1String(c.distance)) << c.units;
    EXPECT_EQ(child<QLabel>(&w, QStringLiteral("Label5"))->text(), QLatin1String(c.word));
    EXPECT_EQ(child<QLabel>(&w, QStringLiteral("Label6"))->text(), QLatin1String(c.word));
    EXPECT_TRUE(child<QCheckBox>(&w, QStringLiteral("alarm"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&w, QStringLiteral("apb"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&w, QStringLiteral("xte"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("apa"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("automatic"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&w, QStringLiteral("Check1"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("Check1"))->isEnabled());
    EXPECT_EQ(child<QComboBox>(&w, QStringLiteral("Combo1"))->currentText(), QStringLiteral("GP"));
  }
}

// Tab goes down the window as it is drawn, so Tab from "Alarm at arrival" reaches its
// distance and then "Turn automatically", never "Autopilot" first.
TEST_F(SetupWindows, GotoSetupTabFollowsTheWindowDownwards) {
  gpscauto w;
  QStringList order;
  // Walks the focus chain from the alarm box, passing over widgets that do not take Tab, such as
  // labels. The chain is a ring, so the inner loop comes to an end.
  QWidget* at = child<QCheckBox>(&w, QStringLiteral("alarm"));
  for (int i = 0; i < 6; ++i, at = at->nextInFocusChain()) {
    while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
    order << at->objectName();
  }
  // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
  // its commas into separate macro arguments.
  EXPECT_EQ(order, (QStringList{"alarm", "alarm_dist", "automatic", "turn_dist", "autopilot", "Combo1"}));
}

TEST_F(SetupWindows, GotoSetupStoresWhatWasChosen) {
  s.Units = QStringLiteral("Km");
  s.UnitFactor = 1.852f;
  s.GotoTalkerID = QStringLiteral("DE");
  {
    gpscauto w;
    EXPECT_EQ(child<QComboBox>(&w, QStringLiteral("Combo1"))->currentText(), QStringLiteral("DE"));
    child<QCheckBox>(&w, QStringLiteral("apb"))->setChecked(false);
    child<QCheckBox>(&w, QStringLiteral("aam"))->setChecked(true);
    // Typed in km and stored in nautical miles: 1.852 / 1.852 = 1.
    child<QLineEdit>(&w, QStringLiteral("alarm_dist"))->setText(QStringLiteral("1.852"));
    // Zero is the lower bound and is accepted.
    child<QLineEdit>(&w, QStringLiteral("turn_dist"))->setText(QStringLiteral("0"));
    child<QComboBox>(&w, QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("II"));
    w.Command3_Click();
  }
  EXPECT_FALSE(s.GotoSendAPB);
  EXPECT_TRUE(s.GotoSendAAM);
  EXPECT_FLOAT_EQ(s.GotoAlarmDistance, 1.0f);
  EXPECT_FLOAT_EQ(s.GotoTurnDistance, 0.0f);
  EXPECT_EQ(s.GotoTalkerID, QStringLiteral("II"));
  gpscauto w;
  EXPECT_FALSE(child<QCheckBox>(&w, QStringLiteral("apb"))->isChecked());
  // A stored id the list does not offer leaves the first entry.
  s.GotoTalkerID = QStringLiteral("XX");
  gpscauto other;
  // "II" heads the list, although fresh settings select "GP".
  EXPECT_EQ(child<QComboBox>(&other, QStringLiteral("Combo1"))->currentText(), QStringLiteral("II"));
}

TEST_F(SetupWindows, GotoSetupNamesNegativeEmptyOrLetterDistances) {
  const SettingsMirrors before = s;
  const std::pair<const char*, const char*> fields[] = {{"alarm_dist", "Alarm at"}, {"turn_dist", "Turn at"}};
  for (const auto& [field, label] : fields) {
    // Negative, empty, letters, and a number with a letter behind it, which must not pass as 1.
    for (const char* typed : {"-0.5", "", "abc", "1x"}) {
      messages.clear();
      // A new window each round, as a refused one keeps its text and ticks.
      gpscauto w;
      // A valid change that must not be stored when a distance is refused.
      child<QCheckBox>(&w, QStringLiteral("apa"))->setChecked(true);
      child<QLineEdit>(&w, QLatin1String(field))->setText(QLatin1String(typed));
      w.Command3_Click();
      // Exactly one message: the other field is still valid and must not be named as well.
      ASSERT_EQ(messages.messages.size(), 1u) << field;
      EXPECT_EQ(messages.lastText(), QLatin1String(label) + QStringLiteral(" must be a number from 0 to 9999."));
      EXPECT_EQ(child<QLineEdit>(&w, QLatin1String(field))->text(), QLatin1String(typed));
      EXPECT_TRUE(s == before) << field << " " << typed;
    }
  }
}

}  // namespace
}  // namespace bw
