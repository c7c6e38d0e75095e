#pragma once
// The NMEA input pipeline: four serial channels whose receive events append to the
// receive buffers, the 500 ms dispatcher that cuts the buffers into lines, filters them
// by talker and sentence and calls the sentence handlers, the repeater to the output
// channel, starting and stopping communication, and test-file replay and recording.
//
// The main window owns one NmeaInput and wires its menu items to the commands here;
// menu states and status-bar panels are written to shared().mainwin for it to show.
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "platform/comm/commcontrol.h"
#include "store/state.h"

namespace bw::nmea {

// Today's receivers talk "$GN" for combined fixes and "$GL", "$GA", "$GB"/"$BD" for
// single systems; a yacht's instruments "$SD", "$VW", "$WI", "$HC", "$IN", ... besides
// "$II". A line whose talker has no entry of its own goes with the entry of its family's
// lead, "$GN" for satellite receivers and "$II" for instruments; the family lead of a
// prefix, or empty for a talker of no family.
QString TalkerFamilyLead(QStringView prefix);
// The talker number of a line's first three characters: the last entry that equals them,
// else the last entry holding their family's lead; -1 when neither.
int TalkerOfLine(QStringView prefix, const std::array<QString, kTalkers>& talkers);

class NmeaInput : public QObject {
  Q_OBJECT
 public:
  static constexpr int kChannels = 4;
  // A buffer above this after a line is emptied (a stream without line feeds).
  static constexpr int kLineBufferLimit = 10000;
  // Whole-line writers (test files, simulator, automation) stop appending here.
  static constexpr int kAppendLimit = 65500;
  // The receive event never lets a buffer grow past this between passes.
  static constexpr int kReceiveLimit = 65536;
  // LastSentences keeps at most this many kinds; the oldest kind makes room.
  static constexpr int kLastSentencesLimit = 100;

  explicit NmeaInput(QObject* parent = nullptr);
  ~NmeaInput() override;

  comm::CommControl* Comm1(int index) { return comm_[size_t(index)]; }
  QTimer* rectimer() const { return rectimer_; }
  QTimer* testtimer() const { return testtimer_; }

  // Receive event of serial channel index.
  void Comm1_OnComm(int index);
  // The device of channel index went away (lost) or came back while its port stayed open.
  void Comm1_DeviceLost(int index, bool lost);
  // One dispatcher pass: every whole line waiting, in order, without yielding to the event
  // loop, so that no window opened meanwhile can hold it.
  void DispatcherPass();
  // The whole lines waiting in the receive buffers handled now, as a pass handles them
  // (without counting a pass): what reads the state at once sees all received by then.
  void HandleWaitingLines();
  // One line without its line ending, as the pass hands it on.
  void HandleLine(const QString& line);

  // Counters, radar table and receive buffers back to their start; every way of
  // starting input does this.
  static void ResetInputData();
  // How many times an input started (each start resets the input data): a starter that
  // noted the count still feeds the input while the count is the same and CommOn holds.
  static qint64 InputStarts();
  // Appends a complete line to channel 0 (simulator, automation); false when the
  // buffer is full and the line was dropped.
  static bool AppendInputLine(const QString& line);

  // "Start communication" and "Stop communication".
  bool StartCommunication();
  void StopCommunication();
  // Line settings, port number and buffer sizes of channel i from the settings.
  void PrepareChannel(int i);

  // "Input from testfile" and "Output to testfile": toggles with a file dialog.
  void t_input_Click();
  void t_output_Click();
  bool OpenTestInput(const QString& path);  // replay from a chosen file
  void StopTestInput();
  void TestTimerTick();
  bool OpenTestOutput(const QString& path);  // record into a chosen file
  void StopTestOutput();
  bool TestInputRunning() const;

  // Tests choose files without a dialog: (save?) -> path, empty for cancel.
  void setFileChooser(std::function<QString(bool save)> chooser) { chooseFile_ = std::move(chooser); }

 private:
  // Writes a handled line into the test file; a failed write stops recording, leaves the
  // file on its last whole line and tells the user.
  void recordLine(const QString& line);
  void repeat(int talker, const QString& id, int slot, const QString& line);
  void writeOutput(const QString& text);
  void setCommMenus(bool running);
  QString chooseTestFile(bool save);

  std::array<comm::CommControl*, kChannels> comm_{};
  QTimer* rectimer_;
  QTimer* testtimer_;
  bool passRunning_ = false;
  // A message that a channel's device is gone waits or is on the screen.
  std::array<bool, kChannels> lostMessageOpen_{};
  QFile testFile_;
  std::function<QString(bool)> chooseFile_;
};

// The vessel may now be somewhere else (another source, a position set by hand): the
// trip starts again at the next valid fix.
void RestartTrip();

// A source that fed whole lines (the simulator, an automation client) ended: input is off,
// its fix ends, the panels of its figures empty, and its label goes, so that serial input
// started at once is not thrown away as the ended source's until the watchdog noticed.
void EndLineSource(const QString& label);

// A telephone call is over (stopped, failed, or hung up by a modem that went away), or
// serial input stopped: the call's name and number go, and so does the input label the
// serial text set, so that the next input labels itself.
void EndTelephoneCall();

// Steps of the main window's one-second housekeeping that keep the navigation state.
// The distance run from Sog while no distance log reports.
void IntegrateLogDistance();
// The status bar's instrument panels whose values are no longer current empty: a depth,
// wind or heading of a source that stopped or went silent is not shown as one of now.
void ClearStaleInstrumentPanels();
// The input watchdog: every tenth tick, when nothing arrived since the last look, the
// input label empties, the distance log counts as gone, the clock panels return to the
// PC clock and the panels of the input's figures empty.
void InputWatchdogTick();
// Radar targets unreported for more than 10 s are lost; raises the redraw request
// while any is. The radar cursor's counters clear 10 s after the last RSD.
void AgeRadarTargets(const QDateTime& now);
void ExpireRsd(const QDateTime& now);

}  // namespace bw::nmea
