#pragma once
// The details and the reported position of another ship, from its row of table Ships.
#include <QString>
#include <optional>

#include "chartview/fromvessel.h"

namespace bw {

namespace jet {
class Value;
}

// The five lines of a ship's details, CR LF between them ("Updated  :  " with the long
// date and short time, speed and wind speed in knots with one decimal, course and wind
// direction in degrees); a Null value leaves its line empty after the line head.
QString ShipDetailsText(const jet::Value& lastUpdated, const jet::Value& speed, const jet::Value& course,
                        const jet::Value& windSpeed, const jet::Value& windDirection);

// The position a ship (or a telephone entry) has reported, from its `latitude` and
// `longitude`: none when either is Null, off the globe, or both are 0, which is what a ship
// added by hand and the reply of a ship without a fix store before its first report.
std::optional<GlobePlace> ReportedShipPosition(const jet::Value& latitude, const jet::Value& longitude);

}  // namespace bw
