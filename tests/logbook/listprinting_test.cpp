// The four printed lists as the print job holds them: headers, rows, page breaks, totals.
#include "logbook/listprinting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <cmath>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "logbook/spoolrender.h"
#include "printfixture.h"

namespace bw {
namespace {

using printing::ListResult;

// These tests fill a small database with waypoints, routes, zones and charts, run a list printer
// on it and compare the lines the fixture holds afterwards in pages_. A line is compared as its
// texts joined by " | ", with the x of each text where the columns matter. The date is fixed in
// context(), so that headerLine() can build the expected page header, and previews_ and messages_
// tell whether a job was shown or gave a message. Rows must exist before the printer is called,
// because the lists are chosen by the ids that the add functions return.
class ListPrinting : public test::PrintFixture {
 protected:
  void SetUp() override {
    // GoogleTest runs only the most derived SetUp, so the base fixture has to be set up by this
    // call, ahead of the position control.
    PrintFixture::SetUp();
    SetupPositionControl(position_, 0);
  }
  // A negative stopAfter means that the listing is never cancelled. The functions stored here
  // capture this test object, so the context must not be used after the test ends.
  printing::ListContext context(int stopAfter = -1) {
    printing::ListContext c;
    c.db = db_;
    c.title = QStringLiteral("Print list");
    c.today = QDate(2024, 3, 9);
    // All coordinates are formatted through the one position_ control: each call overwrites the
    // last latitude and longitude, and the text is read only after both are set and InitGrid() has
    // run.
    c.positionText = [this](double lat, double lon) {
      position_.setLatitude(lat);
      position_.setLongitude(lon);
      position_.InitGrid();
      return position_.positionText();
    };
    // Cancel pressed once the listing has yielded `stopAfter` times.
    c.keepGoing = [this, stopAfter] { return stopAfter < 0 || ++yields_ <= stopAfter; };
    // With stopAfter 6, keepGoing answers true six times and false from the seventh call on. The
    // count sits in the fixture, so a second limited context in the same test would go on counting
    // where the first ended.
    return c;
  }
  QString headerLine(const QString& word, int page) const {
    // The date is written in the default locale at the moment of this call, so a test that changes
    // the locale must compare headers while that locale is still set.
    return word + QStringLiteral(" | ") + QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat) +
           QStringLiteral("  Page:  ") + QString::number(page);
  }
  // Only the start of the line is compared, which is its first text; a prefix must therefore not
  // fit headings or totals that should stay out of the count.
  int countLines(const test::JobPage& page, const QString& prefix) {
    int n = 0;
    for (const auto& l : page) n += l.text.startsWith(prefix) ? 1 : 0;
    return n;
  }

