#include "geodesy/britishgrid.h"

#include <cmath>
#include <cstdint>

#include "store/numbers.h"

namespace bw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The national grid: transverse Mercator on the Airy 1830 ellipsoid, true origin 49 N,
// 2 W, scale on the central meridian 0.9996012717, true origin at 400 km east, 100 km
// south of the false origin.
constexpr double kA = 6377563.396, kB = 6356256.909;
constexpr double kF0 = 0.9996012717;
constexpr double kPhi0 = 49 * kPi / 180, kLambda0 = -2 * kPi / 180;
constexpr double kE0 = 400000, kN0 = -100000;
constexpr double kE2 = (kA * kA - kB * kB) / (kA * kA);
constexpr double kN = (kA - kB) / (kA + kB);

// Last whole-metre easting and northing that the letters can name: the 500 km squares
// S, T, N, O, H and J.
constexpr int32_t kMaxEasting = 999999;
constexpr int32_t kMaxNorthing = 1499999;

// Meridian arc from the true origin's latitude, scaled.
double MeridianArc(double phi) {
  const double n = kN, n2 = n * n, n3 = n2 * n;
  const double d = phi - kPhi0, s = phi + kPhi0;
  return kB * kF0 *
         ((1 + n + 5.0 / 4 * n2 + 5.0 / 4 * n3) * d - (3 * n + 3 * n2 + 21.0 / 8 * n3) * std::sin(d) * std::cos(s) +
          (15.0 / 8 * n2 + 15.0 / 8 * n3) * std::sin(2 * d) * std::cos(2 * s) -
          35.0 / 24 * n3 * std::sin(3 * d) * std::cos(3 * s));
}

// A letter of the square: 0..24 in table order (A..Z without I), or -1.
int SquareIndex(QChar ch) {
  const int l = ch.unicode() - 65;
  if (l < 0 || l > 25 || l == 8) return -1;
  return l > 8 ? l - 1 : l;
}

QString FiveDigits(int32_t value) { return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0')); }

}  // namespace

std::optional<NgrGridPosition> NgrGridFromLatLon(double lat, double lon) {
  // Beyond 30 degrees of the central meridian the series no longer hold; the grid itself
  // spans a few degrees.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) >= 90 || std::fabs(lon + 2) > 30) {
    return std::nullopt;
  }
  const double phi = lat * kPi / 180;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
  const double t2 = tanPhi * tanPhi, t4 = t2 * t2;
  const double w = 1 - kE2 * sinPhi * sinPhi;
  const double nu = kA * kF0 / std::sqrt(w);
  const double rho = kA * kF0 * (1 - kE2) / (w * std::sqrt(w));
  const double eta2 = nu / rho - 1;
  const double c3 = cosPhi * cosPhi * cosPhi, c5 = c3 * cosPhi * cosPhi;

  const double I = MeridianArc(phi) + kN0;
  const double II = nu / 2 * sinPhi * cosPhi;
  const double III = nu / 24 * sinPhi * c3 * (5 - t2 + 9 * eta2);
  const double IIIA = nu / 720 * sinPhi * c5 * (61 - 58 * t2 + t4);
  const double IV = nu * cosPhi;
  const double V = nu / 6 * c3 * (nu / rho - t2);
  const double VI = nu / 120 * c5 * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2);

  const double p = lon * kPi / 180 - kLambda0;
  const double p2 = p * p;
  NgrGridPosition g;
  g.NorthingKm = (I + p2 * (II + p2 * (III + p2 * IIIA))) / 1000;
  g.EastingKm = (kE0 + p * (IV + p2 * (V + p2 * VI))) / 1000;
  return g;
}

std::optional<NgrReference> FillNgrFields(double latitude, double longitude) {
  const std::optional<NgrGridPosition> g = NgrGridFromLatLon(latitude, longitude);
  if (!g) return std::nullopt;
  const double em = g->EastingKm * 1000, nm = g->NorthingKm * 1000;
  if (!(std::fabs(em) < 2e9 && std::fabs(nm) < 2e9)) return std::nullopt;
  const auto e = static_cast<int32_t>(RoundToWhole(em));
  const auto n = static_cast<int32_t>(RoundToWhole(nm));
  if (e < 0 || n < 0 || e > kMaxEasting || n > kMaxNorthing) return std::nullopt;

  int first = 83 + e / 500000 - 5 * (n / 500000);
  if (first == 73) first = 72;  // no I: H follows
  int second = 85 + (e % 500000) / 100000 - 5 * ((n % 500000) / 100000);
  if (second > 72) ++second;

  NgrReference ref;
  ref.Square = QString(QChar(first)) + QChar(second);
  ref.Easting = FiveDigits(e % 100000);
  ref.Northing = FiveDigits(n % 100000);
  return ref;
}

