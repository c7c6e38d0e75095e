// The details of another ship as its label on the chart shows them.
#include "chartview/shipdetails.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "platform/jet/value.h"
#include "store/numbers.h"
#include "texts/tables.h"

namespace bw {

QString ShipDetailsText(const jet::Value& lastUpdated, const jet::Value& speed, const jet::Value& course,
                        const jet::Value& windSpeed, const jet::Value& windDirection) {
  const auto& t = texts::Tables();
  const QLocale locale;
  // A Null or non-finite value drops the unit too, so no bare " Knts" or degree sign follows the
  // line head. Courses and wind directions also get one decimal.
  const auto number = [&](const jet::Value& v, const QString& after) {
    if (v.isNull()) return QString();
    const double d = v.toDouble();
    if (!std::isfinite(d)) return QString();
    return FixedNumberText(d, 1) + after;
  };
  QString updated;
  if (!lastUpdated.isNull()) {
    const QDateTime when = lastUpdated.toDateTime();
    // Date and time are formatted separately because they use different lengths, both in the
    // application's default locale.
    updated = locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral("  ") +
              locale.toString(when.time(), QLocale::ShortFormat);
  }
  const QString crlf = QStringLiteral("\r\n");
  const QString knots = QStringLiteral(" Knts"), degrees = QStringLiteral("\u00B0");
  return t.WordUpdated + updated + crlf + t.WordSpeed2 + number(speed, knots) + crlf + t.WordCourse2 +
         number(course, degrees) + crlf + t.WordWindSpeed2 + number(windSpeed, knots) + crlf + t.WordWindDirection2 +
         number(windDirection, degrees);
}

std::optional<GlobePlace> ReportedShipPosition(const jet::Value& latitude, const jet::Value& longitude) {
  if (latitude.isNull() || longitude.isNull()) return std::nullopt;
  const double lat = latitude.toDouble(), lon = longitude.toDouble();
  // Written as negated comparisons so that NaN, for which every comparison is false, is refused as
  // well. The limits 90 and 180 themselves pass, and a longitude of 190 is refused, not wrapped. A
  // single zero is fine: latitude 0 with longitude 10 is a position on the equator.
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180) || (lat == 0 && lon == 0)) return std::nullopt;
  return GlobePlace{lat, lon};
}

}  // namespace bw
