/*
 * Builds outgoing sentence checksums and turns the latitude and longitude text of incoming
 * sentences into the shared position. Each text is padded to a fixed width, cut by column into
 * degrees and minutes, range-checked and signed by its hemisphere letter. The result goes into
 * shared state as a new fix, then through the shared datum record when receiver and chart datums
 * differ.
 */
#include "nmea/nmeafields.h"

#include "geodesy/datum.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {

QString AppendNmeaChecksum(QString& sentence) {
  if (sentence.isEmpty()) return QString();
  sentence = sentence.trimmed();
  int sum = 0;
  QString body;
  body.reserve(sentence.size() + 3);
  for (QChar c : sentence) {
    if (c == QLatin1Char('*')) break;
    body += c;
    if (c == QLatin1Char('$')) continue;
    // The XOR covers what stands between "$" and "*". A character with no Latin-1 form counts as
    // 0, and the mask keeps the sum within two hex digits.
    sum ^= (c.unicode() < 256 ? c.unicode() : QChar(c).toLatin1()) & 0xFF;
  }
  return body + QLatin1Char('*') + QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

namespace {

// A fraction of 0 to 3 digits, or a point with nothing after it, becomes 4 digits.
QString fillDecimals(QString t) {
  const int p = t.indexOf(QLatin1Char('.')) + 1;  // 1-based, 0 when absent
  // Each padding brings the difference to 4, so no later test matches: "4807.03" has p = 5 and
  // size 7, and becomes "4807.0300".
  if (t.size() - p == 3) t += QStringLiteral("0");
  if (t.size() - p == 2) t += QStringLiteral("00");
  if (t.size() - p == 1) t += QStringLiteral("000");
  if (p == t.size()) t += QStringLiteral("0000");
  return t;
}

struct Field {
  double degrees;
  double minutes;
};

// Degrees of degreeDigits characters, then at most 7 characters of minutes.
Field split(const QString& t, int degreeDigits) {
  // "4807.0380" gives 48 and "07.0380"; a fifth decimal of the minutes falls outside the 7
  // characters and is dropped.
  return Field{Val(t.left(degreeDigits)), Val(t.mid(degreeDigits, 7))};
}

// Minutes of exactly 60 are what some receivers send for a whole degree; the poles and
// the antimeridian themselves are valid positions.
bool inRange(const Field& f, double maxDegrees) {
  if (f.minutes > 60.0) return false;
  if (f.degrees < maxDegrees) return true;
  return f.degrees == maxDegrees && f.minutes == 0.0;
}

}  // namespace

bool ReadNmeaPositionFields(QString lat, const QString& ns, QString lon, const QString& ew, double& latOut,
                            double& lonOut) {
  lat = fillDecimals(lat);
  lon = fillDecimals(lon);
  // The split goes by column, so lost leading zeros must be restored first: "807.0380" becomes
  // "0807.0380", 8 degrees and not 80.
  if (lat.size() < 9) lat = lat.rightJustified(9, QLatin1Char('0'));
  if (lon.size() < 10) lon = lon.rightJustified(10, QLatin1Char('0'));

  const Field la = split(lat, 2);
  if (!inRange(la, 90.0)) return false;
  if (ns != QLatin1String("N") && ns != QLatin1String("S")) return false;
  const Field lo = split(lon, 3);
  if (!inRange(lo, 180.0)) return false;
  if (ew != QLatin1String("E") && ew != QLatin1String("W")) return false;
  // A sign or a stray character inside a field reads as a negative or odd number.
  if (la.degrees < 0 || la.minutes < 0 || lo.degrees < 0 || lo.minutes < 0) return false;

  const TextTables& t = shared().texts;
  const QString nsWord = ns == QLatin1String("N") ? t.WordN : t.WordS;
  const QString ewWord = ew == QLatin1String("E") ? t.WordE : t.WordW;
  // 48 degrees 7.038 minutes give 48.1173; 48 degrees 60 minutes give 49.
  double latValue = la.degrees + la.minutes / 60.0;
  double lonValue = lo.degrees + lo.minutes / 60.0;
  if (nsWord == t.WordS) latValue = -latValue;
  if (ewWord == t.WordW) lonValue = -lonValue;
  if (latValue > 90.0 || latValue < -90.0 || lonValue > 180.0 || lonValue < -180.0) return false;
  latOut = latValue;
  lonOut = lonValue;
  return true;
}

bool ParseNmeaPosition(QString lat, QString ns, QString lon, QString ew) {
  double latValue = 0, lonValue = 0;
  if (!ReadNmeaPositionFields(lat, ns, lon, ew, latValue, lonValue)) return false;
  SharedState& s = shared();
  Measured(s.nav).CurrentLat = float(latValue);
  Measured(s.nav).CurrentLon = float(lonValue);
  s.nav.NewFix = true;
  RecordFix(s.nav, FixCurrencyNow());

  const int32_t receiver = s.settings.ReceiverDatum;
  const int32_t chart = s.chart.ChartDatum;
  // With equal datums the position stored above is already the chart's.
  if (receiver == chart) return true;
  // The shared record carries both input and result, so all four inputs are set before the call
  // and the converted position is read back from it afterwards.
  NavCalcRecord& nc = s.navcalc;
  nc.FromLat = Measured(s.nav).CurrentLat;
  nc.FromLon = Measured(s.nav).CurrentLon;
  nc.FromDatum = receiver;
  nc.ToDatum = chart;
  ConvertDatum(nc);
  Measured(s.nav).CurrentLat = float(nc.ToLat);
  Measured(s.nav).CurrentLon = float(nc.ToLon);
  return true;
}

}  // namespace bw
