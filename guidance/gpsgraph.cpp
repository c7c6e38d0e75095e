/*
 * Draws one kind of sample history as a graph; the kind number picks the help topic, menu item,
 * placement, axis range and samples. The constructor restores the stored placement, fills the
 * graph once and starts the timer, whose ticks lead to the later fills. Open windows are counted
 * in the shared state: opening one disables the set-up menu item, and closing the last enables it
 * again and sizes the histories. Closing and destruction both lead to Unload, which a flag keeps
 * to a single run.
 */
#include "guidance/gpsgraph.h"

#include <QCloseEvent>
#include <QTimer>
#include <algorithm>

#include "geodesy/windowfields.h"
#include "guidance/graphcontrol.h"
#include "guidance/graphhistory.h"
#include "platform/help/help.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kHelpTopics[kGraphKinds] = {1106, 1107, 1108};
const QString kSetupItem = QStringLiteral("s_graph");
constexpr int kTwipsPerPixel = 15;

QString MenuItemOf(int kind) { return QStringLiteral("e_graph(%1)").arg(kind); }

}  // namespace

// A kind outside the table falls back to 0, because it indexes the help topics and the per-kind
// settings arrays.
gpsgraph::gpsgraph(int kind, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      kind_(kind >= 0 && kind < kGraphKinds ? kind : 0),
      graph_(new GraphControl(this)),
      timer1_(new QTimer(this)) {
  setObjectName(name);
  graph_->setObjectName(QStringLiteral("MSChart1"));
  graph_->hide();
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(60000);
  connect(timer1_, &QTimer::timeout, this, &gpsgraph::Timer1_Timer);

  // Load.
  SetHelpContext(this, kHelpTopics[kind_]);
  ++shared().mainwin.OpenGraphWindows;
  SetMainMenuEnabled(MenuItemOf(kind_), false);
  SetMainMenuEnabled(kSetupItem, false);
  SetGraphCaption(this, kind_);
  ui::SetWindowButtons(this, nullptr, nullptr);
  const auto& s = shared().settings;
  const size_t k = size_t(kind_);
  move(s.GraphLeft[k] / kTwipsPerPixel, s.GraphTop[k] / kTwipsPerPixel);
  // Stored sizes are twips, with a floor of 120 by 90 pixels: a stored width of 1500 gives 100 and
  // opens at 120.
  resize(std::max(120, s.GraphWidth[k] / kTwipsPerPixel), std::max(90, s.GraphHeight[k] / kTwipsPerPixel));
  graph_->setRowCount(GraphRowCount(kind_));
  graph_->setAxis(s.GraphMin[k], s.GraphMax[k], 10, 1);
  FillGraph();
  timer1_->start();
}

gpsgraph::~gpsgraph() {
  if (!unloaded_) Unload();
}

void gpsgraph::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsgraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  graph_->setGeometry(rect());
}

void gpsgraph::Unload() {
  unloaded_ = true;
  timer1_->stop();
  auto& w = shared().mainwin;
  w.OpenGraphWindows = std::max(0, w.OpenGraphWindows - 1);
  SetMainMenuEnabled(MenuItemOf(kind_), true);
  // The set-up resizes the histories under the graphs: only once none is open.
  if (w.OpenGraphWindows == 0) {
    SetMainMenuEnabled(kSetupItem, true);
    SizeHistoriesToSettings();
  }
  // Only the normal state's geometry is stored, so a maximised window does not reopen at screen
  // size.
  if (!isMinimized() && !isMaximized() && !isFullScreen()) {
    auto& s = shared().settings;
    const size_t k = size_t(kind_);
    const QPoint at = pos();
    // A value of 0 keeps what was stored before.
    if (at.x() != 0) s.GraphLeft[k] = at.x() * kTwipsPerPixel;
    if (height() != 0) s.GraphHeight[k] = height() * kTwipsPerPixel;
    if (at.y() != 0) s.GraphTop[k] = at.y() * kTwipsPerPixel;
    if (width() != 0) s.GraphWidth[k] = width() * kTwipsPerPixel;
  }
}

// With an interval of 5, four ticks only count and the fifth resets the counter and redraws.
void gpsgraph::Timer1_Timer() {
  if (unloaded_) return;
  ++GraphTick;
  if (GraphTick < GraphIntervalOf(kind_)) return;
  GraphTick = 0;
  FillGraph();
}

void gpsgraph::FillGraph() {
  const auto& s = shared().settings;
  const size_t k = size_t(kind_);
  graph_->setRows(GraphRowTexts(GraphSamples(kind_), graph_->RowCount(), s.GraphMin[k], s.GraphMax[k]));
  graph_->show();
}

}  // namespace bw
