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

// A chart is drawn true to shape: its scale north and its scale east differ by no more
// than the earth's flattening makes them in meridional parts (0.7 %) and a projection
// other than Mercator over a chart's few minutes. Scales that stray further from the
// chart's own are not the chart's.
constexpr double kTrueToShape = 0.02;

// Scales the BSB importers took from the picture's corners: milelat = H / |MP2 - MP1| and
// milelon = W / |60 (longitude2 - longitude1)|, W and H the picture in pixels. On a chart
// drawn north up the corners are a north-south and east-west pair and the figures are the
// chart's own (today's importers, measuring in the middle, store the same to a few parts in
// a thousand). On a chart drawn turned on its picture they are not: the two came out far
// apart (5784 and 686 pixels a minute where the chart has 884 both ways).
//
// The row's two corners are the chart's own conversion of pixels (0, 0) and (W, H): the
// diagonal's pixels over its minutes (W / milelon, H / milelat by the corner formula) is the
// chart's scale whichever way it is turned. A row is put right only when its figures are
// the corners' (milelon x 60 x corner span comes to the width in pixels) and one of them
// strays from that scale by more than a chart's shape allows; both then take it. A row
// written right, by an older importer on a chart drawn north up or by today's, keeps its
// figures, and one put right no longer strays, so running this again changes nothing.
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
    if (std::abs(milelat / scale - 1) <= kTrueToShape && std::abs(milelon / scale - 1) <= kTrueToShape) continue;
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
