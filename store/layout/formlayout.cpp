#include "store/layout/formlayout.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "platform/settings/settingsstore.h"
#include "store/numbers.h"

namespace bw {

namespace {

constexpr double kTwipsPerPixel = 15.0;
const QString kApp = QStringLiteral("GPS");

int toPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
int toTwips(int pixels) { return int(pixels * kTwipsPerPixel); }

// The area a window lies in: the main window's client area for a child window, else the
// screen's free area.
QRect areaOf(QWidget* frame) {
  if (frame->parentWidget()) return frame->parentWidget()->rect();
  if (const QScreen* s = frame->screen()) return s->availableGeometry();
  return QRect();
}

// `at` moved as little as keeps the frame inside its area, where it fits; its left and top
// edges stay in it where it does not.
QPoint insideArea(QWidget* frame, QPoint at) {
  const QRect area = areaOf(frame);
  if (!area.isValid()) return at;
  return QPoint(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame->width())),
                std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame->height())));
}

// A stored whole number, or the default when the key is missing or holds no number.
int storedNumber(const QString& section, const QString& key, int defaultValue) {
  const QString text = settings::GetSetting(kApp, section, key, QString());
  bool ok = false;
  const double v = settings::readNumber(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return defaultValue;
  return int(RoundToWhole(v));
}

// The widest a column is made to fit its contents, in twips.
constexpr int kWidestFitted = 4500;

QTableView* gridOf(QWidget* window) { return window->findChild<QTableView*>(QStringLiteral("Grid1")); }

// The one line of text a label or button shows; empty for other controls.
QString oneLineText(const QWidget* c) {
  if (const auto* l = qobject_cast<const QLabel*>(c))
    return l->wordWrap() || l->textFormat() == Qt::RichText ? QString() : l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
  return QString();
}

int lineWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 1000), 0, text).width();
}

// The font at `ratio` times its design size. Glyphs are whole pixels wide, so a text does not
// grow quite in proportion with the size: one that just fitted its control (a long position)
// would run a few pixels past it once scaled. The size comes down until the control's text is
// no wider than in proportion.
QFont scaledFont(QFont font, int designSize, double ratio, const QString& text) {
  font.setPointSizeF(std::max(1.0, designSize * ratio));
  if (text.isEmpty()) return font;
  QFont design = font;
  design.setPointSizeF(designSize);
  const double allowed = lineWidth(design, text) * ratio;
  for (int step = 0; step < 10 && font.pointSizeF() > 1; ++step) {
    const int now = lineWidth(font, text);
    if (now <= allowed) break;
    font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::min(allowed / now, 0.99)));
  }
  return font;
}

// The platform's style but for one hint: a maximised child window draws its own title bar,
// with its restore button, instead of handing its buttons to the main window's menu bar and
// its caption to the main window's caption.
class OwnTitleBarStyle : public QProxyStyle {
 public:
  explicit OwnTitleBarStyle(const QString& key) : QProxyStyle(key) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Workspace_FillSpaceOnMaximize) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// A double-click on the caption of a maximised window's own title bar restores it, as it
// maximised it; the sub-window itself only does that for a minimised one.
class RestoreOnTitleDoubleClick : public QObject {
 public:
  explicit RestoreOnTitleDoubleClick(QMdiSubWindow* frame) : QObject(frame), frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != frame_ || event->type() != QEvent::MouseButtonDblClick || !frame_->isMaximized()) return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton || !(frame_->windowFlags() & Qt::WindowMaximizeButtonHint)) return false;
    QStyleOptionTitleBar opt;
    opt.initFrom(frame_);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = frame_->windowFlags();
    opt.titleBarState = frame_->windowState();
    opt.text = frame_->windowTitle();
    opt.rect = QRect(0, 0, frame_->width(), frame_->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame_));
    const QPoint at = e->position().toPoint();
    if (!opt.rect.contains(at) ||
        frame_->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, at, frame_) != QStyle::SC_TitleBarLabel)
      return false;
    frame_->showNormal();
    return true;
  }

 private:
  QMdiSubWindow* frame_;
};

