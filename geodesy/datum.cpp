#include "geodesy/datum.h"

#include <cmath>
#include <optional>

#include "geodesy/lonrange.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw {

namespace {

const double kPi = 4.0 * std::atan(1.0);

bool DescribesEllipsoid(float majorAxis, float flattening) {
  return majorAxis > 0 && flattening < 1 && std::isfinite(majorAxis) && std::isfinite(flattening);
}

// A stored number, or nothing when the field holds none (Null, a text that is no number).
std::optional<double> NumberOf(const jet::Value& v) {
  double d;
  if (v.isNumeric()) {
    d = v.toDouble();
  } else if (v.kind() == jet::Value::Kind::Text) {
    bool ok = false;
    d = v.toString().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Puts the recordset on the row whose `keyField` is `key`; a current row that already is
// that row is kept without a search.
bool PositionOn(jet::Recordset& rs, const char* keyField, const char* criterionField, int32_t key) {
  if (!rs.IsOpen()) return false;
  if (!rs.Bof() && !rs.Eof()) {
    try {
      const auto current = NumberOf(rs.Field(QLatin1String(keyField)));
      if (current && *current == key) return true;
    } catch (const jet::Error&) {
      // No current row after all (deleted meanwhile): search.
    }
  }
  rs.FindFirst(QLatin1String(criterionField) + QString::number(key));
  return !rs.NoMatch();
}

// Reads one side of the shift: the datum's x, y, z from the current row of `datums` and
// its ellipsoid's axes through `ellipsoids`.
bool ReadDatum(jet::Recordset& datums, jet::Recordset& ellipsoids, float& majorAxis, float& flattening, float& x,
               float& y, float& z) {
  const auto ellipse = NumberOf(datums.Field(QStringLiteral("ellipse")));
  if (!ellipse || *ellipse != std::trunc(*ellipse) || std::fabs(*ellipse) > 2147483647.0) return false;
  const auto dx = NumberOf(datums.Field(QStringLiteral("x")));
  const auto dy = NumberOf(datums.Field(QStringLiteral("y")));
  const auto dz = NumberOf(datums.Field(QStringLiteral("z")));
  if (!dx || !dy || !dz) return false;
  if (!PositionOn(ellipsoids, "ellipse", "Ellipse = ", static_cast<int32_t>(*ellipse))) return false;
  const auto major = NumberOf(ellipsoids.Field(QStringLiteral("majoraxis")));
  const auto minor = NumberOf(ellipsoids.Field(QStringLiteral("minoraxis")));
  if (!major || !minor || *major <= 0 || *minor <= 0) return false;
  majorAxis = static_cast<float>(*major);
  flattening = static_cast<float>((*major - *minor) / *major);
  x = static_cast<float>(*dx);
  y = static_cast<float>(*dy);
  z = static_cast<float>(*dz);
  return true;
}

}  // namespace

bool MolodenskyTransform(NavCalcRecord& nc, const MolodenskyParams& p) {
  nc.ToLat = nc.FromLat;
  nc.ToLon = nc.FromLon;
  nc.ToHeight = nc.FromHeight;
  if (!DescribesEllipsoid(p.SourceMajorAxis, p.SourceFlattening) ||
      !DescribesEllipsoid(p.TargetMajorAxis, p.TargetFlattening)) {
    return false;
  }
  const float shifts[] = {p.SourceX, p.SourceY, p.SourceZ, p.TargetX, p.TargetY, p.TargetZ};
  for (float v : shifts)
    if (!std::isfinite(v)) return false;
  // The height is carried as a single: one beyond its range is no height.
  if (!std::isfinite(nc.FromLat) || !std::isfinite(nc.FromLon) || std::fabs(nc.FromLat) > 90 ||
      !std::isfinite(static_cast<float>(nc.FromHeight))) {
    return false;
  }

  const double phi = nc.FromLat * kPi / 180;
  const double lambda = nc.FromLon * kPi / 180;
  const double h = static_cast<float>(nc.FromHeight);

  const double a = p.SourceMajorAxis;
  const double f = p.SourceFlattening;
  const double e2 = 2 * f - f * f;
  const double da = static_cast<double>(p.TargetMajorAxis) - p.SourceMajorAxis;
  const double df = static_cast<double>(p.TargetFlattening) - p.SourceFlattening;
  const double dx = static_cast<double>(p.SourceX) - p.TargetX;
  const double dy = static_cast<double>(p.SourceY) - p.TargetY;
  const double dz = static_cast<double>(p.SourceZ) - p.TargetZ;

  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
  const double w = 1 - e2 * sinPhi * sinPhi;
  const double rn = a / std::sqrt(w);                 // prime vertical
  const double rm = a * (1 - e2) / std::pow(w, 1.5);  // meridian

  const double dPhi = (-dx * sinPhi * cosLambda - dy * sinPhi * sinLambda + dz * cosPhi +
                       da * rn * e2 * sinPhi * cosPhi / a + df * (rm / (1 - f) + rn * (1 - f)) * sinPhi * cosPhi) /
                      (rm + h);
  const double dLambda = (-dx * sinLambda + dy * cosLambda) / ((rn + h) * cosPhi);
  const double dH = dx * cosPhi * cosLambda + dy * cosPhi * sinLambda + dz * sinPhi - a * da / rn +
                    df * (1 - f) * rn * sinPhi * sinPhi;

  // A shift that carries the position over a pole, or a height that swallows the radius,
  // gives no position.
  const double toLat = (phi + dPhi) * 180 / kPi;
  const double toLon = (lambda + dLambda) * 180 / kPi;
  const double toHeight = h + dH;
  if (!std::isfinite(toLat) || !std::isfinite(toLon) || !std::isfinite(toHeight) || std::fabs(toLat) > 90) {
    return false;
  }
  nc.ToLat = toLat;
  nc.ToLon = FoldLongitude(toLon);
  nc.ToHeight = toHeight;
  return true;
}

bool ConvertDatum(NavCalcRecord& nc) {
  nc.ToLat = nc.FromLat;
  nc.ToLon = nc.FromLon;
  nc.ToHeight = nc.FromHeight;
  if (nc.FromDatum == nc.ToDatum || nc.FromDatum == 0 || nc.ToDatum == 0) return false;

  DatabaseState& db = shared().db;
  if (!db.DatumRs || !db.TargetDatumRs || !db.EllipsoidRs) return false;
  MolodenskyParams p;
  try {
    if (!PositionOn(*db.DatumRs, "datum", "Datum = ", nc.FromDatum)) return false;
    if (!PositionOn(*db.TargetDatumRs, "datum", "Datum = ", nc.ToDatum)) return false;
    if (!ReadDatum(*db.DatumRs, *db.EllipsoidRs, p.SourceMajorAxis, p.SourceFlattening, p.SourceX, p.SourceY,
                   p.SourceZ)) {
      return false;
    }
    if (!ReadDatum(*db.TargetDatumRs, *db.EllipsoidRs, p.TargetMajorAxis, p.TargetFlattening, p.TargetX, p.TargetY,
                   p.TargetZ)) {
      return false;
    }
  } catch (const jet::Error&) {
    // A datum that cannot be read converts nothing; positions keep flowing.
    return false;
  }
  return MolodenskyTransform(nc, p);
}

}  // namespace bw
