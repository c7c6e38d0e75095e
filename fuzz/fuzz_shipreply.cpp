// The position reply of a called ship, as the modem delivers it, on any bytes: nothing may
// crash or do anything undefined, and a reply taken as complete holds a position on the
// earth and finite values.
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "ships/shipcall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  bw::ships::ShipReport r;
  if (bw::ships::ReadShipReply(text, r) != bw::ships::ReplyState::Complete) return 0;
  for (double v : {r.latitude, r.longitude, r.course, r.speed, r.windDirection, r.windSpeed})
    if (!std::isfinite(v)) __builtin_trap();
  if (std::fabs(r.latitude) > 90 || std::fabs(r.longitude) > 180) __builtin_trap();
  return 0;
}
