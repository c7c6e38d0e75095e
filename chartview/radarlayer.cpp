// Radar targets on the chart: a circle on each target, its course for six minutes of its
// speed, and its number and name. Lost targets leave the table here.
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/overlaylogic.h"
#include "chartview/screenconvert.h"
#include "geodesy/sailing.h"
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

void gpschart::plotradar() {
  auto& nav = shared().nav;
  const auto& s = shared().settings;
  auto& items = chart_->items;
  shared().chart.RequestPlotRadar = false;
  items.unload(OverlayArray::rmarks);
  items.unload(OverlayArray::rline);
  items.unload(OverlayArray::rdescr);
  showBusy(true);
  struct Done {
    gpschart* w;
    ~Done() {
      w->showBusy(false);
      w->chart_->update();
    }
  } done{this};

  RemoveLostTargets(nav.RadarTargets, nav.RadarTargetCount);
  const QColor colour = ColorFromSetting(s.ColorRadar);
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  const int32_t count = nav.RadarTargetCount;
  for (int32_t i = 0; i < count; ++i) {
    // The input may start again during a yield and reset the table: never read past it.
    if (i >= nav.RadarTargetCount || i >= static_cast<int32_t>(nav.RadarTargets.size())) break;
    // A lost target is not drawn, nor one the vessel's position of now did not place.
    if (nav.RadarTargets[i].TargetCondition == QLatin1String("L") || !nav.RadarTargets[i].TargetPlaced) continue;
    overlayYield();
    if (unloaded_ || i >= nav.RadarTargetCount || i >= static_cast<int32_t>(nav.RadarTargets.size())) break;
    const RadarTarget t = nav.RadarTargets[i];
    float x = 0, y = 0;
    LatLonToPicture(t.TargetLat, t.TargetLon, x, y);
    if (!(std::abs(y) + 60.0f <= static_cast<float>(H) && std::abs(x) + 60.0f <= static_cast<float>(W))) continue;

    if (t.TargetSpeed > 0 && std::isfinite(t.TargetSpeed)) {
      NavCalcRecord nc;
      nc.FromLat = t.TargetLat;
      nc.FromLon = t.TargetLon;
      nc.Course = t.TargetCourse;
      nc.Distance = TargetSpeedKnots(t.TargetSpeed, t.TargetUnits) / 10.0;
      RhumbLineDestination(nc);
      float x2 = 0, y2 = 0;
      LatLonToPicture(static_cast<float>(nc.ToLat), static_cast<float>(nc.ToLon), x2, y2);
      OverlayItem line;
      line.array = OverlayArray::rline;
      line.kind = OverlayKind::Line;
      line.line = QLineF(x, y, x2, y2);
      line.color = colour;
      line.width = s.WidthRadar;
      items.add(std::move(line));
    }
    OverlayItem mark;
    mark.array = OverlayArray::rmarks;
    mark.kind = OverlayKind::Circle;
    mark.rect = QRectF(x - 125, y - 125, 250, 250);
    mark.color = colour;
    mark.width = s.WidthRadar;
    items.add(std::move(mark));
    OverlayItem label;
    label.array = OverlayArray::rdescr;
    label.kind = OverlayKind::Label;
    label.text = QString::number(t.TargetNumber) + QLatin1Char(' ') + t.TargetName;
    label.rect = QRectF(QPointF(x + 200, y + 200), items.labelSize(label.text));
    label.tag = QString::number(i);
    label.tagKind = OverlayTagKind::RadarTarget;
    items.add(std::move(label));
  }
}

}  // namespace bw