  position position_;
  int yields_ = 0;
};

TEST_F(ListPrinting, WaypointQueryQuotesItsIdentifiers) {
  // The first list holds groups and the second types. Without groups the group condition drops out
  // entirely, since an empty IN () would not select every group. The spacing is part of the
  // comparison.
  EXPECT_EQ(printing::WaypointListSql({}, {1, 2}),
            QStringLiteral("SELECT * FROM Waypoints  WHERE [Type] IN ( 1,  2) ORDER BY [Group], description"));
  EXPECT_EQ(printing::WaypointListSql({3}, {1}),
            QStringLiteral("SELECT * FROM Waypoints  WHERE Waypoints.[Group] IN ( 3) AND [Type] IN ( 1) ORDER BY "
                           "[Group], description"));
}

TEST_F(ListPrinting, WaypointsAreListedByGroupWithHeaderAndColumns) {
  const int buoys = addType(QStringLiteral("Buoy")), marinas = addType(QStringLiteral("Marina"));
  const int north = addGroup(QStringLiteral("North sea")), wadden = addGroup(QStringLiteral("Wadden"));
  // The rows go in out of order on purpose for the checks below: Texel comes first here, but must
  // be printed after IJmuiden and Ghost.
  addWaypoint(QStringLiteral("Texel"), 53.0, 4.75, marinas, wadden);
  addWaypoint(QStringLiteral("IJmuiden"), 52.5, 4.5, buoys, north);
  addWaypoint(QStringLiteral("Vlieland"), 53.25, 5.0, buoys, wadden);
  // Type 999 must also be among the types passed to the printer, or the type condition would leave
  // this waypoint out before its missing name could matter.
  addWaypoint(QStringLiteral("Ghost"), 53.5, 5.5, 999, wadden);  // a type without a row
  // Only types chosen: every group.
  ASSERT_EQ(printing::PrintWaypointList(context(), {}, {buoys, marinas, 999}), ListResult::Printed);
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(title_, QStringLiteral("Print list"));
  ASSERT_EQ(pages_.size(), 1u);
  const test::JobPage& p = pages_[0];
  ASSERT_GE(p.size(), 12u);
  EXPECT_EQ(p[0].text, headerLine(QStringLiteral("Waypoints"), 1));
  EXPECT_EQ(p[0].xs, (std::vector<int>{1, 150}));
  EXPECT_TRUE(p[0].bold);
  EXPECT_EQ(p[0].fontSize, 8.0f);
  EXPECT_EQ(p[1].text, QString());
  EXPECT_EQ(p[2].text, QStringLiteral("Description | Position | Types"));
  EXPECT_EQ(p[2].xs, (std::vector<int>{0, 70, 130}));
  EXPECT_TRUE(p[2].bold);
  EXPECT_EQ(p[4].text, QString());
  EXPECT_EQ(p[5].text, QStringLiteral("Group: North sea"));
  EXPECT_TRUE(p[5].bold);
  EXPECT_TRUE(p[7].text.startsWith(QStringLiteral("IJmuiden | ")));
  EXPECT_TRUE(p[7].text.endsWith(QStringLiteral(" | Buoy")));
  EXPECT_TRUE(p[7].text.contains(QStringLiteral("52"))) << p[7].text.toStdString();
  EXPECT_FALSE(p[7].bold);
  EXPECT_EQ(p[9].text, QStringLiteral("Group: Wadden"));
  // Within a group by description; the unknown type prints as empty text.
  EXPECT_TRUE(p[11].text.startsWith(QStringLiteral("Ghost | "))) << p[11].text.toStdString();
  EXPECT_TRUE(p[11].text.endsWith(QStringLiteral(" | "))) << p[11].text.toStdString();
  EXPECT_TRUE(p[12].text.startsWith(QStringLiteral("Texel | ")));
  EXPECT_TRUE(p[13].text.startsWith(QStringLiteral("Vlieland | ")));
  EXPECT_EQ(countLines(p, QStringLiteral("Group: ")), 2);
}

TEST_F(ListPrinting, ChosenGroupsLimitTheListAndNoRowsMeansNoJob) {
  const int buoys = addType(QStringLiteral("Buoy"));
  const int a = addGroup(QStringLiteral("A")), b = addGroup(QStringLiteral("B"));
  addWaypoint(QStringLiteral("In A"), 52, 4, buoys, a);
  addWaypoint(QStringLiteral("In B"), 52, 4, buoys, b);
  ASSERT_EQ(printing::PrintWaypointList(context(), {b}, {buoys}), ListResult::Printed);
  const QString text = test::PageText(pages_[0]);
  EXPECT_TRUE(text.contains(QStringLiteral("In B")));
  EXPECT_FALSE(text.contains(QStringLiteral("In A")));
  // No waypoint has this type, so the query gives no rows. The preview count stays at the 1 of the
  // job before, and the user gets no message from the printer itself.
  EXPECT_EQ(printing::PrintWaypointList(context(), {a}, {buoys + 7}), ListResult::NothingToPrint);
  EXPECT_EQ(previews_, 1);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ListPrinting, LongWaypointListsBreakIntoPagesWithTheHeaderRepeated) {
  const int t = addType(QStringLiteral("Buoy"));
  const int g1 = addGroup(QStringLiteral("G1")), g2 = addGroup(QStringLiteral("G2"));
  // Three digits make the order by description equal to the order of adding, and let the prefix
  // "A0" fit all of A000 to A099.
  for (int i = 0; i < 100; ++i) addWaypoint(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), 52, 4, t, g1);
  for (int i = 0; i < 5; ++i) addWaypoint(QStringLiteral("B%1").arg(i), 52, 4, t, g2);
  ASSERT_EQ(printing::PrintWaypointList(context(), {}, {t}), ListResult::Printed);
  ASSERT_EQ(pages_.size(), 2u);
  // A page of 280 mm with 8-point lines h high: the header takes 1 mm and 4 lines, the
  // group heading 3 lines; a waypoint is written while its line starts above
  // 280 - 2 x 5 = 270 mm (the reserve counts the printer's 5 mm lines).
  const double h = printing::LineHeightMm(8);
  // Waypoint k, counted from 0, starts at 1 + (7 + k) x h, so rounding up counts those starting
  // above 270. If h were 4 mm, (270 - 29) / 4 = 60.25 would give 61: the last starts at 269 mm and
  // the next would start at 273.
  const int first = int(std::ceil((270 - (1 + 7 * h)) / h));
  // If all of G1 fitted on the first page, the checks of its continuation on page 2 would have
  // nothing to look at.
  ASSERT_LT(first, 100);
  EXPECT_EQ(countLines(pages_[0], QStringLiteral("A0")), first);
  const test::JobPage& p2 = pages_[1];
  EXPECT_EQ(p2[0].text, headerLine(QStringLiteral("Waypoints"), 2));
  EXPECT_EQ(p2[2].text, QStringLiteral("Description | Position | Types"));
  // Page 2 goes on with group G1 without a heading; G2 gets its own.
  EXPECT_TRUE(p2[4].text.startsWith(QStringLiteral("A%1").arg(first, 3, 10, QLatin1Char('0'))));
  EXPECT_EQ(countLines(p2, QStringLiteral("Group: G1")), 0);
  EXPECT_EQ(countLines(p2, QStringLiteral("Group: G2")), 1);
  EXPECT_EQ(countLines(p2, QStringLiteral("A0")), 100 - first);
  EXPECT_EQ(countLines(p2, QStringLiteral("B")), 5);
}

