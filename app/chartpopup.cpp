// The chart pop-up: shown where the chart was right-clicked, with the commands of the
// clicked point.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "store/state.h"

namespace bw {

void gps::ShowChartPopup(const QPoint& globalPos) {
  // With the menus hidden (an automation client asked so) there is no pop-up.
  QMenu* file = findChild<QMenu*>(QStringLiteral("m_file"));
  if (!file || !file->menuAction()->isVisible()) return;
  popup_->exec(globalPos);
  setMenuVisible(QStringLiteral("p_editinfo"), false);
}

void gps::installChartPopup() {
  if (chartWindow_ && chartWindow_->chart()) chartWindow_->chart()->installEventFilter(this);
}

bool gps::eventFilter(QObject* watched, QEvent* event) {
  // The right-click on the chart marks the point under the mouse, then opens the pop-up.
  if (event->type() == QEvent::MouseButtonRelease && chartWindow_ && watched == chartWindow_->chart()) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::RightButton && !shared().chart.MovingWaypoint) {
      double lat = 0, lon = 0;
      ScreenToLatLon(static_cast<float>(e->position().x() * kTwipsPerPixel),
                     static_cast<float>(e->position().y() * kTwipsPerPixel), lat, lon);
      auto& w = shared().mainwin;
      w.MarkLat = static_cast<float>(lat);
      w.MarkLon = static_cast<float>(lon);
      setMenuVisible(QStringLiteral("p_setpos"), w.InputLabel.isEmpty());
      setMenuVisible(QStringLiteral("p_delregion"), false);
      ShowChartPopup(e->globalPosition().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace bw
