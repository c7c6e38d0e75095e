/*
 * Converts between chart pixels and latitude and longitude by four polynomials, one for each
 * output coordinate. build takes them from the header when it has all four, else fits them to the
 * reference points by least squares. Fitted longitudes are relative to the first point, and on a
 * Mercator chart latitudes are fitted as northings; both conversions must undo or apply the same
 * two steps. build has to succeed before either conversion gives a result.
 */
#include "platform/mtsdk/bsbgeoref.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace bw::mtsdk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Isometric latitude on WGS84 in degrees of equator arc: Mercator northing / R.
double mercatorY(double lat) {
  const double e = 0.0818191908426215;
  // The clamp keeps the tangent and logarithm finite at the poles; latitudes beyond 89.5 all give
  // the same northing.
  double phi = std::clamp(lat, -89.5, 89.5) * kDeg;
  double s = e * std::sin(phi);
  return std::log(std::tan(kPi / 4 + phi / 2) * std::pow((1 - s) / (1 + s), e / 2)) / kDeg;
}

double mercatorLat(double y) {
  const double e = 0.0818191908426215;
  double t = std::exp(-y * kDeg);
  // The ellipsoid has no closed inverse, so the sphere's answer is the first guess. Each pass
  // recomputes the correction from the latest latitude; the small eccentricity makes this converge
  // quickly.
  double phi = kPi / 2 - 2 * std::atan(t);
  for (int i = 0; i < 8; ++i) {
    double s = e * std::sin(phi);
    phi = kPi / 2 - 2 * std::atan(t * std::pow((1 - s) / (1 + s), e / 2));
  }
  return phi / kDeg;
}

