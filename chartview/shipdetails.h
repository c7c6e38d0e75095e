#pragma once
// The details of another ship, built from its row of table Ships.
#include <QString>

namespace bw {

namespace jet {
class Value;
}

// The five lines of a ship's details, CR LF between them ("Updated  :  " with the long
// date and short time, speed and wind speed in knots with one decimal, course and wind
// direction in degrees); a Null value leaves its line empty after the line head.
QString ShipDetailsText(const jet::Value& lastUpdated, const jet::Value& speed, const jet::Value& course,
                        const jet::Value& windSpeed, const jet::Value& windDirection);

}  // namespace bw
