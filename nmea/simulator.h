#pragma once
// The simulated vessel behind the simulation window: dead reckoning one second at a time
// and the six sentences it reports each second (RMC, MTW, VHW, VWR, MMB, DBT), written
// as a receiver and the ship's instruments would write them. No widgets here.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace bw::nmea {

struct SimulatedVessel {
  double latitude = 50;     // degrees, north positive
  double longitude = 0;     // degrees, east positive
  float trueCourse = 0;     // degrees, the course steered and made good
  float magCourse = 0;      // degrees magnetic
  float speed = 0;          // knots
  float windDirection = 0;  // apparent, degrees magnetic
  float windSpeed = 0;      // knots
  float pressure = 0;       // millibars
  float waterTemp = 0;      // degrees Celsius
  float depth = 0;          // metres
};

// What the sentences need besides the vessel.
struct SimulatorClock {
  QDateTime localNow;        // the PC's local date and time
  int localTimeHours = 0;    // the "Local time" setting: local = UTC + this
  float nmeaVariation = 0;   // degrees, east positive; 0 writes no variation
  int positionDecimals = 3;  // decimals of the minutes in RMC
};

// One second of sailing at the vessel's true course and speed along the rhumb line.
// A run that would cross a pole leaves the vessel where it was.
void AdvanceOneSecond(SimulatedVessel& v);

// The six sentences, each with its checksum and without a line ending, in the order
// RMC, MTW, VHW, VWR, MMB, DBT.
QStringList SimulatorSentences(const SimulatedVessel& v, const SimulatorClock& clock);

// A number as NMEA writes it: "." as the decimal point whatever the locale.
QString NmeaNumber(double value, int decimals = 1);

// Degrees and minutes of an absolute angle as RMC writes them ("5230.500", "00412.250"):
// the minutes rounded to `decimals` places carry into the degree instead of reading 60.
QString NmeaDegreesMinutes(double absDegrees, int degreeDigits, int decimals);

// The relative wind of VWR: the apparent direction against the heading, folded into
// 0..180 off the bow with "R" for starboard and "L" for port.
struct RelativeWind {
  float angle = 0;
  QString side;
};
RelativeWind RelativeWindAngle(float windDirection, float heading);

// A speed typed in the display unit ("Nm" knots, "M" statute miles an hour, "Km"
// kilometres an hour) in knots; other units are taken as knots.
double DisplaySpeedToKnots(double value, const QString& units);

}  // namespace bw::nmea