TEST_F(ListPrinting, CancelDuringTheListShowsWhatWasWritten) {
  const int t = addType(QStringLiteral("Buoy"));
  const int g = addGroup(QStringLiteral("G"));
  for (int i = 0; i < 10; ++i) addWaypoint(QStringLiteral("Wp%1").arg(i), 52, 4, t, g);
  // Two yields per waypoint: Cancel after the third waypoint's line.
  ASSERT_EQ(printing::PrintWaypointList(context(6), {}, {t}), ListResult::Printed);
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(countLines(pages_[0], QStringLiteral("Wp")), 3);
}

TEST_F(ListPrinting, RoutesShowLegsTotalsAndEachRouteOnItsOwnPages) {
  // One minute of latitude north is one nautical mile at course 0; one minute of
  // longitude east on the equator is one mile at course 90.
  const int t = addType(QStringLiteral("Buoy"));
  const int a = addWaypoint(QStringLiteral("Start"), 0, 0, t, 1);
  const int b = addWaypoint(QStringLiteral("North"), 1.0 / 60, 0, t, 1);
  const int c = addWaypoint(QStringLiteral("East"), 0, 1.0 / 60, t, 1);
  // The start appears twice in this route, so the legs must follow the order of the points and not
  // the distinct waypoints; the way back has course 180.
  const int first = addRoute(QStringLiteral("Up and back"), {a, b, a});
  const int second = addRoute(QStringLiteral("Sideways"), {a, c});
  ASSERT_EQ(printing::PrintRouteList(context(), {first, second}), ListResult::Printed);
  ASSERT_EQ(pages_.size(), 2u);
  const test::JobPage& p1 = pages_[0];
  EXPECT_EQ(p1[0].text, headerLine(QStringLiteral("Routes"), 1));
  EXPECT_EQ(p1[2].text, QStringLiteral("Description | Position | Distance | Course"));
  EXPECT_EQ(p1[2].xs, (std::vector<int>{0, 70, 130, 165}));
  EXPECT_EQ(p1[4].text, QStringLiteral("Route: Up and back"));
  EXPECT_TRUE(p1[4].bold);
  ASSERT_GE(p1.size(), 11u);
  EXPECT_TRUE(p1[6].text.startsWith(QStringLiteral("Start | ")));
  // Each line shows the leg that leads to its point. The first point has none and prints zeros,
  // which also add nothing to the total.
  EXPECT_TRUE(p1[6].text.endsWith(QStringLiteral(" | 0.0 | Nm | 0.0\u00B0"))) << p1[6].text.toStdString();
  EXPECT_TRUE(p1[7].text.endsWith(QStringLiteral(" | 1.0 | Nm | 0.0\u00B0"))) << p1[7].text.toStdString();
  EXPECT_TRUE(p1[8].text.endsWith(QStringLiteral(" | 1.0 | Nm | 180.0\u00B0"))) << p1[8].text.toStdString();
  EXPECT_EQ(p1[9].text, QString());
  EXPECT_EQ(p1[10].text, QStringLiteral("Total | 2.0 | Nm"));
  const test::JobPage& p2 = pages_[1];
  // Page numbers run on through the job, though each route starts a page and sums its own total.
  EXPECT_EQ(p2[0].text, headerLine(QStringLiteral("Routes"), 2));
  EXPECT_EQ(p2[4].text, QStringLiteral("Route: Sideways"));
  EXPECT_TRUE(p2[7].text.endsWith(QStringLiteral(" | 1.0 | Nm | 90.0\u00B0"))) << p2[7].text.toStdString();
  EXPECT_EQ(p2.back().text, QStringLiteral("Total | 1.0 | Nm"));
}

