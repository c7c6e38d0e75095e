/*
 * Draws a list of number texts as one line over a fixed value axis. The setters store the rows or
 * the axis limits and ask for a repaint; the texts are turned into numbers only while painting,
 * which reads that stored state afresh each time. Row numbers passed in start at 1, while the list
 * behind them starts at 0.
 */
#include "guidance/graphcontrol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "store/nightcues.h"
#include "store/numbers.h"

namespace bw {

namespace {
constexpr int kMaxRows = 1'000'000;  // the settings allow a year of one-minute samples
}

GraphControl::GraphControl(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // Black on white by day, in the night colours by night.
  KeepShownColour(this, Qt::white, QPalette::Window);
  KeepShownColour(this, Qt::black, QPalette::WindowText);
}

void GraphControl::setRowCount(int rows) {
  rows = std::clamp(rows, 0, kMaxRows);
  while (rows_.size() > rows) rows_.removeLast();
  while (rows_.size() < rows) rows_.append(QString());
  update();
}

// The row must exist first: a number outside 1 to the current count is ignored, and no row is
// added for it.
void GraphControl::setRowText(int row, const QString& text) {
  if (row < 1 || row > rows_.size()) return;
  rows_[row - 1] = text;
  update();
}

QString GraphControl::rowText(int row) const {
  if (row < 1 || row > rows_.size()) return {};
  return rows_[row - 1];
}

void GraphControl::setRows(const QStringList& texts) {
  rows_ = texts.mid(0, kMaxRows);
  update();
}

void GraphControl::setAxis(double minimum, double maximum, int majorDivisions, int minorDivisions) {
  min_ = minimum;
  max_ = maximum;
  // At least one of each, since painting divides by both counts.
  major_ = std::max(1, majorDivisions);
  minor_ = std::max(1, minorDivisions);
  update();
}

void GraphControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(font());
  const int labelWidth = fm.horizontalAdvance(QStringLiteral("-00000")) + 6;
  // Half a text line stays free above and below because the first and last labels are centred on
  // the plot's edges.
  const QRectF plot = QRectF(rect()).adjusted(labelWidth, fm.height() / 2.0 + 4, -10, -fm.height() / 2.0 - 8);
  if (plot.width() < 4 || plot.height() < 4) return;
  // Limits that are equal or reversed give an axis one unit high, which avoids dividing by zero.
  const double span = max_ > min_ ? max_ - min_ : 1.0;
  const auto yOf = [&](double v) {
    return plot.bottom() - (std::clamp(v, min_, min_ + span) - min_) / span * plot.height();
  };

  // Divisions: a grid line and a label at each major one, short ticks at the minor ones.
  const QColor paper = palette().color(QPalette::Window);
  const QColor grid = ShownColour(QColor(215, 215, 215));
  for (int i = 0; i <= major_; ++i) {
    const double v = min_ + span * i / major_;
    const double y = yOf(v);
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(palette().color(QPalette::WindowText));
    const QString label = GeneralNumberText(float(v));
    p.drawText(QRectF(0, y - fm.height() / 2.0, labelWidth - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter, label);
    if (i < major_ && minor_ > 1)
      for (int m = 1; m < minor_; ++m) {
        const double ym = yOf(v + span / major_ * m / minor_);
        p.drawLine(QPointF(plot.left() - 3, ym), QPointF(plot.left(), ym));
      }
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(plot);

  const int n = int(rows_.size());
  if (n == 0) return;
  QPainterPath line;
  for (int i = 0; i < n; ++i) {
    const double v = Val(rows_[i]);
    // A single row has no n - 1 to divide by and goes in the middle; 5 rows lie at 0, 1/4, 1/2,
    // 3/4 and the full width.
    const double x = n == 1 ? plot.center().x() : plot.left() + plot.width() * i / (n - 1);
    // std::clamp lets NaN through, so a value that is not finite is replaced by the axis minimum
    // before it reaches the path.
    const QPointF pt(x, yOf(std::isfinite(v) ? v : min_));
    if (i == 0)
      line.moveTo(pt);
    else
      line.lineTo(pt);
  }
  p.setPen(QPen(CueColour(QColor(20, 80, 180), paper), 2));
  p.drawPath(line);
}

}  // namespace bw
