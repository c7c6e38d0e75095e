// The layers drawn on request: radar targets, other ships, information points and log
// entries; the vessel's wind and tack lines and its picture; the go-to line; and the
// overlay item list itself.
#include <gtest/gtest.h>

#include <QApplication>

#include "chartview/overlaylogic.h"
#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "overlay_support.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::At;

// Builds one row of the radar table. The name follows from the number, so Target(7, ...) is called
// "T7" and its label on the chart should read "7 T7". Left at the defaults, a target has speed 0
// and so gets no speed vector.
RadarTarget Target(int number, float lat, float lon, const char* status, float speed = 0, const char* unit = "N",
                   float course = 0) {
  RadarTarget t;
  t.TargetNumber = number;
  t.TargetLat = lat;
  t.TargetLon = lon;
  t.TargetCondition = QLatin1String(status);
  t.TargetSpeed = speed;
  t.TargetUnits = QLatin1String(unit);
  t.TargetCourse = course;
  t.TargetName = QStringLiteral("T%1").arg(number);
  return t;
}

TEST(OverlayLogic, LostTargetsLeaveTheTableButASingleOneStays) {
  // Each target is numbered by its starting position, so left names the positions that survive, in
  // order. From T, L, Q, L the rows 0 and 2 remain. When every row is lost the last one stays: L,
  // L leaves row 1.
  struct Case {
    std::vector<const char*> status;
    std::vector<int> left;
  };
  const Case cases[] = {{{"L", "T"}, {1}}, {{"T", "L", "Q", "L"}, {0, 2}}, {{"L"}, {0}}, {{"L", "L"}, {1}}};
  for (const Case& c : cases) {
    std::vector<RadarTarget> t;
    for (size_t i = 0; i < c.status.size(); ++i) t.push_back(Target(static_cast<int>(i), 0, 0, c.status[i]));
    int32_t count = static_cast<int32_t>(t.size());
    // The count is passed by reference and shrinks with the removal. The checks below read only
    // the first count rows.
    RemoveLostTargets(t, count);
    ASSERT_EQ(count, static_cast<int32_t>(c.left.size()));
    for (size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(t[i].TargetNumber, c.left[i]);
  }
}

TEST(OverlayLogic, ScalesTagsAndZoneBoxes) {
  // No scale comes back for a latitude too near a pole or for a scale argument of 0, so a caller
  // has to test the result before using it.
  EXPECT_FALSE(ProximityScale(89.5f, 300));
  EXPECT_FALSE(ProximityScale(-90.0f, 300));
  EXPECT_FALSE(ProximityScale(52.0f, 0));
  ASSERT_TRUE(ProximityScale(52.0f, 300));
  // The expected value takes the stretch of the meridional parts over the degree north of the
  // latitude, 52 to 53, divides it by 60 minutes and multiplies by 300. From 89.5 that degree
  // would end at 90.5, beyond the pole.
  EXPECT_NEAR(*ProximityScale(52.0f, 300), (test::Parts(53) - test::Parts(52)) / 60 * 300, 0.01);
  // The tag is "/I" and the number padded with zeros to nine digits, which gives a fixed length of
  // 11.
  EXPECT_EQ(InfoPointTag(7), QStringLiteral("/I000000007"));
  EXPECT_EQ(InfoPointTag(7).size(), 11);
  // Both speeds equal 12 knots: 22.224 / 1.852 for kilometres, and 13.80936 / 1.15078 for statute
  // miles.
  EXPECT_NEAR(TargetSpeedKnots(22.224f, "K"), 12, 1e-4);
  EXPECT_NEAR(TargetSpeedKnots(13.80936f, "S"), 12, 1e-4);

  ChartCalibration cal;
  cal.latmin = 50, cal.latmax = 52, cal.lonmin = 4, cal.lonmax = 6;
  const std::vector<ZonePoint> onEdge{{50, 5, 0}, {49, 5, 0}, {49, 4.5, 0}};
  // This zone spans 49 to 53 and 3 to 7, so it covers the chart's 50 to 52 and 4 to 6 completely
  // while none of its corners lies inside. Testing the corners alone would miss it, which is why
  // the boxes must be compared as well.
  const std::vector<ZonePoint> around{{53, 3, 0}, {53, 7, 0}, {49, 7, 0}, {49, 3, 0}};
  // The highest latitude here is 49, below the chart's latmin of 50, so there is not even a
  // touching edge.
  const std::vector<ZonePoint> away{{48, 5, 0}, {49, 5, 0}, {49, 4.5, 0}};
  EXPECT_FALSE(ZoneOnChart(onEdge, cal)) << "a point on latmin is not inside, the box only touches";
  EXPECT_TRUE(ZoneOnChart(around, cal));
  EXPECT_FALSE(ZoneOnChart(away, cal));
  EXPECT_FALSE(ZoneOnChart({}, cal));
  // Trailing blanks of the name are dropped, the factor 1.5 is shown as 150%, and the distance
  // gets two decimals.
  EXPECT_EQ(OverlayCaption(QStringLiteral("Harbour   "), 1.5f, 12.3, QStringLiteral("Nm")),
            QStringLiteral("Harbour (150%)   12.30 Nm"));
}

TEST(OverlayItems, TopmostLabelOrSymbolTakesTheClickAndTheShadeKeepsItsPlace) {
  OverlayItemList list;
  // The array field is left at its default, which is marks. The unload of marks further down
  // removes this item.
  OverlayItem mark;
  mark.kind = OverlayKind::Circle;
  mark.rect = QRectF(0, 0, 1000, 1000);
  list.add(mark);
  OverlayItem label;
  label.array = OverlayArray::descr;
  label.kind = OverlayKind::Label;
  label.text = QStringLiteral("Alpha");
  // The rectangle is sized from the text, so the click at 150, 150 falls inside the label as well
  // as inside the icon added later.
  label.rect = QRectF(QPointF(100, 100), list.labelSize(label.text));
  label.tag = QStringLiteral("1");
  list.add(label);
  // The shade index is the number of items lying under the shade. The circle and the label are in
  // the list by now, so it becomes 2, and the icon added afterwards lies over the shade.
  list.bringShadeToFront();
  OverlayItem icon;
  icon.array = OverlayArray::Image1;
  icon.kind = OverlayKind::Symbol;
  icon.rect = QRectF(100, 100, 432, 348);
  icon.tag = QStringLiteral("/I000000002");
  list.add(icon);
  EXPECT_GT(label.rect.width(), 0);
  // hitTest returns an index into the list. Unloading an array shifts the indexes, so the test
  // asks again after each unload instead of keeping the old result.
  EXPECT_EQ(list.at(list.hitTest({150, 150})).tag, QStringLiteral("/I000000002"));
  EXPECT_EQ(list.hitTest({900, 900}), -1) << "marks take no clicks";
  EXPECT_EQ(list.shadeIndex(), 2);
  list.unload(OverlayArray::marks);
  EXPECT_EQ(list.count(OverlayArray::marks), 0);
  // The unloaded circle lay below the shade, so the shade moves down with the label and still
  // separates the same items.
  EXPECT_EQ(list.shadeIndex(), 1);
  EXPECT_EQ(list.at(list.hitTest({150, 150})).array, OverlayArray::Image1);
  list.unload(OverlayArray::Image1);
  EXPECT_EQ(list.at(list.hitTest({150, 150})).tag, QStringLiteral("1"));
}

// GoogleTest builds a new fixture for each test, so each starts with its own OverlayChart. A
// ChartWindow declared in the test body is destroyed before that chart is.
class Layers : public ::testing::Test {
 protected:
  test::OverlayChart chart;
};

TEST_F(Layers, RadarTargetsWithSpeedVectorsAndLostTargetsRemoved) {
  auto& nav = shared().nav;
  // Four rows cover the cases: 3 is lost and must go, 7 and 8 move at the same speed given in
  // different units, and 9 has no speed.
  nav.RadarTargets = {Target(3, 52.0f, 4.5f, "L"), Target(7, 52.0f, 4.5f, "T", 12, "N", 90),
                      Target(8, 52.1f, 4.6f, "T", 22.224f, "K", 90), Target(9, 52.2f, 4.7f, "Q")};
  nav.RadarTargetCount = 4;
  test::ChartWindow w;
  w.window->Load();
  // The request flag is served by the timer, which clears it once the targets are drawn, so one
  // request gives one drawing.
  shared().chart.RequestPlotRadar = true;
  w.window->Timer2_Timer();
  EXPECT_FALSE(shared().chart.RequestPlotRadar);
  ASSERT_EQ(nav.RadarTargetCount, 3);
  EXPECT_EQ(nav.RadarTargets[0].TargetNumber, 7);
  auto& items = w.window->overlays();
  EXPECT_EQ(items.count(OverlayArray::rmarks), 3);
  ASSERT_EQ(items.count(OverlayArray::rline), 2) << "no vector at speed 0";
  const auto labels = items.of(OverlayArray::rdescr);
  EXPECT_EQ(labels[0]->text, QStringLiteral("7 T7"));
  // The tag holds the row in the table after the lost targets are gone, not the target number:
  // target 7 started in row 1 and is now row 0.
  EXPECT_EQ(labels[0]->tag, QStringLiteral("0"));
  EXPECT_NEAR(labels[0]->rect.left(), At(52.0, 4.5).x() + 200, 0.5);
  // Six minutes at 12 knots: 1.2 miles along the course; 22.224 km/h is the same.
  const auto lines = items.of(OverlayArray::rline);
  NavCalcRecord nc;
  nc.FromLat = 52.0f;
  nc.FromLon = 4.5f;
  nc.Course = 90;
  nc.Distance = 1.2;
  // Fills ToLat and ToLon from the start, course and distance. On course 90 the vector runs due
  // east, so the x of its end shows whether the length is right.
  RhumbLineDestination(nc);
  EXPECT_NEAR(lines[0]->line.p2().x(), At(nc.ToLat, nc.ToLon).x(), 1);
  NavCalcRecord nc8;
  nc8.FromLat = 52.1f;
  nc8.FromLon = 4.6f;
  nc8.Course = 90;
  nc8.Distance = 1.2;
  RhumbLineDestination(nc8);
  EXPECT_NEAR(lines[1]->line.p2().x(), At(nc8.ToLat, nc8.ToLon).x(), 1);
  // The overlay pass leaves the radar alone.
  w.window->RedrawOverlays();
  EXPECT_EQ(items.count(OverlayArray::rmarks), 3);

  // A target 55 twips inside the right edge is not drawn, one 65 inside is.
  const double W = w.window->chart()->widthTwips();
  double lat = 0, lon = 0, lat2 = 0, lon2 = 0;
  // Works back from a picture position to latitude and longitude, so that plotting the target
  // brings it to the wanted distance from the edge. The 10 twips between the two positions leave
  // room for rounding, as the table holds them as float.
  PictureToLatLon(static_cast<float>(W - 55), 6000, lat, lon);
  PictureToLatLon(static_cast<float>(W - 65), 6000, lat2, lon2);
  nav.RadarTargets = {Target(1, lat, lon, "T"), Target(2, lat2, lon2, "T")};
  nav.RadarTargetCount = 2;
  // A direct call needs no request flag. It also clears the radar items of the previous drawing,
  // or the three earlier labels would be counted too.
  w.window->plotradar();
  ASSERT_EQ(items.count(OverlayArray::rdescr), 1);
  // The target left out still keeps its row, so the one drawn is tagged 1 although it is the only
  // label.
  EXPECT_EQ(items.of(OverlayArray::rdescr)[0]->tag, QStringLiteral("1"));
  // A table holding one lost entry keeps it and draws nothing.
  nav.RadarTargets = {Target(5, 52.0f, 4.5f, "L")};
  nav.RadarTargetCount = 1;
  w.window->plotradar();
  EXPECT_EQ(nav.RadarTargetCount, 1);
  EXPECT_EQ(items.count(OverlayArray::rmarks), 0);
  w.window->Unload();
}

TEST_F(Layers, ShipsOnRequestWithTheirDetails) {
  // Adds a ship with course 45; an empty jet::Value stores a null. The update time is not filled
  // in, so the "Updated" line of the details ends up empty.
  auto ins = [&](const jet::Value& name, double lat, double lon, const jet::Value& speed) {
    chart.db->ExecuteNative(QStringLiteral("INSERT INTO Ships (name, latitude, longitude, speed, course) "
                                           "VALUES (?1, ?2, ?3, ?4, 45)"),
                            {name, lat, lon, speed});
  };
  ins(QStringLiteral("Zero"), 0, 4.5, 5);  // latitude 0: never shown
  ins(QStringLiteral("Nadia"), 52.0, 4.6, 5);
  ins(jet::Value(), 52.1, 4.7, jet::Value());                   // no name, no speed
  ins(QStringLiteral("High"), test::kLat0 - 0.1 / 60, 4.8, 3);  // too near the top for an icon
  GetLocaleSeparators();  // as at start-up: the details show the user's decimal separator
  test::ChartWindow w;
  w.window->Load();
  auto& items = w.window->overlays();
  shared().chart.RequestPlotShips = true;
  w.window->Timer2_Timer();
  EXPECT_FALSE(shared().chart.RequestPlotShips);
  // Three of the four ships are drawn, as Zero is skipped. High has its mark and label but no
  // icon, hence one icon fewer.
  EXPECT_EQ(items.count(OverlayArray::marks), 3);
  EXPECT_EQ(items.count(OverlayArray::Image1), 2);
  const auto labels = items.of(OverlayArray::descr);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->text, QStringLiteral("Nadia"));
  // The label's tag carries the details as lines parted by CR LF, in a fixed order: the update
  // time first, then speed and course.
  const QStringList lines = labels[0]->tag.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[1], QStringLiteral("Speed  :  ") + QLocale().toString(5.0, 'f', 1) + QStringLiteral(" Knts"));
  EXPECT_EQ(lines[2], QStringLiteral("Course  :  ") + QLocale().toString(45.0, 'f', 1) + QStringLiteral("\u00B0"));
  EXPECT_EQ(lines[0], QStringLiteral("Updated  :  "));
  EXPECT_EQ(labels[1]->text, QString());
  // A null speed leaves the value and its unit out, so the line stops after the colon and does not
  // show 0.
  EXPECT_EQ(labels[1]->tag.split(QStringLiteral("\r\n"))[1], QStringLiteral("Speed  :  "));
  // Over the night shade, and gone after a redraw that was not asked for ships.
  EXPECT_LT(items.shadeIndex(), items.size());
  shared().chart.RequestRedraw = true;
  w.window->Timer2_Timer();
  EXPECT_EQ(items.count(OverlayArray::marks), 0);
  w.window->Unload();
}

