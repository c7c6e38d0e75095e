// The reader of chart information files (*.chi) on any bytes: it must give records or a
// clear error, never fault, and every record it gives must hold what its version allows.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "chartimport/chartinfofile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bw::ChartInfoFile f = bw::ParseChartInfo(bytes);
  if (f.version == 0 && !f.records.isEmpty()) std::abort();
  for (const bw::ChartInfoRecord& r : f.records) {
    if (r.description.size() > 50) std::abort();
    if (r.description.startsWith(QLatin1Char(' ')) || r.description.endsWith(QLatin1Char(' '))) std::abort();
    for (double lon : {r.longitude1, r.longitude2, r.lonmin, r.lonmax}) {
      const double n = bw::NormaliseLongitude(lon);
      if (std::isfinite(lon) && (n < -180 || n > 180)) std::abort();
    }
  }
  return 0;
}
