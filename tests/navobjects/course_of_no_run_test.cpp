// Every course or bearing reckoned between two places, where the user reads it: a target on
// the vessel's own place, or one within the noise of a fix, has none (the sailings give 90 for
// a line of no length). Half a metre is the noise; a metre away is a place with a bearing.
#include <gtest/gtest.h>

#include <functional>

#include "chartview/charttools.h"
#include "geodesy/sailing.h"
#include "guidance/anchorwatch.h"
#include "guidance/gotologic.h"
#include "guidance/radartarget.h"
#include "navobjects/routelegs.h"
#include "navobjects/waypointrows.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

// The vessel; the other place lies `metres` to the north-east of it.
constexpr double kLat = 50.0, kLon = -4.0;
struct Place {
  double lat, lon, nm;
};
Place NorthEastBy(double metres) {
  NavCalcRecord nc{.FromLat = kLat, .FromLon = kLon, .Course = 45, .Distance = metres / 1852};
  RhumbLineDestination(nc);
  return {nc.ToLat, nc.ToLon, metres / 1852};
}

TEST(CourseOfNoRun, NoCourseOrBearingForAPlaceOnTheVesselsOwnOrWithinTheNoise) {
  resetShared();
  SetCommonTexts();
  shared().settings.Units = QStringLiteral("Nm");
  shared().settings.UnitFactor = 1;
  // Each reader: whether it shows a course or bearing to the place, with what it shows.
  struct Reader {
    const char* what;
    std::function<std::pair<bool, QString>(const Place&)> shows;
  };
  const Reader readers[] = {
      {"Go to and MOB: bearing to the target",
       [](const Place& p) {
         guidance::GotoInputs in;
         in.vesselLat = kLat, in.vesselLon = kLon, in.targetLat = p.lat, in.targetLon = p.lon;
         in.legStartLat = p.lat, in.legStartLon = p.lon;
         in.sog = 5, in.cog = 45;
         const guidance::GotoFigures f = guidance::ComputeGoto(in);
         const QString text = guidance::FormatGotoTexts(f, 1).bearingT;
         return std::pair(text != QStringLiteral("--"), text);
       }},
      {"anchor watch: bearing to the anchor",
       [](const Place& p) {
         const AnchorCheck c = CheckAnchor(float(p.lat), float(p.lon), float(kLat), float(kLon), 0.1, false);
         return std::pair(c.courseKnown, QString::number(c.courseTrue));
       }},
      {"waypoints and ships from the vessel",
       [](const Place& p) {
         const auto b = navobjects::BearingFromVessel(kLat, kLon, QStringLiteral("W"), p.lat, p.lon, 0, 5);
         const QString text = navobjects::BearingCellText(b.trueCourse, b.courseKnown);
         return std::pair(text != QStringLiteral("--"), text);
       }},
      {"chart measuring tool's read-out",
       [](const Place& p) {
         const QString text = DirectionReadout(45, 45, p.nm, 0, false, {float(p.nm)}, 1, 1, ReadoutWords{});
         return std::pair(!text.contains(QStringLiteral("--")), text);
       }},
      {"radar target window: range and bearing of a TLL from the fix",
       [](const Place& p) {
         RadarTarget t;
         t.TargetUnits = QStringLiteral("N");
         t.TargetBearingRef = QStringLiteral("T");
         t.TargetDistance = float(p.nm);
         t.TargetBearing = 45;
         const QString text = FormatRadarTarget(t).rows[RadarBearing];
         return std::pair(text != QStringLiteral("--"), text);
       }},
      {"route legs: a waypoint stored twice",
       [](const Place& p) {
         const auto table = navobjects::BuildRouteLegs({{"A", kLat, kLon}, {"B", p.lat, p.lon}}, 0, 1);
         // A leg without a course reads as the first row, which has none.
         return std::pair(table.rows[1].trueText != table.rows[0].trueText, table.rows[1].trueText);
       }},
  };
  for (const double metres : {0.0, 0.3, 1.0, 100.0}) {
    const Place place = NorthEastBy(metres);
    for (const Reader& r : readers) {
      const auto [course, text] = r.shows(place);
      EXPECT_EQ(course, metres > 0.5) << r.what << " at " << metres << " m: " << text.toStdString();
    }
  }
  resetShared();
}

}  // namespace
}  // namespace bw
