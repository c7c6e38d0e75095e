#pragma once
// Texts of the three upload windows: waypoints to a receiver (`gpsgwps`), a route to a
// receiver (`gpsgrts`) and waypoints as NMEA sentences (`gpsuwps`).
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsgwps(QWidget* window);
// The caption ends in the receiver kind of the transfer being opened.
void SetTexts_gpsgrts(QWidget* window);
void SetTexts_gpsuwps(QWidget* window);

namespace uploadtexts {

// Designed texts the text procedures leave in place.
QString FrameGpsInfo();  // "GPS Info:"
QString LabelGroups();   // "Groups"
QString LabelTypes();    // "Types"
QString DefaultBase();   // "WAYPT", the custom identifier base at first
// What the progress label gets at the end of an upload.
QString WaypointsDone();  // " - Transfers completed"
QString RouteDone();      // " - Transfer completed"

}  // namespace uploadtexts

}  // namespace bw
