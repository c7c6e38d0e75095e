#pragma once
// National grids behind the position display: UTM on any ellipsoid, and the Dutch RD grid
// (polynomials around the Amersfoort origin on the Bessel ellipsoid) with the simplified
// seven-parameter shift between WGS 84 (or a chart's ellipsoid) and the Amersfoort datum
// on Bessel. Each conversion refuses (false, its outputs untouched) input that is not
// finite, an ellipsoid that is none, and a position or result outside its grid.
#include <QString>
#include <cstdint>

namespace bw {

// Moves latitude/longitude (degrees, in place) from the WGS 84 datum on the ellipsoid of
// the given axes to Amersfoort on Bessel (direction -1) or back (+1), by the Helmert
// transformation "Amersfoort to WGS 84 (4)".
bool BesselShift(double& latitude, double& longitude, int16_t direction, double majorAxis, double minorAxis);

// Bessel latitude/longitude <-> RD X (easting) and Y (northing), metres; X 0..280000 and
// Y 300000..625000.
bool RdFromLatLon(double latitude, double longitude, float& x, float& y);
bool RdToLatLon(float x, float y, double& latitude, double& longitude);

// Latitude/longitude <-> UTM zone (1..60, the plain 6 degree zones), latitude band letter
// ("C".."X"), easting and northing (metres; 10000000 added south of the equator). The
// poles have no UTM position; a typed easting must lie within 100000..900000 and the
// northing within 0..10000000.
bool UtmFromLatLon(double latitude, double longitude, double majorAxis, double minorAxis, int16_t& zone, QString& band,
                   float& easting, float& northing);
bool UtmToLatLon(int16_t zone, const QString& band, float easting, float northing, double majorAxis, double minorAxis,
                 double& latitude, double& longitude);

}  // namespace bw
