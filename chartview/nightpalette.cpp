/*
 * Turns day colours into night colours through one brightness value from GetIntensity, for
 * palettes, single pixels, whole pictures and overlays.
 */
#include "chartview/nightpalette.h"

#include "store/nightcues.h"

namespace bw {

long GetIntensity(int aR, int aG, int ab) { return NightLevel(aR, aG, ab); }

QList<QRgb> NightPaletteOf(const QList<QRgb>& day) {
  QList<QRgb> night;
  night.reserve(day.size());
  for (QRgb c : day)
    night.push_back(qRgba(static_cast<int>(GetIntensity(qRed(c), qGreen(c), qBlue(c))), 0, 0, qAlpha(c)));
  return night;
}

QRgb NightChartPixel(QRgb day) {
  const long level = GetIntensity(qRed(day), qGreen(day), qBlue(day));
  // White has level 255 and becomes red 96; level 100 gives 37, as the division drops the
  // fraction.
  return qRgb(static_cast<int>(level * kNightChartLevel / 255), 0, 0);
}

QImage NightPictureOf(const QImage& day) {
  if (day.isNull()) return day;
  if (day.format() == QImage::Format_Indexed8 || day.colorCount() > 0) {
    // A palette picture: only its colours change.
    QImage night = day;
    // The pixels are indexes, so rewriting the table recolours the picture without touching them.
    QList<QRgb> table = night.colorTable();
    for (QRgb& c : table) c = NightChartPixel(c);
    night.setColorTable(table);
    return night;
  }
  QImage night = day.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < night.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(night.scanLine(y));
    for (int x = 0; x < night.width(); ++x) line[x] = NightChartPixel(line[x]);
  }
  return night;
}

QColor NightOverlayColour(const QColor& day) {
  const long level = GetIntensity(day.red(), day.green(), day.blue());
  // Green runs from 80 for black to 160 for white.
  return QColor(255, 80 + static_cast<int>(level * 80 / 255), 0, day.alpha());
}

}  // namespace bw
