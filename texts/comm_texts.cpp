// English texts of the communication windows: the go-to and autopilot set-up, the
// sentence filters, the serial channels, the NMEA status counters, the simulator and the
// setting of the PC clock.
#include "texts/comm_texts.h"

#include "platform/comm/commcontrol.h"
#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Here Command2 is Cancel and Command3 is OK, whereas the NMEA and communication set-ups below use
// Command1 for OK and Command2 for Cancel. Copying button lines between these procedures would
// swap or misplace the words.
void SetTexts_gpscauto(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Setup Autopilot/Go to")),
                                texts::Text(QStringLiteral("alarm"), QStringLiteral("Alarm at arrival")),
                                texts::Text(QStringLiteral("automatic"), QStringLiteral("Turn automatically")),
                                texts::Text(QStringLiteral("autopilot"), QStringLiteral("Autopilot")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Talker Id")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("NMEA messages")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Alarm at")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Turn at")),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("Command3"), t.WordOk),
                            });
}

void SetTexts_gpscnmea(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Setup NMEA"))};
  // The bound is inclusive, so indexes 0 to 5 give six sets of controls. The index tells apart
  // controls that share one name, and each set gets the same four texts.
  for (int i = 0; i <= 5; ++i) {
    items.push_back(texts::Text(QStringLiteral("Frame1"), i, QStringLiteral("NMEA input")));
    items.push_back(texts::Text(QStringLiteral("Frame2"), i, QStringLiteral("NMEA output")));
    items.push_back(texts::Text(QStringLiteral("allnmea"), i, QStringLiteral("All NMEA")));
    items.push_back(texts::Text(QStringLiteral("Label1"), i, QStringLiteral("Talker id")));
  }
  // The buttons exist once for the whole window, so they carry no index and stay outside the loop.
  items.push_back(texts::Text(QStringLiteral("Command1"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("Command2"), t.WordCancel));
  texts::ApplyTexts(window, items);
}

// Four pages, indexes 0 to 3, get the same texts; the caption and the four buttons are set once
// for the window. PortWithoutNumberText and NoNmeaOutputPortText quote captions from this window,
// so rewording "Port" or "NMEA output" here means changing those messages as well.
void SetTexts_gpscomm(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Communication"))};
  // Every page alike, in use or not, each complete before the next.
  for (int i = 0; i <= 3; ++i) {
    items.push_back(texts::Text(QStringLiteral("Label1"), i, QStringLiteral("Baudrate")));
    items.push_back(texts::Text(QStringLiteral("Label2"), i, QStringLiteral("Parity")));
    items.push_back(texts::Text(QStringLiteral("Label3"), i, QStringLiteral("Bits")));
    items.push_back(texts::Text(QStringLiteral("Label4"), i, QStringLiteral("Stopbits")));
    items.push_back(texts::Text(QStringLiteral("Label5"), i, QStringLiteral("Port")));
    items.push_back(texts::Text(QStringLiteral("Label13"), i, QStringLiteral("Handshaking")));
    // The parity choices are shown as single letters: odd, none and even.
    items.push_back(texts::Text(QStringLiteral("parityodd"), i, QStringLiteral("O")));
    items.push_back(texts::Text(QStringLiteral("parityno"), i, QStringLiteral("N")));
    items.push_back(texts::Text(QStringLiteral("parityeven"), i, QStringLiteral("E")));
    items.push_back(texts::Text(QStringLiteral("hand1"), i, QStringLiteral("None")));
    items.push_back(texts::Text(QStringLiteral("hand2"), i, QStringLiteral("XON/XOFF")));
    items.push_back(texts::Text(QStringLiteral("hand3"), i, QStringLiteral("RTS/CTS")));
    items.push_back(texts::Text(QStringLiteral("nmeaoutput"), i, QStringLiteral("NMEA output")));
    items.push_back(texts::Text(QStringLiteral("autopilot"), i, QStringLiteral("Autopilot")));
    // The device a port number opens on this machine.
    items.push_back(texts::Text(QStringLiteral("Label16"), i, QStringLiteral("Device")));
    // This sets the hint of the device control and not its text; the label beside it is the
    // Label16 entry above.
    items.push_back(
        texts::ToolTip(QStringLiteral("device"), i, QStringLiteral("Serial device of the selected port number")));
  }
  items.push_back(texts::Text(QStringLiteral("Command1"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("Command2"), t.WordCancel));
  // The ampersand marks the shortcut letter, so Alt+A and Alt+D reach these two buttons; the
  // letters must stay different within the window.
  items.push_back(texts::Text(QStringLiteral("Command3"), QStringLiteral("&Add")));
  items.push_back(texts::Text(QStringLiteral("Command4"), QStringLiteral("&Delete")));
  texts::ApplyTexts(window, items);
}

// Labels 4 to 6 and 7 to 9 carry the same three headings, one set for each half of the counters. A
// reworded heading has to be changed in both sets.
void SetTexts_gpsnmea(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("NMEA status")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Sentence")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Received")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Discarded")),
                                texts::Text(QStringLiteral("Label7"), QStringLiteral("Sentence")),
                                texts::Text(QStringLiteral("Label8"), QStringLiteral("Received")),
                                texts::Text(QStringLiteral("Label9"), QStringLiteral("Discarded")),
                            });
}

