/*
 * Pure helpers behind the chart window's mouse handling: they turn pointer positions, course
 * figures and overlay tags into short texts or keys. Their results depend on the arguments alone,
 * except that the click publisher writes to the shared chart state.
 */
#include "chartview/charttools.h"

#include <cmath>

#include "geodesy/sailing.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

// Here x and y count from the corner of the visible part, so the caller takes off the scroll
// position first. With width 6000 and rightMargin 150, x = 5900 passes 5850 and gives "E".
QString EdgeDirectionAt(float x, float y, float width, float height, float rightMargin, float bottomMargin) {
  constexpr float kEdge = 150;
  QString d;
  if (x < kEdge) d = QStringLiteral("W");
  if (x > width - rightMargin) d = QStringLiteral("E");
  if (y < kEdge) d = QStringLiteral("N");
  if (y > height - bottomMargin) d = QStringLiteral("S");
  return d;
}

QString HoursMinutes(double hours) {
  // The upper bound also gives an empty text and keeps the minute count well inside a long long.
  if (!std::isfinite(hours) || hours < 0 || hours > 1e7) return {};
  // Whole minutes before the split, so the minutes never read 60.
  const auto minutes = static_cast<long long>(std::llround(hours * 60));
  return QString::number(minutes / 60) + QLatin1Char(':') +
         QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {
QString OneDecimal(double v) { return FixedNumberText(v, 1); }
}  // namespace

QString DirectionReadout(double compassCourse, double trueCourse, double distance, double speed, bool fix,
                         const std::vector<float>& legs, int count, double unitFactor, const ReadoutWords& words) {
  // A zero speed drops both times, which keeps the divisions below from dividing by zero.
  const bool times = speed != 0 && !fix;
  // The pointer on the point itself (or within the noise of a position) has no bearing.
  const auto course = [&](double value, const QString& north) {
    return CourseExists(distance) ? OneDecimal(value) + QStringLiteral("°") + north : QStringLiteral("--");
  };
  QString s = QStringLiteral(" ") + course(compassCourse, words.magnetic) + QStringLiteral(" / ") +
              course(trueCourse, words.trueNorth) + QStringLiteral(" / ") + OneDecimal(distance * unitFactor) +
              words.unit;
  if (times) s += QStringLiteral(" / ") + HoursMinutes(distance / speed) + words.hour;
  if (count > 1 && !fix) {
    double total = 0;
    // The mouse move stores the live leg in the last counted slot beforehand, so the total
    // includes it.
    for (int i = 0; i < count && i < static_cast<int>(legs.size()); ++i) total += legs[static_cast<size_t>(i)];
    s += QStringLiteral(" (") + OneDecimal(total * unitFactor) + words.unit;
    if (times) s += QStringLiteral(" / ") + HoursMinutes(total / speed) + words.hour;
    s += QStringLiteral(")");
  }
  return s;
}

int32_t TagWaypoint(const QString& tag) {
  const QString t = tag.trimmed();
  int end = 0;
  // A sign counts only in first place. "42 Harbour" stops at the space; "/I" stops at once, and
  // the empty text fails to convert, giving 0.
  while (end < t.size() &&
         (t[end].isDigit() || (end == 0 && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ||
          t[end] == QLatin1Char('.')))
    ++end;
  bool ok = false;
  const double v = t.left(end).toDouble(&ok);
  // Checked before the cast, because converting an out-of-range double to int32_t is undefined.
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return static_cast<int32_t>(std::nearbyint(v));
}

int32_t ClickedWaypoint(OverlayTagKind kind, const QString& tag) {
  // A radar label's tag can be a plain slot number, which would otherwise pass for a waypoint key.
  return kind == OverlayTagKind::Waypoint ? TagWaypoint(tag) : 0;
}

std::optional<int32_t> ClickedInfoPoint(OverlayTagKind kind, const QString& tag) {
  if (kind != OverlayTagKind::InfoPoint || !tag.startsWith(QLatin1String("/I"))) return std::nullopt;
  bool ok = false;
  // A tag shorter than eleven characters leaves part of "/I" in these nine, so the conversion
  // fails and no key results.
  const int32_t id = tag.right(9).trimmed().toInt(&ok);
  if (!ok || id <= 0) return std::nullopt;
  return id;
}

void PublishChartClick(float x, float y, double lat, double lon, int32_t waypoint) {
  auto& c = shared().chart;
  c.ChartClickX = x;
  c.ChartClickY = y;
  c.ChartClickLat = static_cast<float>(lat);
  c.ChartClickLon = static_cast<float>(lon);
  c.ChartClickWaypoint = waypoint;
  c.ChartClickPending = true;
}

}  // namespace bw
