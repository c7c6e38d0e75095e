#pragma once
// British national grid references of the position display: two letters naming a 100 km
// square and the easting and northing inside it in whole metres. The national grid's
// transverse Mercator on the Airy ellipsoid about 49 N, 2 W, by the Ordnance Survey's
// series both ways (the inverse through the footpoint latitude), to a millimetre.
// Latitude and longitude go in and come out as they are; no datum is shifted.
#include <QString>
#include <optional>

namespace bw {

// Grid easting and northing in kilometres (400, -100 at 49 N, 2 W).
struct NgrGridPosition {
  double EastingKm = 0;
  double NorthingKm = 0;
};

// The texts of the three reference fields: square letters (ngrz), easting and northing in
// the square, five digits each (ngrx, ngry).
struct NgrReference {
  QString Square;
  QString Easting;
  QString Northing;
};

// Latitude/longitude -> grid position; nothing for input that is not finite, a pole, or
// a place too far from the grid for the series.
std::optional<NgrGridPosition> NgrGridFromLatLon(double latitude, double longitude);

// Grid position -> latitude/longitude, for the grid's lettered area only (easting 0 to
// 1000 km, northing 0 to 1500 km).
struct LatLonDegrees {
  double Latitude = 0;
  double Longitude = 0;
};
std::optional<LatLonDegrees> NgrGridToLatLon(double eastingKm, double northingKm);

// Latitude/longitude -> reference. A position whose grid easting or northing lies outside
// what the letters can name (below 0, from 1000 km east or from 1500 km north) has no
// reference: then the result is empty.
std::optional<NgrReference> FillNgrFields(double latitude, double longitude);

// Reference -> latitude/longitude. The first two characters of the square must be capital
// letters other than I, and easting and northing numbers in the locale's format from 0 up
// to 100000 (exclusive) naming a place of the lettered grid; otherwise the result is false
// and latitude and longitude are left as they were. The caller beeps.
bool ReadNgrFields(const QString& square, const QString& easting, const QString& northing, double& latitude,
                   double& longitude);

}  // namespace bw
