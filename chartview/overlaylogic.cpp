/*
 * Works out figures and texts for the chart overlays from plain values, without touching the
 * window. The overlay pass multiplies a waypoint's proximity by ProximityScale and lets
 * DrawableRadius turn down a circle that would be too large. The radar layer has RemoveLostTargets
 * clean the table before it draws, while RadarTargetsHeld only reads the table to help decide
 * whether that layer is due again.
 */
#include "chartview/overlaylogic.h"

#include <algorithm>
#include <cmath>

#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "store/numbers.h"

namespace bw {

std::optional<double> ProximityScale(float latitude, double milelat) {
  if (!std::isfinite(latitude) || !std::isfinite(milelat) || milelat <= 0) return std::nullopt;
  // The scale needs the meridional parts of lat and lat + 1: both must stay off the poles.
  if (latitude >= 88.999f || latitude <= -89.999f) return std::nullopt;
  // A degree of latitude holds 60 nautical miles, so the difference over 60 is the stretch per
  // mile: about 2 near latitude 60, where a milelat of 100 gives about 200 twips.
  const double s = (static_cast<double>(MeridionalParts(latitude + 1.0f)) - MeridionalParts(latitude)) / 60.0 * milelat;
  if (!std::isfinite(s) || s <= 0) return std::nullopt;
  return s;
}

bool DrawableRadius(double r) { return std::isfinite(r) && r > 0 && r < kLargestOverlayTwips; }

bool ZoneOnChart(const std::vector<ZonePoint>& points, const ChartCalibration& cal) {
  if (points.empty()) return false;
  double latLo = points.front().latitude, latHi = latLo;
  std::vector<double> longitudes;
  longitudes.reserve(points.size());
  for (const ZonePoint& p : points) {
    if (cal.latmin < p.latitude && p.latitude < cal.latmax && LongitudeInside(p.longitude, cal.lonmin, cal.lonmax))
      return true;
    latLo = std::min(latLo, p.latitude);
    latHi = std::max(latHi, p.latitude);
    longitudes.push_back(p.longitude);
  }
  // Reached only when no point lies inside, so both latitude bounds and the longitude list cover
  // the whole zone by now.
  return latLo < cal.latmax && latHi > cal.latmin &&
         LongitudeRangesOverlap(LongitudeSpanOfPoints(longitudes), cal.lonmin, cal.lonmax);
}

void RemoveLostTargets(std::vector<RadarTarget>& targets, int32_t& count) {
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(targets.size()));
  for (;;) {
    int lost = -1;
    for (int i = 0; i < count; ++i) {
      if (targets[i].TargetCondition == QLatin1String("L")) {
        lost = i;
        break;
      }
    }
    // The last entry stays even when lost, so two lost targets shrink to one and callers still
    // have to test for "L".
    if (lost < 0 || count <= 1) return;
    targets.erase(targets.begin() + lost);
    --count;
    targets.resize(count);
  }
}

bool RadarTargetsHeld(const NavigationState& nav) {
  // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
  // number.
  const size_t inUse =
      std::min<size_t>(static_cast<size_t>(std::max<int32_t>(nav.RadarTargetCount, 0)), nav.RadarTargets.size());
  return std::any_of(
      nav.RadarTargets.begin(), nav.RadarTargets.begin() + static_cast<std::ptrdiff_t>(inUse),
      [](const RadarTarget& t) { return t.TargetReceived.isValid() && t.TargetCondition != QLatin1String("L"); });
}

double TargetSpeedKnots(float speed, const QString& unit) {
  if (unit == QLatin1String("K")) return speed / 1.852;
  if (unit == QLatin1String("S")) return speed / 1.15078;
  return speed;
}

QString InfoPointTag(int32_t info) {
  // Padded with zeros on the left: 42 gives /I000000042.
  return QStringLiteral("/I") + QStringLiteral("%1").arg(static_cast<qlonglong>(info), 9, 10, QLatin1Char('0'));
}

QString OverlayCaption(const QString& chartName, float zoomFactor, double distance, const QString& unitWord) {
  const long long percent = RoundToWhole(static_cast<double>(zoomFactor) * 100.0);
  return chartName.trimmed() + QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)   ") +
         FixedNumberText(distance, 2) + QLatin1Char(' ') + unitWord;
}

}  // namespace bw
