#pragma once
// The chart at night, in shades of red: on a palette display every colour of the chart
// picture's palette becomes a red of the same brightness; on any other display a dark
// shape over the chart keeps the red of each pixel and dims green and blue.
#include <QColor>
#include <QList>

namespace bw {

// Brightness 0..255 of a colour: (183 R + 54 G + 18 B) / 255, at most 255, rounded down.
long GetIntensity(int aR, int aG, int ab);

// The night palette of a picture's palette: red = the entry's brightness, green and blue
// 0; the alpha byte (the entry's flags) stays.
QList<QRgb> NightPaletteOf(const QList<QRgb>& day);

// The fill colour of the dark shape (blue 0xD0, green 0xD0, red 0): each pixel under it
// becomes the pixel AND NOT this colour.
inline constexpr QRgb kDarkFill = 0xFF00D0D0;  // ARGB: red 0, green 0xD0, blue 0xD0

}  // namespace bw
