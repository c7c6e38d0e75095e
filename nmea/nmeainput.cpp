#include "nmea/nmeainput.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "nmea/sentences.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/yield.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "texts/comm_texts.h"

namespace bw::nmea {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

qint64 g_inputStarts = 0;

int portCount() {
  const int n = shared().settings.PortCount;
  return n < 1 ? 1 : n > NmeaInput::kChannels ? NmeaInput::kChannels : n;
}

// Remembers the last line of each 6-character head, oldest kind first.
void rememberLine(const QString& line) {
  QStringList& last = shared().nav.LastSentences;
  const QStringView head = QStringView(line).left(6);
  for (QString& entry : last) {
    if (entry.isEmpty() || QStringView(entry).left(6) == head) {
      entry = line;
      return;
    }
  }
  // Garbage can bring endless new heads; the oldest kind makes room.
  if (last.size() >= NmeaInput::kLastSentencesLimit) last.removeFirst();
  last.append(line);
}

// The panels of the figures that only a running input keeps current.
void clearFixPanels() {
  MainWindowState& w = shared().mainwin;
  // The position panel stays: with no input it shows where the vessel was last.
  w.PanelDate.clear();
  w.PanelTime.clear();
  w.PanelCourse.clear();
  w.PanelSpeed.clear();
}

void clearInstrumentPanels() {
  MainWindowState& w = shared().mainwin;
  for (QString* panel : {&w.PanelDepth, &w.PanelTemp, &w.PanelWindDir, &w.PanelWind, &w.PanelPressure,
                         &w.PanelCourseWater, &w.PanelSpeedWater})
    panel->clear();
}

}  // namespace

QString TalkerFamilyLead(QStringView prefix) {
  static const char* const gnss[] = {"$GN", "$GP", "$GL", "$GA", "$GB", "$BD", "$GQ", "$GI"};
  static const char* const instruments[] = {"$II", "$SD", "$VW", "$WI", "$HC", "$HE", "$IN", "$EC"};
  for (const char* t : gnss)
    if (prefix == QLatin1StringView(t)) return QStringLiteral("$GN");
  for (const char* t : instruments)
    if (prefix == QLatin1StringView(t)) return QStringLiteral("$II");
  return QString();
}

int TalkerOfLine(QStringView prefix, const std::array<QString, kTalkers>& talkers) {
  if (prefix.size() != 3) return -1;
  // The last of the six prefixes that matches.
  int talker = -1;
  for (int t = 0; t < kTalkers; ++t)
    if (prefix == talkers[size_t(t)]) talker = t;
  if (talker >= 0) return talker;
  // A talker without its own entry goes with its family's lead, when that has one.
  const QString lead = TalkerFamilyLead(prefix);
  if (lead.isEmpty()) return -1;
  for (int t = 0; t < kTalkers; ++t)
    if (talkers[size_t(t)] == lead) talker = t;
  return talker;
}

NmeaInput::NmeaInput(QObject* parent) : QObject(parent), rectimer_(new QTimer(this)), testtimer_(new QTimer(this)) {
  for (int i = 0; i < kChannels; ++i) {
    comm_[size_t(i)] = new comm::CommControl(this);
    comm_[size_t(i)]->setObjectName(QStringLiteral("Comm1(%1)").arg(i));
    connect(comm_[size_t(i)], &comm::CommControl::OnComm, this, [this, i] { Comm1_OnComm(i); });
    connect(comm_[size_t(i)], &comm::CommControl::deviceLost, this,
            [this, i](bool lost) { Comm1_DeviceLost(i, lost); });
  }
  rectimer_->setObjectName(QStringLiteral("rectimer"));
  rectimer_->setInterval(500);
  connect(rectimer_, &QTimer::timeout, this, &NmeaInput::DispatcherPass);
  testtimer_->setObjectName(QStringLiteral("testtimer"));
  testtimer_->setInterval(100);
  connect(testtimer_, &QTimer::timeout, this, &NmeaInput::TestTimerTick);
}

