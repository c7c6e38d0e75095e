#pragma once
// How far two colours on screen stand apart, measured as sRGB defines it, apart from the
// program's own colour routines.
#include <QColor>
#include <algorithm>
#include <cmath>

namespace bw::test {

// Relative luminance (0 black, 1 white).
inline double ScreenLuminance(QRgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The contrast ratio, 1 (the same) to 21 (black on white).
inline double ScreenContrast(QRgb a, QRgb b) {
  const double la = ScreenLuminance(a), lb = ScreenLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast a cue needs to be recognised at a glance (that of a graphic object).
inline constexpr double kCueSeen = 3.0;

}  // namespace bw::test
