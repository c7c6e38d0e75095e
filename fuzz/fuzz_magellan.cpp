// Arbitrary bytes as Magellan receiver text and as an exchange file: through the line
// reader with its record handlers, once as they came and once with every "$PMGN" line
// given a good checksum (the checksum gate would keep most mutations away from the
// record parsers), and through the exchange-record reader. Nothing may crash, hang, grow without bound or do anything
// undefined.
//
// No ports, timers, files or database: the handlers talk to a target that only counts.
// Each input starts from a fresh receiver.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/exchangefile.h"
#include "exchange/magellan.h"

namespace {

using namespace bw::magellan;

struct CountingTarget : MagellanTarget {
  Progress bar;
  bool window = true;
  long calls = 0;
  bool hasWindow() const override { return window; }
  QString last;
  void setIdentity(const Identity& id) override { calls += id.productId >= 0; }
  Progress progress() const override { return bar; }
  void setProgress(const Progress& p) override { bar = p; }
  void setReceiverCaption(const QString& c) override { last = c; }
  void setRecordCaption(const QString& c) override { last = c; }
  void transferComplete() override { ++calls; }
  void storeWaypoint(const Position& p, const QString&, QString& ident, QString& comment) override {
    if (!(p.latitude >= -90 && p.latitude <= 90 && p.longitude >= -180 && p.longitude <= 180)) __builtin_trap();
    if (ident.size() != 6 || comment.size() != 40) __builtin_trap();
    ++calls;
  }
  void beginRoute(const QString& description, int, int) override { last = description; }
  void storeRoutePoint(QString& ident) override {
    if (ident.size() != 6) __builtin_trap();
    ++calls;
  }
  void storeTrackPoint(const TrackRecord& p) override { calls += p.time.isValid(); }
  void clearNewTrack() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));

  // As received, in slices as receive events deliver it.
  MagellanReceiver receiver;
  CountingTarget target;
  target.window = size % 3 != 0;
  for (qsizetype i = 0; i < text.size(); i += 300) {
    QString buffer = text.mid(i, 300);
    receiver.gpstimer_Timer(buffer, target);
    if (!buffer.isEmpty()) __builtin_trap();
    if (receiver.MagellanLine.size() > MagellanReceiver::kMaxLineLength) __builtin_trap();
  }

  // The sentences that the checksum gate dropped once more, closed with a good checksum.
  QString closed, body, checksum;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    const QStringView line = QStringView(text).mid(start, i - start);
    start = i + 1;
    if (line.isEmpty()) continue;
    // Lines that passed the gate were handled in the first pass already.
    if (line.startsWith(QLatin1String("$PMGN")) && line.size() < MagellanReceiver::kMaxLineLength - 3 &&
        !SplitLine(line, body, checksum)) {
      const qsizetype star = line.indexOf(QLatin1Char('*'));
      const QStringView sentence = star >= 0 ? line.left(star) : line;
      closed += sentence;
      closed += QLatin1Char('*');
      closed += Checksum(sentence);
      closed += QLatin1String("\r\n");
    }
  }
  receiver.gpstimer_Timer(closed, target);

  // Whatever the uploads build must read back.
  if (size >= 16) {
    double lat, lon;
    std::memcpy(&lat, data, 8);
    std::memcpy(&lon, data + 8, 8);
    const QString ident = text.mid(16, 8), comment = text.mid(24, 50);
    const QString wpl = WaypointSentence(lat, lon, ident, comment);
    if (!wpl.isEmpty()) {
      const auto back = ParseWaypoint(wpl);
      if (!back || !back->hasComment) __builtin_trap();
    }
    const QString rte = RoutePointsSentence(int(data[0]), int(data[1]), int(data[2]), ident, comment);
    if (!ParseRoute(rte)) __builtin_trap();
  }

  // As an exchange file.
  int tail = 0;
  const auto records = bw::exchange::ReadExchangeRecords(QByteArrayView(data, qsizetype(size)), &tail);
  if (records.size() != qsizetype(size) / bw::exchange::kRecordSize || tail >= bw::exchange::kRecordSize)
    __builtin_trap();
  for (const auto& r : records) {
    (void)bw::exchange::IsPosition(r);
    (void)bw::exchange::IsProximity(r);
    if (bw::exchange::TrimmedText(r.text).size() > bw::exchange::kTextSize) __builtin_trap();
  }
  return 0;
}
