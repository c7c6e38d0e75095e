#pragma once
// Fakes shared by the Garmin tests: a port that records what is written and feeds what a
// receiver would send, and a transfer window that records its labels and progress.
#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "store/state.h"

namespace bw::test {

inline QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

class FakeReceiverPort : public exchange::ReceiverPort {
 public:
  bool open = true;
  QByteArray incoming;
  std::vector<QByteArray> written;
  // Called after each write with the bytes written; may queue an answer in `incoming`.
  std::function<void(const QByteArray&)> onWrite;

  bool isOpen() const override { return open; }
  QByteArray read() override {
    QByteArray out;
    out.swap(incoming);
    return out;
  }
  bool write(const QByteArray& bytes) override {
    if (!open) return false;
    written.push_back(bytes);
    if (onWrite) onWrite(bytes);
    return true;
  }
};

class FakeTransferView : public exchange::GarminTransferView {
 public:
  QString gps, record;
  std::vector<QString> records;  // every record label in order
  int minimum = 0, maximum = 100, value = 0;
  bool timerStopped = false, isBusy = false, wpts = false, rte = false;
  int completes = 0;

  QString gpsLabel() const override { return gps; }
  void setGpsLabel(const QString& t) override { gps = t; }
  void setRecordLabel(const QString& t) override {
    record = t;
    records.push_back(t);
  }
  int progressValue() const override { return value; }
  int progressMaximum() const override { return maximum; }
  void setProgress(int mn, int mx, int v) override {
    minimum = mn;
    maximum = mx;
    value = v;
  }
  void setProgressValue(int v) override { value = v; }
  void stopReplyTimer() override { timerStopped = true; }
  void transferComplete() override { ++completes; }
  void setBusy(bool b) override { isBusy = b; }
  bool busy() const override { return isBusy; }
  bool receivedWaypoints() const override { return wpts; }
  bool receivedRoutes() const override { return rte; }
};

// Resets the link, the route state and the store routines, and installs the fakes for one
// test; the link's waits turn by feeding the port's queued bytes to the receive event.
class GarminLinkFixture {
 public:
  FakeReceiverPort port;
  FakeTransferView view;
  std::vector<int> pauses;

  explicit GarminLinkFixture(const QString& device = exchange::kTransferGarmin) {
    exchange::resetReceiverLink();
    exchange::garminRouteState() = {};
    exchange::garminStoreRoutines() = {};
    shared().transfer.TransferDevice = device;
    exchange::SetReceiverPort(&port);
    exchange::SetGarminTransferView(&view);
    exchange::receiverLinkHooks().pause = [this](int ms) { pauses.push_back(ms); };
    exchange::receiverLinkHooks().yield = [] { exchange::Garmin_OnComm(); };
    exchange::receiverLinkHooks().replyLimitMs = 2000;
  }
  ~GarminLinkFixture() {
    exchange::SetReceiverPort(nullptr);
    exchange::SetGarminTransferView(nullptr);
    exchange::receiverLinkHooks() = {};
    exchange::garminStoreRoutines() = {};
    exchange::resetReceiverLink();
  }
  // Feeds bytes as a receive event would.
  void receive(const QByteArray& bytes) {
    port.incoming.append(bytes);
    exchange::Garmin_OnComm();
  }
};

}  // namespace bw::test