// Tabs are numbered from 1 here, unlike the control indexes of the set-up windows, which start at
// 0. Label3 has its own "Speed" while Label6 takes the word from the tables, so a change in the
// tables reaches just the second.
void SetTexts_gpssimul(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Simulation")),
                                texts::Tab(QStringLiteral("TabStrip1"), 1, QStringLiteral("&Vessel")),
                                texts::Tab(QStringLiteral("TabStrip1"), 2, QStringLiteral("&Environment")),
                                texts::Tab(QStringLiteral("TabStrip1"), 3, QStringLiteral("&Adjust")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Track")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Speed")),
                                texts::Text(QStringLiteral("Label5"), t.WordCourse),
                                texts::Text(QStringLiteral("Label6"), t.WordSpeed),
                                texts::Text(QStringLiteral("Label8"), QStringLiteral("Wind speed")),
                                texts::Text(QStringLiteral("Label9"), t.WordKts),
                                texts::Text(QStringLiteral("Label10"), QStringLiteral("Apparent wind")),
                                texts::Text(QStringLiteral("Label11"), QStringLiteral("Temperature")),
                                texts::Text(QStringLiteral("Label13"), QStringLiteral("Pressure")),
                                texts::Text(QStringLiteral("ok"), t.WordOk),
                                texts::Text(QStringLiteral("cancel"), t.WordCancel),
                                texts::ToolTip(QStringLiteral("wplist"), QStringLiteral("Select waypoint")),
                                texts::Text(QStringLiteral("Label17"), QStringLiteral("Depth")),
                                texts::Text(QStringLiteral("Label18"), QStringLiteral("Meters")),
                            });
}

// OK and Cancel are written out here because they carry shortcut letters; a change to the shared
// WordOk or WordCancel does not reach this window.
void SetTexts_gpstime(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Set Pc time & date")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Date")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Time")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Ok")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Cancel")),
                            });
}

// File and reason are put in by one arg() call, so a "%2" in the file name is not replaced by the
// reason. The second sentence promises that whole lines recorded earlier survive, which the
// recording code has to keep true.
QString TestfileNotWrittenText(const QString& file, const QString& reason) {
  return QStringLiteral(
             "Output to testfile stopped: %1 could not be written (%2). The file keeps every whole line "
             "recorded before.")
      .arg(file, reason);
}

// Saving offers the test file filter alone; opening adds the log filter and then all files, three
// in total. The last one is what lets a log with no extension be picked.
QStringList TestfileFilters(bool save) {
  QStringList filters{QStringLiteral("Testfiles (*.TST)")};
  if (!save) filters << QStringLiteral("NMEA logs (*.log *.nmea *.txt)") << QStringLiteral("All files (*)");
  return filters;
}

// The port number goes in first and the device last, so port 3 on /dev/ttyUSB0 reads "COM3
// (/dev/ttyUSB0)". The text tells the user to wait for reconnection, so it suits callers that go
// on trying the port.
QString ReceiverGoneText(int port, const QString& device) {
  return QStringLiteral(
             "The receiver on COM%1 (%2) is gone: no input arrives from it. Input resumes by itself when it is "
             "connected again.")
      .arg(port)
      .arg(device);
}

