#include "exchange/exchangefile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bw::exchange {

namespace {

// Windows-1252 0x80-0x9F; the rest of the code page is Latin-1. Unassigned bytes become
// the replacement character.
constexpr char16_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

float LittleEndianFloat(const char* p) {
  const uint32_t bits = uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
                        uint32_t(uint8_t(p[3])) << 24;
  return std::bit_cast<float>(bits);
}

}  // namespace

QString DecodeAnsi(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    to[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
  }
  return out;
}

ExchangeRecord DecodeExchangeRecord(const char* bytes) {
  ExchangeRecord r;
  const uint8_t kind = uint8_t(bytes[0]);
  r.kind = QChar(kind >= 0x80 && kind < 0xA0 ? kHigh[kind - 0x80] : char16_t(kind));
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
  if (trailingBytes) *trailingBytes = int(contents.size() % kRecordSize);
  return records;
}

QString TrimmedText(const QString& text) {
  qsizetype begin = 0, end = text.size();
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
  return std::isfinite(record.value1) && record.value1 >= 0.0f && record.value1 < 10800.0f;
}

}  // namespace bw::exchange