NmeaInput::~NmeaInput() {
  rectimer_->stop();
  testtimer_->stop();
  for (auto* c : comm_) c->setPortOpen(false);
  if (testFile_.isOpen()) testFile_.close();
}

// ---- Receive event and dispatcher ---------------------------------------------------

void NmeaInput::Comm1_OnComm(int index) {
  if (index < 0 || index >= kChannels) return;
  comm::CommControl* port = Comm1(index);
  QString& label = shared().mainwin.InputLabel;
  // While the simulator or a test file is the source, serial text is thrown away; a replay
  // from its start, before its first line has labelled it (a repeater's port may answer).
  if (testtimer_->isActive() || label == QLatin1String("Simul") || label == QLatin1String("Test")) {
    port->Input();
    return;
  }
  if (port->CommEvent() != comm::CommControl::EventReceive) return;
  const QString text = port->Input();
  QString& buffer = shared().nav.PortBuffer[size_t(index)];
  if (buffer.size() + text.size() > kReceiveLimit) buffer.clear();
  buffer += text.right(kReceiveLimit);
  if (label.isEmpty()) {
    const QString& call = shared().nav.CallName;
    label = call.isEmpty() ? QStringLiteral("Gps") : call;
  }
}

void NmeaInput::Comm1_DeviceLost(int index, bool lost) {
  // Back again: the port reads on by itself and the first text sets the input label.
  if (!lost || index < 0 || index >= kChannels) return;
  const SharedState& s = shared();
  // Only a channel of serial input (not the repeater's output during a replay).
  if (!s.mainwin.CommOn || index >= portCount() || testtimer_->isActive()) return;
  bool anyConnected = false;
  for (int i = 0; i < portCount(); ++i)
    if (Comm1(i)->PortOpen() && Comm1(i)->DeviceConnected()) anyConnected = true;
  // With no receiver left, nothing keeps speed, course and the receiver's clock current:
  // they go now, not as if still valid until the watchdog notices.
  if (!anyConnected) {
    NavigationState& n = shared().nav;
    // A modem that went away has hung up: what comes back is no longer the call's. The
    // label goes with or without a call.
    EndTelephoneCall();
    EndFixSource(n, FixCurrencyNow());
    clearFixPanels();
    clearInstrumentPanels();
    n.UsePcTime = true;
    n.UsePcDate = true;
    Measured(n).Sog = 0;
  }
  // Told once: a device that comes and goes again while its message is up adds no other.
  if (lostMessageOpen_[size_t(index)]) return;
  lostMessageOpen_[size_t(index)] = true;
  comm::CommControl* port = Comm1(index);
  // From the message loop, not from inside the port's error report.
  QTimer::singleShot(0, this, [this, index, text = ReceiverGoneText(port->CommPort(), port->devicePath())] {
    ui::ShowMessage(text, ui::Icon::Exclamation);
    lostMessageOpen_[size_t(index)] = false;
  });
}

void NmeaInput::DispatcherPass() {
  // Never inside another pass (a handler that reached the event loop some other way).
  if (passRunning_) return;
  NavigationState& n = shared().nav;
  if (++n.HscTicks > 10) {
    n.HscHeading = -1;
    n.HscTicks = 0;
  }
  HandleWaitingLines();
}

