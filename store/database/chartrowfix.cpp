#include "store/database/chartrowfix.h"

#include <cmath>

#include "platform/jet/database.h"

namespace bw::database {

namespace {

// Screen twips per pixel, as the folder importer counted them.
constexpr double kTwipsPerPixel = 15;

// How far lon2 lies east of lon1, 0 .. 360 (the store keeps no geodesy of its own; this
// is the one sum it needs).
double EastOf(double lon1, double lon2) {
  double d = std::fmod(lon2 - lon1, 360.0);
  if (d < 0) d += 360;
  return d;
}

}  // namespace

int CorrectImportedChartRows(jet::Database& db) {
  int changed = 0;
  db.BeginTrans();
  try {
    // Whole-world rows: wider than the picture they were measured on (one degree of slack
    // for a chart drawn turned on its picture).
    const auto wide = db.QueryNative(
        QStringLiteral("SELECT chart, longitude1, longitude2, lonmin, lonmax FROM Charts WHERE bsb <> 0 AND "
                       "longitude1 IS NOT NULL AND longitude2 IS NOT NULL AND lonmin IS NOT NULL AND "
                       "lonmax IS NOT NULL AND lonmax - lonmin > 180"));
    for (const auto& r : wide) {
      const double picture = EastOf(r[1].toDouble(), r[2].toDouble());
      const double width = r[4].toDouble() - r[3].toDouble();
      if (!std::isfinite(picture) || !std::isfinite(width) || width <= picture + 1) continue;
      db.ExecuteNative(QStringLiteral("UPDATE Charts SET lonmin = lonmax, lonmax = lonmin WHERE chart = ?1"), {r[0]});
      ++changed;
    }
    // Mile scales per twip: milelon x 60 x span is the picture's width in twips (maxx)
    // where it should be the width in pixels (maxx / 15). Halfway between the two, on a
    // log scale, tells them apart.
    const auto scaled = db.QueryNative(
        QStringLiteral("SELECT chart, longitude1, longitude2, milelon, maxx FROM Charts WHERE bsb <> 0 AND "
                       "longitude1 IS NOT NULL AND longitude2 IS NOT NULL AND milelat > 0 AND milelon > 0 AND "
                       "maxx > 0"));
    for (const auto& r : scaled) {
      double span = EastOf(r[1].toDouble(), r[2].toDouble());
      if (span > 180) span = 360 - span;
      const double ratio = r[3].toDouble() * 60 * span / r[4].toDouble();
      const double between = std::sqrt(kTwipsPerPixel);
      if (!std::isfinite(ratio) || ratio < 1 / between || ratio > between) continue;
      db.ExecuteNative(
          QStringLiteral("UPDATE Charts SET milelat = milelat / ?2, milelon = milelon / ?2 WHERE chart = ?1"),
          {r[0], kTwipsPerPixel});
      ++changed;
    }
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
  return changed;
}

}  // namespace bw::database
