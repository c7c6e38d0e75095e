/*
 * Tests of the upload code talk to a FakeReceiver that UploadDatabase installs through
 * SetUploadReceiver for as long as it lives. GarminSendPacket logs what it is given and picks an
 * outcome from the public knobs, and LastSendOutcome then tells the caller why a send failed. The
 * two waypoint encoders keep their arguments, so a test can check what was asked for apart from
 * what was sent. UploadDatabase fills the shared recordsets on construction and empties them again
 * at the end, while Retype edits a field through key events.
 */
#pragma once
// A fake receiver behind the upload windows' seam: it records every packet and sentence,
// identifies itself (or not) when asked, and refuses a chosen packet. Plus a main database
// with the datum tables open and the common texts.
#include <QCoreApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

#include "chartview/chartlibs.h"
#include "exchange/uploadlink.h"
#include "store/state.h"
#include "tests/navobjects/navdb.h"
#include "texts/commontexts.h"

namespace bw::test {

struct EncodedWaypoint {
  uint8_t pid = 0;
  QString identifier, comment;
  QByteArray latitude, longitude;
  float proximity = 0;
};

struct MagellanWaypoint {
  float latitude = 0, longitude = 0;
  QString identifier, comment;
};

class FakeReceiver : public exchange::UploadReceiver {
 public:
  QString device = QStringLiteral("Garmin");
  bool portOpens = true;
  bool answers = true;         // identifies itself after the request
  // The index counts everything in `sent`, an identification request included. With the request
  // sent first, 2 refuses the second packet after it. -1 switches the knob off.
  int refuseFrom = -1;         // packets from this index on (0-based) are refused
  int skipFrom = -1;           // ... refused five times, and the user lets them go
  int unwritableFrom = -1;     // ... cannot be written: the receiver was unplugged
  QSet<QString> capabilities;  // "A100", "D201", ...
  bool recordFormat = true;    // the capabilities name a waypoint record format we write
  // Runs before the answer is chosen, so it can still change `answers` or `refuseFrom` for the
  // same request.
  std::function<void()> onRequest;
  std::function<void()> onPacket;  // while a later packet waits for its answer

  QList<QByteArray> sent;  // packets and sentences in order
  QList<EncodedWaypoint> encoded;
  QList<MagellanWaypoint> magellan;
  int opens = 0, closes = 0, lineReaderStops = 0;
  bool portOpen = false;

  QString TransferDevice() const override { return device; }
  void setTransferDevice(const QString& d) override { device = d; }
  // Failed attempts count in `opens` too, and the port name plays no part.
  bool OpenReceiverPort(const QString&) override {
    ++opens;
    portOpen = portOpens;
    return portOpens;
  }
  void CloseReceiverPort() override {
    ++closes;
    portOpen = false;
  }
  void StopLineReader() override { ++lineReaderStops; }
  int ReceiverProductId() const override { return productId; }
  void setReceiverProductId(int id) override { productId = id; }
  bool ProtocolsPending() const override { return pending; }
  void setProtocolsPending(bool p) override { pending = p; }
  bool AbortSend() const override { return abort; }
  void setAbortSend(bool a) override { abort = a; }
  bool Capability(const char* flag) const override { return capabilities.contains(QLatin1String(flag)); }
  bool HasWaypointRecordFormat(uint8_t) const override { return recordFormat; }
  exchange::ReceiverIds Ids() const override { return {}; }

