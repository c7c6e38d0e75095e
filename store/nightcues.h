#pragma once
// Colours of our windows by night. The night screen turns every colour of the palette into
// a pure red as bright as the colour's weighted level; colours a window paints itself (a
// dial, a graph, the anchor circle) follow the same rule through ShownColour. A cue the
// skipper steers or acts by (a steer arrow, a warning line, a mark on a disc) must also
// stand out from the red panel it lies on: CueColour gives it the red nearest its own
// level that still keeps a clear contrast, so a red arrow on a red panel turns dark.
#include <QColor>
#include <QPalette>

class QWidget;

namespace bw {

// The night level 0..255 of a colour: (183 R + 54 G + 18 B) / 255, at most 255, rounded down.
int NightLevel(int r, int g, int b);
inline int NightLevel(const QColor& c) { return NightLevel(c.red(), c.green(), c.blue()); }

// Whether our windows show the night colours now. The main window's night screen says so
// just before it switches the palette, so that windows redrawing on that switch find it;
// the menu check alone (as the automation sets it) changes no colour.
bool NightColoursShown();
void SetNightColoursShown(bool on);

// A colour of day as our windows show it now: itself by day; at night a pure red of its
// night level, alpha kept.
QColor ShownColour(const QColor& day);

// How far two colours on screen stand apart: the ratio of their relative luminances, from
// 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a cue keeps against its panel at night: that of text one must read,
// which a red on red reaches only when dark.
inline constexpr double kCueContrast = 4.5;

// The colour to draw a cue of day colour `day` in, over a panel that shows `panel` now. By
// day the cue as designed. At night its night red when that stands out from the panel by
// kCueContrast; otherwise the red nearest to it that does (darker over a bright panel),
// or the one that stands out most when no red does.
QColor CueColour(const QColor& day, const QColor& panel);

// Gives the widget's colour `role` the cue colour of `day` over the widget's own
// background, now and after every switch of the night screen. For a text or frame that is
// a cue in itself (a warning line, a marker's figures); it replaces a style sheet colour,
// which would stay the day colour at night.
void KeepCueColour(QWidget* w, const QColor& day, QPalette::ColorRole role = QPalette::WindowText);

// Gives the widget's colour `role` the colour `day` as shown now, after every switch too:
// for a panel of a colour of its own (a white guide line, a black text box).
void KeepShownColour(QWidget* w, const QColor& day, QPalette::ColorRole role = QPalette::Window);

}  // namespace bw
