#include "exchange/uploadwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "exchange/garminpackets.h"
#include "exchange/magellan.h"
#include "exchange/transfercommands.h"
#include "exchange/uploadlink.h"
#include "platform/help/help.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/mainwinservices.h"
#include "store/state.h"
#include "texts/garmin_texts.h"
#include "texts/upload_texts.h"

namespace bw::exchange {

namespace {

void setCommunicationMenus(bool enabled) {
  MainWindowState& w = shared().mainwin;
  w.menu(QStringLiteral("c_start")).enabled = enabled;
  w.menu(QStringLiteral("c_telephone")).enabled = enabled;
  // Later, not now: this may run while a window of the main window's tree is being taken down.
  if (MainWindowServices* main = mainWindowServices())
    QMetaObject::invokeMethod(
        main->mainWidget(),
        [] {
          if (MainWindowServices* m = mainWindowServices()) m->refreshFromShared();
        },
        Qt::QueuedConnection);
}

}  // namespace

ReceiverUploadWindow::ReceiverUploadWindow(const QString& name, int helpTopic, QWidget* parent)
    : QWidget(parent), timer1_(new QTimer(this)) {
  setObjectName(name);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(5000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // Made here, but the window's lists and fields come first in the tab order (the keyboard
  // starts in the first list, Tab from the last field reaches Export, then Close): each
  // button joins the window, and the end of its tab order, as the window's layout takes it.
  Command2 = new QPushButton;
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton;
  Command3->setObjectName(QStringLiteral("Command3"));
  // Close answers Esc; Export is no default button: no Enter starts an upload.
  ui::SetWindowButtons(this, nullptr, Command2);
  SetHelpContext(this, helpTopic);
}

ReceiverUploadWindow::~ReceiverUploadWindow() {
  arrow();
  Form_Unload();
}

void ReceiverUploadWindow::startLoad() {
  setCommunicationMenus(false);
  // The buttons are the window's own now: declared again so that both are drawn as it says,
  // and at their own size, not the size they were given as windows of their own (which
  // would widen the window before its layout has placed them).
  ui::SetWindowButtons(this, nullptr, Command2);
  for (QPushButton* b : {Command3, Command2}) b->resize(b->sizeHint());
}

void ReceiverUploadWindow::runUpload(const std::function<void()>& upload) {
  upload();
  // Closed only now, with the upload off the stack: the window may go at once.
  if (closeAfterUpload_ && !busy_) {
    closeAfterUpload_ = false;
    CloseTransferWindow(this);
  }
}

QGroupBox* ReceiverUploadWindow::buildInfoFrame() {
  Frame1 = new QGroupBox(uploadtexts::FrameGpsInfo(), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* box = new QVBoxLayout(Frame1);
  LabelGPS = new QLabel(Frame1);
  LabelGPS->setObjectName(QStringLiteral("LabelGPS"));
  LabelWP = new QLabel(Frame1);
  LabelWP->setObjectName(QStringLiteral("LabelWP"));
  ProgressBar1 = new QProgressBar(Frame1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  // The identity and the status arrive after the window is shown and sized: their room is
  // kept from the start, read from the top.
  const int line = LabelGPS->fontMetrics().lineSpacing();
  for (auto [label, lines] : {std::pair{LabelGPS, kGpsInfoLines}, std::pair{LabelWP, 2}}) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(lines * line + 4);
  }
  box->addWidget(LabelGPS);
  box->addWidget(LabelWP);
  box->addWidget(ProgressBar1);
  return Frame1;
}

bool ReceiverUploadWindow::garmin() const { return uploadReceiver().TransferDevice() == QLatin1String("Garmin"); }

void ReceiverUploadWindow::hourglass() {
  if (hourglass_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  hourglass_ = true;
}

void ReceiverUploadWindow::arrow() {
  if (!hourglass_) return;
  QApplication::restoreOverrideCursor();
  hourglass_ = false;
}

bool ReceiverUploadWindow::openPort() {
  UploadReceiver& r = uploadReceiver();
  if (r.OpenReceiverPort(r.TransferDevice())) return true;
  const QString refusal = r.ReceiverPortRefusal();
  ui::ShowMessage(refusal.isEmpty() ? shared().texts.MsgCommSettingsNotCorrectPlease : refusal,
                  ui::Icon::Exclamation);
  refuse();
  return false;
}

bool ReceiverUploadWindow::identify() {
  UploadReceiver& r = uploadReceiver();
  // The receiver's answers reach this window whichever window the user activates meanwhile.
  SetGarminTransferWindow(this);
  const bool isGarmin = garmin();
  stop_ = Stop::None;
  stoppedAt_.clear();
  records_ = taken_ = 0;
  lastTaken_.clear();
  notTaken_.clear();
  packetSkipped_ = false;
  leftOut_.clear();
  numbered_.clear();
  routeNumbered_.reset();
  r.setReceiverProductId(0);
  ClearReceiveBuffers();  // nothing an earlier transfer left half-read is taken for an answer
  QByteArray request;
  if (isGarmin) {
    r.setProtocolsPending(true);
    request = QByteArray(1, char(r.Ids().PidProductRequest)) + QByteArray(1, '\1') + QByteArray(1, '\0');
  } else {
    request = magellan::CommandSentence(magellan::Command::Version).toLatin1();
  }
  const auto notFound = [this, isGarmin] {
    ui::ShowMessage(ReceiverNotFoundText(isGarmin), ui::Icon::Exclamation);
    stop_ = Stop::NotFound;  // told: no other reason to give
    closingSteps(doneSuffix_);
  };
  timer1_->setInterval(5000);
  timer1_->start();
  if (!send(request)) {
    timer1_->stop();
    if (stop_ == Stop::ByUser) {
      closingSteps(doneSuffix_);
    } else if (r.AbortSend()) {
      notFound();
    } else {
      // Refused, or the port could not be written: the upload failed before its first record.
      closingSteps(doneSuffix_);
    }
    return false;
  }
  if (packetSkipped_) {
    // The user let a refused request go: no receiver identified itself.
    timer1_->stop();
    notFound();
    return false;
  }
  // A receiver outside the product table that sends no protocol array would keep the wait
  // going for ever once the packet handler has stopped the timer.
  QDeadlineTimer limit(kIdentityLimitMs);
  while (isGarmin ? r.ProtocolsPending() : r.ReceiverProductId() == 0) {
    if (stop_ == Stop::ByUser) {
      timer1_->stop();
      closingSteps(doneSuffix_);
      return false;
    }
    if (r.AbortSend() || limit.hasExpired()) {
      timer1_->stop();
      notFound();
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool ReceiverUploadWindow::send(const QByteArray& packet, const QString& record) {
  UploadReceiver& r = uploadReceiver();
  // A receiver that is silent or gone, or an upload the user stopped, is sent nothing more.
  if (stop_ == Stop::Unanswered || stop_ == Stop::NotWritten || stop_ == Stop::ByUser) return false;
  const bool ok = r.GarminSendPacket(packet);
  switch (r.LastSendOutcome(ok)) {
    case SendOutcome::Taken:
      if (!record.isEmpty()) {
        lastTaken_ = record;
        ++taken_;
      }
      break;
    case SendOutcome::Skipped:
      if (record.isEmpty())
        packetSkipped_ = true;
      else
        notTaken_ << record;
      break;
    case SendOutcome::Refused:
      stopAt(Stop::Refused, record);
      break;
    case SendOutcome::Unanswered:
      stopAt(Stop::Unanswered, record);
      break;
    case SendOutcome::NotWritten:
      stopAt(Stop::NotWritten, record);
      break;
  }
  return ok;
}

void ReceiverUploadWindow::stopAt(Stop why, const QString& record) {
  if (stop_ != Stop::None) return;  // the first reason is the one to tell
  stop_ = why;
  stoppedAt_ = record;
}

void ReceiverUploadWindow::recordUnreadable(const QString& record) { stopAt(Stop::Unreadable, record); }

void ReceiverUploadWindow::Timer1_Timer() {
  timer1_->stop();
  QCoreApplication::processEvents();
  UploadReceiver& r = uploadReceiver();
  if (r.ReceiverProductId() <= 0 || r.ProtocolsPending()) r.setAbortSend(true);
}

void ReceiverUploadWindow::refuse() {
  uploadReceiver().CloseReceiverPort();
  Command2->setEnabled(true);
  busy_ = false;
  arrow();
}

void ReceiverUploadWindow::closingSteps(const QString& suffix) {
  refuse();
  const bool whole = stop_ == Stop::None && notTaken_.isEmpty() && !packetSkipped_ && leftOut_.isEmpty();
  LabelWP->setText(LabelWP->text() + (whole ? suffix : TextGarminUploadFailedSuffix()));
  QStringList numbered;
  if (routeNumbered_) numbered << uploadtexts::RouteSentNumbered(routeNumbered_->first, routeNumbered_->second);
  if (!numbered_.isEmpty()) numbered << uploadtexts::SentNumbered(numbered_);
  // The receiver not found has had its message.
  if (stop_ == Stop::NotFound) return;
  if (whole) {
    if (!numbered.isEmpty()) ui::ShowMessage(numbered.join(QLatin1Char(' ')), ui::Icon::Information);
    return;
  }
  const QString device = uploadReceiver().TransferDevice();
  QString text;
  switch (stop_) {
    case Stop::Refused:
      text = uploadtexts::UploadRefused(device);
      break;
    case Stop::Unanswered:
      text = uploadtexts::UploadUnanswered(device);
      break;
    case Stop::NotWritten:
      text = uploadtexts::UploadNotWritten(device);
      break;
    case Stop::Unreadable:
      text = uploadtexts::UploadUnreadable(stoppedAt_);
      break;
    case Stop::ByUser:
      text = uploadtexts::UploadStopped();
      break;
    case Stop::None:
    case Stop::NotFound:
      text = uploadtexts::UploadIncomplete();
      break;
  }
  text += QLatin1Char(' ') + uploadtexts::UploadTaken(garmin(), taken_, std::max(records_, taken_), lastTaken_);
  if (!notTaken_.isEmpty()) text += QLatin1Char(' ') + uploadtexts::UploadNotTaken(notTaken_);
  if (!leftOut_.isEmpty()) text += QLatin1Char(' ') + leftOut_;
  if (!numbered.isEmpty()) text += QLatin1Char(' ') + numbered.join(QLatin1Char(' '));
  // The port is closed and the window idle before the box asks for the user's attention.
  ui::ShowMessage(text, ui::Icon::Exclamation);
}

void ReceiverUploadWindow::closeEvent(QCloseEvent* e) {
  // The upload runs inside the Export command; closing under it would pull the window away.
  // So it is stopped, and the window closes as the command ends.
  if (busy_) {
    stopAt(Stop::ByUser, {});
    uploadReceiver().setAbortSend(true);  // a send waiting for its answer ends now
    closeAfterUpload_ = true;
    e->ignore();
    return;
  }
  Form_Unload();
  QWidget::closeEvent(e);
}

void ReceiverUploadWindow::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  timer1_->stop();
  ReleaseGarminTransferWindow(this);
  uploadReceiver().StopLineReader();
  setCommunicationMenus(true);
}

}  // namespace bw::exchange
