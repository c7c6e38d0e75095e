#include "geodesy/grids.h"

#include <algorithm>
#include <cmath>

#include "geodesy/lonrange.h"

namespace bw {

namespace {

const double kPi = 4.0 * std::atan(1.0);
constexpr double kUtmScale = 0.9996;
constexpr double kUtmFalseEasting = 500000;
constexpr double kUtmFalseNorthingSouth = 10000000;
// What a typed easting may be: the zone's own six degrees lie within 166 to 834 km at the
// equator; a little more is taken for positions just over a zone edge.
constexpr double kUtmMinEasting = 100000, kUtmMaxEasting = 900000;
constexpr double kUtmMaxFromMeridian = 9;

// Latitude bands of 8 degrees, tested from the north; "X" has no upper limit and "C" no
// lower one, and a latitude on a boundary belongs to the band north of it.
QString UtmBand(double latitude) {
  static const char kBands[] = "XWVUTSRQPNMLKJHGFED";
  double limit = 72;
  for (const char* b = kBands; *b; ++b, limit -= 8) {
    if (latitude >= limit) return QString(QLatin1Char(*b));
  }
  return QStringLiteral("C");
}

}  // namespace

namespace {

// Bessel 1841, the ellipsoid of the Amersfoort datum.
constexpr double kBesselMajor = 6377397.155;
constexpr double kBesselInverseFlattening = 299.1528128;

// Amersfoort -> WGS 84, seven parameters in the coordinate-frame convention (EPSG
// "Amersfoort to WGS 84 (4)"): metres, rotations in microradians, scale in ppm.
constexpr double kTx = 565.4171, kTy = 50.3319, kTz = 465.5524;
constexpr double kRx = 1.9342e-6, kRy = -1.6677e-6, kRz = 9.1019e-6;
constexpr double kScale = 1 + 4.0725e-6;

// The RD box of the position control: outside it the polynomials describe no place.
constexpr double kRdMinX = 0, kRdMaxX = 280000, kRdMinY = 300000, kRdMaxY = 625000;

struct Ellipsoid {
  double a, e2;
};

bool EllipsoidOf(double majorAxis, double minorAxis, Ellipsoid& out) {
  if (!std::isfinite(majorAxis) || !std::isfinite(minorAxis) || majorAxis <= 0 || minorAxis <= 0 ||
      minorAxis > majorAxis) {
    return false;
  }
  out.a = majorAxis;
  out.e2 = (majorAxis * majorAxis - minorAxis * minorAxis) / (majorAxis * majorAxis);
  return true;
}

Ellipsoid Bessel() {
  const double f = 1 / kBesselInverseFlattening;
  return {kBesselMajor, 2 * f - f * f};
}

struct Cartesian {
  double x, y, z;
};

// A point on the ellipsoid's surface (height 0) in earth-centred coordinates.
Cartesian ToCartesian(double latitude, double longitude, const Ellipsoid& e) {
  const double phi = latitude * kPi / 180, lambda = longitude * kPi / 180;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double n = e.a / std::sqrt(1 - e.e2 * sinPhi * sinPhi);
  return {n * cosPhi * std::cos(lambda), n * cosPhi * std::sin(lambda), n * (1 - e.e2) * sinPhi};
}

// Latitude and longitude of an earth-centred point; the height is dropped. The latitude
// iteration gains two to three digits a step, also at the poles.
void FromCartesian(const Cartesian& c, const Ellipsoid& e, double& latitude, double& longitude) {
  const double p = std::hypot(c.x, c.y);
  double phi = std::atan2(c.z, p * (1 - e.e2));
  for (int i = 0; i < 10; ++i) {
    const double sinPhi = std::sin(phi);
    const double n = e.a / std::sqrt(1 - e.e2 * sinPhi * sinPhi);
    phi = std::atan2(c.z + e.e2 * n * sinPhi, p);
  }
  latitude = phi * 180 / kPi;
  longitude = std::atan2(c.y, c.x) * 180 / kPi;
}

// Amersfoort -> WGS 84 (forward) and back: X' = T + s R X, R the coordinate-frame rotation
// of small angles; back by the transpose.
Cartesian Helmert(const Cartesian& c, bool forward) {
  if (forward) {
    return {kTx + kScale * (c.x + kRz * c.y - kRy * c.z), kTy + kScale * (-kRz * c.x + c.y + kRx * c.z),
            kTz + kScale * (kRy * c.x - kRx * c.y + c.z)};
  }
  const double x = (c.x - kTx) / kScale, y = (c.y - kTy) / kScale, z = (c.z - kTz) / kScale;
  return {x - kRz * y + kRy * z, kRz * x + y - kRx * z, -kRy * x + kRx * y + z};
}

bool ValidPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90;
}

bool InRdBox(double x, double y) { return x >= kRdMinX && x <= kRdMaxX && y >= kRdMinY && y <= kRdMaxY; }

}  // namespace