// The state the user gave a frame, kept from its state changes. A resize clears a widget's
// maximised flag until the frame's own resize handler sets it again, and a child window's
// resize handler runs in between: the area resizing a maximised window to its new size would
// read it as a normal one.
class FrameState : public QObject {
 public:
  explicit FrameState(QWidget* frame) : QObject(frame), frame_(frame) {
    setObjectName(QStringLiteral("bwFrameState"));
    maximised_ = frame->isMaximized();
    frame->installEventFilter(this);
  }
  bool maximised() const { return maximised_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The state is set before its change event is sent.
    if (watched == frame_ && event->type() == QEvent::WindowStateChange &&
        !static_cast<QWindowStateChangeEvent*>(event)->isOverride())
      maximised_ = frame_->windowState().testFlag(Qt::WindowMaximized);
    return false;
  }

 private:
  QWidget* frame_;
  bool maximised_ = false;
};

FrameState* frameState(QWidget* frame) {
  if (auto* s = frame->findChild<FrameState*>(QStringLiteral("bwFrameState"), Qt::FindDirectChildrenOnly)) return s;
  return new FrameState(frame);
}

}  // namespace

bool FrameIsMaximised(QWidget* window) { return frameState(FrameOf(window))->maximised(); }

QWidget* FrameOf(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
  return window;
}

void RestoreFormLayout(QWidget* window) {
  const QString section = window->objectName();
  QWidget* frame = FrameOf(window);
  const int x = storedNumber(section, QStringLiteral("FormX"), 0);
  const int y = storedNumber(section, QStringLiteral("FormY"), 0);
  const int w = storedNumber(section, QStringLiteral("FormW"), 0);
  const int h = storedNumber(section, QStringLiteral("FormH"), 0);
  if (w > 0) frame->resize(toPixels(w), frame->height());
  if (h > 0) frame->resize(frame->width(), toPixels(h));

  // A window stored off the main window (another screen, a smaller main window) comes back
  // where the user can reach it.
  frame->move(insideArea(frame, QPoint(toPixels(x), toPixels(y))));

  if (QTableView* grid = gridOf(window)) {
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
      const int width = storedNumber(section, QStringLiteral("Width%1").arg(c), 1000);
      const int pixels = width > 0 ? std::max(1, toPixels(width)) : 1;
      // A stored 0 hides the column in practice; the header must let it be that narrow.
      if (pixels < grid->horizontalHeader()->minimumSectionSize())
        grid->horizontalHeader()->setMinimumSectionSize(pixels);
      grid->setColumnWidth(c, pixels);
    }
  }
}

void SaveFormLayout(QWidget* window) {
  QWidget* frame = FrameOf(window);
  if (frame->isMinimized() || window->isMinimized()) return;
  const QString section = window->objectName();
  settings::Batch batch;
  settings::SaveSetting(kApp, section, QStringLiteral("FormX"), QString::number(toTwips(frame->x())));
  settings::SaveSetting(kApp, section, QStringLiteral("FormY"), QString::number(toTwips(frame->y())));
  settings::SaveSetting(kApp, section, QStringLiteral("FormW"), QString::number(toTwips(frame->width())));
  settings::SaveSetting(kApp, section, QStringLiteral("FormH"), QString::number(toTwips(frame->height())));
  if (QTableView* grid = gridOf(window)) {
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
      settings::SaveSetting(kApp, section, QStringLiteral("Width%1").arg(c),
                            QString::number(toTwips(grid->columnWidth(c))));
  }
}