std::optional<LatLonDegrees> NgrGridToLatLon(double eastingKm, double northingKm) {
  const double e = eastingKm * 1000, n = northingKm * 1000;
  if (!std::isfinite(e) || !std::isfinite(n) || e < 0 || n < 0 || e >= kMaxEasting + 1 || n >= kMaxNorthing + 1) {
    return std::nullopt;
  }
  // Footpoint latitude: the latitude whose meridian arc is the northing, to 0.01 mm. Each
  // step gains about three digits, so a handful of steps suffice.
  double phi = (n - kN0) / (kA * kF0) + kPhi0;
  for (int i = 0; i < 20; ++i) {
    const double rest = n - kN0 - MeridianArc(phi);
    if (std::fabs(rest) < 1e-5) break;
    phi += rest / (kA * kF0);
  }
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
  const double t2 = tanPhi * tanPhi, t4 = t2 * t2, t6 = t4 * t2;
  const double w = 1 - kE2 * sinPhi * sinPhi;
  const double nu = kA * kF0 / std::sqrt(w);
  const double rho = kA * kF0 * (1 - kE2) / (w * std::sqrt(w));
  const double eta2 = nu / rho - 1;
  const double secPhi = 1 / cosPhi;
  const double nu3 = nu * nu * nu, nu5 = nu3 * nu * nu, nu7 = nu5 * nu * nu;

  const double VII = tanPhi / (2 * rho * nu);
  const double VIII = tanPhi / (24 * rho * nu3) * (5 + 3 * t2 + eta2 - 9 * t2 * eta2);
  const double IX = tanPhi / (720 * rho * nu5) * (61 + 90 * t2 + 45 * t4);
  const double X = secPhi / nu;
  const double XI = secPhi / (6 * nu3) * (nu / rho + 2 * t2);
  const double XII = secPhi / (120 * nu5) * (5 + 28 * t2 + 24 * t4);
  const double XIIA = secPhi / (5040 * nu7) * (61 + 662 * t2 + 1320 * t4 + 720 * t6);

  const double d = e - kE0, d2 = d * d;
  LatLonDegrees out;
  out.Latitude = (phi - d2 * (VII - d2 * (VIII - d2 * IX))) * 180 / kPi;
  out.Longitude = (kLambda0 + d * (X - d2 * (XI - d2 * (XII - d2 * XIIA)))) * 180 / kPi;
  if (!std::isfinite(out.Latitude) || !std::isfinite(out.Longitude) || std::fabs(out.Latitude) > 90) {
    return std::nullopt;
  }
  return out;
}

bool ReadNgrFields(const QString& square, const QString& easting, const QString& northing, double& latitude,
                   double& longitude) {
  // Every check is made before refusing.
  const int l1 = square.size() >= 2 ? SquareIndex(square[0]) : -1;
  const int l2 = square.size() >= 2 ? SquareIndex(square[1]) : -1;
  const bool numbers = IsNumeric(easting) && IsNumeric(northing);
  if (l1 < 0 || l2 < 0 || !numbers) return false;
  // Easting and northing lie inside the 100 km square.
  const double x = ParseLocaleNumber(easting), y = ParseLocaleNumber(northing);
  if (!(x >= 0 && x < 100000 && y >= 0 && y < 100000)) return false;

  const int q1 = l1 / 5, c1 = l1 - 5 * q1;
  const int q2 = l2 / 5, c2 = l2 - 5 * q2;
  // The squares' corners in kilometres from the grid's false origin, S being at 0, 0.
  const double e = 500.0 * c1 - 1000 + 100.0 * c2 + x / 1000;
  const double n = 1900.0 - 500.0 * q1 - 100.0 * q2 + y / 1000;
  const std::optional<LatLonDegrees> p = NgrGridToLatLon(e, n);
  if (!p) return false;
  latitude = p->Latitude;
  longitude = p->Longitude;
  return true;
}

}  // namespace bw