// The port fills %1, then one call fills %2 and %3 together. Port 3 on /dev/ttyUSB0 held by
// ShipCallUse gives "COM3 (/dev/ttyUSB0) is in use by this program for calling a ship. Cancel in
// the Calling window frees it."
QString PortHeldText(int port, const QString& device, const comm::PortUse& held) {
  QString text = QStringLiteral("COM%1 (%2) is in use by this program for %3.").arg(port).arg(device, held.what);
  // The blank is added together with the hint, so a use without one ends cleanly at the full stop.
  if (!held.freedBy.isEmpty()) text += QLatin1Char(' ') + held.freedBy;
  return text;
}

// A device held by this program is tested first, and then neither `otherwise` nor the platform's
// reason is shown, since the holder's name and the way to free it help the user more. The port is
// read as it stands at the call, so call this while it still carries the failure.
QString PortNotOpenedText(const comm::CommControl& port, const QString& otherwise) {
  if (port.failure() == comm::OpenFailure::HeldHere)
    return PortHeldText(port.CommPort(), port.devicePath(), port.heldFor());
  // With no platform reason the caller's text stands alone; if that is empty too, the result is an
  // empty string, which a caller has to expect.
  if (port.failureText().isEmpty()) return otherwise;
  // Without this case an empty `otherwise` would put a line break in front of the reason.
  if (otherwise.isEmpty()) return port.failureText();
  return otherwise + QLatin1Char('\n') + port.failureText();
}

comm::PortUse NmeaCommunicationUse() {
  return {QStringLiteral("NMEA communication"), QStringLiteral("Communication \u25B8 Stop communication frees it.")};
}

// The same menu command as in NmeaCommunicationUse frees the port, so renaming that command means
// changing both texts.
comm::PortUse TelephoneUse() {
  return {QStringLiteral("the telephone link"), QStringLiteral("Communication \u25B8 Stop communication frees it.")};
}

// The hint names the command that started the input, because choosing it again is what stops it.
comm::PortUse TestInputOutputUse() {
  return {QStringLiteral("the NMEA output of the test file input"),
          QStringLiteral("Communication \u25B8 Input from testfile... stops the input and frees it.")};
}

comm::PortUse SimulatorOutputUse() {
  return {QStringLiteral("the NMEA output of the simulator"),
          QStringLiteral("Closing the Simulate communication window frees it.")};
}

// The menu path stands in the first part, before the full stop that PortHeldText adds. The second
// part offers no action, as closing the window does not release the channel.
comm::PortUse AutopilotUse() {
  // The channel stays open after the window closes: a go-to may still steer through it.
  return {QStringLiteral("the autopilot (Tools \u25B8 Autopilot...)"),
          QStringLiteral("It stays open for the autopilot until the program ends.")};
}

// There is no command to name here: the user waits for the upload to finish.
comm::PortUse NmeaUploadUse() {
  return {QStringLiteral("the NMEA waypoint upload"), QStringLiteral("It is freed when the upload ends.")};
}

comm::PortUse ReceiverTransferUse() {
  return {QStringLiteral("a transfer with the GPS receiver"),
          QStringLiteral("Closing the transfer window frees it.")};
}

// The hint quotes the check box caption and its menu path, so both have to match the modem set-up
// word for word.
comm::PortUse ShipAnsweringUse() {
  return {QStringLiteral("answering ship calls"),
          QStringLiteral("Clearing \"Receive calls\" in File \u25B8 Setup \u25B8 Modem... frees it.")};
}

comm::PortUse ShipCallUse() {
  return {QStringLiteral("calling a ship"), QStringLiteral("Cancel in the Calling window frees it.")};
}

// The quoted "NMEA output" is the text SetTexts_gpscomm gives the nmeaoutput control of each page;
// the two must stay the same for the user to find the box.
QString NoNmeaOutputPortText() {
  return QStringLiteral(
      "No port sends NMEA output: tick \"NMEA output\" on the tab of the port the instrument is connected "
      "to, in File \u25B8 Setup \u25B8 Communication...");
}

// The page counts from 1 as the user sees the tabs, while SetTexts_gpscomm numbers its controls
// from 0, so a caller holding index 2 passes 3. "Port" is the text of Label5 there.
QString PortWithoutNumberText(int page) {
  return QStringLiteral("Tab %1 of File \u25B8 Setup \u25B8 Communication... has no port number: choose one in "
                        "its \"Port\" box.")
      .arg(page);
}

}  // namespace bw