TEST_F(ListPrinting, RouteDistancesFollowTheUnitsAndSumInMiles) {
  shared().settings.Units = QStringLiteral("Km");
  // The factor turns miles into the shown unit: one mile gives 1.852, printed as 1.9.
  shared().settings.UnitFactor = 1.852f;
  const int t = addType(QStringLiteral("Buoy"));
  const int a = addWaypoint(QStringLiteral("A"), 0, 0, t, 1);
  const int b = addWaypoint(QStringLiteral("B"), 1.0 / 60, 0, t, 1);
  const int c = addWaypoint(QStringLiteral("C"), 2.0 / 60, 0, t, 1);
  const int route = addRoute(QStringLiteral("Km"), {a, b, c});
  ASSERT_EQ(printing::PrintRouteList(context(), {route}), ListResult::Printed);
  const test::JobPage& p = pages_[0];
  EXPECT_TRUE(p[7].text.endsWith(QStringLiteral(" | 1.9 | Km | 0.0\u00B0"))) << p[7].text.toStdString();
  // 2 miles are 3.704 km: 3.7, not 1.9 + 1.9.
  EXPECT_EQ(p.back().text, QStringLiteral("Total | 3.7 | Km"));
}

TEST_F(ListPrinting, PrintedNumbersFollowTheUsersLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  const int t = addType(QStringLiteral("Buoy"));
  const int a = addWaypoint(QStringLiteral("A"), 0, 0, t, 1);
  // This point lies east on the equator, so the course of 90 degrees puts a decimal comma in the
  // course as well as in the distance.
  const int b = addWaypoint(QStringLiteral("B"), 0, 1.0 / 60, t, 1);
  const int route = addRoute(QStringLiteral("Komma"), {a, b});
  ASSERT_EQ(printing::PrintRouteList(context(), {route}), ListResult::Printed);
  // The pages already hold finished text, so putting the old locale back does not change what is
  // compared below.
  QLocale::setDefault(before);
  EXPECT_TRUE(pages_[0][7].text.endsWith(QStringLiteral(" | 1,9 | Km | 90,0\u00B0")))
      << pages_[0][7].text.toStdString();
  EXPECT_EQ(pages_[0].back().text, QStringLiteral("Total | 1,9 | Km"));
}

TEST_F(ListPrinting, ARouteTotalNearThePageEndGoesToAPageWithoutHeader) {
  const int t = addType(QStringLiteral("Buoy"));
  QList<int> points;
  // The header takes 1 mm and 6 lines of 8 points (with the route line); the points end
  // past 280 - 3 x 5 = 265 mm, but each was written above 270 mm.
  const double h = printing::LineHeightMm(8);
  // If h were 4 mm, (265 - 25) / 4 = 60 points would fit: the last starts at 261 mm and the total
  // would have to start at 265, which is no longer above its limit.
  const int n = int(std::ceil((265 - (1 + 6 * h)) / h));
  ASSERT_LT(1 + (6 + n - 1) * h, 270);
  for (int i = 0; i < n; ++i) points << addWaypoint(QStringLiteral("P%1").arg(i), 0, i / 60.0, t, 1);
  const int route = addRoute(QStringLiteral("Long"), points);
  ASSERT_EQ(printing::PrintRouteList(context(), {route}), ListResult::Printed);
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_EQ(countLines(pages_[0], QStringLiteral("P")), n);
  // The page holds just the empty line and the total. It has no header, unlike a page on which
  // points go on.
  ASSERT_EQ(pages_[1].size(), 2u);
  EXPECT_EQ(pages_[1][0].text, QString());
  // The points lie one mile apart along the equator, and n points make n - 1 legs.
  EXPECT_EQ(pages_[1][1].text, QStringLiteral("Total | %1.0 | Nm").arg(n - 1));
}

