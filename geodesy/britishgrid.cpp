#include "geodesy/britishgrid.h"

#include <cmath>
#include <cstdint>

#include "store/numbers.h"

namespace bw {

namespace {

// The formulas' own constants, this value of pi included.
constexpr double K = 180 / 3.141592654;  // degrees per radian
constexpr double kE2 = 0.00667054;

// Last whole-metre easting and northing that the letters can name: the 500 km squares
// S, T, N, O, H and J.
constexpr int32_t kMaxEasting = 999999;
constexpr int32_t kMaxNorthing = 1499999;

// A letter of the square: 0..24 in table order (A..Z without I), or -1.
int SquareIndex(QChar ch) {
  const int l = ch.unicode() - 65;
  if (l < 0 || l > 25 || l == 8) return -1;
  return l > 8 ? l - 1 : l;
}

QString FiveDigits(int32_t value) { return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0')); }

}  // namespace

NgrGridPosition NgrGridFromLatLon(double lat, double lon) {
  const double phi = lat / K;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double w = std::sqrt(1 - kE2 * sinPhi * sinPhi);
  const double dLon = lon + 2;
  NgrGridPosition g;
  g.NorthingKm = (lat - 49) * 111.0793 - 100 - 31.947 * std::sin((lat - 49) / K) * std::cos(phi + 49 / K) +
                 0.971 * dLon * dLon * sinPhi * cosPhi / w;
  const double tanPhi = std::tan(phi);
  g.EastingKm = 400 + 111.2651 * dLon * cosPhi / w -
                0.0056 * dLon * dLon * dLon * cosPhi * cosPhi * cosPhi * (tanPhi * tanPhi - 1);
  return g;
}

std::optional<NgrReference> FillNgrFields(double latitude, double longitude) {
  const NgrGridPosition g = NgrGridFromLatLon(latitude, longitude);
  const double em = g.EastingKm * 1000, nm = g.NorthingKm * 1000;
  if (!(std::fabs(em) < 2e9 && std::fabs(nm) < 2e9)) return std::nullopt;  // also not a number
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

bool ReadNgrFields(const QString& square, const QString& easting, const QString& northing, double& latitude,
                   double& longitude) {
  // Every check is made before refusing.
  const int l1 = square.size() >= 2 ? SquareIndex(square[0]) : -1;
  const int l2 = square.size() >= 2 ? SquareIndex(square[1]) : -1;
  const bool numbers = IsNumeric(easting) && IsNumeric(northing);
  if (l1 < 0 || l2 < 0 || !numbers) return false;

  const int q1 = l1 / 5, c1 = l1 - 5 * q1;
  const int q2 = l2 / 5, c2 = l2 - 5 * q2;
  const double e = 500.0 * c1 - 1000 + 100.0 * c2 + ParseLocaleNumber(easting) / 1000;
  const double n = 1900.0 - 500.0 * q1 - 100.0 * q2 + ParseLocaleNumber(northing) / 1000;

  const double phiP = (n + 5548.79) / 6371.28;
  const double t = 2 * std::atan(std::exp((e - 400) / 6389.7));
  const double lambda = std::atan(-std::cos(t) / (std::sin(t) * std::cos(phiP))) - 2 / K;
  const double s = std::sin(phiP) * std::sin(t);
  const double phi = std::atan(s / std::sqrt(1 - s * s));
  const double lat = K * phi, lon = K * lambda;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

}  // namespace bw
