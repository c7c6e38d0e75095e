#include "nmea/telephone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "nmea/activeinput.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/comm_texts.h"

namespace bw::nmea {

namespace {

const char* const kInputMenus[] = {"t_input", "c_start", "c_telephone", "t_simulate"};

// A text field of the telephone recordset's current row, trimmed; Null reads empty.
QString telephoneField(const char* name) {
  jet::Recordset* rs = shared().db.TelephoneRs.get();
  if (!rs) return QString();
  try {
    if (rs->Bof() || rs->Eof()) return QString();
    const jet::Value v = rs->Field(QLatin1String(name));
    return v.isNull() ? QString() : v.toString().trimmed();
  } catch (const jet::Error&) {
    return QString();
  }
}

// Yields to the message loop for a short while, so the port and other timers run.
void yieldBriefly() {
  QEventLoop loop;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

TelephoneLink::TelephoneLink(NmeaInput* input, QObject* parent)
    : QObject(parent), input_(input ? input : FindNmeaInput()) {}

TelephoneLink::Outcome TelephoneLink::c_telephone_Click() {
  SharedState& s = shared();
  if (dialling_ || !input_) return Outcome::NotChosen;
  NavigationState& n = s.nav;
  n.CallTelephone.clear();
  n.CallName.clear();
  if (picker_) picker_();
  if (n.CallTelephone.isEmpty()) return Outcome::NotChosen;

  s.mainwin.CommOn = true;
  NmeaInput::ResetInputData();
  MainWindowState& w = s.mainwin;
  w.menu(QStringLiteral("c_stop")).enabled = true;
  for (const char* item : kInputMenus) w.menu(QLatin1String(item)).enabled = false;

  const QString init = telephoneField("init string");
  const QString dial = telephoneField("dial string");
  input_->PrepareChannel(0);
  comm::CommControl* port = input_->Comm1(0);
  port->setUse(TelephoneUse());

  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialling_ = true;
  const QString number = n.CallTelephone.trimmed();
  const QString command = (dial.isEmpty() ? QStringLiteral("ATDT") : dial) + number + QLatin1Char('\r');
  if (!port->setPortOpen(true) || (!init.isEmpty() && !port->Output(init + QStringLiteral("\r\n"))) ||
      !port->Output(command))
    return failCall(Outcome::PortFailed);

  // The wait is measured on a monotonic clock, so midnight or a clock change cannot
  // stretch or cut it.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    yieldBriefly();
    // Stop communication during the call ends it; the stop has closed the port.
    if (!s.mainwin.CommOn || !port->PortOpen()) {
      dialling_ = false;
      QApplication::restoreOverrideCursor();
      return Outcome::Stopped;
    }
    collectModemReply();
    const QString& buffer = n.PortBuffer[0];
    if (buffer.contains(QLatin1String("BUSY"))) return failCall(Outcome::Busy);
    if (waited.elapsed() > timeoutMs_) return failCall(Outcome::TimedOut);
    if (buffer.contains(QLatin1String("CONNECT"))) break;
  }

  // Connected: the modem's dialogue stays in the buffer and passes the dispatcher too.
  dialling_ = false;
  w.InputLabel = n.CallName;
  input_->rectimer()->start();
  QApplication::restoreOverrideCursor();
  return Outcome::Connected;
}

void TelephoneLink::collectModemReply() {
  comm::CommControl* port = input_->Comm1(0);
  if (port->InBufferCount() <= 0) return;
  const QString text = port->Input();
  QString& buffer = shared().nav.PortBuffer[0];
  if (buffer.size() + text.size() > NmeaInput::kReceiveLimit) buffer.clear();
  buffer += text.right(NmeaInput::kReceiveLimit);
}

TelephoneLink::Outcome TelephoneLink::failCall(Outcome why) {
  SharedState& s = shared();
  dialling_ = false;
  if (why == Outcome::PortFailed) {
    ui::ShowMessage(PortNotOpenedText(*input_->Comm1(0), s.texts.MsgCommSettingsNotCorrectPlease), ui::Icon::Stop);
  } else {
    ui::ShowMessage(why == Outcome::Busy ? s.texts.MsgLineBusyTryAgain : s.texts.MsgTimedOutWhileCallingTry,
                    ui::Icon::Information);
  }
  resetCall();
  QApplication::restoreOverrideCursor();
  return why;
}

void TelephoneLink::resetCall() {
  SharedState& s = shared();
  input_->Comm1(0)->setPortOpen(false);
  // The modem's replies while dialling may have set the label to the entry's name.
  EndTelephoneCall();
  EndFixSource(s.nav, FixCurrencyNow());
  s.mainwin.CommOn = false;
  input_->rectimer()->stop();
  MainWindowState& w = s.mainwin;
  w.menu(QStringLiteral("c_stop")).enabled = false;
  for (const char* item : kInputMenus) w.menu(QLatin1String(item)).enabled = true;
}

}  // namespace bw::nmea
