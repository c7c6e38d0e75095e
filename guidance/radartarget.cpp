#include "guidance/radartarget.h"

#include <algorithm>

#include "geodesy/sailing.h"
#include "guidance/graphhistory.h"
#include "store/state.h"
#include "texts/alarmtexts.h"

namespace bw {

namespace {

// The unit words of the record's unit letter: distance, speed; both empty for any other.
std::pair<QString, QString> UnitWords(const QString& letter) {
  const auto& t = shared().texts;
  if (letter == QLatin1String("N")) return {t.WordNm, t.WordKts};
  if (letter == QLatin1String("S")) return {t.WordM, t.WordMH};
  if (letter == QLatin1String("K")) return {t.WordKm, t.WordKmH};
  return {};
}

QString WithUnit(float value, const QString& unit) {
  const QString number = InvariantSingleText(value);
  return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

}  // namespace

RadarTargetTexts FormatRadarTarget(const RadarTarget& t) {
  const auto [distanceUnit, speedUnit] = UnitWords(t.TargetUnits);
  const QString degree = QStringLiteral("° ");
  RadarTargetTexts r;
  r.rows[RadarNumber] = QString::number(t.TargetNumber);
  if (t.TargetRangeKnown) {
    r.rows[RadarDistance] = WithUnit(t.TargetDistance, distanceUnit);
    // A target on the vessel's own place (a TLL position of the fix itself) has no bearing.
    double nm = t.TargetDistance;
    if (t.TargetUnits == QLatin1String("K"))
      nm /= 1.852;
    else if (t.TargetUnits == QLatin1String("S"))
      nm /= 1.15078;
    r.rows[RadarBearing] =
        CourseExists(nm) ? InvariantSingleText(t.TargetBearing) + degree + t.TargetBearingRef : QStringLiteral("--");
  }
  r.rows[RadarSpeed] = WithUnit(t.TargetSpeed, speedUnit);
  r.rows[RadarCourse] = InvariantSingleText(t.TargetCourse) + degree + t.TargetCourseRef;
  r.rows[RadarCpa] = WithUnit(t.TargetCpa, distanceUnit);
  r.rows[RadarTcpa] = InvariantSingleText(t.TargetTcpa) + QLatin1Char(' ') + shared().texts.WordMinutes;
  r.rows[RadarName] = t.TargetName;
  const QString status = RadarStatusWord(t.TargetCondition);
  if (!status.isEmpty()) r.status = status;
  if (r.status) r.rows[RadarStatus] = *r.status;
  return r;
}

namespace {
// The slots of the table in use: the count, never past the table itself.
int64_t slotsInUse(const NavigationState& nav) {
  return std::min<int64_t>(nav.RadarTargetCount, int64_t(nav.RadarTargets.size()));
}
}  // namespace

std::optional<size_t> RadarSlotInUse(int32_t selected, const NavigationState& nav) {
  const int64_t inUse = slotsInUse(nav);
  if (selected < 0 || selected >= inUse) return std::nullopt;
  return size_t(selected);
}

std::optional<size_t> RadarSlotOfTarget(int32_t number, const NavigationState& nav) {
  const int64_t inUse = slotsInUse(nav);
  for (int64_t i = 0; i < inUse; ++i)
    if (nav.RadarTargets[size_t(i)].TargetNumber == number) return size_t(i);
  return std::nullopt;
}

}  // namespace bw
