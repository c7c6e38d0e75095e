#pragma once
// How much of a text a line edit or a label shows, worked out the way Qt lays and paints
// it, for tests that check a value is shown whole; and places whose position texts are as
// long as they get.
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace bw::test {

// The width of text a line edit paints whole whatever the caret does: the contents the
// style leaves inside the frame, less the text margins and QLineEdit's margin of 2 each
// side, which give its text line; a text with the caret's pixel and the font's greatest
// overhang on the right must be narrower than that line, or the caret at its end scrolls
// the first characters out of sight.
inline int LineEditRoom(const QLineEdit& e) {
  QStyleOptionFrame opt;
  opt.initFrom(&e);
  opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
  const int line = r.width() - e.textMargins().left() - e.textMargins().right() - 2 * 2;
  return line - 1 - 1 - std::max(0, -e.fontMetrics().minRightBearing());
}

// The width a one-line text needs in the line edit's font.
inline int LineEditNeeds(const QLineEdit& e, const QString& text) { return e.fontMetrics().horizontalAdvance(text); }

// The width QLabel lays its text out in: the contents less the margins and a framed
// label's indent.
inline int LabelRoom(const QLabel& l) {
  int room = l.contentsRect().width() - 2 * l.margin();
  int indent = l.indent();
  if (indent < 0 && l.frameWidth() > 0) indent = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l.margin();
  if (indent > 0 && (l.alignment() & (Qt::AlignLeft | Qt::AlignRight))) room -= indent;
  return room;
}

// The width a one-line plain text needs in the label's font, as QLabel lays it out.
inline int LabelNeeds(const QLabel& l, const QString& text) {
  return l.fontMetrics().boundingRect(QRect(0, 0, 100000, 1000), 0, text).width();
}

// Places whose texts are as long as a position's texts get in each grid: three-digit
// longitudes with 8s (no rounding carries them away at any decimals) in every pair of
// hemispheres, a southern northing of 10000000 and an easting near 834000 beside the
// equator, wide band letters (W, M), the far corners of the RD and the national grids.
struct Place {
  double lat, lon;
};
constexpr double kLat8 = 88 + 58 / 60.0 + 58.88888888 / 3600, kLon8 = 178 + 58 / 60.0 + 58.88888888 / 3600;
constexpr Place kWidePlaces[] = {
    {kLat8, kLon8}, {-kLat8, -kLon8}, {kLat8, -kLon8}, {-kLat8, kLon8}, {-1e-7, -174.000001}, {65.5, 3.5},
    {-5.5, 177.5},  {53.45, 7.1},     {50.76, 3.36},   {57.5, -4.5},    {49.95, -6.3},
};

}  // namespace bw::test
