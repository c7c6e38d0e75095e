#include "app/nightcolors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace bw {

int32_t ColorNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

int32_t NightColor(int32_t color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const double level = std::min(255.0, (183.0 * r + 54.0 * g + 18.0 * b) / 255.0);
  return static_cast<int32_t>(std::floor(level));
}

QPalette NightPalette(const QPalette& day) {
  QPalette night = day;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    const auto group = static_cast<QPalette::ColorGroup>(g);
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto role = static_cast<QPalette::ColorRole>(r);
      const QColor c = day.color(group, role);
      QColor n(NightColor(ColorNumber(c)), 0, 0);
      n.setAlpha(c.alpha());
      night.setColor(group, role, n);
    }
  }
  return night;
}

void ScreenColors::save() {
  SavedSysColors = QApplication::palette();
  NightSysColors = NightPalette(SavedSysColors);
  const QScreen* screen = QGuiApplication::primaryScreen();
  PaletteMode = screen && screen->depth() <= 8;
  UseNightPalette = PaletteMode;
  saved = true;
}

void ScreenColors::setNight(bool on) {
  if (!saved) return;
  QApplication::setPalette(on ? NightSysColors : SavedSysColors);
  night = on;
}

void ScreenColors::restore() {
  if (!saved) return;
  QApplication::setPalette(SavedSysColors);
  night = false;
}

}  // namespace bw
