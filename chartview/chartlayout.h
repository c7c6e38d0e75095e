#pragma once
// The chart window's arrangement, computed without widgets: the viewport that clips the
// chart picture (with room for the rulers), the two scroll bars with ranges that match
// the picture, and the corner box between them. All lengths in twips, scroll values in
// screen pixels.
namespace bw {

// Fixed thicknesses: the scroll bars (the horizontal one also leaves 270 twips for the
// corner) and the rulers.
inline constexpr int kScrollBarThickness = 264;
inline constexpr int kHScrollCornerRoom = 270;
inline constexpr int kRulerThickness = 348;

struct ScrollBarLayout {
  int left = 0, top = 0, length = 0;  // length: height of the vertical bar, width of the horizontal one
  int max = 0;
  int largeChange = 0;
  bool enabled = false;
};

struct ChartLayout {
  bool placed = false;                                   // false: the main window has no inner area; nothing was placed
  int width = 0, height = 0;                             // the chart window
  int bgLeft = 0, bgTop = 0, bgWidth = 0, bgHeight = 0;  // the viewport
  ScrollBarLayout vscroll, hscroll;
  int blokLeft = 0, blokTop = 0;
};

// The width of picture a chart window of this inner width shows beside its vertical
// scroll bar (twips): what a picture fitted to the window may take.
int VisiblePictureWidth(int innerWidth, bool rulers);

// innerWidth, innerHeight: the main window's inner area; picture: the chart picture.
ChartLayout ComputeChartLayout(int innerWidth, int innerHeight, bool rulers, double pictureWidth, double pictureHeight);

}  // namespace bw
