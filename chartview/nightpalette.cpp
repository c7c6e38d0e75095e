#include "chartview/nightpalette.h"

#include <algorithm>
#include <cmath>

namespace bw {

long GetIntensity(int aR, int aG, int ab) {
  const double level = (183.0 * aR + 54.0 * aG + 18.0 * ab) / 255.0;
  return static_cast<long>(std::floor(std::min(level, 255.0)));
}

QList<QRgb> NightPaletteOf(const QList<QRgb>& day) {
  QList<QRgb> night;
  night.reserve(day.size());
  for (QRgb c : day)
    night.push_back(qRgba(static_cast<int>(GetIntensity(qRed(c), qGreen(c), qBlue(c))), 0, 0, qAlpha(c)));
  return night;
}

}  // namespace bw