TEST_F(Layers, InformationPointsByChartWithTheirIcons) {
  const QString infoFolder = chart.folder + QStringLiteral("/info/");
  QDir().mkpath(infoFolder);
  auto info = jet::Database::Create(infoFolder + QStringLiteral("points.mdb"));
  for (const auto& t : database::InfoTables()) info->CreateTable(t);
  QImage pin(20, 20, QImage::Format_ARGB32);
  pin.fill(Qt::blue);
  pin.save(infoFolder + QStringLiteral("pin.png"));
  // Adds a point at longitude 4.5. Rows 1, 3 and 5 are the ones expected on the chart: 1 matches
  // its name once the blanks are trimmed, while 3 and 5 name no chart and so are not tied to one.
  // Row 4 names another chart.
  auto add = [&](int id, const jet::Value& chartName, const jet::Value& icon, const jet::Value& lat) {
    info->ExecuteNative(QStringLiteral("INSERT INTO \"Info points\" (Info, Name, Latitude, Longitude, Icon, Chart) "
                                       "VALUES (?1, ?2, ?3, 4.5, ?4, ?5)"),
                        {id, QStringLiteral("Point %1").arg(id), lat, icon, chartName});
  };
  add(1, QStringLiteral("  Approach "), QStringLiteral("pin.png"), 52.0);
  add(2, QStringLiteral("approach"), QStringLiteral("pin.png"), 52.0);  // another letter case
  add(3, QStringLiteral(""), QStringLiteral("missing.png"), 51.9);
  add(4, QStringLiteral("Other"), jet::Value(), 51.8);
  add(5, jet::Value(), jet::Value(), 51.7);
  add(6, QStringLiteral(""), QStringLiteral("pin.png"), jet::Value());  // no position
  // The layer works from these shared fields, so the database, its recordset, the folder for the
  // icons and both switches are set before the window draws.
  auto& d = shared().db;
  d.InfoDb = info;
  d.InfoRs = std::shared_ptr<jet::Recordset>(info->OpenRecordset(QStringLiteral("Info points")));
  d.InfoDbOpen = true;
  d.InfoDbPath = infoFolder;
  d.ShowInfoPoints = true;

  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  const auto icons = w.window->overlays().of(OverlayArray::Image1);
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0]->tag, QStringLiteral("/I000000001"));
  EXPECT_EQ(icons[0]->toolTip, QStringLiteral("Point 1"));
  // The picture is 20 pixels wide and a pixel counts 15 twips, which makes 300. The built-in
  // picture below is 32 pixels, or 480 twips.
  EXPECT_DOUBLE_EQ(icons[0]->rect.width(), 20 * 15) << "read from the information database's folder";
  EXPECT_NEAR(icons[0]->rect.center().y(), At(52.0, 4.5).y(), 0.5);  // centred on the point
  EXPECT_EQ(icons[1]->tag, QStringLiteral("/I000000003"));
  EXPECT_DOUBLE_EQ(icons[1]->rect.width(), 32 * 15) << "the built-in picture";
  EXPECT_EQ(icons[2]->tag, QStringLiteral("/I000000005"));
  // Drawing walks the shared recordset to its end and leaves it there, so code that uses it next
  // can't count on a current row.
  EXPECT_TRUE(d.InfoRs->Eof());

  // Without an open information database nothing is drawn.
  d.InfoDbOpen = false;
  w.window->RedrawOverlays();
  EXPECT_EQ(w.window->overlays().count(OverlayArray::Image1), 0);
  w.window->Unload();
  // The recordset is closed before the database it was opened from, and both only after the window
  // is unloaded.
  d.InfoRs->Close();
  info->Close();
}

