// The chart pop-up: shown where the chart was right-clicked, with the commands of the
// clicked point.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "chartview/charttools.h"
#include "chartview/gpschart.h"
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
      auto& tools = chartWindow_->tools;
      const QPointF twips = e->position() * kTwipsPerPixel;
      w.MarkLat = static_cast<float>(lat);
      w.MarkLon = static_cast<float>(lon);
      tools.MarkX = static_cast<float>(twips.x());
      tools.MarkY = static_cast<float>(twips.y());
      // "Edit info" is offered only on an information point's icon.
      const int hit = chartWindow_->chart()->items.hitTest(twips);
      if (!tools.ToolActive && hit >= 0) {
        const OverlayItem& item = chartWindow_->chart()->items.at(hit);
        const std::optional<int32_t> info = ClickedInfoPoint(item.tagKind, item.tag);
        if (item.array == OverlayArray::Image1 && info) {
          setMenuVisible(QStringLiteral("p_editinfo"), true);
          w.InfoPointId = *info;
        }
      }
      setMenuVisible(QStringLiteral("p_setpos"), w.InputLabel.isEmpty());
      // The first zone (never a proximity circle) under the pointer can be deleted.
      const int zone = chartWindow_->zoneRegions().findZone(twips.toPoint());
      setMenuVisible(QStringLiteral("p_delregion"), zone >= 0);
      if (zone >= 0) w.PopupZoneId = chartWindow_->zoneRegions().id(zone);
      // During a drawing only its own kind is offered, so choosing it ends the drawing.
      const bool idle = !tools.ToolActive;
      const bool track = !tools.ToolFix && !tools.ToolZone && !tools.ToolRoute;
      setMenuEnabled(QStringLiteral("p_drawtrack"), idle || track);
      setMenuEnabled(QStringLiteral("p_drawfix"), idle || tools.ToolFix);
      setMenuEnabled(QStringLiteral("p_drawroute"), idle || tools.ToolRoute);
      setMenuEnabled(QStringLiteral("p_region"), idle || tools.ToolZone);
      ShowChartPopup(e->globalPosition().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace bw
