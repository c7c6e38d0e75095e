#pragma once
// NMEA checksum and position fields, on the road of every sentence sent or received.
#include <QString>

#include "nmea/fixcurrency.h"

namespace bw {

// Returns the sentence cut at its first "*" with "*HH" appended. The argument itself is
// only trimmed (it keeps any old checksum): send the result, not the argument.
QString AppendNmeaChecksum(QString& sentence);

// Checks the four position fields, converts from the receiver's datum to the chart's
// and stores the position in shared().nav. Both values are stored only when all fields
// pass; false leaves the position untouched.
bool ParseNmeaPosition(QString lat, QString ns, QString lon, QString ew);

// The field checks of ParseNmeaPosition alone: degrees north and east positive, on the
// receiver's datum. False when a field is refused; lat and lon are then untouched.
bool ReadNmeaPositionFields(QString lat, const QString& ns, QString lon, const QString& ew, double& latOut,
                            double& lonOut);

}  // namespace bw
