// Small routines: colours, shifts, Garmin semicircles and DLE doubling, locale separators.
#include <QLocale>
#include <cmath>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"

namespace bw::bridge {

namespace {

char latin1Or(const QString& s, char fallback) {
  if (s.isEmpty()) return fallback;
  const char16_t c = s.at(0).unicode();
  return c > 0 && c < 256 ? char(c) : fallback;
}

// The first character of a date or time format that is not part of a field.
char separatorIn(const QString& format, char fallback) {
  for (QChar c : format) {
    if (!c.isLetter() && c != u'\'' && !c.isSpace()) return latin1Or(QString(c), fallback);
  }
  return fallback;
}

}  // namespace

Separators separatorsOf(const QLocale& locale) {
  Separators s;
  s.decimal = latin1Or(locale.decimalPoint(), '.');
  s.thousands = latin1Or(locale.groupSeparator(), ',');
  s.date = separatorIn(locale.dateFormat(QLocale::ShortFormat), '/');
  s.time = separatorIn(locale.timeFormat(QLocale::ShortFormat), ':');
  return s;
}

namespace {
// Read once, when the library is loaded.
const Separators kLoadTimeSeparators = separatorsOf(QLocale::system());
}  // namespace

}  // namespace bw::bridge

extern "C" {

int32_t KrShiftLeft(int32_t value, int32_t count) { return int32_t(uint32_t(value) << (count & 31)); }

int32_t KrShiftRight(int32_t value, int32_t count) { return int32_t(uint32_t(value) >> (count & 31)); }

void KrGetRGB(int32_t colour, int32_t* first, int32_t* second, int32_t* third) {
  if (first) *first = (colour >> 16) & 255;
  if (second) *second = (colour >> 8) & 255;
  if (third) *third = colour & 255;
}

void KrGetBGR(int32_t colour, int32_t* first, int32_t* second, int32_t* third) {
  KrGetRGB(colour, first, second, third);
}

int32_t KrComposeRGB(int32_t first, int32_t second, int32_t third) {
  return (first & 255) << 16 | (second & 255) << 8 | (third & 255);
}

int32_t KrComposeBGR(int32_t first, int32_t second, int32_t third) { return KrComposeRGB(first, second, third); }

void KrDegToSemiStr(double degrees, int32_t* semicircles) {
  if (!semicircles) return;
  const double v = std::nearbyint(degrees * 2147483648.0 / 180.0);
  // Kept to the low 32 bits: 180 degrees is the same as -180.
  const int64_t whole = std::isfinite(v) && std::abs(v) < 9.2e18 ? int64_t(v) : 0;
  *semicircles = int32_t(uint32_t(uint64_t(whole)));
}

uint16_t KrDLEStuffing(const uint8_t* source, uint16_t count, uint8_t* target) {
  if (!source || !target) return 0;
  uint32_t pos = 0;
  for (uint32_t i = 0; i < count; ++i) {
    target[pos++] = source[i];
    if (source[i] == 16) target[pos++] = 16;
  }
  // The length is an unsigned 16-bit value; a stuffed packet beyond 65535 bytes wraps.
  return uint16_t(pos);
}

int32_t KrGetDateTimeSeparators(char* dateSeparator, char* timeSeparator) {
  if (dateSeparator) *dateSeparator = bw::bridge::kLoadTimeSeparators.date;
  if (timeSeparator) *timeSeparator = bw::bridge::kLoadTimeSeparators.time;
  return 1;
}

char KrGetDecimalSeparator(char* buffer) {
  if (buffer) *buffer = bw::bridge::kLoadTimeSeparators.decimal;
  return bw::bridge::kLoadTimeSeparators.decimal;
}

char KrGetThousandSeparator(char* buffer) {
  if (buffer) *buffer = bw::bridge::kLoadTimeSeparators.thousands;
  return bw::bridge::kLoadTimeSeparators.thousands;
}
}
