#pragma once
// NMEA checksum and position fields, on the road of every sentence sent or received.
#include <QString>

namespace bw {

// Trims sentence in place, drops anything from the first "*" and appends "*HH".
QString AppendNmeaChecksum(QString& sentence);

// Checks the four position fields, converts from the receiver's datum to the chart's
// and stores the position in shared().nav. Both values are stored only when all fields
// pass; false leaves the position untouched.
bool ParseNmeaPosition(QString lat, QString ns, QString lon, QString ew);

}  // namespace bw
