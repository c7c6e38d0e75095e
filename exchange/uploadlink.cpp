/*
 * Keeps the one UploadReceiver that the upload windows use, and works the main window's port and
 * line-reader timer for it. Until SetUploadReceiver puts another in its place, installed() holds a
 * RefusingReceiver, which opens the real port but fails each send. The port and timer functions
 * fetch the main window's services at each call, so they also work out quietly when there is no
 * main window.
 */
#include "exchange/uploadlink.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/comm/commcontrol.h"
#include "store/mainwinservices.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw::exchange {

namespace {

// Until the program installs its receiver: the port is real, nothing answers.
class RefusingReceiver : public UploadReceiver {
 public:
  QString TransferDevice() const override { return device_; }
  void setTransferDevice(const QString& device) override { device_ = device; }
  bool OpenReceiverPort(const QString& device) override { return OpenMainReceiverPort(device, &refusal_); }
  QString ReceiverPortRefusal() const override { return refusal_; }
  void CloseReceiverPort() override { CloseMainReceiverPort(); }
  void StopLineReader() override { StopMainLineReader(); }
  int ReceiverProductId() const override { return productId_; }
  void setReceiverProductId(int id) override { productId_ = id; }
  bool ProtocolsPending() const override { return pending_; }
  void setProtocolsPending(bool pending) override { pending_ = pending; }
  bool AbortSend() const override { return abort_; }
  void setAbortSend(bool abort) override { abort_ = abort; }
  bool Capability(const char*) const override { return false; }
  bool HasWaypointRecordFormat(uint8_t) const override { return false; }
  ReceiverIds Ids() const override { return {}; }
  // Nothing answers: the windows say that no receiver was found.
  bool GarminSendPacket(const QByteArray&) override {
    // With abort_ set, the inherited LastSendOutcome(false) gives Unanswered; without it the same
    // failure would count as Refused.
    abort_ = true;
    return false;
  }
  QByteArray GarminEncodeWaypoint(uint8_t, QString&, const QByteArray&, const QByteArray&, QString&, float) override {
    return {};
  }
  QString MagellanWaypointSentence(float, float, const QString&, const QString&) override { return {}; }

 private:
  QString device_;
  int productId_ = 0;
  bool pending_ = false;
  bool abort_ = false;
  QString refusal_;
};

// Created at first use, so there is a receiver however early the first caller comes.
std::shared_ptr<UploadReceiver>& installed() {
  static std::shared_ptr<UploadReceiver> r = std::make_shared<RefusingReceiver>();
  return r;
}

}  // namespace

// The reference lasts only as long as the installed object, so fetch it anew after
// SetUploadReceiver.
UploadReceiver& uploadReceiver() { return *installed(); }

void SetUploadReceiver(std::shared_ptr<UploadReceiver> receiver) {
  // Null is replaced here because uploadReceiver() dereferences the pointer unchecked.
  installed() = receiver ? std::move(receiver) : std::make_shared<RefusingReceiver>();
}

bool OpenMainReceiverPort(const QString& device, QString* refusal) {
  MainWindowServices* main = mainWindowServices();
  comm::CommControl* port = main ? main->Garmin() : nullptr;
  if (!port) {
    if (refusal) *refusal = shared().texts.MsgCommSettingsNotCorrectPlease;
    return false;
  }
  const bool magellan = device == QLatin1String("Magellan");
  if (!OpenReceiverPortFor(*port, magellan, refusal)) return false;
  // `main` cannot be null at this point, since that would have left `port` null and returned
  // above. The timer starts only once the port is open.
  if (magellan && main->gpstimer()) main->gpstimer()->start();
  return true;
}

void CloseMainReceiverPort() {
  if (MainWindowServices* main = mainWindowServices(); main && main->Garmin() && main->Garmin()->PortOpen())
    main->Garmin()->setPortOpen(false);
}

void StopMainLineReader() {
  MainWindowServices* main = mainWindowServices();
  if (!main || !main->gpstimer() || !main->gpstimer()->isActive()) return;
  main->gpstimer()->stop();
  // Lets events already queued run before the caller goes on. Other handlers may run here too, so
  // callers must be ready for re-entry; the early return above avoids this when the timer is idle.
  QCoreApplication::processEvents();
}

}  // namespace bw::exchange