void FitUnstoredColumns(QWidget* window) {
  QTableView* grid = gridOf(window);
  if (!grid || !grid->model()) return;
  const QString section = window->objectName();
  for (int c = 0; c < grid->model()->columnCount(); ++c) {
    if (!settings::GetSetting(kApp, section, QStringLiteral("Width%1").arg(c), QString()).trimmed().isEmpty())
      continue;
    const int before = grid->columnWidth(c);
    grid->resizeColumnToContents(c);
    // A long remark would push every other column out of sight.
    grid->setColumnWidth(c, std::clamp(grid->columnWidth(c), before, std::max(before, toPixels(kWidestFitted))));
  }
}

void FitUnstoredSizeToGrid(QWidget* window, int rows) {
  QTableView* grid = gridOf(window);
  if (!grid || !grid->model()) return;
  const QString section = window->objectName();
  const bool storedWidth = storedNumber(section, QStringLiteral("FormW"), 0) > 0;
  const bool storedHeight = storedNumber(section, QStringLiteral("FormH"), 0) > 0;
  if (storedWidth && storedHeight) return;
  QWidget* frame = FrameOf(window);
  if (frame->isMaximized() || frame->isMinimized()) return;
  if (window->layout()) window->layout()->activate();
  const QAbstractItemModel* model = grid->model();
  int columns = 0;
  for (int c = 0; c < model->columnCount(); ++c)
    if (!grid->isColumnHidden(c)) columns += grid->columnWidth(c);
  const int shown = std::min(rows, model->rowCount());
  int rowsHeight = 0;
  for (int r = 0; r < shown; ++r) rowsHeight += grid->rowHeight(r);
  const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  const int border = 2 * grid->frameWidth();
  const int left = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
  const int top = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->height() : 0;
  // More rows than shown: the vertical scroll bar takes its width from the columns.
  const QSize gridNeed(left + columns + border + (model->rowCount() > shown ? bar : 0), top + rowsHeight + border);
  QSize want = (gridNeed + (frame->size() - grid->size())).expandedTo(frame->size());
  if (storedWidth) want.setWidth(frame->width());
  if (storedHeight) want.setHeight(frame->height());
  const QRect area = areaOf(frame);
  if (area.isValid()) {
    // Narrower than its columns, the grid needs room for its horizontal scroll bar as well.
    if (want.width() > area.width() && !storedHeight) want.rheight() += bar;
    want = want.boundedTo(area.size()).expandedTo(frame->size().boundedTo(area.size()));
  }
  if (want == frame->size()) return;
  frame->resize(want);
  frame->move(insideArea(frame, frame->pos()));
}

QString CopyGridToClipboard(QTableView* grid) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  QString text;
  if (const QAbstractItemModel* m = grid->model()) {
    const int columns = m->columnCount();
    // The heading row is part of the grid the user sees.
    if (!grid->horizontalHeader()->isHidden()) {
      for (int c = 0; c < columns; ++c) text += m->headerData(c, Qt::Horizontal).toString() + QLatin1Char('\t');
      text += QStringLiteral("\r\n");
    }
    for (int r = 0; r < m->rowCount(); ++r) {
      for (int c = 0; c < columns; ++c) text += m->index(r, c).data().toString() + QLatin1Char('\t');
      text += QStringLiteral("\r\n");
    }
  }
  clip->setText(text);
  QApplication::restoreOverrideCursor();
  return text;
}

std::vector<QWidget*> ScaledForm::controlsOf(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    const QString name = c->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    bool insidePosition = false;
    for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
      if (dynamic_cast<SelfScalingControl*>(p)) insidePosition = true;
    if (!insidePosition) out.push_back(c);
  }
  return out;
}

void ScaledForm::RecordControlStates(QWidget* window) {
  loading = true;
  w = float(toTwips(window->width()));
  h = float(std::max(1, toTwips(window->height())));
  states_.clear();
  for (QWidget* c : controlsOf(window)) {
    const QRect g = c->geometry();
    states_.push_back({toTwips(g.y()), toTwips(g.x()), toTwips(g.width()), toTwips(g.height()),
                       int(RoundToWhole(c->font().pointSizeF()))});
  }
  loading = false;
}