TEST_F(Layers, LogEntriesOnRequest) {
  const long long type = chart.insert(QStringLiteral("INSERT INTO \"Log entry types\" (description) VALUES ('Fix')"));
  auto add = [&](const jet::Value& lat, const jet::Value& lon, const jet::Value& memo) {
    chart.db->ExecuteNative(QStringLiteral("INSERT INTO Log (\"Entry type\", \"position lat\", \"position lon\", memo) "
                                           "VALUES (?1, ?2, ?3, ?4)"),
                            {type, lat, lon, memo});
  };
  add(52.0, 4.5, QStringLiteral("Anchored"));
  add(0.0, 4.6, QStringLiteral("no latitude"));
  add(52.1, 4.7, jet::Value());
  // The layer draws the rows of this query. The join supplies the type's description for the
  // label, and the memo becomes its tag.
  shared().mainwin.LogSql =
      QStringLiteral("SELECT * FROM Log, [Log entry types]  WHERE Log.[Entry type] = [Log entry types].[Entry type] ");
  test::ChartWindow w;
  w.window->Load();
  shared().chart.RequestPlotLog = true;
  w.window->RedrawOverlays();
  EXPECT_FALSE(shared().chart.RequestPlotLog);
  const auto labels = w.window->overlays().of(OverlayArray::descr);
  // The entry at latitude 0 is skipped. The one with a null memo is drawn all the same, with an
  // empty tag.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->text, QStringLiteral("Fix"));
  EXPECT_EQ(labels[0]->tag, QStringLiteral("Anchored"));
  EXPECT_EQ(labels[1]->tag, QString());
  EXPECT_EQ(w.window->overlays().count(OverlayArray::Image1), 2);
  // The first redraw used up the request, so this one clears the entries and draws none.
  w.window->RedrawOverlays();
  EXPECT_EQ(w.window->overlays().count(OverlayArray::descr), 0);
  w.window->Unload();
}

