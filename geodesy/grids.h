#pragma once
// National grids behind the position display: UTM on any ellipsoid, and the Dutch RD grid
// (polynomials around the Amersfoort origin on the Bessel ellipsoid) with the simplified
// shift between a chart's ellipsoid and Bessel. The routines check nothing: callers check
// what the user typed before an inverse conversion.
#include <QString>
#include <cstdint>

namespace bw {

// Moves latitude/longitude (degrees, in place) towards Bessel (direction -1, from the
// ellipsoid of the given axes) or from Bessel (+1, the axes are not used).
void BesselShift(double& latitude, double& longitude, int16_t direction, double majorAxis, double minorAxis);

// Bessel latitude/longitude <-> RD X (easting) and Y (northing), metres.
void RdFromLatLon(double latitude, double longitude, float& x, float& y);
void RdToLatLon(float x, float y, double& latitude, double& longitude);

// Latitude/longitude <-> UTM zone (1..60, the plain 6 degree zones), latitude band letter
// ("C".."X"), easting and northing (metres; 10000000 added south of the equator).
void UtmFromLatLon(double latitude, double longitude, double majorAxis, double minorAxis, int16_t& zone, QString& band,
                   float& easting, float& northing);
void UtmToLatLon(int16_t zone, const QString& band, float easting, float northing, double majorAxis, double minorAxis,
                 double& latitude, double& longitude);

}  // namespace bw
