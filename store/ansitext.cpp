#include "store/ansitext.h"

#include <QList>
#include <QStringView>
#include <array>
#include <utility>

namespace bw::ansi {

namespace {

// Windows-1252 0x80-0x9F; 0 where the code page assigns nothing.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kNoPlainForm = char(0xA4);  // ¤

// The byte of a code point the code page holds; 0 when it holds none.
char codeOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return char(0x80 + i);
  return 0;
}

// Look-alikes that no decomposition gives: dashes, primes, spaces of other widths, and
// letters with a stroke.
constexpr std::pair<char32_t, char> kLookAlikes[] = {
    {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},  {0x2015, '-'}, {0x2212, '-'}, {0x2043, '-'}, {0x201B, '\''},
    {0x2032, '\''}, {0x02B9, '\''}, {0x02BC, '\''}, {0x201F, '"'}, {0x2033, '"'}, {0x02BA, '"'}, {0x2002, ' '},
    {0x2003, ' '},  {0x2004, ' '},  {0x2005, ' '},  {0x2006, ' '}, {0x2007, ' '}, {0x2008, ' '}, {0x2009, ' '},
    {0x200A, ' '},  {0x202F, ' '},  {0x205F, ' '},  {0x3000, ' '}, {0x0141, 'L'}, {0x0142, 'l'}, {0x0110, 'D'},
    {0x0111, 'd'},  {0x0126, 'H'},  {0x0127, 'h'},  {0x0131, 'i'}, {0x0166, 'T'}, {0x0167, 't'}, {0x2044, '/'},
    {0x2215, '/'},  {0x2217, '*'}};

char lookAlike(char32_t c) {
  for (const auto& [from, to] : kLookAlikes)
    if (from == c) return to;
  return 0;
}

void append(QByteArray& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
    return;
  }
  if (const char b = codeOf(c)) {
    out += b;
    return;
  }
  if (const char b = lookAlike(c)) {
    out += b;
    return;
  }
  // The compatibility decomposition without its accents: "ő" is "o", "ﬁ" is "fi".
  const QString parts = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
  // An accent on its own (typed after its letter) is dropped.
  QByteArray plain;
  for (const char32_t p : parts.toUcs4()) {
    const QChar::Category cat = QChar::category(p);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing) continue;
    char b = codeOf(p);
    if (!b) b = lookAlike(p);
    if (!b) {
      out += kNoPlainForm;
      return;
    }
    plain += b;
  }
  out += plain;
}

}  // namespace

QByteArray Encode(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const char32_t c : text.toUcs4()) append(out, c);
  return out;
}

bool Holds(QStringView text) {
  for (const char32_t c : text.toUcs4())
    if (c >= 0x80 && codeOf(c) == 0) return false;
  return true;
}

QString Decode(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    const char16_t high = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : 0;
    to[i] = QChar(b >= 0x80 && b < 0xA0 ? (high ? high : char16_t(0xFFFD)) : char16_t(b));
  }
  return out;
}

}  // namespace bw::ansi
