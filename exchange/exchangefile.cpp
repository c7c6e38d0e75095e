/*
 * Turns the raw bytes of an exchange file into records of a kind character, a text and two floats,
 * and checks what they hold. Reading cuts the contents into fixed-size records and decodes each by
 * byte offset. The trimming, naming and range helpers keep no state and work on values the caller
 * passes in.
 */
#include "exchange/exchangefile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "store/ansitext.h"

namespace bw::exchange {

namespace {

float LittleEndianFloat(const char* p) {
  // Built by shifts, so the result does not depend on the host's byte order or on the alignment of
  // p.
  const uint32_t bits = uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
                        uint32_t(uint8_t(p[3])) << 24;
  return std::bit_cast<float>(bits);
}

}  // namespace

QString DecodeAnsi(QByteArrayView bytes) { return ansi::Decode(bytes); }

// Reads up to offset 33 without a length check, so the caller must supply a whole record.
ExchangeRecord DecodeExchangeRecord(const char* bytes) {
  ExchangeRecord r;
  r.kind = ansi::Decode(QByteArrayView(bytes, 1)).at(0);
  r.text = DecodeAnsi(QByteArrayView(bytes + 1, kTextSize));
  r.value1 = LittleEndianFloat(bytes + 26);
  r.value2 = LittleEndianFloat(bytes + 30);
  return r;
}

QList<ExchangeRecord> ReadExchangeRecords(QByteArrayView contents, int* trailingBytes) {
  const qsizetype count = contents.size() / kRecordSize;
  QList<ExchangeRecord> records;
  records.reserve(count);
  for (qsizetype k = 0; k < count; ++k) records.append(DecodeExchangeRecord(contents.data() + k * kRecordSize));
  // An incomplete last record is not decoded, only its size is reported.
  if (trailingBytes) *trailingBytes = int(contents.size() % kRecordSize);
  return records;
}

QString TrimmedText(const QString& text) {
  qsizetype begin = 0, end = text.size();
  // Tabs and line breaks are kept.
  auto blank = [](QChar c) { return c == QLatin1Char(' ') || c.unicode() == 0; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

std::optional<QString> UniqueFittedName(const QString& name, int width,
                                        const std::function<bool(const QString&)>& isFree) {
  for (int attempt = 1; attempt <= 999; ++attempt) {
    const QString mark = attempt == 1 ? QString() : QStringLiteral("~") + QString::number(attempt);
    if (mark.size() > width) break;
    // Width 7 turns "Lake House" into "Lake Ho", then, if that is taken, "Lake~2".
    QString start = name.left(width - mark.size());
    // The mark or the cut follows the last character, not a blank.
    if (start.size() < name.size() || !mark.isEmpty())
      while (start.endsWith(QLatin1Char(' '))) start.chop(1);
    const QString candidate = start + mark;
    if (isFree(candidate)) return candidate;
  }
  return std::nullopt;
}

bool IsPosition(const ExchangeRecord& record) {
  return std::isfinite(record.value1) && std::isfinite(record.value2) && std::fabs(record.value1) <= 90.0f &&
         std::fabs(record.value2) <= 180.0f;
}

bool IsProximity(const ExchangeRecord& record) {
  // Unlike the position limits, the upper bound is excluded.
  return std::isfinite(record.value1) && record.value1 >= 0.0f && record.value1 < 10800.0f;
}

}  // namespace bw::exchange
