/*
 * Switches the program's palette between day and night red. save() takes the current palette as
 * the day one and computes its night counterpart at once, so setNight() and restore() only hand
 * one of the two stored palettes to QApplication.
 */
#include "app/nightcolors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "store/nightcues.h"

namespace bw {

int32_t ColorNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Pure green, 0x00FF00, gives 54 * 255 / 255 = 54, a dark red.
int32_t NightColor(int32_t color) { return NightLevel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QPalette NightPalette(const QPalette& day) {
  QPalette night = day;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    const auto group = static_cast<QPalette::ColorGroup>(g);
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto role = static_cast<QPalette::ColorRole>(r);
      const QColor c = day.color(group, role);
      // The night number has only its low byte set, so it serves directly as the red component. A
      // colour number carries no alpha, hence the separate copy.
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
  // Known before the palette changes: the windows redraw their own colours on that change.
  SetNightColoursShown(on);
  QApplication::setPalette(on ? NightSysColors : SavedSysColors);
  night = on;
}

void ScreenColors::restore() {
  if (!saved) return;
  SetNightColoursShown(false);
  QApplication::setPalette(SavedSysColors);
  night = false;
}

}  // namespace bw
