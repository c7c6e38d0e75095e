#include "nmea/simulator.h"

#include <algorithm>
#include <cmath>

#include "geodesy/sailing.h"
#include "nmea/nmeafields.h"
#include "store/state.h"

namespace bw::nmea {

namespace {

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString withChecksum(QString sentence) { return AppendNmeaChecksum(sentence); }

// 1 mbar = 100 Pa; 1 inHg = 3386.389 Pa.
constexpr double kInchesHgPerMillibar = 100.0 / 3386.389;

}  // namespace

QString NmeaNumber(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  // A tiny negative value must not be written as "-0.0".
  if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
    text.remove(0, 1);
  return text;
}

QString NmeaDegreesMinutes(double absDegrees, int degreeDigits, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 8) decimals = 8;
  const double scale = std::pow(10.0, decimals);
  // Rounded once in whole units of the last written digit, so 59.9996 minutes at three
  // decimals becomes the next degree and 00.000, never 60.000.
  const long long units = std::llround(std::fabs(absDegrees) * 60.0 * scale);
  const long long perDegree = 60LL * (long long)scale;
  const long long degrees = units / perDegree;
  const long long minuteUnits = units % perDegree;
  const long long wholeMinutes = minuteUnits / (long long)scale;
  const long long fraction = minuteUnits % (long long)scale;
  QString text = QStringLiteral("%1").arg(degrees, degreeDigits, 10, QLatin1Char('0')) + twoDigits(int(wholeMinutes));
  if (decimals > 0) text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
  return text;
}

RelativeWind RelativeWindAngle(float windDirection, float heading) {
  double a = std::fmod(double(windDirection) - double(heading), 360.0);
  if (a < 0) a += 360.0;
  // 0..180 to starboard, beyond that the wind comes over the port side.
  if (a <= 180.0) return {float(a), QStringLiteral("R")};
  return {float(360.0 - a), QStringLiteral("L")};
}

double DisplaySpeedToKnots(double value, const QString& units) {
  if (units == QLatin1String("M")) return value / (1.852 / 1.609344);
  if (units == QLatin1String("Km")) return value / 1.852;
  return value;
}

void AdvanceOneSecond(SimulatedVessel& v) {
  NavCalcRecord& nc = shared().navcalc;
  nc.FromLat = v.latitude;
  nc.FromLon = v.longitude;
  nc.Course = v.trueCourse;
  nc.Distance = double(v.speed) / 3600.0;
  if (!RhumbLineDestination(nc)) return;
  v.latitude = nc.ToLat;
  v.longitude = nc.ToLon;
}

QStringList SimulatorSentences(const SimulatedVessel& v, const SimulatorClock& clock) {
  // The PC's local wall clock less the "Local time" shift is the receiver's UTC; the date
  // moves with it across midnight.
  const QDateTime wall(clock.localNow.date(), clock.localNow.time(), Qt::UTC);
  const QDateTime utc = wall.addSecs(-qint64(clock.localTimeHours) * 3600);
  const QTime t = utc.time();
  const QDate d = utc.date();
  // Minutes without a fraction ("5230") read as 5230 minutes in every receiver's parser,
  // ours included: at least one decimal is written whatever the setting.
  const int decimals = std::max(1, clock.positionDecimals);

  QString rmc = QStringLiteral("$GPRMC,") + twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second()) +
                QStringLiteral(",A,");
  rmc += NmeaDegreesMinutes(v.latitude, 2, decimals) + QLatin1Char(',') +
         (v.latitude >= 0 ? QLatin1Char('N') : QLatin1Char('S')) + QLatin1Char(',');
  rmc += NmeaDegreesMinutes(v.longitude, 3, decimals) + QLatin1Char(',') +
         (v.longitude >= 0 ? QLatin1Char('E') : QLatin1Char('W')) + QLatin1Char(',');
  rmc += NmeaNumber(v.speed) + QLatin1Char(',') + NmeaNumber(v.trueCourse) + QLatin1Char(',');
  rmc += twoDigits(d.day()) + twoDigits(d.month()) + twoDigits(d.year() % 100) + QLatin1Char(',');
  // Variation and its side, both empty when there is none, then the mode: twelve fields,
  // so that every reader finds the mode where the standard puts it.
  if (clock.nmeaVariation != 0)
    rmc += NmeaNumber(std::fabs(clock.nmeaVariation)) + QLatin1Char(',') +
           (clock.nmeaVariation >= 0 ? QLatin1Char('E') : QLatin1Char('W'));
  else
    rmc += QLatin1Char(',');
  rmc += QStringLiteral(",A");

  const QString mtw = QStringLiteral("$GPMTW,") + NmeaNumber(v.waterTemp) + QStringLiteral(",C");
  const QString vhw = QStringLiteral("$GPVHW,") + NmeaNumber(v.trueCourse) + QStringLiteral(",T,") +
                      NmeaNumber(v.magCourse) + QStringLiteral(",M,") + NmeaNumber(v.speed) + QStringLiteral(",N,") +
                      NmeaNumber(double(v.speed) * 1.852) + QStringLiteral(",K");
  const RelativeWind wind = RelativeWindAngle(v.windDirection, v.magCourse);
  const QString vwr = QStringLiteral("$GPVWR,") + NmeaNumber(wind.angle) + QLatin1Char(',') + wind.side +
                      QLatin1Char(',') + NmeaNumber(v.windSpeed) + QStringLiteral(",N,") +
                      NmeaNumber(double(v.windSpeed) * 1852.0 / 3600.0) + QStringLiteral(",M,") +
                      NmeaNumber(double(v.windSpeed) * 1.852) + QStringLiteral(",K");
  // Inches of mercury and bars, as the standard has them: 1013 mbar is 29.91 inHg and
  // 1.0130 bar.
  const QString mmb = QStringLiteral("$GPMMB,") + NmeaNumber(double(v.pressure) * kInchesHgPerMillibar, 2) +
                      QStringLiteral(",I,") + NmeaNumber(double(v.pressure) / 1000.0, 4) + QStringLiteral(",B");
  const QString dbt = QStringLiteral("$GPDBT,") + NmeaNumber(double(v.depth) / 0.3048) + QStringLiteral(",f,") +
                      NmeaNumber(v.depth) + QStringLiteral(",M,") + NmeaNumber(double(v.depth) / 1.829) +
                      QStringLiteral(",F");
  return {withChecksum(rmc), withChecksum(mtw), withChecksum(vhw),
          withChecksum(vwr), withChecksum(mmb), withChecksum(dbt)};
}

}  // namespace bw::nmea
