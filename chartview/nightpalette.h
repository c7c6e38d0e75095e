#pragma once
// The chart at night, in shades of red: on a palette display every colour of the chart
// picture's palette becomes a red of the same brightness; on any other display the dark
// shape turns each pixel into a dim red of its brightness and the overlays over it amber.
#include <QColor>
#include <QImage>
#include <QList>

namespace bw {

// Brightness 0..255 of a colour: (183 R + 54 G + 18 B) / 255, at most 255, rounded down.
long GetIntensity(int aR, int aG, int ab);

// The night palette of a picture's palette: red = the entry's brightness, green and blue
// 0; the alpha byte (the entry's flags) stays.
QList<QRgb> NightPaletteOf(const QList<QRgb>& day);

// The chart under the dark shape on a true-colour display: a dim red of each pixel's
// brightness (at most kNightChartLevel), so that a white chart does not glare at night
// and the overlays drawn above it stand out.
inline constexpr int kNightChartLevel = 96;
QRgb NightChartPixel(QRgb day);
QImage NightPictureOf(const QImage& day);

// An overlay's colour over the night chart: a bright amber whose green follows the day
// colour's brightness, so the vessel, its track and the range circles stay far from any
// chart colour (which has no green at night) and still differ from each other.
QColor NightOverlayColour(const QColor& day);

}  // namespace bw
