#pragma once
// Exchange files *.WP, *.RT and *.TRC: fixed 34-byte records, back to back, no header.
//
//   offset 0   1 byte   kind: "A" waypoint, "P" its proximity, "1"-"5" memo lines (.WP only)
//   offset 1   25 bytes text in the Windows ANSI code page, blank-padded
//   offset 26  4 bytes  value 1, IEEE single, little-endian: latitude (north positive), or
//                       for "P" the proximity radius in nautical miles
//   offset 30  4 bytes  value 2, IEEE single, little-endian: longitude (east positive)
//
// This is the pure reader; the imports into the database are in exchangefileimport.h.
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace bw::exchange {

constexpr int kRecordSize = 34;
constexpr int kTextSize = 25;

struct ExchangeRecord {
  QChar kind;
  QString text;  // decoded from Windows-1252, padding kept
  float value1 = 0;
  float value2 = 0;
};

// One record from 34 bytes at `bytes`.
ExchangeRecord DecodeExchangeRecord(const char* bytes);

// Every whole record of a file's contents, in order. A last part shorter than a record is
// no record; `trailingBytes` (when given) receives its length.
QList<ExchangeRecord> ReadExchangeRecords(QByteArrayView contents, int* trailingBytes = nullptr);

// Windows-1252 text (the ANSI code page the files come from) as Unicode.
QString DecodeAnsi(QByteArrayView bytes);

// The text without leading and trailing blanks (NUL padding counts as blank).
QString TrimmedText(const QString& text);

// Whether value 1 and value 2 are a position: finite, within +-90 and +-180.
bool IsPosition(const ExchangeRecord& record);
// A name fitted to a column of `width` characters and made unique among the names taken:
// `name` cut to `width`; while `isFree` refuses it, the name cut shorter and marked "~2",
// "~3" and so on up to "~999" (blanks before a cut or a mark are dropped). None when none
// of them is free.
std::optional<QString> UniqueFittedName(const QString& name, int width,
                                        const std::function<bool(const QString&)>& isFree);

// Whether value 1 is a proximity radius: finite, 0 or more and below 10800 nautical miles.
bool IsProximity(const ExchangeRecord& record);

}  // namespace bw::exchange