  bool GarminSendPacket(const QByteArray& packet) override {
    // A cancel left over from an earlier packet must not spoil this one; for a packet that is no
    // request, only a cancel made inside onPacket counts.
    abort = false;
    // Logged before any check, so unwritten and refused packets are in the list as well, and
    // sent.size() - 1 is the index of the current packet.
    sent << packet;
    last = exchange::SendOutcome::Taken;
    if (!portOpen) {
      last = exchange::SendOutcome::NotWritten;
      return false;
    }
    // The cast matters where char is signed: byte 254 would otherwise read as -2 and never match.
    const bool request = packet == QByteArrayLiteral("$PMGNCMD,VERSION") ||
                         (device == QLatin1String("Garmin") && !packet.isEmpty() && uint8_t(packet[0]) == 254);
    if (request) {
      if (onRequest) onRequest();
      // A request heeds only a refusal from index 0; the other thresholds and later refusals are
      // not looked at here.
      if (refuseFrom == 0) {
        last = exchange::SendOutcome::Refused;
        return false;
      }
      if (!answers) {
        // A Garmin request waits for its acknowledgement until the reply timer gives up.
        if (device == QLatin1String("Garmin")) {
          // `last` stays Taken although the send fails, which is the one case LastSendOutcome
          // passes on to the base class.
          abort = true;
          return false;
        }
        // For other devices the sentence counts as sent, and silence shows only in productId and
        // pending keeping their values.
        return true;
      }
      productId = 151;
      pending = false;
      return true;
    }
    if (onPacket) onPacket();
    const auto from = [this](int index) { return index >= 0 && sent.size() - 1 >= index; };
    last = exchange::SendOutcome::Taken;
    // The first match wins: cancel, unwritable, skipped, refused. With refuseFrom 1 and skipFrom
    // 3, packets 1 and 2 are refused and those from 3 on are skipped.
    if (abort)
      last = exchange::SendOutcome::Unanswered;
    else if (from(unwritableFrom))
      last = exchange::SendOutcome::NotWritten;
    else if (from(skipFrom))
      last = exchange::SendOutcome::Skipped;
    else if (from(refuseFrom))
      last = exchange::SendOutcome::Refused;
    // A skipped packet reports success like a taken one, so only LastSendOutcome tells them apart.
    return last == exchange::SendOutcome::Taken || last == exchange::SendOutcome::Skipped;
  }
  exchange::SendOutcome LastSendOutcome(bool sent) const override {
    return sent || last != exchange::SendOutcome::Taken ? last : exchange::UploadReceiver::LastSendOutcome(sent);
  }
  exchange::SendOutcome last = exchange::SendOutcome::Taken;
  QByteArray GarminEncodeWaypoint(uint8_t pid, QString& identifier, const QByteArray& latitude,
                                  const QByteArray& longitude, QString& comment, float proximity) override {
    encoded << EncodedWaypoint{pid, identifier, comment, latitude, longitude, proximity};
    return QByteArray(1, char(pid)) + QByteArray(1, char(6)) + identifier.toLatin1();
  }
  QString MagellanWaypointSentence(float latitude, float longitude, const QString& identifier,
                                   const QString& comment) override {
    magellan << MagellanWaypoint{latitude, longitude, identifier, comment};
    return QStringLiteral("$PMGNWPL,pos,0,M,") + identifier + QLatin1Char(',') + comment + QStringLiteral(",,0");
  }

  int productId = 0;
  bool pending = false;
  bool abort = false;
};

struct UploadDatabase : NavDatabase {
  std::shared_ptr<FakeReceiver> receiver = std::make_shared<FakeReceiver>();

  UploadDatabase() {
    SetCommonTexts();
    SetMessageTexts();
    auto& d = shared().db;
    d.DatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    d.TargetDatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    d.EllipsoidRs = db->OpenRecordset(QStringLiteral("Ellipsoids"));
    chartlibs::reset();
    // Taken from the program's folder, so the working directory does not matter.
    chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
    exchange::SetUploadReceiver(receiver);
  }
  ~UploadDatabase() {
    // This body runs before the NavDatabase destructor, so the recordsets go while the base part
    // still exists.
    exchange::SetUploadReceiver(nullptr);
    auto& d = shared().db;
    d.DatumRs.reset();
    d.TargetDatumRs.reset();
    d.EllipsoidRs.reset();
  }

  // Type and group 0 are stored as an empty value, but datum 0 is stored as the number 0. Returns
  // the new row's id.
  long long waypoint(const QString& description, double lat, double lon, long type, long group = 0,
                     const jet::Value& memo = {}, double proximity = 0, int datum = 0) {
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                       "approachable, proximity, Datum, memo) VALUES (?1, ?2, ?3, ?4, ?5, -1, ?6, ?7, ?8)"),
        {description, lat, lon, type ? jet::Value(type) : jet::Value(), group ? jet::Value(group) : jet::Value(),
         proximity, datum, memo});
    return count(QStringLiteral("SELECT last_insert_rowid()"));
  }
  long long route(const QString& description, const QList<long long>& points) {
    db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES (?1)"), {description});
    // Has to be read before the points go in, since each insert replaces the last row id.
    const long long r = count(QStringLiteral("SELECT last_insert_rowid()"));
    for (long long wp : points)
      db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"), {r, wp});
    return r;
  }
};

// Selecting the old text first makes the typed text replace it instead of adding to it.
inline void Retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  // Typing nothing over the selection is the user clearing the box.
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
  // No Return is pressed and the focus stays, so QLineEdit would not send this signal by itself.
  QMetaObject::invokeMethod(field, "editingFinished");
}

}  // namespace bw::test