void NmeaInput::HandleWaitingLines() {
  if (passRunning_) return;
  // The pass never yields to the event loop: a key, button or timer handled in a yield
  // could open a modal window whose loop would run inside the pass, and every later pass
  // would return at once until it closed, the input, the repeater and all that reads the
  // state standing still. The lines waiting are few (a second of a receiver's talk at
  // most), and the receive events and commands run between passes instead.
  passRunning_ = true;
  const ui::VesselWork work;
  const int channels = portCount();
  for (int j = 0; j < channels; ++j) {
    if (shared().nav.PortBuffer[size_t(j)].isEmpty()) continue;
    shared().nav.InputSeen = true;
    for (;;) {
      if (!shared().mainwin.CommOn) break;
      // Re-read for each line: a handler may have reset the input.
      QString& buffer = shared().nav.PortBuffer[size_t(j)];
      const qsizetype lf = buffer.indexOf(QLatin1Char('\n'));
      const qsizetype p = lf + 1;  // 1-based position, 0 when none
      if (p >= 4) {
        QString line = buffer.left(lf);
        // CR LF is the standard ending; a line ending in LF alone keeps its last character.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        HandleLine(line);
        // What the line told of its time is not that of a fix stored between lines (an
        // automation client's).
        shared().nav.Source.LineTimeMs = -1;
      }
      QString& after = shared().nav.PortBuffer[size_t(j)];
      if (p != 0) {
        // A handler may have reset the input and emptied the buffer.
        if (p >= after.size())
          after.clear();
        else
          after.remove(0, p);
      }
      if (after.size() > kLineBufferLimit) after.clear();
      if (p == 0) break;
    }
  }
  passRunning_ = false;
}

void NmeaInput::HandleLine(const QString& line) {
  SharedState& s = shared();
  NavigationState& n = s.nav;
  n.CurrentLine = line;
  BeginSourceLine(n);
  if (n.TestOutputOn && testFile_.isOpen() && testFile_.openMode() & QIODevice::WriteOnly) recordLine(line);
  if (line.startsWith(QLatin1String("ASTRAL"))) {
    if (s.settings.NmeaOutputPort != 0) writeOutput(QStringLiteral("ASTRAL") + kCrLf);
    n.CurrentLine.clear();
    return;
  }
  if (line.startsWith(QLatin1String("$SHIPS"))) {
    n.SentenceFields = SplitSentenceFields(line);
    processships();
    n.CurrentLine.clear();
    return;
  }

  const QStringView prefix = QStringView(line).left(3);
  const int talker = TalkerOfLine(prefix, s.settings.TalkerIn);
  const QString id = line.mid(3, 3);
  const SentenceEntry* entry = talker >= 0 ? FindSentence(id) : nullptr;
  const bool handled = entry && s.settings.NmeaInMatrix[size_t(entry->slot)][size_t(talker)] != 0;

  // A line damaged on the way is counted bad and goes no further.
  if (CheckSentenceChecksum(line) == Checksum::Bad) {
    if (handled) {
      ++n.SentenceCount[entry->slot];
      ++n.SentenceErrors[entry->slot];
    }
    n.CurrentLine.clear();
    return;
  }

  if (entry && entry->slot == SlotHSC) n.HscTicks = 0;
  if (handled) {
    n.SentenceFields = SplitSentenceFields(line);
    CallHandler(*entry);
  }
  if (line.startsWith(QLatin1Char('$'))) rememberLine(line);
  if (talker >= 0 && s.settings.NmeaOutputPort != 0) repeat(talker, id, entry ? entry->slot : -1, line);
  n.CurrentLine.clear();
}

void NmeaInput::recordLine(const QString& line) {
  // The file is unbuffered, so its position is the end of the last whole line on disk.
  const qint64 whole = testFile_.pos();
  const QByteArray bytes = (line + kCrLf).toLatin1();
  qint64 done = 0;
  // A short write is followed by one more, which fails with the reason.
  while (done < bytes.size()) {
    const qint64 n = testFile_.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) break;
    done += n;
  }
  if (done == bytes.size()) return;
  const QString reason = testFile_.errorString();
  const QString path = testFile_.fileName();
  StopTestOutput();
  // A line cut short would replay as a damaged sentence: the file ends on its last whole
  // line. Cutting a file back needs no room on the disk.
  QFile::resize(path, whole);
  // Told from the message loop: the pass goes on handling the lines that wait.
  QTimer::singleShot(0, this,
                     [text = TestfileNotWrittenText(path, reason)] { ui::ShowMessage(text, ui::Icon::Exclamation); });
}