TEST_F(ListPrinting, CancelInTheSecondRouteKeepsItsTotalOfTheLegsWritten) {
  const int t = addType(QStringLiteral("Buoy"));
  QList<int> points;
  for (int i = 0; i < 5; ++i) points << addWaypoint(QStringLiteral("P%1").arg(i), i / 60.0, 0, t, 1);
  const int r1 = addRoute(QStringLiteral("One"), points);
  const int r2 = addRoute(QStringLiteral("Two"), points);
  const int r3 = addRoute(QStringLiteral("Three"), points);
  // 5 points of route one take 10 yields; cancel after the third point of route two.
  ASSERT_EQ(printing::PrintRouteList(context(16), {r1, r2, r3}), ListResult::Printed);
  // Route three is never begun, so it leaves no page behind.
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_EQ(pages_[0].back().text, QStringLiteral("Total | 4.0 | Nm"));
  EXPECT_EQ(countLines(pages_[1], QStringLiteral("P")), 3);
  // Three points make two legs of one mile, and the 4.0 of route one is not carried over.
  EXPECT_EQ(pages_[1].back().text, QStringLiteral("Total | 2.0 | Nm"));
}

TEST_F(ListPrinting, ARouteThatVanishedEndsTheJobWithoutPreview) {
  const int t = addType(QStringLiteral("Buoy"));
  const int a = addWaypoint(QStringLiteral("A"), 0, 0, t, 1);
  const int route = addRoute(QStringLiteral("Here"), {a});
  // The first route exists and comes first, yet the missing second one drops the whole job: no
  // preview, and the spool file is gone.
  ASSERT_EQ(printing::PrintRouteList(context(), {route, route + 50}), ListResult::NotFound);
  EXPECT_EQ(previews_, 0);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Route does not exist"));
  EXPECT_FALSE(QFile::exists(printing::Spool().SpoolFileName));
}

TEST_F(ListPrinting, ZonesCarryTheirFirstPointOnTheZoneLine) {
  const int z1 = addZone(QStringLiteral("Harbour"), {{52.0, 4.0}, {52.1, 4.0}, {52.1, 4.1}});
  const int z2 = addZone(QStringLiteral("Empty"), {});
  ASSERT_EQ(printing::PrintZoneList(context(), {z1, z2}), ListResult::Printed);
  ASSERT_EQ(pages_.size(), 2u);
  const test::JobPage& p = pages_[0];
  EXPECT_EQ(p[0].text, headerLine(QStringLiteral("Zones"), 1));
  EXPECT_EQ(p[2].text, QStringLiteral("Description | Position"));
  // Four header lines and one line for each of the three points, as the first point shares the
  // line with the zone's name.
  ASSERT_EQ(p.size(), 7u);
  EXPECT_TRUE(p[4].text.startsWith(QStringLiteral("Zone: Harbour | "))) << p[4].text.toStdString();
  EXPECT_EQ(p[4].xs, (std::vector<int>{0, 70}));
  EXPECT_EQ(p[5].xs, (std::vector<int>{70}));
  EXPECT_EQ(p[6].xs, (std::vector<int>{70}));
  EXPECT_EQ(pages_[1][0].text, headerLine(QStringLiteral("Zones"), 2));
  // A zone without points still gets its page, with its name and no position beside it.
  EXPECT_EQ(pages_[1].back().text, QStringLiteral("Zone: Empty"));
}

