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

// Degrees between the corners' longitudes the short way round, as the importers spanned them.
double CornerSpan(double lon1, double lon2) {
  const double span = EastOf(lon1, lon2);
  return span > 180 ? 360 - span : span;
}

// Scales the BSB importers took from the picture's corners: milelat = H / |MP2 - MP1| and
// milelon = W / |60 (longitude2 - longitude1)|, W and H the picture in pixels. On a chart
// drawn turned on its picture the corners are no north-south and east-west pair, and the
// two came out far apart (5784 and 686 pixels a minute where the chart has 884 both ways).
// Such a row is told by milelon x 60 x its corner span coming to its width in pixels. The
// same two figures give the corner diagonal in pixels (W, H) and in minutes (W / milelon,
// H / milelat); their ratio is the chart's scale whichever way it is turned, and both
// scales take it. A row that has it already (a chart drawn north up, or one put right)
// keeps its figures, so running this again changes nothing.
int CorrectCornerScales(jet::Database& db) {
  int changed = 0;
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT chart, longitude1, longitude2, milelat, milelon, maxx, maxy FROM Charts WHERE bsb <> 0 "
                     "AND longitude1 IS NOT NULL AND longitude2 IS NOT NULL AND milelat > 0 AND milelon > 0 AND "
                     "maxx > 0 AND maxy > 0"));
  for (const auto& r : rows) {
    const double span = CornerSpan(r[1].toDouble(), r[2].toDouble());
    const double milelat = r[3].toDouble(), milelon = r[4].toDouble();
    const double w = r[5].toDouble() / kTwipsPerPixel, h = r[6].toDouble() / kTwipsPerPixel;
    // The corner formula holds to the precision of the meridional parts it used.
    if (!(std::abs(milelon * 60 * span / w - 1) < 1e-4)) continue;
    const double scale = std::hypot(w, h) / std::hypot(w / milelon, h / milelat);
    if (!std::isfinite(scale) || !(scale > 0)) continue;
    if (std::abs(scale / milelat - 1) < 1e-6 && std::abs(scale / milelon - 1) < 1e-6) continue;
    db.ExecuteNative(QStringLiteral("UPDATE Charts SET milelat = ?2, milelon = ?2 WHERE chart = ?1"), {r[0], scale});
    ++changed;
  }
  return changed;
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
    // where it should be the width in pixels (maxx / 15). Only a ratio close to 1 tells
    // them: the scales of a chart drawn turned, taken in its middle, can bring the corner
    // span to several picture widths (up to its diagonal), never to 15 of them.
    const auto scaled = db.QueryNative(
        QStringLiteral("SELECT chart, longitude1, longitude2, milelon, maxx FROM Charts WHERE bsb <> 0 AND "
                       "longitude1 IS NOT NULL AND longitude2 IS NOT NULL AND milelat > 0 AND milelon > 0 AND "
                       "maxx > 0"));
    for (const auto& r : scaled) {
      const double span = CornerSpan(r[1].toDouble(), r[2].toDouble());
      const double ratio = r[3].toDouble() * 60 * span / r[4].toDouble();
      const double between = 1.1;
      if (!std::isfinite(ratio) || ratio < 1 / between || ratio > between) continue;
      db.ExecuteNative(
          QStringLiteral("UPDATE Charts SET milelat = milelat / ?2, milelon = milelon / ?2 WHERE chart = ?1"),
          {r[0], kTwipsPerPixel});
      ++changed;
    }
    changed += CorrectCornerScales(db);
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
  return changed;
}

}  // namespace bw::database