void NmeaInput::repeat(int talker, const QString& id, int slot, const QString& line) {
  const SettingsMirrors& st = shared().settings;
  bool send = false;
  if (slot >= 0 && id != QLatin1String("DBK")) {
    send = st.NmeaOutMatrix[size_t(slot)][size_t(talker)] != 0;
    // While the go-to window guides it sends its own RMB.
    if (id == QLatin1String("RMB")) send = send && shared().mainwin.menuEnabled(QStringLiteral("w_goto"));
  } else {
    send = st.AllNmeaFlags[size_t(talker)] != 0;
  }
  if (send) writeOutput(line + kCrLf);
}

void NmeaInput::writeOutput(const QString& text) {
  const int port = shared().settings.NmeaOutputPort;
  if (port < 1 || port > kChannels) return;
  comm::CommControl* c = Comm1(port - 1);
  if (c->PortOpen()) c->Output(text);
}

// ---- Input state and serial ports ----------------------------------------------------

void NmeaInput::ResetInputData() {
  NavigationState& n = shared().nav;
  n.SentenceCount.fill(0);
  n.SentenceErrors.fill(0);
  n.RadarTargets.assign(1, RadarTarget{});
  n.RadarTargetCount = 1;
  for (QString& b : n.PortBuffer) b.clear();
  // A new source: the position left by the one before is not its fix.
  StartFixSource(n, false, FixCurrencyNow());
  RestartTrip();
  ++g_inputStarts;
}

qint64 NmeaInput::InputStarts() { return g_inputStarts; }

void EndLineSource(const QString& label) {
  SharedState& s = shared();
  s.mainwin.CommOn = false;
  clearFixPanels();
  Measured(s.nav).Sog = 0;
  s.nav.NmeaVariation = 0;
  EndFixSource(s.nav, FixCurrencyNow());
  if (s.mainwin.InputLabel == label) s.mainwin.InputLabel.clear();
}

bool NmeaInput::AppendInputLine(const QString& line) {
  QString& buffer = shared().nav.PortBuffer[0];
  if (buffer.size() >= kAppendLimit) return false;
  buffer += line + kCrLf;
  return true;
}

void NmeaInput::PrepareChannel(int i) {
  const SettingsMirrors& st = shared().settings;
  comm::CommControl* c = Comm1(i);
  if (c->PortOpen()) c->setPortOpen(false);
  c->setSettings(st.PortBaudrate[size_t(i)].trimmed() + QLatin1Char(',') + st.PortParity[size_t(i)].trimmed() +
                 QLatin1Char(',') + st.PortBits[size_t(i)].trimmed() + QLatin1Char(',') +
                 st.PortParitybits[size_t(i)].trimmed());
  c->setCommPort(st.PortNumber[size_t(i)].trimmed().toInt());
  c->setHandshaking(st.PortHandshake[size_t(i)]);
  c->setInBufferSize(1024);
  c->setInputLen(0);
  // Every byte raises the receive event: a receiver that sends one short sentence at a slow
  // pace would otherwise wait in the port until the next one pushed it past a threshold.
  c->setRThreshold(1);
}

void NmeaInput::setCommMenus(bool running) {
  MainWindowState& w = shared().mainwin;
  w.menu(QStringLiteral("c_stop")).enabled = running;
  for (const char* item : {"c_start", "c_telephone", "t_input", "t_simulate", "m_dervon", "m_magellan", "u_waypoints"})
    w.menu(QLatin1String(item)).enabled = !running;
}

bool NmeaInput::StartCommunication() {
  ResetInputData();
  const int channels = portCount();
  for (int i = 0; i < channels; ++i) {
    PrepareChannel(i);
    comm::CommControl* c = Comm1(i);
    c->setUse(NmeaCommunicationUse());
    if (!c->setPortOpen(true)) {
      const QString text = PortNotOpenedText(*c, QStringLiteral("COM") + shared().settings.PortNumber[size_t(i)].trimmed() +
                                                     QStringLiteral(": ") + shared().texts.MsgCommSettingsNotCorrectPlease);
      for (int k = 0; k < channels; ++k) Comm1(k)->setPortOpen(false);
      // Nothing started: no source runs whose fix the vessel would wait for.
      EndFixSource(shared().nav, FixCurrencyNow());
      ui::ShowMessage(text, ui::Icon::Stop);
      return false;
    }
  }
  shared().mainwin.CommOn = true;
  rectimer_->start();
  setCommMenus(true);
  return true;
}

