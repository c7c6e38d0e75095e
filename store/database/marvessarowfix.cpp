#include "store/database/marvessarowfix.h"

#include "platform/jet/database.h"

namespace bw::database {

int CorrectLinearMarvessaRows(jet::Database& db) {
  // A Marvessa chart is told by its header file's name, as the chart window tells it; a
  // linear one by mercator False. Its points were stored in pixels from (0, 0), the third
  // exactly half the second.
  db.ExecuteNative(
      QStringLiteral("UPDATE Charts SET x3 = x2, y3 = 0, latitude3 = latitude1, longitude3 = longitude2 "
                     "WHERE (upper(bitmap) LIKE '%.WDF%' OR upper(bitmap) LIKE '%.MRV%') "
                     "AND IFNULL(bsb, 0) = 0 AND IFNULL(mercator, 0) = 0 "
                     "AND x1 = 0 AND y1 = 0 AND x2 > 0 AND y2 > 0 AND x3 * 2 = x2 AND y3 * 2 = y2 "
                     "AND latitude1 IS NOT NULL AND longitude2 IS NOT NULL"));
  return static_cast<int>(db.RecordsAffected());
}

}  // namespace bw::database
