#pragma once
// An NMEA 0183 line checked as a listening instrument would: "$", talker and name, fields,
// "*" and a checksum recomputed here, CR LF. Written from the standard's layout, not from
// the program's builders.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cmath>

namespace bw::test {

struct NmeaLine {
  bool ok = false;     // framing and checksum right
  QString talker;      // "GP"
  QString name;        // "RMB"
  QStringList fields;  // fields after the name, 1-based as fields[0] = field 1
  QString field(int n) const { return n >= 1 && n <= fields.size() ? fields[n - 1] : QString(); }
};

inline NmeaLine ParseNmea(const QString& line) {
  NmeaLine out;
  QString s = line;
  if (s.endsWith(QLatin1String("\r\n"))) s.chop(2);
  if (!s.startsWith(QLatin1Char('$'))) return out;
  const int star = s.lastIndexOf(QLatin1Char('*'));
  if (star < 0 || star + 3 != s.size()) return out;
  unsigned x = 0;
  for (QChar c : s.mid(1, star - 1)) x ^= c.unicode();
  bool hexOk = false;
  const unsigned given = s.mid(star + 1).toUInt(&hexOk, 16);
  if (!hexOk || given != x || s.mid(star + 1) != s.mid(star + 1).toUpper()) return out;
  const QStringList parts = s.mid(1, star - 1).split(QLatin1Char(','));
  const QString head = parts.first();
  out.name = head.right(3);
  out.talker = head.left(head.size() - 3);
  out.fields = parts.mid(1);
  out.ok = true;
  return out;
}

// "5230.000" + "N" -> 52.5; a field that is not a position gives NaN.
inline double NmeaDegrees(const QString& value, const QString& hemi, int degreeDigits) {
  if (value.size() < degreeDigits + 2) return std::nan("");
  bool ok1 = false, ok2 = false;
  const double deg = value.left(degreeDigits).toDouble(&ok1);
  const double min = value.mid(degreeDigits).toDouble(&ok2);
  if (!ok1 || !ok2 || min >= 60) return std::nan("");
  const double v = deg + min / 60.0;
  return hemi == QLatin1String("S") || hemi == QLatin1String("W") ? -v : v;
}

// The lines of a byte stream, each with its CR LF; false when a line lacks it.
inline QStringList SplitLines(const QByteArray& bytes, bool* allCrLf = nullptr) {
  QStringList out;
  bool crlf = true;
  for (QByteArray part : bytes.split('\n')) {
    if (part.isEmpty()) continue;
    if (!part.endsWith('\r')) crlf = false;
    out << QString::fromLatin1(part) + QLatin1Char('\n');
  }
  if (allCrLf) *allCrLf = crlf;
  return out;
}

// The sphere of the sailing routines: one nautical mile per minute of arc.
inline const char* kSphereRadius = "6366707.019493707";

}  // namespace bw::test