TEST_F(ListPrinting, ChartBlocksAreFoundByKeyAndLeaveTheChartWindowsRowAlone) {
  auto addChart = [this](const QString& description, const QString& bitmap, double maxx, bool mercator) {
    exec(QStringLiteral("INSERT INTO Charts (description, bitmap, latmin, lonmin, latmax, lonmax, maxx, maxy, "
                        "mercator, Scale, Depth, Revised) VALUES (?1, ?2, 52, 4, 53, 5, ?3, 7680, ?4, '1:50000', "
                        "'Meters', '2003')"),
         {description, bitmap, maxx, mercator ? -1 : 0});
    return lastId();
  };
  // Both charts have the same description, so a search by description could not tell them apart;
  // the bitmap names show which row was printed.
  const int one = addChart(QStringLiteral("Same"), QStringLiteral("one.kap"), 15360, true);
  const int two = addChart(QStringLiteral("Same"), QStringLiteral("two.kap"), 15367.5, false);
  shared().db.ChartRs = db_->OpenRecordset(QStringLiteral("Charts"));
  // The shared recordset is left standing on chart two, and the check after printing expects it
  // there still.
  shared().db.ChartRs->MoveLast();
  ASSERT_EQ(printing::PrintChartList(context(), {one, two, 4242}), ListResult::Printed);
  EXPECT_EQ(shared().db.ChartRs->Field(QStringLiteral("chart")).toLong(), two);
  ASSERT_EQ(pages_.size(), 1u);
  const test::JobPage& p = pages_[0];
  EXPECT_EQ(p[0].text, headerLine(QStringLiteral("Charts"), 1));
  ASSERT_EQ(p.size(), 2u + 10u + 10u);
  EXPECT_EQ(p[2].text, QStringLiteral("Description | Same"));
  EXPECT_EQ(p[2].xs, (std::vector<int>{1, 50}));
  EXPECT_TRUE(p[2].bold);
  EXPECT_EQ(p[4].text, QStringLiteral("Bitmap | one.kap"));
  EXPECT_EQ(p[5].xs, (std::vector<int>{1, 50, 110}));
  EXPECT_TRUE(p[5].text.startsWith(QStringLiteral("Region | ")));
  // 15360 twips at 15 twips to a pixel.
  EXPECT_EQ(p[6].text, QStringLiteral("Dimensions | 1024 X 512"));
  EXPECT_EQ(p[7].text, QStringLiteral("Mercator | Yes"));
  EXPECT_EQ(p[8].text, QStringLiteral("Scale | 1:50000"));
  EXPECT_EQ(p[9].text, QStringLiteral("Depth in | Meters"));
  EXPECT_EQ(p[10].text, QStringLiteral("Last revision | 2003"));
  EXPECT_EQ(p[11].text, QString());
  EXPECT_EQ(p[14].text, QStringLiteral("Bitmap | two.kap"));
  EXPECT_EQ(p[16].text, QStringLiteral("Dimensions | 1024.5 X 512"));
  EXPECT_EQ(p[17].text, QStringLiteral("Mercator | No"));
  shared().db.ChartRs.reset();
}

TEST_F(ListPrinting, ChartBlocksAreNotSplitAcrossPages) {
  QList<int> charts;
  for (int i = 0; i < 9; ++i) {
    // Only the description is given; the arithmetic below counts on such a block taking ten lines
    // as well.
    exec(QStringLiteral("INSERT INTO Charts (description) VALUES (?1)"), {QStringLiteral("C%1").arg(i)});
    charts << lastId();
  }
  ASSERT_EQ(printing::PrintChartList(context(), charts), ListResult::Printed);
  // Blocks of 10 lines of 8 points start after the header (1 mm and 2 lines) while they
  // start above 280 - 10 x 5 = 230 mm.
  const double h = printing::LineHeightMm(8);
  // If h were 4 mm, (230 - 9) / 40 = 5.5 would give 6 blocks: the sixth starts at 209 mm and a
  // seventh would start at 249, past the limit.
  const int first = int(std::ceil((230 - (1 + 2 * h)) / (10 * h)));
  ASSERT_LT(first, 9);
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_EQ(countLines(pages_[0], QStringLiteral("Description | C")), first);
  EXPECT_EQ(pages_[1][0].text, headerLine(QStringLiteral("Charts"), 2));
  // The names count from C0, so the first block on page 2 carries the number of blocks on page 1;
  // none is lost or repeated at the break.
  EXPECT_EQ(pages_[1][2].text, QStringLiteral("Description | C%1").arg(first));
}

}  // namespace
}  // namespace bw
