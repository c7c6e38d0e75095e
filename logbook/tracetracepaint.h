#pragma once
// Puts the track trace's drawing operations on a painter: the screen picture (15 twips
// to a pixel) or a printer page (its own resolution). Pen widths are pixels of the
// target and label sizes points, as on either target.
#include <QImage>
#include <vector>

#include "logbook/tracetrace.h"

class QPainter;

namespace bw::tracetrace {

// `pixelsPerTwip`: 1/15 on screen, the printer's dots per inch / 1440 on paper.
void PaintOps(QPainter& painter, const std::vector<Op>& ops, double pixelsPerTwip, const QImage& chartPicture);

}  // namespace bw::tracetrace
