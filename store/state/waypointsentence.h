#pragma once
// How the waypoint upload writes waypoints as NMEA sentences (settings section "GPWPL").
// Not loaded at start-up: the set-up dialog and the upload window each read the section
// when they open, and only the set-up dialog's OK writes it. Owned by guidance/.
#include <QString>
#include <cstdint>

namespace bw {

struct WaypointSentenceSettings {
  QString WPLNmea = QStringLiteral("$GPWPL");  // sentence head before the first comma
  int16_t WPLDecimals = 2;                     // decimals of the minutes, 0..9
  int16_t WPLNumber = -1;                      // identifier begins with the running number
  int32_t WPLMaxnumber = 99;                   // greatest running number, at least 1
  int16_t WPLName = -1;                        // identifier holds the name
  int16_t WPLMaxname = 47;                     // width of the name, 0..80
  QString WPLFillchar;                         // pads the name; empty means a blank
  float WPLInterval = 0;                       // seconds after each custom sentence
  int16_t WPLFormat = 0;                       // 0 custom, 1 Furuno, 2 MLR
};

}  // namespace bw
