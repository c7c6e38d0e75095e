#pragma once
// The one drawing routine of a spooled page, shared by the preview and the printer: a
// surface measured in millimetres, drawn record by record.
#include <QFont>
#include <QString>
#include <functional>

#include "logbook/printspool.h"

class QPainter;

namespace bw::printing {

// The font every job is drawn in unless a record names one.
QFont PageFont();

// The width in millimetres of `text` in the page font at `pointSize`, as a page draws it.
double TextWidthMm(const QString& text, double pointSize, bool bold = false);
// The height of a line in the page font (or `family`) at `pointSize`, in millimetres: how
// far an ended line moves down, on every device alike, and what the spool counts.
double LineHeightMm(double pointSize, bool bold = false, const QString& family = QString());

// Draws on a painter whose device has its own resolution; positions are kept in
// millimetres and turned into device pixels here.
class SpoolSurface {
 public:
  explicit SpoolSurface(QPainter& painter);
  // One record by the rendering rule: skip, move, font, text, end of line.
  void draw(const SpoolLineRecord& record);
  double x() const { return x_; }  // millimetres from the left
  double y() const { return y_; }  // millimetres from the top
  const QFont& font() const { return font_; }

 private:
  QPainter& painter_;
  double pxPerMmX_, pxPerMmY_;
  QFont font_;
  double x_ = 0, y_ = 0;
};

// Draws page `page` (1-based) of the open job: its records from the page table, read by
// number. afterRecord(count) runs after every record drawn (the preview yields there).
// Returns the number of records that could not be read.
int DrawSpoolPage(QPainter& painter, int page, const std::function<void(int)>& afterRecord = {});

}  // namespace bw::printing
