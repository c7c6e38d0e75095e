#pragma once
// Night colours: every colour of the program's own windows becomes a pure red as bright as
// the colour's weighted level, so the screen does not spoil night vision. Only the
// program's palette is changed; the desktop and other programs keep their colours.
#include <QPalette>
#include <cstdint>

namespace bw {

// A colour as a 32-bit number: red in bits 0-7, green 8-15, blue 16-23.
int32_t ColorNumber(const QColor& c);

// The night colour of a colour number: level = (183 R + 54 G + 18 B) / 255, at most 255,
// rounded down, as red; green and blue 0.
int32_t NightColor(int32_t color);

// The palette with every colour of every group replaced by its night colour (alpha kept).
QPalette NightPalette(const QPalette& day);

// The program's day palette (saved at start-up) and its night counterpart.
struct ScreenColors {
  bool saved = false;  // start-up got as far as saving the colours
  QPalette SavedSysColors;
  QPalette NightSysColors;
  bool PaletteMode = false;  // the screen has 8 bits per pixel or fewer
  bool UseNightPalette = false;
  bool night = false;  // the night palette is in force

  // Saves the application's palette, computes the night one and reads the screen depth.
  void save();
  // Switches the application's palette; does nothing before save().
  void setNight(bool on);
  // Puts the saved palette back (the night screen is undone); does nothing before save().
  void restore();
};

}  // namespace bw
