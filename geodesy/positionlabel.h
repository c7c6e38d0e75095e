#pragma once
// Room for a position text in a label of a window laid out by hand.

#include <QString>

class QLabel;

namespace bw {

class position;

// The width QLabel gives its text: the contents less the margins and a framed label's indent.
int LabelTextRoom(const QLabel& label);

// A position text laid out for `label`: as it is when it fits on one line, else broken into
// two lines (latitude above longitude, or easting above northing).
QString PositionTextForLabel(const QLabel& label, const QString& text);

// How many pixels wider `label` must be to show whole every text that `formatter`, set up for
// the user's grid and decimals, gives for a position: both hemispheres, three-digit longitudes
// and the vessel's own position. 0 when it is wide enough. Leaves the formatter's position
// changed: the window sets its own afterwards.
int PositionLabelShortfall(const QLabel& label, position& formatter);

}  // namespace bw
