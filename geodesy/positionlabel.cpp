#include "geodesy/positionlabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "geodesy/position.h"
#include "geodesy/positionfields.h"

namespace bw {

int LabelTextRoom(const QLabel& label) {
  int room = label.contentsRect().width() - 2 * label.margin();
  int indent = label.indent();
  if (indent < 0 && label.frameWidth() > 0)
    indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
  if (indent > 0 && (label.alignment() & (Qt::AlignLeft | Qt::AlignRight))) room -= indent;
  return room;
}

namespace {

// The width of a one-line text: its ink or the line QLabel lays out, whichever is wider.
int labelTextWidth(const QFontMetrics& metrics, const QString& text) {
  return std::max(metrics.boundingRect(text).width(), metrics.boundingRect(QRect(0, 0, 100000, 100), 0, text).width());
}

}  // namespace

QString PositionTextForLabel(const QLabel& label, const QString& text) {
  if (labelTextWidth(label.fontMetrics(), text) < LabelTextRoom(label)) return text;
  QString lines = text;
  // Degrees part latitude from longitude with " / ", the metric grids their two numbers with " x ".
  if (lines.contains(QLatin1String(" / ")))
    lines.replace(QLatin1String(" / "), QLatin1String("\n"));
  else
    lines.replace(QLatin1String(" x "), QLatin1String(" x\n"));
  return lines;
}

namespace {

// QLineEdit's own margin each side of its text line.
constexpr int kLineEditMargin = 2;

// The room besides the text a line edit takes: frame, text margins, its own margins, the
// caret and the font's overhang on the right. QLineEdit keeps its text unscrolled, whole,
// while the text with caret and overhang is narrower than its line; else the caret at the
// end scrolls the first digits out of sight.
int lineEditOverhead(const QLineEdit& field, const QFont& font) {
  QStyleOptionFrame opt;
  opt.initFrom(&field);
  opt.rect = QRect(0, 0, 1000, std::max(1, field.height()));
  opt.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  if (field.isReadOnly()) opt.state |= QStyle::State_ReadOnly;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &field);
  const QMargins text = field.textMargins();
  const int overhang = std::max(0, -QFontMetrics(font).minRightBearing());
  return 1000 - contents.width() + text.left() + text.right() + 2 * kLineEditMargin + 2 + overhang;
}

}  // namespace

int LineEditTextRoom(const QLineEdit& field) { return field.width() - lineEditOverhead(field, field.font()); }

int LineEditWidthFor(const QLineEdit& field, const QFont& font, int textWidth) {
  return textWidth + lineEditOverhead(field, font);
}

int WidestPositionTextWidth(const position& formatter, const QFont& font) {
  const posfields::Hemispheres h{formatter.North(), formatter.South(), formatter.East(), formatter.West()};
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const posfields::GridTexts& t : posfields::WidestTextSamples(formatter.grid(), formatter.decimals(), h)) {
    if (const auto text = posfields::PositionText(formatter.grid(), t))
      widest = std::max(widest, labelTextWidth(metrics, *text));
  }
  return widest;
}

int PositionLabelShortfall(const QLabel& label, const position& formatter) {
  // QLabel lays a text out whole only when it is narrower than the room (PositionTextForLabel).
  return std::max(0, WidestPositionTextWidth(formatter, label.font()) + 1 - LabelTextRoom(label));
}

int PositionControlShortfall(const position& control) {
  int right = 0;
  for (const QWidget* c : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isHidden()) right = std::max(right, c->geometry().right() + 1);
  return std::max(0, right - control.width());
}

}  // namespace bw