bool ScaledForm::GetControlState(int index, int& top, int& left, int& width, int& height, int& fontSize) const {
  if (index < 0 || index >= int(states_.size())) return false;
  const State& s = states_[size_t(index)];
  top = s.top;
  left = s.left;
  width = s.width;
  height = s.height;
  fontSize = s.fontSize;
  return true;
}

void RescaleFormControls(QWidget* window, ScaledForm& form) {
  if (form.loading) return;
  QWidget* frame = FrameOf(window);
  if (frame->isMinimized()) return;
  const float designH = form.h > 0 ? form.h : 1.0f;
  float ratio = float(toTwips(window->height())) / designH;
  // Maximised, the window stays so and fills the area, and its controls take the largest size
  // of the design proportion that it holds: a window made wide by a long position (seconds with
  // many decimals) keeps its right part in sight. The frame is left to the platform, so every
  // way back (restore button, system menu, a double-click on the title, minimise and restore)
  // brings back the size and place it had.
  const bool maximised = FrameIsMaximised(window);
  if (maximised && form.w > 0) ratio = std::min(ratio, float(toTwips(window->width())) / form.w);

  const std::vector<QWidget*> controls = ScaledForm::controlsOf(window);
  for (int i = 0; i < int(controls.size()); ++i) {
    int top = 0, left = 0, width = 0, height = 0, fontSize = 0;
    if (!form.GetControlState(i, top, left, width, height, fontSize)) continue;
    QWidget* c = controls[size_t(i)];
    // The edges are scaled, not the sizes: a control that ends where the window or its
    // neighbour ends still does after rounding.
    const int x = toPixels(left * ratio), y = toPixels(top * ratio);
    c->setGeometry(x, y, toPixels((left + width) * ratio) - x, toPixels((top + height) * ratio) - y);
    if (fontSize > 0) c->setFont(scaledFont(c->font(), fontSize, ratio, oneLineText(c)));
  }
  for (QWidget* c : controls)
    if (auto* p = dynamic_cast<SelfScalingControl*>(c)) p->size(ratio);
  if (maximised) return;

  form.loading = true;
  const int targetWidth = toPixels(form.w * ratio);
  frame->resize(frame->width() - window->width() + targetWidth, frame->height());
  form.loading = false;
}

void KeepOwnTitleBar(QMdiSubWindow* frame) {
  static QPointer<QStyle> style;
  if (!style) {
    style = new OwnTitleBarStyle(QApplication::style()->name());
    style->setParent(QCoreApplication::instance());
  }
  frame->setStyle(style);
  frame->installEventFilter(new RestoreOnTitleDoubleClick(frame));
  frameState(frame);
}

void PlaceChildWindow(QMdiSubWindow* frame, const QRect& box) {
  if (frame->isMaximized()) frame->showNormal();
  auto* form = dynamic_cast<ScaledForm*>(frame->widget());
  if (!form || form->loading || form->h <= 0 || form->w <= 0) {
    frame->setGeometry(box);
  } else {
    // The width follows the height, so the height is the one the box holds in the design
    // proportion; rounded down, the width that follows cannot pass the box's right edge.
    const QMargins m = frame->contentsMargins();
    const double byHeight = (box.height() - m.top() - m.bottom()) * kTwipsPerPixel / form->h;
    const double byWidth = (box.width() - m.left() - m.right()) * kTwipsPerPixel / form->w;
    const double ratio = std::max(0.0, std::min(byHeight, byWidth));
    frame->setGeometry(box.x(), box.y(), m.left() + m.right() + int(std::floor(form->w * ratio / kTwipsPerPixel)),
                       m.top() + m.bottom() + int(std::floor(form->h * ratio / kTwipsPerPixel)));
  }
  // A window of a fixed size may be larger than its place: it comes back into the area as
  // far as it fits there.
  const QPoint at = insideArea(frame, frame->pos());
  if (at != frame->pos()) frame->move(at);
}

}  // namespace bw
