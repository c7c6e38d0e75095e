#pragma once
// Room for a position text in a label or an entry field of a window laid out by hand.

#include <QString>

class QFont;
class QLabel;
class QLineEdit;

namespace bw {

class position;

// The width QLabel gives its text: the contents less the margins and a framed label's indent.
int LabelTextRoom(const QLabel& label);

// A position text laid out for `label`: as it is when it fits on one line, else broken into
// two lines (latitude above longitude, or easting above northing).
QString PositionTextForLabel(const QLabel& label, const QString& text);

// The width a line edit gives its text before it scrolls it: the contents less the frame,
// the text margins, the edit's own margin, the caret and the font's overhang on the right.
int LineEditTextRoom(const QLineEdit& field);
// The width `field` needs to show a text `textWidth` pixels wide in `font` without scrolling.
int LineEditWidthFor(const QLineEdit& field, const QFont& font, int textWidth);

// The widest one-line text a control with `formatter`'s grid, decimals and hemisphere
// letters can give, in pixels of `font` (rounded up).
int WidestPositionTextWidth(const position& formatter, const QFont& font);

// How many pixels wider `label` must be to show whole every text that `formatter`, set up for
// the user's grid and decimals, gives for a position: any degrees, minutes, seconds, zone,
// easting or northing, either hemisphere. 0 when it is wide enough.
int PositionLabelShortfall(const QLabel& label, const position& formatter);

// How many pixels wider a position control must be for the entry fields of its grid and
// decimals, each as wide as its widest text: 0 when it is wide enough. A window laid out by
// hand widens the control and itself by this much.
int PositionControlShortfall(const position& control);

}  // namespace bw