bool BesselShift(double& latitude, double& longitude, int16_t direction, double majorAxis, double minorAxis) {
  Ellipsoid own;
  if ((direction != -1 && direction != 1) || !ValidPosition(latitude, longitude) ||
      !EllipsoidOf(majorAxis, minorAxis, own)) {
    return false;
  }
  const Ellipsoid bessel = Bessel();
  double lat, lon;
  if (direction == -1) {
    FromCartesian(Helmert(ToCartesian(latitude, longitude, own), false), bessel, lat, lon);
  } else {
    FromCartesian(Helmert(ToCartesian(latitude, longitude, bessel), true), own, lat, lon);
  }
  if (!ValidPosition(lat, lon)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

bool RdFromLatLon(double latitude, double longitude, float& x, float& y) {
  // Far from the Netherlands the polynomials run away: only a place near the grid is taken.
  if (!ValidPosition(latitude, longitude) || std::fabs(latitude - 52) > 5 || std::fabs(longitude - 5) > 7) {
    return false;
  }
  const double p = (latitude * 3600 - 187762.178) / 10000;
  const double l = (longitude * 3600 - 19395.5) / 10000;
  const double p2 = p * p, p3 = p2 * p, l2 = l * l, l3 = l2 * l;

  // Partial sums are kept as singles, group by group.
  float sx = static_cast<float>(155000 + 190066.91 * l - 11831 * p * l);
  sx = static_cast<float>(sx - 114.2 * p2 * l - 32.39 * l3);
  sx = static_cast<float>(sx - 2.33 * p3 * l);
  sx = static_cast<float>(sx - 0.61 * p * l3);

  float sy = static_cast<float>(463000 + 3638.36 * l2 + 309020.34 * p);
  sy = static_cast<float>(sy + 72.92 * p2 - 157.97 * p * l2);
  sy = static_cast<float>(sy + 59.77 * p3 + 0.09000001 * l2 * l2);
  sy = static_cast<float>(sy - 6.45 * p2 * l2);
  sy = static_cast<float>(sy + 0.07 * p2 * p2);
  if (!InRdBox(sx, sy)) return false;
  x = sx;
  y = sy;
  return true;
}

bool RdToLatLon(float x, float y, double& latitude, double& longitude) {
  if (!std::isfinite(x) || !std::isfinite(y) || !InRdBox(x, y)) return false;
  const double dx = (x - 155000.0) / 100000;
  const double dy = (y - 463000.0) / 100000;
  const double dx2 = dx * dx, dy2 = dy * dy;
  const double phi = 187762.178 + 3236.033f * dy - 32.592f * dx2 - 0.247f * dy2 - 0.85f * dx2 * dy - 0.065f * dy2 * dy +
                     0.005f * dx2 * dx2 - 0.017f * dx2 * dy2;
  const double lambda = 19395.5 + 5261.305f * dx + 105.979f * dx * dy + 2.458f * dx * dy2 - 0.819f * dx2 * dx +
                        0.056f * dx * dy2 * dy - 0.056f * dx2 * dx * dy;
  latitude = phi / 3600;
  longitude = lambda / 3600;
  return true;
}

bool UtmFromLatLon(double latitude, double longitude, double majorAxis, double minorAxis, int16_t& zone, QString& band,
                   float& easting, float& northing) {
  Ellipsoid checked;
  // At a pole the transverse Mercator of a zone has no easting of its own.
  if (!ValidPosition(latitude, longitude) || std::fabs(latitude) == 90 || !EllipsoidOf(majorAxis, minorAxis, checked)) {
    return false;
  }
  const double a = majorAxis;
  const double f = (majorAxis - minorAxis) / majorAxis;
  const double e2 = 2 * f - f * f;
  const double phi = latitude * kPi / 180;

  // Plain 6 degree zones. The antimeridian belongs to zone 60 on its east side and zone 1
  // on its west side, and a longitude past it is taken round the globe first.
  const double lon = FoldLongitude(longitude);
  double centralMeridian;
  int16_t zoneNumber;
  if (lon >= 0) {
    const int sector = std::min(static_cast<int>(std::trunc(lon / 6)), 29);
    centralMeridian = 6.0 * sector + 3;
    zoneNumber = static_cast<int16_t>(sector + 31);
  } else {
    const int sector = std::min(static_cast<int>(std::trunc(-lon / 6)), 29);
    centralMeridian = -(6.0 * sector + 3);
    zoneNumber = static_cast<int16_t>(30 - sector);
  }

  // Meridian arc by its series in the third flattening.
  const double n = f / (2 - f);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  const double A = a * (1 - n) * (1 - n2) * (1 + 9.0 / 4 * n2 + 225.0 / 64 * n4);
  const double alpha = -3.0 / 2 * n + 9.0 / 16 * n3;
  const double beta = 15.0 / 16 * n2 - 15.0 / 32 * n4;
  const double gamma = -35.0 / 48 * n3;
  const double delta = 315.0 / 512 * n4;
  const double u0 = 2 * (alpha - 2 * beta + 3 * gamma - 4 * delta);
  const double u2 = 8 * (beta - 4 * gamma + 10 * delta);
  const double u4 = 32 * (gamma - 6 * delta);
  const double u6 = 128 * delta;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double c = cosPhi * cosPhi;
  const double S = phi + sinPhi * cosPhi * (u0 + u2 * c + u4 * c * c + u6 * c * c * c);

  const double L = (lon - centralMeridian) * kPi / 180 * cosPhi;
  const double t = std::tan(phi);
  const double t2 = t * t;
  const double eta2 = e2 / (1 - e2) * c;
  const double nu = kUtmScale * a / std::sqrt(1 - e2 * sinPhi * sinPhi);
  const double L2 = L * L, L4 = L2 * L2;

  float north =
      static_cast<float>(kUtmScale * A * S + nu * t / 2 * L2 *
                                                 (1 + L2 * (5 - t2 + 9 * eta2 + 4 * eta2 * eta2) / 12 +
                                                  L4 * (61 - 58 * t2 + t2 * t2 + (270 - 330 * t2) * eta2) / 360));
  if (latitude < 0) north = static_cast<float>(north + kUtmFalseNorthingSouth);

  const float series =
      static_cast<float>(nu * L *
                         (1 + L2 * (1 - t2 + eta2) / 6 + L4 * (5 - 18 * t2 + t2 * t2 + (14 - 58 * t2) * eta2) / 120 +
                          L4 * L2 * (61 - 479 * t2 + 179 * t2 * t2 - t2 * t2 * t2) / 5040));
  const float east = static_cast<float>(kUtmFalseEasting + series);
  if (!std::isfinite(north) || !std::isfinite(east)) return false;
  zone = zoneNumber;
  band = UtmBand(latitude);
  easting = east;
  northing = north;
  return true;
}

bool UtmToLatLon(int16_t zone, const QString& band, float easting, float northing, double majorAxis, double minorAxis,
                 double& latitude, double& longitude) {
  Ellipsoid checked;
  if (zone < 1 || zone > 60 || band.size() != 1 || band < QLatin1String("C") || band > QLatin1String("X") ||
      !std::isfinite(easting) || !std::isfinite(northing) || easting < kUtmMinEasting || easting > kUtmMaxEasting ||
      northing < 0 || northing > kUtmFalseNorthingSouth || !EllipsoidOf(majorAxis, minorAxis, checked)) {
    return false;
  }
  const double a = majorAxis, b = minorAxis;
  const double x = easting - kUtmFalseEasting;
  double y = northing;
  // Bands "C" to "M" lie south of the equator.
  const bool south = band < QLatin1String("N");
  if (south) y = kUtmFalseNorthingSouth - northing;
  const double centralMeridian = 6.0 * zone - 183;

  const double e2 = (a * a - b * b) / (a * a);
  const double ep2 = e2 / (1 - e2);
  const double root = std::sqrt(1 - e2);
  const double e1 = (1 - root) / (1 + root);
  const double e4 = e2 * e2, e6 = e4 * e2;

  const double M = y / kUtmScale;
  const double mu = M / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
  const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
  const double phi1 = mu + (3.0 / 2 * e1 - 27.0 / 32 * e1_3) * std::sin(2 * mu) +
                      (21.0 / 16 * e1_2 - 55.0 / 32 * e1_4) * std::sin(4 * mu) + 151.0 / 96 * e1_3 * std::sin(6 * mu);

  const double sinPhi1 = std::sin(phi1), cosPhi1 = std::cos(phi1), tanPhi1 = std::tan(phi1);
  const double w = 1 - e2 * sinPhi1 * sinPhi1;
  const double N1 = a / std::sqrt(w);
  const double T1 = tanPhi1 * tanPhi1;
  const double C1 = ep2 * cosPhi1 * cosPhi1;
  const double R1 = a * (1 - e2) / std::pow(w, 1.5);
  const double D = x / (kUtmScale * N1);
  const double D2 = D * D, D4 = D2 * D2;

  double phi =
      phi1 - (N1 * tanPhi1 / R1) * (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                                    (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D4 * D2 / 720);
  const double lambda = (D - (1 + 2 * T1 + C1) * D2 * D / 6 +
                         (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D4 * D / 120) /
                        cosPhi1;
  double lat = phi * 180 / kPi;
  if (south) lat = -lat;
  const double lon = centralMeridian + lambda * 180 / kPi;
  // Far from the central meridian the series no longer describe a place.
  if (!ValidPosition(lat, lon) || std::fabs(lon - centralMeridian) > kUtmMaxFromMeridian) return false;
  latitude = lat;
  longitude = FoldLongitude(lon);
  return true;
}

}  // namespace bw
