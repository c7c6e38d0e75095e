#include "geodesy/positionsetup.h"

#include "geodesy/position.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw {

void SetupPositionControl(position& control, int16_t point) {
  SharedState& s = shared();
  // UTM has an ellipsoid of its own; every other grid follows the chart on screen.
  const int32_t ellipse = s.settings.PositionGrid == 2 ? s.settings.GridEllipse : s.chart.ChartEllipsoid;
  if (jet::Recordset* rs = s.db.EllipsoidRs.get()) {
    try {
      rs->FindFirst(QStringLiteral("Ellipse = %1").arg(ellipse));
      if (!rs->NoMatch()) {
        control.setMajoraxis(rs->Field(QStringLiteral("majoraxis")).toDouble());
        control.setMinoraxis(rs->Field(QStringLiteral("minoraxis")).toDouble());
      }
    } catch (const jet::Error&) {
      // A cursor that cannot be searched leaves the axes as they were, like a missing row.
    }
  }
  const QString suffix = point != 0 ? QStringLiteral(" %1").arg(point) : QString();
  control.setLatCaption(s.texts.WordLatitude + suffix);
  control.setLonCaption(s.texts.WordLongitude + suffix);
  control.setGrid(s.settings.PositionGrid);
  control.setDecimals(s.settings.PositionDecimals);
  control.setNorth(s.texts.WordN);
  control.setSouth(s.texts.WordS);
  control.setEast(s.texts.WordE);
  control.setWest(s.texts.WordW);
  control.setPosCaption(s.texts.WordPosition);
}

}  // namespace bw
