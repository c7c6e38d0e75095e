#include "exchange/downloadwindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "exchange/downloadlink.h"
#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "exchange/magellan.h"
#include "exchange/transfercommands.h"
#include "navobjects/gpswps.h"
#include "platform/comm/commcontrol.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/exchange_texts.h"
#include "texts/garmin_texts.h"

namespace bw::exchange {

namespace {

QPointer<DownloadWindow> g_bound;

// The packet of the product request: id 254, then its size and data bytes.
QString productRequest(bool withDataByte) {
  QString p(QChar(254));
  if (withDataByte) {
    p += QChar(1);
    p += QChar(0);
  } else {
    p += QChar(0);
  }
  return p;
}

// The key of the entry chosen from the list; text typed into the field does not count.
bool chosenKey(const QComboBox* box, int32_t& key) {
  const int i = box->currentIndex();
  if (i < 0 || box->itemText(i) != box->currentText()) return false;
  key = int32_t(box->itemData(i).toLongLong());
  return true;
}

// Lines of the status the GPS Info box has room for: the last record, the end of the
// transfer and the first thing it left out.
constexpr int kStatusLines = 3;

// The status at the end of a transfer: completed, or incomplete with the first thing it
// could not store (the message at the end tells all of them).
QString completedText(const QString& last) {
  const QString note = FirstTransferNote();
  if (note.isEmpty()) return last + exchangetexts::TransferCompleted();
  return last + exchangetexts::TransferIncomplete() + QStringLiteral("; ") + note;
}

QComboBox* choiceBox(QWidget* parent, const char* name, int x, int y, bool editable) {
  auto* c = ui::control<QComboBox>(parent, name, x, y, 200, 22);
  c->setEditable(editable);
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

}  // namespace

DownloadWindow* ActiveDownloadWindow() { return g_bound.data(); }

DownloadWindow::DownloadWindow(Kind kind, const QString& name, QWidget* parent)
    : QWidget(parent), kind_(kind), timer1_(new QTimer(this)) {
  setObjectName(name);
  const bool tracks = kind_ == Kind::Tracks;
  ui::control<QLabel>(this, "Label1", 8, 8, 100, 22);
  datum_ = choiceBox(this, "datum", 112, 8, false);
  int y = 36;
  if (tracks) {
    combine_ = ui::control<QCheckBox>(this, "CheckCombine", 8, y, 300, 22);
    combine_->setText(exchangetexts::ImportAsOneTrack());
    combine_->setChecked(true);
    y += 28;
  } else {
    ui::control<QLabel>(this, "Label5", 8, y, 100, 22);
    types_ = choiceBox(this, "types", 112, y, true);
    ui::control<QLabel>(this, "Label6", 8, y + 28, 100, 22);
    group_ = choiceBox(this, "group", 112, y + 28, true);
    y += 60;
  }
  frame_ = ui::control<QGroupBox>(this, "Frame1", 8, y, 304, 100);
  frame_->setTitle(exchangetexts::FrameGpsInfo(kind_ == Kind::Routes));
  labelGPS_ = ui::control<QLabel>(frame_, "LabelGPS", 8, 20, 288, 20);
  QFont bold = labelGPS_->font();
  bold.setBold(true);
  labelGPS_->setFont(bold);
  // The identity is several lines: "ID: 439, Ver: 2.00", the receiver's description strings
  // and the capability line; the box keeps room for all of them, read from the top.
  const int gpsHeight = kGpsInfoLines * QFontMetrics(bold).lineSpacing() + 4;
  labelGPS_->resize(288, gpsHeight);
  labelGPS_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labelGPS_->setWordWrap(true);
  // The status wraps: a transfer that left records out says so after the last record.
  const int wpHeight = kStatusLines * fontMetrics().lineSpacing() + 4;
  labelWP_ = ui::control<QLabel>(frame_, "LabelWP", 8, 24 + gpsHeight, 288, wpHeight);
  labelWP_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labelWP_->setWordWrap(true);
  progress_ = ui::control<QProgressBar>(frame_, "ProgressBar1", 8, 30 + gpsHeight + wpHeight, 288, 18);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  frame_->resize(304, 56 + gpsHeight + wpHeight);
  y += frame_->height() + 8;
  if (tracks) {
    ui::control<QLabel>(this, "Label2", 8, y, 200, 20);
    listTracks_ = ui::control<QListWidget>(this, "ListTracks", 8, y + 20, 304, 90);
    ui::control<QLabel>(this, "Label3", 8, y + 116, 200, 20);
    editTrack_ = ui::control<QLineEdit>(this, "EditTrack", 8, y + 136, 220, 22);
    buttonEdit_ = ui::makeButton(this, "ButtonEdit");
    buttonEdit_->setGeometry(232, y + 136, 80, 22);
    y += 168;
    ui::MakeSingleChoice(listTracks_);
    connect(listTracks_, &QListWidget::itemClicked, this, [this] { ListTracks_Click(); });
    // A track chosen by the keyboard as by a click: its name comes into the field.
    ui::OnChoiceChanged(listTracks_, this, [this](int) { ListTracks_Click(); });
    connect(editTrack_, &QLineEdit::editingFinished, this, [this] { EditTrack_Validate(); });
    connect(buttonEdit_, &QPushButton::clicked, this, [this] { ButtonEdit_Click(); });
  }
  ok_ = ui::control<QPushButton>(this, "c_ok", 8, y, 90, 26);
  cancel_ = ui::makeButton(this, "c_cancel");
  cancel_->setGeometry(222, y, 90, 26);
  setFixedSize(320, y + 34);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(5000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  silenceWatch_ = new QTimer(this);
  connect(silenceWatch_, &QTimer::timeout, this, [this] { SilenceWatch_Timer(); });
  connect(ok_, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { c_cancel_Click(); });
  ui::SetWindowButtons(this, ok_, cancel_);
  Form_Load();
}

DownloadWindow::~DownloadWindow() { Unload(false); }

bool DownloadWindow::garmin() const { return shared().transfer.TransferDevice != QLatin1String("Magellan"); }

bool DownloadWindow::CheckCombine() const { return combine_ && combine_->isChecked(); }

int DownloadWindow::progressValue() const { return progress_->value(); }
int DownloadWindow::progressMaximum() const { return progress_->maximum(); }
void DownloadWindow::setProgressValue(int value) { progress_->setValue(value); }

void DownloadWindow::addReceivedTrack(const QString& description, int32_t key) {
  if (!listTracks_) return;
  auto* item = new QListWidgetItem(description, listTracks_);
  item->setData(Qt::UserRole, qlonglong(key));
}

void DownloadWindow::Form_Load() {
  auto& s = shared();
  // The caption names the receiver.
  setProperty("TransferDevice", s.transfer.TransferDevice);
  switch (kind_) {
    case Kind::Waypoints:
      SetHelpContext(this, 1028);
      SetTexts_gpsdwps(this);
      break;
    case Kind::Routes:
      SetHelpContext(this, 1030);
      SetTexts_gpsdrts(this);
      break;
    case Kind::Tracks:
      SetHelpContext(this, 1031);
      SetTexts_gpsdtrk(this);
      break;
  }
  // NMEA input and a receiver transfer do not share the time.
  s.mainwin.menu(QStringLiteral("c_start")).enabled = false;
  s.mainwin.menu(QStringLiteral("c_telephone")).enabled = false;

  if (types_) {
    navobjects::FillKeyCombo(types_, QStringLiteral("SELECT * FROM [Waypoint types]"), QStringLiteral("description"),
                             QStringLiteral("Type"), true, -1);
    navobjects::FillKeyCombo(group_, QStringLiteral("SELECT * FROM [Waypoint groups]"), QStringLiteral("description"),
                             QStringLiteral("Group"), true, -1);
    if (kind_ == Kind::Waypoints) {
      if (types_->count() > 0) types_->setCurrentIndex(0);
      if (group_->count() > 0) group_->setCurrentIndex(0);
    } else {
      types_->setCurrentIndex(
          types_->findText(QStringLiteral("Route point"), Qt::MatchExactly | Qt::MatchCaseSensitive));
      group_->setCurrentIndex(
          group_->findText(QStringLiteral("Route points"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
  }

  // Datums in table order; the WGS-84 row (the last of several) is the receivers' datum.
  datum_->clear();
  if (const auto& db = s.db.MainDb) {
    try {
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT datum, description FROM Datums ORDER BY datum"))) {
        const QString description = row.at(1).toString();
        const int32_t key = int32_t(row.at(0).toLong());
        datum_->addItem(description, QVariant(qlonglong(key)));
        if (description.startsWith(QLatin1String("WGS-84"), Qt::CaseSensitive)) s.transfer.TransferSourceDatum = key;
      }
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  datum_->setCurrentIndex(datum_->findData(QVariant(qlonglong(s.settings.ReceiverDatum))));

  if (buttonEdit_) buttonEdit_->setEnabled(false);
}

void DownloadWindow::setChoicesEnabled(bool on) {
  if (kind_ == Kind::Waypoints) {
    types_->setEnabled(on);
    group_->setEnabled(on);
    datum_->setEnabled(on);
  } else if (kind_ == Kind::Tracks) {
    combine_->setEnabled(on);
    datum_->setEnabled(on);
    editTrack_->setEnabled(on);
    buttonEdit_->setEnabled(on && listTracks_->count() > 0);
  }
}

void DownloadWindow::setBusy() {
  hourglass_ = true;
  setCursor(Qt::WaitCursor);
  ok_->setEnabled(false);
  // Close stays usable: like the close box, it ends the transfer and keeps nothing half-received.
  setChoicesEnabled(false);
  if (kind_ == Kind::Tracks) {
    listTracks_->clear();
    editTrack_->clear();
  }
}

void DownloadWindow::returnToIdle(bool enableChoices) {
  silenceWatch_->stop();
  hourglass_ = false;
  unsetCursor();
  ok_->setEnabled(true);
  cancel_->setEnabled(true);
  if (enableChoices) setChoicesEnabled(true);
}

void DownloadWindow::c_ok_Click() {
  if (waiting_ || hourglass_) return;
  auto& s = shared();
  auto& t = s.transfer;
  const auto& texts = s.texts;
  DownloadLink& link = downloadLink();
  const bool isGarmin = garmin();

  if (kind_ == Kind::Waypoints) progress_->setValue(0);
  labelWP_->clear();  // the status of this transfer, not of the one before
  if (types_) {
    int32_t key = 0;
    if (!chosenKey(types_, key)) {
      ui::ShowMessage(texts.MsgNoWaypointTypeSelected, ui::Icon::Exclamation);
      types_->setFocus();
      return;
    }
    t.TransferType = key;
    if (!chosenKey(group_, key)) {
      ui::ShowMessage(texts.MsgNoWaypointGroupSelected, ui::Icon::Exclamation);
      group_->setFocus();
      return;
    }
    t.TransferGroup = key;
  }
  // With the receiver's datum missing from the list nothing is chosen: the positions are
  // then kept as the receiver sends them.
  int32_t target = 0;
  t.TransferTargetDatum = chosenKey(datum_, target) ? target : t.TransferSourceDatum;

  setBusy();

  // Port set-up: a failure is told after the Magellan steps, which run all the same.
  QString refusal = texts.MsgCommSettingsNotCorrectPlease;
  comm::CommControl* port = link.garminPort ? link.garminPort() : nullptr;
  const bool failed = !port || !OpenReceiverPortFor(*port, !isGarmin, &refusal);
  if (!isGarmin) {
    if (QTimer* lines = link.gpstimer ? link.gpstimer() : nullptr) lines->start();
    progress_->setRange(0, 10);
    progress_->setValue(0);
    if (kind_ == Kind::Routes) {
      ReceivedWPTS = false;
      ReceivedRTE = false;
    }
    if (kind_ != Kind::Tracks) {
      if (link.setMagellanWaypointCount) link.setMagellanWaypointCount(0);
    } else {
      t.RxNewTrack = true;
      if (link.setMagellanTrackPointCount) link.setMagellanTrackPointCount(0);
    }
  }
  if (failed) {
    ui::ShowMessage(refusal, ui::Icon::Exclamation);
    // Idle again: the user may change the choices before trying again.
    returnToIdle(true);
    return;
  }

  if (link.setReceiverProductId) link.setReceiverProductId(0);
  // Nothing an earlier transfer left half-read is glued to this one's first record.
  if (link.ClearReceiveBuffers) link.ClearReceiveBuffers();
  const QString request =
      isGarmin ? productRequest(kind_ != Kind::Routes) : magellan::CommandSentence(magellan::Command::Version);
  // From here on the storing routines and the protocol code write to this window, whichever
  // window the user activates meanwhile.
  g_bound = this;
  SetTransferProgress(this);
  SetGarminTransferWindow(this);
  DiscardReceivedObjects();
  damagedAtStart_ = link.DamagedLines ? link.DamagedLines() : 0;
  timedOut_ = false;
  timer1_->start();
  // Set before sending: the protocol array may arrive with the acknowledgement and settle it
  // while the send still waits.
  if (link.setProtocolsPending) link.setProtocolsPending(true);
  if (!link.GarminSendPacket || !link.GarminSendPacket(request)) return;  // the time-out ends it

  // Wait for the identification, yielding; the time-out, closing the window or the overall
  // limit ends the wait as well.
  QPointer<DownloadWindow> self(this);
  QTimer wake;
  wake.start(20);  // so that a turn of the wait never sleeps past the limit
  QElapsedTimer clock;
  clock.start();
  waiting_ = true;
  auto identified = [&link, isGarmin] {
    if (isGarmin) return link.ProtocolsPending && !link.ProtocolsPending();
    return link.ReceiverProductId && link.ReceiverProductId() != 0;
  };
  bool overLimit = false;
  while (!identified()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self) return;
    if (closing_ || timedOut_) {
      waiting_ = false;
      return;
    }
    if (clock.elapsed() > identifyLimitMs) {
      overLimit = true;
      break;
    }
  }
  waiting_ = false;
  if (overLimit) {
    // A receiver that identified itself but never said what it can do.
    timer1_->stop();
    if (link.setAbortSend) link.setAbortSend(true);
    if (port->PortOpen()) port->setPortOpen(false);
    ui::ShowMessage(ReceiverNotFoundText(isGarmin), ui::Icon::Exclamation);
    returnToIdle(true);
    return;
  }

  const int productId = link.ReceiverProductId ? link.ReceiverProductId() : 0;
  if (productId == 156) {
    if (port->PortOpen()) port->setPortOpen(false);
    ui::ShowMessage(texts.MsgCannotReceiveData, ui::Icon::Exclamation);
    returnToIdle(true);
    return;
  }

  // The records arrive through the port's receive events after the request returns; the
  // watch ends the transfer when they stop coming. It also ends a request the receiver
  // never acknowledges.
  if (isGarmin) startSilenceWatch();
  switch (kind_) {
    case Kind::Waypoints:
      if (proximity) {
        if (link.RequestProximityWaypoints) link.RequestProximityWaypoints();
      } else if (link.RequestWaypoints) {
        link.RequestWaypoints();
      }
      break;
    case Kind::Routes:
      if (link.RequestRoutes) link.RequestRoutes();
      break;
    case Kind::Tracks:
      t.CurrentTrackId = 0;
      if (link.RequestTracks) link.RequestTracks();
      break;
  }
  if (!self || closing_) return;
  if (isGarmin) {
    // A request the receiver refused, and the user chose not to press: nothing will come.
    if (hourglass_ && receiverLink().LastSend == SendOutcome::Refused) {
      silenceWatch_->stop();
      if (port->PortOpen()) port->setPortOpen(false);
      ui::ShowMessage(exchangetexts::ReceiverRefusedRequest(), ui::Icon::Exclamation);
      if (self) returnToIdle(true);
    }
    return;
  }
  // A Magellan request returns at the end of the list, or when the receiver went silent
  // before it: then the transfer ends here, and nothing of an unfinished route or track stays.
  if (!hourglass_) {
    // The receiver waits for nothing now: what the transfer left out is told.
    if (const QStringList notes = TransferNotes(); !notes.isEmpty())
      ui::ShowMessage(notes.join(QLatin1Char('\n')), ui::Icon::Exclamation);
    return;
  }
  DiscardReceivedObjects();
  if (port->PortOpen()) port->setPortOpen(false);
  ui::ShowMessage(MagellanWaitHeardNoise()
                      ? exchangetexts::ReceiverSentNothingReadable(QStringLiteral("Magellan"), silenceSeconds())
                      : exchangetexts::MagellanStoppedAnswering(),
                  ui::Icon::Exclamation);
  if (self) returnToIdle(true);
}

int DownloadWindow::silenceSeconds() const {
  const DownloadLink& link = downloadLink();
  const int limit = link.SilenceLimitMs ? link.SilenceLimitMs() : kReceiverSilenceMs;
  return (std::max(limit, 0) + 999) / 1000;
}

void DownloadWindow::Timer1_Timer() {
  timer1_->stop();
  QPointer<DownloadWindow> self(this);
  QCoreApplication::processEvents();
  if (!self || closing_) return;
  DownloadLink& link = downloadLink();
  if (link.ReceiverProductId && link.ReceiverProductId() > 0) return;  // the receiver has answered
  if (link.setAbortSend) link.setAbortSend(true);
  if (comm::CommControl* port = link.garminPort ? link.garminPort() : nullptr)
    if (port->PortOpen()) port->setPortOpen(false);
  ui::ShowMessage(ReceiverNotFoundText(garmin()), ui::Icon::Exclamation);
  if (!self) return;
  timedOut_ = true;
  returnToIdle(true);
}

void DownloadWindow::startSilenceWatch() {
  const DownloadLink& link = downloadLink();
  const int limit = link.SilenceLimitMs ? link.SilenceLimitMs() : kReceiverSilenceMs;
  if (limit <= 0 || !link.ReadableReceived) return;
  readableSeen_ = link.ReadableReceived();
  bytesSeen_ = link.BytesReceived ? link.BytesReceived() : 0;
  quiet_.start();
  silenceWatch_->start(std::clamp(limit / 10, 10, 500));
}

void DownloadWindow::SilenceWatch_Timer() {
  const DownloadLink& link = downloadLink();
  if (!hourglass_ || closing_ || !link.ReadableReceived) {
    silenceWatch_->stop();
    return;
  }
  // Bytes that make no packet keep no transfer alive: a receiver sending noise is as gone
  // as a silent one.
  if (const quint64 readable = link.ReadableReceived(); readable != readableSeen_) {
    readableSeen_ = readable;
    bytesSeen_ = link.BytesReceived ? link.BytesReceived() : 0;
    quiet_.start();
    return;
  }
  const int limit = link.SilenceLimitMs ? link.SilenceLimitMs() : kReceiverSilenceMs;
  if (quiet_.elapsed() < limit) return;
  const bool noise = link.BytesReceived && link.BytesReceived() != bytesSeen_;
  // The receiver was switched off or unplugged in the middle: what it sent of an unfinished
  // route or track is not kept, a request still waiting for its acknowledgement ends, and
  // the window is the user's again.
  silenceWatch_->stop();
  if (link.setAbortSend) link.setAbortSend(true);
  DiscardReceivedObjects();
  if (comm::CommControl* port = link.garminPort ? link.garminPort() : nullptr)
    if (port->PortOpen()) port->setPortOpen(false);
  QPointer<DownloadWindow> self(this);
  ui::ShowMessage(noise ? exchangetexts::ReceiverSentNothingReadable(QStringLiteral("Garmin"), silenceSeconds())
                        : TextGarminStoppedAnswering(),
                  ui::Icon::Exclamation);
  if (self) returnToIdle(true);
}

void DownloadWindow::TransferComplete() {
  const bool isGarmin = garmin();
  if (kind_ == Kind::Routes && !isGarmin) {
    if (!ReceivedWPTS) {
      ReceivedWPTS = true;  // the waypoints of the routes have arrived; the routes follow
      return;
    }
    ReceivedRTE = true;
  }
  // Lines of this transfer that failed their checksum or were cut: what they carried is missing.
  if (const DownloadLink& link = downloadLink(); !isGarmin && link.DamagedLines) {
    const long damaged = link.DamagedLines();
    NoteDamagedLines(int(std::clamp(damaged - damagedAtStart_, 0L, long(INT_MAX))));
    damagedAtStart_ = damaged;
  }
  silenceWatch_->stop();
  hourglass_ = false;
  unsetCursor();
  ok_->setEnabled(true);
  cancel_->setEnabled(true);
  releasePortLater();
  switch (kind_) {
    case Kind::Waypoints:
      setChoicesEnabled(true);
      labelWP_->setText(completedText(labelWP_->text()));
      if (!isGarmin) progress_->setValue(progress_->maximum());
      break;
    case Kind::Routes:
      labelWP_->setText(completedText(labelWP_->text()));
      break;
    case Kind::Tracks: {
      setChoicesEnabled(true);
      if (isGarmin) {
        labelWP_->setText(completedText(labelWP_->text()));
      } else {
        const DownloadLink& link = downloadLink();
        const int points = link.MagellanTrackPointCount ? link.MagellanTrackPointCount() : 0;
        labelWP_->setText(completedText(exchangetexts::MagellanTrackPoints(points)));
        progress_->setValue(progress_->maximum());
      }
      break;
    }
  }
}

void DownloadWindow::releasePortLater() {
  // Called from inside the packet handler, which acknowledges the transfer-complete packet
  // after it returns; a new OK in the meantime opens the port again for itself.
  QTimer::singleShot(0, this, [this] {
    if (hourglass_ || closing_) return;
    if (QTimer* lines = downloadLink().gpstimer ? downloadLink().gpstimer() : nullptr) lines->stop();
    if (comm::CommControl* port = downloadLink().garminPort ? downloadLink().garminPort() : nullptr)
      if (port->PortOpen()) port->setPortOpen(false);
  });
}

void DownloadWindow::c_cancel_Click() { CloseTransferWindow(this); }

void DownloadWindow::closeEvent(QCloseEvent* e) {
  Unload(true);
  e->accept();
}

void DownloadWindow::Unload(bool closing) {
  if (unloaded_) return;
  unloaded_ = true;
  closing_ = true;
  timer1_->stop();
  silenceWatch_->stop();
  DownloadLink& link = downloadLink();
  // A send still waiting for its acknowledgement ends with the window.
  if (waiting_ && link.setAbortSend) link.setAbortSend(true);
  // Destroyed without being closed, the window goes down with the main window, which
  // takes its port and timer along: they are not touched then.
  if (closing) {
    if (QTimer* lines = link.gpstimer ? link.gpstimer() : nullptr) {
      if (lines->isActive()) {
        lines->stop();
        QCoreApplication::processEvents();
      }
    }
    if (comm::CommControl* port = link.garminPort ? link.garminPort() : nullptr)
      if (port->PortOpen()) port->setPortOpen(false);
  }
  auto& m = shared().mainwin;
  m.menu(QStringLiteral("c_start")).enabled = true;
  m.menu(QStringLiteral("c_telephone")).enabled = true;
  if (g_bound == this) {
    g_bound = nullptr;
    // A transfer given up: what it received of a route or track is not stored.
    DiscardReceivedObjects();
  }
  ReleaseGarminTransferWindow(this);
  if (CurrentTransferProgress() == this) SetTransferProgress(nullptr);
}

void DownloadWindow::ListTracks_Click() {
  if (QListWidgetItem* item = listTracks_->item(ui::ChosenRow(listTracks_))) editTrack_->setText(item->text());
}

void DownloadWindow::EditTrack_Validate() {
  QString text = editTrack_->text();
  if (!text.isEmpty()) {
    text = text.trimmed().left(50);
    text.remove(QLatin1Char('\''));
    text.remove(QLatin1Char('"'));
  }
  if (text.isEmpty()) text = exchangetexts::DefaultTrackName();
  if (text != editTrack_->text()) editTrack_->setText(text);
}

void DownloadWindow::ButtonEdit_Click() {
  if (listTracks_->count() == 0) return;
  // The track the list shows as chosen, the one whose name the field was given.
  QListWidgetItem* item = listTracks_->item(ui::ChosenRow(listTracks_));
  if (!item) {
    ui::ShowMessage(exchangetexts::NoTrackSelected(), ui::Icon::Information);
    return;
  }
  EditTrack_Validate();  // the field is left for the button
  const auto& db = shared().db.MainDb;
  if (!db) return;
  const long long key = item->data(Qt::UserRole).toLongLong();
  const QString description = editTrack_->text();
  try {
    const auto rows = db->QueryNative(QStringLiteral("SELECT description FROM Tracks WHERE track = ?1"), {key});
    if (rows.isEmpty()) return;
    try {
      jet::InTransaction(*db, [&] {
        db->ExecuteNative(QStringLiteral("UPDATE Tracks SET description = ?1 WHERE track = ?2"), {description, key});
      });
      item->setText(description);
    } catch (const jet::Error&) {
      editTrack_->setText(rows.first().first().toString());
    }
  } catch (const jet::Error&) {
  }
}

gpsdwps::gpsdwps(QWidget* parent) : DownloadWindow(Kind::Waypoints, QStringLiteral("gpsdwps"), parent) {}
gpsdrts::gpsdrts(QWidget* parent) : DownloadWindow(Kind::Routes, QStringLiteral("gpsdrts"), parent) {}
gpsdtrk::gpsdtrk(QWidget* parent) : DownloadWindow(Kind::Tracks, QStringLiteral("gpsdtrk"), parent) {}

}  // namespace bw::exchange