void NmeaInput::StopCommunication() {
  rectimer_->stop();
  SharedState& s = shared();
  s.mainwin.CommOn = false;
  for (int i = 0; i < portCount(); ++i) Comm1(i)->setPortOpen(false);
  s.nav.UsePcTime = true;
  s.nav.UsePcDate = true;
  // A telephone call ends with the input, and so does the label the input wrote (with or
  // without a call): the next source, a test file within the watchdog's ten seconds or a
  // receiver, labels itself.
  EndTelephoneCall();
  EndFixSource(s.nav, FixCurrencyNow());
  clearFixPanels();
  Measured(s.nav).Sog = 0;
  setCommMenus(false);
}

// ---- Test files ----------------------------------------------------------------------

QString NmeaInput::chooseTestFile(bool save) {
  if (chooseFile_) return chooseFile_(save);
  const QString dir = shared().settings.TestDir;
  QFileDialog dialog(nullptr, QString(), dir);
  // Test files first; a replay also takes a receiver's log, which is seldom named *.TST.
  dialog.setNameFilters(TestfileFilters(save));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A typed name without a dot is a test file when saving; when opening it is the file of
  // that name (receivers' logs often have no extension).
  if (save) dialog.setDefaultSuffix(QStringLiteral("TST"));
  // The question about an existing file is our own.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

bool NmeaInput::TestInputRunning() const { return testtimer_->isActive(); }

void NmeaInput::t_input_Click() {
  if (testtimer_->isActive()) {
    StopTestInput();
    return;
  }
  const QString path = chooseTestFile(false);
  if (!path.isEmpty()) OpenTestInput(path);
}

void NmeaInput::t_output_Click() {
  if (shared().nav.TestOutputOn) {
    StopTestOutput();
    return;
  }
  const QString path = chooseTestFile(true);
  if (!path.isEmpty()) OpenTestOutput(path);
}

bool NmeaInput::OpenTestInput(const QString& path) {
  SharedState& s = shared();
  if (testFile_.isOpen()) testFile_.close();
  testFile_.setFileName(path);
  if (!testFile_.open(QIODevice::ReadOnly)) {
    ui::ShowMessage(s.texts.MsgCannotOpenFile + QLatin1Char(' ') + path, ui::Icon::Exclamation);
    return false;
  }
  MainWindowState& w = s.mainwin;
  w.menu(QStringLiteral("t_input")).checked = true;
  s.settings.TestDir = QFileInfo(path).absolutePath() + QLatin1Char('/');
  for (const char* item : {"t_output", "t_simulate", "c_start", "c_telephone"})
    w.menu(QLatin1String(item)).enabled = false;
  w.CommOn = true;
  ResetInputData();
  // The recording plays at the rate the user chose: its own clock ages its fixes.
  StartFixSource(s.nav, true, FixCurrencyNow());
  const int perSecond = s.settings.TestInterval > 0 ? s.settings.TestInterval : 1;
  testtimer_->setInterval(int(std::lround(1000.0 / perSecond)));
  const int out = s.settings.NmeaOutputPort;
  if (out >= 1 && out <= kChannels) {
    PrepareChannel(out - 1);
    Comm1(out - 1)->setUse(TestInputOutputUse());
    Comm1(out - 1)->setPortOpen(true);
  }
  testtimer_->start();
  rectimer_->start();
  return true;
}

void NmeaInput::StopTestInput() {
  SharedState& s = shared();
  const int out = s.settings.NmeaOutputPort;
  if (out >= 1 && out <= kChannels && Comm1(out - 1)->PortOpen()) Comm1(out - 1)->setPortOpen(false);
  s.mainwin.CommOn = false;
  s.chart.RequestPlotRadar = true;
  MainWindowState& w = s.mainwin;
  w.menu(QStringLiteral("t_input")).checked = false;
  w.menu(QStringLiteral("t_output")).enabled = true;
  w.menu(QStringLiteral("t_simulate")).enabled = true;
  testtimer_->stop();
  w.menu(QStringLiteral("c_start")).enabled = true;
  w.menu(QStringLiteral("c_telephone")).enabled = true;
  rectimer_->stop();
  // The replay's label goes with it, or serial input started at once would be thrown
  // away as a test file's until the watchdog noticed.
  s.mainwin.InputLabel.clear();
  EndFixSource(s.nav, FixCurrencyNow());
  clearFixPanels();
  Measured(s.nav).Sog = 0;
  s.nav.NmeaVariation = 0;
  testFile_.close();
}

void NmeaInput::TestTimerTick() {
  if (!testFile_.isOpen() || !(testFile_.openMode() & QIODevice::ReadOnly)) {
    testtimer_->stop();
    return;
  }
  if (testFile_.atEnd()) {
    // Stopped before the message, so that no further tick queues up behind it.
    testtimer_->stop();
    // The last lines read may still wait for the dispatcher; handle them before the
    // input stops, or the end of every file would be lost.
    DispatcherPass();
    // The input ends before the message: while it waits for OK the recording's last fix is
    // no longer the vessel's, and the watches and the log say so.
    StopTestInput();
    ui::ShowMessage(shared().texts.MsgEndOfTestfile, ui::Icon::Exclamation);
    return;
  }
  QByteArray raw = testFile_.readLine(kAppendLimit);
  while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
  if (shared().nav.PortBuffer[0].size() < kAppendLimit) shared().nav.PortBuffer[0] += QString::fromLatin1(raw) + kCrLf;
  QString& label = shared().mainwin.InputLabel;
  if (label.isEmpty()) label = QStringLiteral("Test");
}

bool NmeaInput::OpenTestOutput(const QString& path) {
  SharedState& s = shared();
  if (QFileInfo::exists(path) &&
      ui::ShowMessage(s.texts.MsgTestfileExitsOverwrite, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::No)
    return false;
  if (testFile_.isOpen()) testFile_.close();
  testFile_.setFileName(path);
  // Unbuffered: each line reaches the disk whole or fails at once (a full disk).
  if (!testFile_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    ui::ShowMessage(s.texts.MsgCannotOpenFile + QLatin1Char(' ') + path, ui::Icon::Exclamation);
    return false;
  }
  MainWindowState& w = s.mainwin;
  w.menu(QStringLiteral("t_output")).checked = true;
  w.menu(QStringLiteral("t_input")).enabled = false;
  s.settings.TestDir = QFileInfo(path).absolutePath() + QLatin1Char('/');
  s.nav.TestOutputOn = true;
  w.menu(QStringLiteral("t_simulate")).enabled = false;
  return true;
}

void NmeaInput::StopTestOutput() {
  MainWindowState& w = shared().mainwin;
  w.menu(QStringLiteral("t_output")).checked = false;
  w.menu(QStringLiteral("t_input")).enabled = true;
  w.menu(QStringLiteral("t_simulate")).enabled = true;
  testFile_.close();
  shared().nav.TestOutputOn = false;
}

// ---- Housekeeping steps -------------------------------------------------------------

void EndTelephoneCall() {
  SharedState& s = shared();
  s.nav.CallName.clear();
  s.nav.CallTelephone.clear();
  s.mainwin.InputLabel.clear();
}

void RestartTrip() {
  // Distance, time and the start position belong to one trip: they start again together,
  // as the instrument window's Reset starts them.
  shared().nav.NewFix = false;
  shared().nav.LogDistance = 0;
  shared().mainwin.TripStartTime = QDateTime();
}

void IntegrateLogDistance() {
  NavigationState& n = shared().nav;
  // A log that stopped reporting no longer counts the distance, so the fixes do.
  const bool logReports = ValueIsCurrent(n.LogPace);
  // A replay plays at the rate the user chose: its distance is what its speed ran by its own
  // clock while its fix and speed were current, whatever the rate. A gap in the recording (the
  // plotter off at lunch) or a clock that jumps back adds nothing.
  const double sailed = RecordingSailedNm(n);
  if (sailed >= 0) {
    const double run = n.LogRecordingNm >= 0 && sailed >= n.LogRecordingNm ? sailed - n.LogRecordingNm : 0.0;
    n.LogRecordingNm = sailed;
    if (!logReports) n.LogDistance += float(run);
    return;
  }
  n.LogRecordingNm = -1;
  // One second of the PC clock. The speed is the current source's own: with none current
  // (no fix, or a fix whose sentences carry no speed) the vessel is not known to move, and a
  // frozen speed must not run a distance up.
  const std::optional<float> sog = FixIsCurrent() ? Readings().Sog() : std::nullopt;
  if (!logReports && sog && std::isfinite(*sog) && *sog > 0) n.LogDistance += float(*sog / 3600.0);
}

void ClearStaleInstrumentPanels() {
  const NavigationState& n = shared().nav;
  MainWindowState& w = shared().mainwin;
  const std::pair<QString*, const ValuePace*> panels[] = {
      {&w.PanelDepth, &n.DepthPace},           {&w.PanelTemp, &n.WaterTempPace},
      {&w.PanelWindDir, &n.WindPace},          {&w.PanelWind, &n.WindPace},
      {&w.PanelPressure, &n.PressurePace},     {&w.PanelCourseWater, &n.HeadingMagPace},
      {&w.PanelSpeedWater, &n.SpeedWaterPace},
  };
  for (const auto& [panel, pace] : panels)
    if (!panel->isEmpty() && !ValueIsCurrent(*pace)) panel->clear();
}

void InputWatchdogTick() {
  NavigationState& n = shared().nav;
  if (++n.InputWatchdogTicks <= 9) return;
  // A receiver that sends one fix every 15 s is silent for ten ticks between its fixes:
  // it has stopped only when its fix is no longer current.
  if (!n.InputSeen && !FixIsCurrent()) {
    shared().mainwin.InputLabel.clear();
    // A cable that is cut leaves the port open but silent: what the last sentences said
    // is no longer current, and the status bar does not show it as if it were.
    clearFixPanels();
    clearInstrumentPanels();
    n.SentenceCount[SlotVLW] = 0;
    n.UsePcTime = true;
    n.UsePcDate = true;
    // As when the input stops or its device goes: no speed is kept as if still measured.
    Measured(n).Sog = 0;
  }
  n.InputSeen = false;
  n.InputWatchdogTicks = 0;
}

void AgeRadarTargets(const QDateTime& now) {
  // `now` is on the currency clock, as the targets' times are.
  NavigationState& n = shared().nav;
  bool marked = false;
  const int count = std::min<int>(n.RadarTargetCount, int(n.RadarTargets.size()));
  for (int i = 0; i < count; ++i) {
    RadarTarget& t = n.RadarTargets[size_t(i)];
    if (t.TargetReceived.isValid() && t.TargetReceived.secsTo(now) > 10) {
      t.TargetCondition = QStringLiteral("L");
      marked = true;
    }
  }
  // Raised, never lowered: a report's request the chart has not served yet (the dispatcher
  // and this tick may run in one pass of the event loop) is not taken back.
  if (marked) shared().chart.RequestPlotRadar = true;
}

void ExpireRsd(const QDateTime& now) {
  NavigationState& n = shared().nav;
  if (!n.RsdTime.isValid() || n.RsdTime.secsTo(now) > 10) {
    n.SentenceCount[SlotRSD] = 0;
    n.SentenceErrors[SlotRSD] = 0;
  }
}

}  // namespace bw::nmea
