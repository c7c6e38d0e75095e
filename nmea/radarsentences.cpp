// Other vessels: radar targets from TLL and TTM, and the own "$SHIPS" report line that
// keeps table Ships.
#include <QDateTime>
#include <exception>

#include "geodesy/datum.h"
#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/readings.h"
#include "nmea/sentences.h"
#include "nmea/vesselheading.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/receiveryear.h"

namespace bw::nmea {

namespace {

// The entry of a target number, added at the end when the number is new.
RadarTarget& targetEntry(int32_t number, const QString& newCondition) {
  NavigationState& n = nav();
  const int count = std::min<int>(n.RadarTargetCount, int(n.RadarTargets.size()));
  for (int i = 0; i < count; ++i)
    if (n.RadarTargets[size_t(i)].TargetNumber == number) return n.RadarTargets[size_t(i)];
  n.RadarTargets.resize(size_t(count) + 1);
  n.RadarTargetCount = count + 1;
  RadarTarget& t = n.RadarTargets.back();
  t = RadarTarget{};
  t.TargetCondition = newCondition;
  return t;
}

// What the chart drew of the target before this report: where it was, its status, and
// whether it could be placed at all.
struct DrawnTarget {
  float lat, lon;
  QString condition;
  bool placed;
};
DrawnTarget drawnTarget(const RadarTarget& t) { return {t.TargetLat, t.TargetLon, t.TargetCondition, t.TargetPlaced}; }

// The chart redraws its targets when one moved or changed status, and also when one can no
// longer be placed (the fix or heading it was reckoned from went) or can be again: its old
// place would stay drawn where the target no longer is.
void raisePlotRequest(const RadarTarget& t, const DrawnTarget& before) {
  if (t.TargetCondition != before.condition || t.TargetPlaced != before.placed || t.TargetLat != before.lat ||
      t.TargetLon != before.lon)
    shared().chart.RequestPlotRadar = true;
}

}  // namespace

bool processtll() {
  // $RATLL,01,5251.010,N,00518.820,E,BUOY 1,094736,T,*hh
  //  1 target number  2 latitude  3 N/S  4 longitude  5 E/W  6 target name
  //  7 UTC time (not used)  8 status: L lost, Q query, T tracking  9 reference target
  double lat = 0, lon = 0;
  if (!ReadPositionFields(Field(2), Field(3), Field(4), Field(5), lat, lon)) return false;
  SharedState& s = shared();
  NavCalcRecord& nc = s.navcalc;
  const int32_t receiver = s.settings.ReceiverDatum, chart = s.chart.ChartDatum;
  if (receiver != chart) {
    nc.FromLat = lat;
    nc.FromLon = lon;
    nc.FromDatum = receiver;
    nc.ToDatum = chart;
    ConvertDatum(nc);
    lat = nc.ToLat;
    lon = nc.ToLon;
  }
  const int32_t number = Whole32(Num(1));
  RadarTarget& t = targetEntry(number, QStringLiteral(" "));
  const DrawnTarget before = drawnTarget(t);

  // Range and bearing from where the vessel is now; from where it was last they say nothing.
  const std::optional<VesselPoint> vessel = Readings().Position();
  const VesselPoint from = vessel.value_or(Readings().LastPosition().value_or(VesselPoint{}));
  nc.FromLat = from.lat;
  nc.FromLon = from.lon;
  nc.FromDatum = nc.ToDatum = receiver;
  nc.ToLat = lat;
  nc.ToLon = lon;
  RhumbLineCourseDistance(nc);

  t.TargetLat = float(lat);
  t.TargetLon = float(lon);
  t.TargetNumber = number;
  t.TargetDistance = float(nc.Distance);
  t.TargetBearing = float(nc.Course);
  t.TargetRangeKnown = vessel.has_value();
  t.TargetPlaced = true;
  t.TargetBearingRef = QStringLiteral("T");
  t.TargetSpeed = 0;
  t.TargetCourse = 0;
  t.TargetCourseRef = QStringLiteral("0");
  t.TargetCpa = 0;
  t.TargetTcpa = 0;
  t.TargetUnits = QStringLiteral("N");
  t.TargetName = Field(6);
  t.TargetCondition = Field(8);
  t.TargetReference = Field(9);
  t.TargetReceived = FixCurrencyNow();
  raisePlotRequest(t, before);
  return true;
}

bool processttm() {
  // $RATTM,05,2.0,90.0,R,12.5,180.0,T,0.5,4.0,N,TANKER,T,,094736,A*hh
  //  1 target number  2 distance  3 bearing  4 bearing reference T/R  5 speed
  //  6 course  7 course reference  8 CPA distance  9 time to CPA, minutes
  //  10 units: N nautical, K kilometres, S statute  11 name  12 status L/Q/T
  //  13 reference target  14 UTC time (not used)  15 acquisition (not used)
  SharedState& s = shared();
  // No radar sees further than this; the bound keeps the plotted position on the globe.
  const float targetDistance = float(NumIn(2, 0, 10000));
  const float targetBearing = Course(3);
  const QString bearingRef = Field(4);
  const QString units = Field(10);

  // The target's place first: one that cannot be reached from the vessel (a rhumb line
  // winding round a pole) is not plotted at the vessel's own position instead. It is placed
  // only from where the vessel is now and, for a bearing off the bow, the heading of now: a
  // stale fix or course would put it where it is not. The radar's own range and bearing
  // stand without them.
  const std::optional<VesselPoint> vessel = Readings().Position();
  std::optional<float> bearing = targetBearing;
  if (bearingRef == QLatin1String("R")) {
    const std::optional<float> heading = TrueHeadingForBearings();
    bearing = heading ? std::optional<float>(float(NormaliseDegrees(targetBearing + *heading))) : std::nullopt;
  }
  double distance = targetDistance;
  if (units == QLatin1String("S"))
    distance /= 1.15078;
  else if (units == QLatin1String("K"))
    distance /= 1.852;
  NavCalcRecord& nc = s.navcalc;
  const bool placed = vessel && bearing;
  if (placed) {
    nc.FromLat = vessel->lat;
    nc.FromLon = vessel->lon;
    nc.FromDatum = nc.ToDatum = s.settings.ReceiverDatum;
    nc.Course = *bearing;
    nc.Distance = distance;
    if (!RhumbLineDestination(nc)) return false;
  }

  const int32_t number = Whole32(Num(1));
  RadarTarget& t = targetEntry(number, QString());
  const DrawnTarget before = drawnTarget(t);
  t.TargetNumber = number;
  t.TargetDistance = targetDistance;
  t.TargetBearing = targetBearing;
  t.TargetRangeKnown = true;
  t.TargetBearingRef = bearingRef;
  t.TargetSpeed = Speed(5);
  t.TargetCourse = Course(6);
  t.TargetCourseRef = Field(7);
  t.TargetCpa = float(Num(8));
  t.TargetTcpa = float(Num(9));
  t.TargetUnits = units;
  t.TargetName = Field(11);
  t.TargetCondition = Field(12);
  t.TargetReference = Field(13);
  t.TargetReceived = FixCurrencyNow();
  t.TargetPlaced = placed;
  if (placed) {
    t.TargetLat = float(nc.ToLat);
    t.TargetLon = float(nc.ToLon);
  }
  raisePlotRequest(t, before);
  return true;
}

namespace {
double toKnots(double value, const QString& unit) {
  if (unit == QLatin1String("M")) return value / 1.15078;
  if (unit == QLatin1String("K")) return value / 1.852;
  return value;
}
}  // namespace

void processships() {
  // $SHIPS,ALBATROS,094736,200818,5251.0094,N,00518.8172,E,5.6,N,230.5,12.0,N,270*hh
  //  1 ship name  2 UTC time hhmmss  3 UTC date ddmmyy  4 latitude  5 N/S
  //  6 longitude  7 E/W  8 speed  9 speed unit: M statute, K km/h, else knots
  //  10 course, degrees  11 wind speed  12 its unit, as 9  13 wind direction, degrees
  SharedState& s = shared();
  // Thirteen fields after the address; the checksum element does not count.
  if (DataFieldCount() < 13) return;
  try {
    const QString name = Field(1);
    double lat = 0, lon = 0;
    if (!ReadPositionFields(Field(4), Field(5).left(1), Field(6), Field(7).left(1), lat, lon)) return;
    const double speed = toKnots(Speed(8), Field(9).toUpper());
    const double course = Course(10);
    const double windSpeed = toKnots(Speed(11), Field(12).toUpper());
    const double windDirection = Course(13);

    const UtcTime utc = UtcTimeField(2);
    long secs = (long(utc.hours) + s.settings.LocalTime) * 3600 + utc.minutes * 60L + utc.seconds;
    secs %= 86400;
    if (secs < 0) secs += 86400;
    const QTime localTime = QTime(0, 0).addSecs(int(secs));
    const QString& date = Field(3);
    const QDate localDate =
        LocalDate(int(Val(date.mid(0, 2))), int(Val(date.mid(2, 2))), ReceiverYear(QStringView(date).mid(4, 2)), utc.hours);
    if (!localDate.isValid()) return;

    if (!s.db.MainDb) return;
    std::unique_ptr<jet::Recordset> rs = s.db.MainDb->OpenRecordset(QStringLiteral("Ships"));
    jet::FindFirstByName(*rs, QStringLiteral("name"), name);
    if (rs->NoMatch()) {
      rs->AddNew();
      rs->SetField(QStringLiteral("name"), name);
    } else {
      rs->Edit();
    }
    rs->SetField(QStringLiteral("latitude"), float(lat));
    rs->SetField(QStringLiteral("longitude"), float(lon));
    rs->SetField(QStringLiteral("speed"), float(speed));
    rs->SetField(QStringLiteral("course"), float(course));
    rs->SetField(QStringLiteral("wind direction"), float(windDirection));
    rs->SetField(QStringLiteral("wind speed"), float(windSpeed));
    rs->SetField(QStringLiteral("Last updated"), jet::Value::Date(QDateTime(localDate, localTime)));
    rs->Update();
  } catch (...) {
    // A ship report that cannot be read or stored changes nothing and says nothing.
  }
}

}  // namespace bw::nmea