TEST_F(Layers, VesselWindAndTackLinesPictureAndGotoLine) {
  auto& nav = shared().nav;
  auto& s = shared().settings;
  s.ShowCircles = -1;
  Measured(nav).CurrentLat = 52.0f;
  Measured(nav).CurrentLon = 4.5f;
  Measured(nav).Cog = 30;
  // This heading has a value but no recorded time, so it must not be used. If it were, the tack
  // line would come out at 90 - (200 - 90) = -20, or 340 degrees, instead of 150.
  Measured(nav).HeadingTrue = 200;
  Measured(nav).WindDirection = 90;
  test::ChartWindow w;
  w.window->Load();
  ChartPicture& c = *w.window->chart();
  const QPointF v = At(52.0, 4.5);

  // Wind without a heading sentence: the heading becomes the course, the tack line is the
  // course mirrored about the wind (90 - (30 - 90) = 150).
  RecordValue(nav, nav.WindPace, FixCurrencyNow());
  RecordValue(nav, nav.WindSpeedPace, FixCurrencyNow());
  RecordValue(nav, nav.MotionPace, FixCurrencyNow());  // a current course over ground
  w.window->DrawVesselVectors(static_cast<float>(v.x()), static_cast<float>(v.y()));
  EXPECT_FALSE(c.m_line.visible);
  EXPECT_FLOAT_EQ(Measured(nav).HeadingTrue, 200);  // drawing changes no measured value
  ASSERT_TRUE(c.t_line.visible && c.w_line.visible);
  const QLineF t = c.t_line.line;
  // Screen y grows downwards, so -dy points north and atan2(dx, -dy) gives the bearing clockwise
  // from north. Adding 360 before fmod brings negative angles into 0 to 360.
  EXPECT_NEAR(std::fmod(std::atan2(t.dx(), -t.dy()) * 180 / M_PI + 360, 360), 150, 0.1);
  const QLineF wl = c.w_line.line;
  EXPECT_NEAR(std::fmod(std::atan2(wl.dx(), -wl.dy()) * 180 / M_PI + 360, 360), 90, 0.1);
  EXPECT_EQ(c.t_line.style, Qt::DashLine);
  // With a true heading the heading line shows.
  RecordValue(nav, nav.HeadingTruePace, FixCurrencyNow());
  w.window->DrawVesselVectors(static_cast<float>(v.x()), static_cast<float>(v.y()));
  EXPECT_TRUE(c.m_line.visible);
  // A heading and wind whose instruments stopped point nowhere now.
  nav.HeadingTruePace = nav.WindPace = nav.WindSpeedPace = ValuePace{};
  w.window->DrawVesselVectors(static_cast<float>(v.x()), static_cast<float>(v.y()));
  EXPECT_FALSE(c.m_line.visible || c.t_line.visible || c.w_line.visible);
  EXPECT_TRUE(c.c_line.visible);
  // Nor does a course over ground whose GPS stopped; a wind going on is then reckoned from
  // no heading at all.
  nav.MotionPace = ValuePace{};
  RecordValue(nav, nav.WindPace, FixCurrencyNow());
  RecordValue(nav, nav.WindSpeedPace, FixCurrencyNow());
  w.window->DrawVesselVectors(static_cast<float>(v.x()), static_cast<float>(v.y()));
  EXPECT_FALSE(c.c_line.visible || c.t_line.visible || c.w_line.visible);

  // The picture style: centred on the vessel; no picture where it would cross the edge.
  s.CursorSetting = -1;
  w.window->DrawVesselSymbol(static_cast<float>(v.x()), static_cast<float>(v.y()));
  ASSERT_TRUE(c.cur.visible);
  EXPECT_NEAR(c.cur.rect.center().x(), v.x(), 0.5);
  EXPECT_FALSE(c.Line1[0].visible);
  w.window->DrawVesselSymbol(100, static_cast<float>(v.y()));
  EXPECT_FALSE(c.cur.visible);
  EXPECT_FALSE(c.SymbolShown);
  // The call before left no symbol shown, so the vessel is drawn in the middle again to give the
  // go-to line its starting point.
  w.window->DrawVesselSymbol(static_cast<float>(v.x()), static_cast<float>(v.y()));

  // The go-to line from the vessel's picture; a destination at 0, 0 hides it, one on the
  // equator does not.
  auto& ch = shared().chart;
  ch.GotoLineLat = 51.9f;
  ch.GotoLineLon = 4.7f;
  ch.RequestDrawGoto = true;
  w.window->Timer2_Timer();
  ASSERT_TRUE(c.d_line.visible);
  EXPECT_NEAR(c.d_line.line.p1().x(), v.x(), 0.5);
  EXPECT_NEAR(c.d_line.line.p2().x(), At(51.9, 4.7).x(), 0.5);
  ch.GotoLineLat = 0;
  ch.GotoLineLon = 4.7f;
  // Only the longitude differs from the hidden case below, which shows that both coordinates must
  // be 0 before the line goes.
  w.window->drawgoto();
  EXPECT_TRUE(c.d_line.visible);
  ch.GotoLineLon = 0;
  w.window->drawgoto();
  EXPECT_FALSE(c.d_line.visible);
  w.window->Unload();
}

}  // namespace
}  // namespace bw
