#pragma once
// The simulator sailing a chart window: whether the vessel is in view, and a passage south
// that checks it at every track update.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTimer>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/screenconvert.h"
#include "nmea/simulator.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw::test {

// The vessel lies inside the part of the picture the view shows.
inline bool VesselInView(const gpschart& w) {
  float x = 0, y = 0;
  LatLonToPicture(Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon, x, y);
  const double tpp = kTwipsPerPixel;
  const double vx = x - w.HScroll1()->value() * tpp, vy = y - w.VScroll1()->value() * tpp;
  return x > 0 && x < w.chart()->widthTwips() && y > 0 && y < w.chart()->heightTwips() && vx > 0 &&
         vx < w.bg()->width() * tpp && vy > 0 && vy < w.bg()->height() * tpp;
}

// What moves when the view follows: the scroll bars, a library chart's block, a tiled
// chart's block, the track sheet's centre.
inline QString ViewKey(const gpschart& w) {
  const auto& c = shared().chart;
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(w.HScroll1()->value())
      .arg(w.VScroll1()->value())
      .arg(c.SdkOriginX)
      .arg(c.SdkOriginY)
      .arg(c.TileOriginTwipsY)
      .arg(c.ChartCal.latitude1);
}

// Sails the simulator south at 12 knots from the vessel's position until `endLat`, one
// track tick a second (the acting one every TrackInterval seconds) and manual positioning
// (no re-centring tick): every update must find the vessel in view, and the view must
// have moved with it several times.
inline void SailSouth(gpschart& w, double endLat) {
  auto& nav = shared().nav;
  nmea::SimulatedVessel v;
  v.latitude = Measured(nav).CurrentLat;
  v.longitude = Measured(nav).CurrentLon;
  v.trueCourse = 180;
  v.speed = 12;
  Measured(nav).Cog = 180;
  Measured(nav).Sog = 12;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  const int interval = std::max(1, static_cast<int>(shared().settings.TrackInterval));
  int updates = 0, moves = 0;
  QString key = ViewKey(w);
  for (int second = 1; second <= 4 * 3600 && v.latitude > endLat; ++second) {
    nmea::AdvanceOneSecond(v);
    Measured(nav).CurrentLat = static_cast<float>(v.latitude);
    Measured(nav).CurrentLon = static_cast<float>(v.longitude);
    w.Timer1_Timer();
    if (second % interval != 0) continue;
    ++updates;
    ASSERT_TRUE(VesselInView(w)) << "update " << updates << " at " << second << " s";
    if (ViewKey(w) != key) ++moves, key = ViewKey(w);
  }
  EXPECT_GT(updates, 20);
  EXPECT_GE(moves, 3) << "the view moved with the vessel";
  EXPECT_FALSE(w.Timer5()->isActive()) << "manual positioning";
}

}  // namespace bw::test