// Least squares through the normal equations; n terms of the polynomial basis.
bool fit(const std::vector<std::array<double, 3>>& pts, int order, Polynomial& out) {
  const int n = order == 1 ? 3 : order == 2 ? 6 : 10;
  // There must be at least as many points as terms: 3, 6 or 10.
  if (int(pts.size()) < n) return false;
  // Scale the inputs for a well-conditioned system.
  double ma = 0, mb = 0;
  // Dividing by the largest magnitude brings inputs into -1..1. Unscaled, a pixel of 10000 would
  // put sums near 1e16 beside sums near 1 in a quadratic fit.
  for (const auto& p : pts) {
    ma = std::max(ma, std::abs(p[0]));
    mb = std::max(mb, std::abs(p[1]));
  }
  if (ma == 0) ma = 1;
  if (mb == 0) mb = 1;
  auto basis = [&](double a, double b, double* t) {
    a /= ma;
    b /= mb;
    double v[10] = {1, a, b, a * a, a * b, b * b, a * a * a, a * a * b, a * b * b, b * b * b};
    for (int i = 0; i < n; ++i) t[i] = v[i];
  };
  // Each row holds n coefficients and, last, the right-hand side.
  std::vector<double> m(n * (n + 1), 0.0);
  for (const auto& p : pts) {
    double t[10];
    basis(p[0], p[1], t);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) m[i * (n + 1) + j] += t[i] * t[j];
      m[i * (n + 1) + n] += t[i] * p[2];
    }
  }
  for (int col = 0; col < n; ++col) {
    int piv = col;
    for (int r = col + 1; r < n; ++r)
      if (std::abs(m[r * (n + 1) + col]) > std::abs(m[piv * (n + 1) + col])) piv = r;
    // No usable pivot means the points do not determine the terms, as when they lie on one line.
    // out is still untouched then.
    if (std::abs(m[piv * (n + 1) + col]) < 1e-12) return false;
    if (piv != col)
      for (int k = 0; k <= n; ++k) std::swap(m[col * (n + 1) + k], m[piv * (n + 1) + k]);
    // Clearing the column above the pivot as well as below leaves a diagonal matrix, so one
    // division per row gives the solution.
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      double f = m[r * (n + 1) + col] / m[col * (n + 1) + col];
      for (int k = col; k <= n; ++k) m[r * (n + 1) + k] -= f * m[col * (n + 1) + k];
    }
  }
  std::vector<double> s(n);
  for (int i = 0; i < n; ++i) s[i] = m[i * (n + 1) + n] / m[i * (n + 1) + i];
  // Undo the input scaling so the polynomial takes plain values.
  double sc[10] = {1,
                   1 / ma,
                   1 / mb,
                   1 / (ma * ma),
                   1 / (ma * mb),
                   1 / (mb * mb),
                   1 / (ma * ma * ma),
                   1 / (ma * ma * mb),
                   1 / (ma * mb * mb),
                   1 / (mb * mb * mb)};
  out.order = order;
  // Ten coefficients are stored for every order, the unused ones 0.
  out.c.assign(10, 0.0);
  for (int i = 0; i < n; ++i) out.c[i] = s[i] * sc[i];
  return true;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    // Only s is converted, so the prefix must be given in capitals.
    if (i >= s.size() || std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool Georef::build(const BsbHeader& h, bool forceFit) {
  valid_ = fromChart_ = false;
  mercator_ = startsWithNoCase(h.projection, "MERCATOR");
  if (!forceFit && h.pwx.valid() && h.pwy.valid() && h.wpx.valid() && h.wpy.valid()) {
    toLon_ = h.pwx;
    toLat_ = h.pwy;
    toX_ = h.wpx;
    toY_ = h.wpy;
    // The chart's own polynomials are used with plain degrees, so the longitude offset and the
    // Mercator step are switched off.
    lonRef_ = 0;
    valid_ = fromChart_ = true;
    mercator_ = false;
    return true;
  }
  if (h.refs.size() < 3) return false;
  lonRef_ = h.refs[0].lon;
  // Quadratic when the points allow a reliable one, as the chart makers' own fits are.
  int order = h.refs.size() >= 10 ? 2 : 1;
  std::vector<std::array<double, 3>> toX, toY, toLon, toLat;
  for (const RefPoint& r : h.refs) {
    // Offsets from the first point keep a chart across the date line continuous: with the first at
    // 179.5, a point at -179.5 gives -359 and then 1.
    double lon = r.lon - lonRef_;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    double lat = mercator_ ? mercatorY(r.lat) : r.lat;
    toX.push_back({lon, lat, r.x});
    toY.push_back({lon, lat, r.y});
    toLon.push_back({r.x, r.y, lon});
    toLat.push_back({r.x, r.y, lat});
  }
  // All four fits must succeed at the same order. Ten points on two straight lines cannot fix a
  // quadratic, for example, but can still give a linear fit.
  for (; order >= 1; --order) {
    if (fit(toX, order, toX_) && fit(toY, order, toY_) && fit(toLon, order, toLon_) && fit(toLat, order, toLat_)) {
      valid_ = true;
      return true;
    }
  }
  return false;
}

bool Georef::pixelToLatLon(double x, double y, double& lat, double& lon) const {
  lat = lon = 0;
  if (!valid_) return false;
  double a = toLon_.eval(x, y) + lonRef_;
  double v = toLat_.eval(x, y);
  if (!std::isfinite(a) || !std::isfinite(v)) return false;
  double b = mercator_ ? mercatorLat(v) : v;
  // A longitude many turns away is no longitude of this chart.
  if (!std::isfinite(b) || std::abs(a) > 540) return false;
  // One turn is enough because values beyond 540 were refused: 540 becomes 180, and 181 becomes
  // -179.
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  lat = b;
  lon = a;
  return true;
}

bool Georef::latLonToPixel(double lat, double lon, double& x, double& y) const {
  x = y = 0;
  if (!valid_ || !std::isfinite(lat) || !std::isfinite(lon)) return false;
  // The same wrap as in build, so the polynomials get offsets in the range they were fitted on.
  double a = lon - lonRef_;
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  double b = mercator_ ? mercatorY(lat) : lat;
  const double px = toX_.eval(a, b), py = toY_.eval(a, b);
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  x = px;
  y = py;
  return true;
}

bool Georef::sane(int width, int height) const {
  if (!valid_) return true;  // no georeference at all is told at each conversion
  const double w = width, h = height;
  // The corners and the centre stand for the whole chart. Each must give a latitude within 90
  // degrees and convert back to finite pixels; how near those come to the starting point is not
  // compared.
  const double pts[5][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}};
  for (const auto& p : pts) {
    double lat = 0, lon = 0, x = 0, y = 0;
    if (!pixelToLatLon(p[0], p[1], lat, lon) || std::abs(lat) > 90) return false;
    if (!latLonToPixel(lat, lon, x, y)) return false;
  }
  return true;
}

}  // namespace bw::mtsdk
