// The mark window, the chart waypoint window and the table of waypoints from the vessel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "navdb.h"
#include "navobjects/gpsewp.h"
#include "navobjects/gpsmark.h"
#include "navobjects/gpswshow.h"
#include "nmea/nmeatestsupport.h"
#include "store/numbers.h"
#include "store/state/navwriter.h"
#include "texts/commontexts.h"

namespace bw::test {
namespace {

// The expected average is worked out beside the window: both take the opening position as the
// first sample and one more per RMC sentence, so sum / n must equal what Ok stores. The tick
// follows the Feed of the same line, so window and test read the same position.
TEST(MarkWaypoint, AveragesTheFixesOfARealLog) {
  const QString log = realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log"));
  BW_REQUIRE_REALDATA(log);
  NavDatabase d;
  d.addType("Buoy");
  d.addGroup("Harbour");
  ResetNmeaState();
  shared().db.MainDb = d.db;
  nmea::NmeaInput input;
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');

  // Feed until the first fix: that is the vessel position the window starts from.
  int i = 0;
  // A latitude of 0 stands for no fix yet. The loop leaves i on the line after the one that gave
  // the first fix, and the averaging loop goes on from there, so no sentence is fed twice.
  for (; i < lines.size() && Measured(shared().nav).CurrentLat == 0; ++i)
    Feed(input, QString::fromLatin1(lines[i]) + "\r\n");
  ASSERT_NE(Measured(shared().nav).CurrentLat, 0.f);
  shared().mainwin.MarkCurrentPosition = true;
  shared().mainwin.MarkLat = shared().mainwin.MarkLon = 0;  // no position handed over: the vessel's
  gpsmark w;
  // The menu entry is off for as long as the mark window is open; the last check of this test sees
  // it on again after Ok.
  EXPECT_FALSE(shared().mainwin.menuEnabled("w_mark"));
  EXPECT_TRUE(w.findChild<QPushButton*>("Command1")->isVisibleTo(&w));
  // The opening position counts as sample number one, hence n = 1. Starting both at zero would
  // shift the expected mean away from the window's.
  double sumLat = Measured(shared().nav).CurrentLat, sumLon = Measured(shared().nav).CurrentLon;
  int n = 1;
  w.findChild<QPushButton*>("Command1")->click();
  EXPECT_TRUE(w.Timer1()->isActive());
  w.Timer1()->stop();  // the test gives the ticks itself, one per fix, whatever the machine's speed
  for (; i < lines.size(); ++i) {
    const QString line = QString::fromLatin1(lines[i]).trimmed();
    Feed(input, line + "\r\n");
    // Other sentences of the same second are fed but give no tick, otherwise one position would
    // weigh several times in the mean.
    if (line.startsWith("$GPRMC")) {  // one tick a second, as the receiver reports
      w.Timer1_Timer();
      sumLat += Measured(shared().nav).CurrentLat;
      sumLon += Measured(shared().nav).CurrentLon;
      ++n;
    }
  }
  // With only a few samples a window that merely kept its first or last position could come close
  // to the mean; more than a hundred make the comparison mean something.
  ASSERT_GT(n, 100);
  w.findChild<QLineEdit*>("desc")->setText("Averaged");
  w.c_ok_Click();
  const auto row = d.row("SELECT latitude, longitude, created, Datum FROM Waypoints WHERE description = 'Averaged'");
  ASSERT_FALSE(row.isEmpty());
  // The tolerance asks for an average kept in double: near 50 degrees neighbouring float values
  // lie about 4e-6 apart, far more than 1e-9.
  EXPECT_NEAR(row[0].toDouble(), sumLat / n, 1e-9);
  EXPECT_NEAR(row[1].toDouble(), sumLon / n, 1e-9);
  EXPECT_FALSE(row[2].isNull());
  // After a successful Ok the handed-over latitude reads 0, the value that means no position was
  // handed over, so the next window does not start from an old one.
  EXPECT_EQ(shared().mainwin.MarkLat, 0.f);
  EXPECT_TRUE(shared().mainwin.menuEnabled("w_mark"));
}

// With MarkCurrentPosition false the window marks a fixed point, so there is nothing to average
// and the button is hidden. The test then takes one window through a refused Ok and a successful
// one.
TEST(MarkWaypoint, HandedOverPositionAndNoAverageButton) {
  NavDatabase d;
  const long type = d.addType("Buoy");
  d.addGroup("Harbour");
  shared().mainwin.MarkLat = 52.1f;
  shared().mainwin.MarkLon = 4.3f;
  shared().mainwin.MarkCurrentPosition = false;
  shared().settings.Units = "Km";
  shared().settings.UnitFactor = 1.852f;
  gpsmark w;
  EXPECT_FALSE(w.findChild<QPushButton*>("Command1")->isVisibleTo(&w));
  EXPECT_FALSE(w.findChild<QLineEdit*>("desc")->text().isEmpty());  // date and time of opening
  w.findChild<QLineEdit*>("desc")->setText("Click");
  w.findChild<QCheckBox*>("approachable")->setChecked(false);
  // A proximity beyond any radius is named with its range; nothing is stored yet.
  w.findChild<QLineEdit*>("proximity")->setText("99999999999999");
  w.c_ok_Click();
  EXPECT_EQ(d.sink.lastText(), "Proximity must be a number from 0 to 9999.");
  EXPECT_EQ(w.findChild<QLineEdit*>("proximity")->text(), "99999999999999");
  // row() gives an empty list only when the query finds no record, so this shows that the refused
  // Ok added no waypoint at all, not merely one without a proximity.
  EXPECT_TRUE(d.row("SELECT proximity FROM Waypoints").isEmpty());
  // Proximity is typed in the unit of the settings and stored in nautical miles: 1.852 km / 1.852
  // = 1.0. Shown() puts in the locale's decimal point, as the user would type it.
  w.findChild<QLineEdit*>("proximity")->setText(Shown("1.852"));
  w.c_ok_Click();
  const auto row = d.row("SELECT latitude, longitude, proximity, Type, \"Group\" FROM Waypoints");
  ASSERT_FALSE(row.isEmpty());
  // The position was handed over as a float, which near 52.1 is exact to about 2e-6 only, hence
  // the wider tolerance here.
  EXPECT_NEAR(row[0].toDouble(), 52.1, 1e-5);
  EXPECT_NEAR(row[1].toDouble(), 4.3, 1e-5);
  EXPECT_NEAR(row[2].toDouble(), 1.0, 1e-6);
  EXPECT_EQ(row[3].toLong(), type);
  EXPECT_FALSE(row[4].isNull());
  EXPECT_FALSE(shared().chart.RequestRedraw);  // no selection: no redraw asked
}

// Ok is no default button: Enter in the description stores nothing and leaves the window
// open; Ok stores the waypoint.
TEST(MarkWaypoint, EnterStoresNothingAndALongPositionIsShownWhole) {
  NavDatabase d;
  d.addType("Buoy");
  d.addGroup("Harbour");
  shared().mainwin.MarkLat = -52.123456f;
  shared().mainwin.MarkLon = -123.456789f;
  shared().mainwin.MarkCurrentPosition = false;
  // Seconds with eight decimals, a minus sign and three-digit longitude degrees make the position
  // text about as long as it gets. The settings must be in place before the window is built.
  shared().settings.PositionGrid = 1;  // seconds
  shared().settings.PositionDecimals = 8;
  gpsmark w;
  w.show();
  auto* label = w.findChild<QLabel*>("position");
  // Width is checked line by line in the label's own font, since one line too long would be cut
  // off even where the others fit.
  for (const QString& line : label->text().split(QLatin1Char('\n')))
    EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
  // A text with n line breaks has n + 1 lines, so one font height is added to n of them: one break
  // needs two heights.
  EXPECT_LE(label->fontMetrics().height() * label->text().count(QLatin1Char('\n')) + label->fontMetrics().height(),
            label->contentsRect().height());
  auto* desc = w.findChild<QLineEdit*>("desc");
  desc->setFocus();
  desc->setText("Entered");
  // In a QDialog, Return in a line edit can press a default button. The window staying visible and
  // the count staying 0 show that no such press reached Ok.
  QTest::keyClick(desc, Qt::Key_Return);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description = 'Entered'"), 0);
  w.findChild<QPushButton*>("c_ok")->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description = 'Entered'"), 1);
}

TEST(MarkWaypoint, DuplicateKeepsTheWindowAndStaleGroupIndexFallsBack) {
  NavDatabase d;
  d.addType("Buoy");
  d.addGroup("A");
  d.addGroup("B");
  d.addWaypoint("Home", 1, 1);
  // Only two groups were added, so index 7 points past them; the window must fall back to the
  // first entry instead of leaving the box empty.
  shared().waypointlists.MarkGroupIndex = 7;  // groups deleted since
  shared().mainwin.MarkLat = 10;
  shared().mainwin.MarkLon = 20;
  shared().db.WaypointSql = "SELECT * FROM Waypoints";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpsmark w;
  EXPECT_EQ(w.findChild<QComboBox*>("group")->currentText(), "A");
  // Differs from the stored "Home" only in the case of its letter, which is enough to count as the
  // same name.
  w.findChild<QLineEdit*>("desc")->setText("home");
  w.c_ok_Click();
  EXPECT_EQ(d.sink.lastText(), "Waypoint already exists");
  EXPECT_EQ(w.result(), 0);  // still open
  EXPECT_EQ(w.findChild<QLineEdit*>("desc")->text(), "home");
  // A refused Ok must not clear the handed-over position, because the second Ok below still needs
  // it.
  EXPECT_FLOAT_EQ(shared().mainwin.MarkLat, 10);
  w.findChild<QLineEdit*>("desc")->setText("Away");
  w.c_ok_Click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // The shared selection was opened with one row, before the save. A count of 2 shows that Ok
  // brought it up to date, and with a selection open a chart redraw is asked for as well.
  EXPECT_EQ(shared().db.WaypointRs->RecordCount(), 2);
  EXPECT_TRUE(shared().chart.RequestRedraw);
}

// ---- chart waypoint window

TEST(ChartWaypoint, OkSavesWithoutReroundingAndDeleteRedraws) {
  NavDatabase d;
  const long t = d.addType("Buoy");
  d.addGroup("North");
  // Four decimals are stored but the window shows three. Passing 0 as the group makes addWaypoint
  // store NULL, which is why the group box below has no current entry.
  d.addWaypoint("a", 10, 20, t, 0, 0.1234);
  d.addWaypoint("b", 11, 21);
  const int32_t key = (int32_t)d.count("SELECT Waypoint FROM Waypoints WHERE description = 'a'");
  shared().db.WaypointSql = "SELECT * FROM Waypoints ORDER BY description";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  {
    gpsewp w(key);
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.findChild<QLineEdit*>("proximity")->text(), Shown("0.123"));
    EXPECT_EQ(w.findChild<QComboBox*>("types")->currentText(), "Buoy");
    EXPECT_EQ(w.findChild<QComboBox*>("group")->currentIndex(), -1);
    // The shared selection moves meanwhile (a chart redraw): the window keeps its row.
    shared().db.WaypointRs->MoveLast();
    w.findChild<QPlainTextEdit*>("memo")->setPlainText("note");
    w.findChild<QCheckBox*>("approachable")->setChecked(false);
    w.c_ok_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  auto row = d.row("SELECT memo, proximity, Type FROM Waypoints WHERE description = 'a'");
  EXPECT_EQ(row[0].toString(), "note");
  // The field showed 0.123 and was not edited, so Ok must keep the stored 0.1234; writing back the
  // shown text would lose a digit at each save.
  EXPECT_DOUBLE_EQ(row[1].toDouble(), 0.1234);
  EXPECT_EQ(row[2].toLong(), t);
  // MoveLast had put the shared selection on "b". Its memo still being NULL proves that the save
  // went by the window's key and not by the selection's current row.
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description = 'b' AND memo IS NULL"), 1);

  {
    gpsewp w(key);
    // "B" clashes with the other waypoint "b", as names are compared without regard to case.
    w.findChild<QLineEdit*>("desc")->setText("B");
    w.c_ok_Click();
    EXPECT_EQ(d.sink.lastText(), "Waypoint already exists");
    EXPECT_EQ(w.result(), 0);
  }
  {
    gpsewp w(key);
    w.c_delete_Click();
  }
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints"), 1);
  EXPECT_TRUE(shared().chart.RequestRedraw);
  // The selection has dropped the deleted row too, so the chart does not draw a waypoint that is
  // gone.
  EXPECT_EQ(shared().db.WaypointRs->RecordCount(), 1);
}

// Minutes or seconds of 60 to 99 typed into the waypoint window, in each degree grid: Ok
// keeps the window open, names the field and stores nothing; mended, Ok stores what was
// typed. Typed as a user does: a click into the field, the digits, Tab; then a click on Ok.
TEST(ChartWaypoint, OkNamesAMinuteOrSecondOfSixtyOrMoreAndKeepsTheWindow) {
  NavDatabase d;
  SetCommonTexts();
  const long t = d.addType("Buoy");
  const long g = d.addGroup("North");
  d.addWaypoint("a", 52.5, 4.5, t, g);
  const int32_t key = (int32_t)d.count("SELECT Waypoint FROM Waypoints WHERE description = 'a'");
  // Each entry pairs a grid setting and the object name of a field with the message expected for
  // it. Grid 0 is tried with minutes alone, grid 1 with minutes and seconds.
  struct Field {
    int grid;
    const char *name, *message;
  } fields[] = {
      {0, "latm", "Latitude minutes must be a number from 0 to below 60."},
      {0, "lonm", "Longitude minutes must be a number from 0 to below 60."},
      {1, "latm", "Latitude minutes must be a number from 0 to below 60."},
      {1, "lats", "Latitude seconds must be a number from 0 to below 60."},
      {1, "lonm", "Longitude minutes must be a number from 0 to below 60."},
      {1, "lons", "Longitude seconds must be a number from 0 to below 60."},
  };
  // The click comes before selectAll because a click would undo the selection, and the digits
  // would then be added to the old text instead of replacing it. Tab leaves the field, so whatever
  // happens on losing focus has run before the next step.
  auto typeInto = [](QLineEdit* e, const QString& text) {
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  };
  for (const Field& at : fields) {
    // 60 is the first value refused, 99 the largest that two digits can hold.
    for (const char* typed : {"60", "75", "99"}) {
      SCOPED_TRACE(testing::Message() << "grid " << at.grid << " " << at.name << " " << typed);
      // The round before ended with a successful Ok that moved the waypoint, so the row is put
      // back to 52°30', 4°30' first.
      d.db->ExecuteNative("UPDATE Waypoints SET latitude = 52.5, longitude = 4.5");
      shared().settings.PositionGrid = at.grid;
      shared().settings.PositionDecimals = 2;
      d.sink.clear();
      gpsewp w(key);
      w.show();
      // QApplication::focusWidget() reports a widget only in the active window, so the focus
      // checks below depend on this.
      w.activateWindow();
      QApplication::processEvents();
      auto field = [&](const char* n) { return w.findChild<QLineEdit*>(QLatin1String(n)); };
      // Latitude 53, Tab: on to the minutes.
      typeInto(field("latd"), QStringLiteral("53"));
      EXPECT_EQ(QApplication::focusWidget(), field("latm"));
      typeInto(field(at.name), QLatin1String(typed));
      QTest::mouseClick(w.findChild<QPushButton*>("c_ok"), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.result(), 0);
      EXPECT_EQ(d.sink.lastText(), QLatin1String(at.message));
      EXPECT_EQ(d.sink.beeps, 0);
      // The mouse click on Ok follows a Tab out of the field, so finding the focus here means the
      // window gave it back to the field it complains about.
      EXPECT_EQ(QApplication::focusWidget(), field(at.name));
      auto row = d.row("SELECT latitude, longitude FROM Waypoints WHERE description = 'a'");
      // Exact comparison works because 52.5 and 4.5 have exact binary forms. The 53 typed as
      // degrees must not have been stored either.
      EXPECT_EQ(row[0].toDouble(), 52.5);
      EXPECT_EQ(row[1].toDouble(), 4.5);

      // Mended to 15, Ok stores the position as typed.
      typeInto(field(at.name), QStringLiteral("15"));
      QTest::mouseClick(w.findChild<QPushButton*>("c_ok"), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(w.result(), QDialog::Accepted);
      const QString n = QLatin1String(at.name);
      // Parts not mended keep their 30 minutes and 0 seconds. For "latm" this gives 53 + 15/60 =
      // 53.25, for "lats" 53 + 30/60 + 15/3600 = 53.504167, and for the longitude fields the
      // latitude is 53.5.
      const double lat = 53 + (n == u"latm" ? 15 : 30) / 60.0 + (n == u"lats" ? 15 : 0) / 3600.0;
      const double lon = 4 + (n == u"lonm" ? 15 : 30) / 60.0 + (n == u"lons" ? 15 : 0) / 3600.0;
      row = d.row("SELECT latitude, longitude FROM Waypoints WHERE description = 'a'");
      EXPECT_NEAR(row[0].toDouble(), lat, 1e-9);
      EXPECT_NEAR(row[1].toDouble(), lon, 1e-9);
    }
  }
}

TEST(ChartWaypoint, MoveMakesTheWaypointTheSelectionsCurrentRow) {
  NavDatabase d;
  d.addWaypoint("a", 10, 20);
  d.addWaypoint("b", 11, 21);
  // "b" is the second row in the selection's order, so the selection has to be moved to it; with
  // "a" the check would pass without any move.
  const int32_t key = (int32_t)d.count("SELECT Waypoint FROM Waypoints WHERE description = 'b'");
  shared().db.WaypointSql = "SELECT * FROM Waypoints ORDER BY description";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpsewp w(key);
  w.c_move_Click();
  EXPECT_TRUE(shared().chart.MovingWaypoint);
  EXPECT_TRUE(w.moveChosen());
  EXPECT_EQ(shared().db.WaypointRs->Field("description").toString(), "b");
  // A key without a waypoint gives a window that reports itself as not loaded.
  EXPECT_FALSE(gpsewp(9999).loaded());
}

// ---- waypoints from the current position

TEST(WaypointsFromPosition, TimesDistancesAndOrder) {
  NavDatabase d;
  shared().settings.PlanSpeed = 3.5f;
  Measured(shared().nav).CurrentLat = 50;
  Measured(shared().nav).CurrentLon = 0;
  // One minute of latitude is one nautical mile, so 7.0 / 60 degrees is 7 miles. By description
  // "Far" comes before "Near", so the order of the rows below shows sorting by distance.
  d.addWaypoint("Far", 50 + 7.0 / 60, 0, 0, 0, 0.5);  // 7 miles north
  d.addWaypoint("Near", 50 + 1.75 / 60, 0);           // 1.75 miles north
  shared().db.WaypointSql = "SELECT * FROM Waypoints ORDER BY description";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpswshow w;
  EXPECT_FALSE(shared().mainwin.menuEnabled("wp_wshow"));
  auto* g = w.Grid1();
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->horizontalHeaderItem(5)->text(), "Time");
  EXPECT_EQ(g->item(0, 0)->text(), "Current position");
  EXPECT_EQ(g->item(1, 0)->text(), "Near");
  // 1.75 miles at 3.5 knots is half an hour; the 7 miles of "Far" take two hours.
  EXPECT_EQ(g->item(1, 5)->text(), "0:30");
  EXPECT_EQ(g->item(2, 0)->text(), "Far");
  EXPECT_EQ(g->item(2, 5)->text(), "2:00");
  EXPECT_EQ(g->item(2, 3)->text(), Shown("0.0") + QChar(0xB0));
  EXPECT_EQ(g->item(2, 4)->text(), Shown("7.0"));
  EXPECT_EQ(g->item(2, 6)->text(), Shown("0.5"));
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("wp_wshow"));
}

TEST(WaypointsFromPosition, KilometresAndNoSpeed) {
  NavDatabase d;
  shared().settings.Units = "Km";
  shared().settings.UnitFactor = 1.852f;
  // 0, 0 is no position; the vessel lies ten miles south of the waypoint.
  Measured(shared().nav).CurrentLat = 50;
  Measured(shared().nav).CurrentLon = 0;
  d.addWaypoint("Ten", 50 + 10.0 / 60, 0, 0, 0, 2);
  shared().db.WaypointSql = "SELECT * FROM Waypoints";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpswshow w;
  auto* g = w.Grid1();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->horizontalHeaderItem(4)->text(), "Km");
  // 10 miles * 1.852 = 18.52, shown with one decimal. The plan speed is left as NavDatabase resets
  // it, and the time cell stays empty.
  EXPECT_EQ(g->item(1, 4)->text(), Shown("18.5"));
  EXPECT_EQ(g->item(1, 6)->text(), Shown("2.0"));  // range not converted
  EXPECT_TRUE(g->item(1, 5)->text().isEmpty());
}

TEST(WaypointsFromPosition, ThousandsAreNotGrouped) {
  NavDatabase d;
  Measured(shared().nav).CurrentLat = 50;
  Measured(shared().nav).CurrentLon = 0;
  // 1336.2 / 60 is 22.27 degrees, so the waypoint lies at 72.27 north, still short of the pole and
  // due north. Both numbers pass a thousand, where a locale's number format could insert a group
  // separator.
  d.addWaypoint("Far", 50 + 1336.2 / 60, 0, 0, 0, 2500);  // 1336.2 miles north
  shared().db.WaypointSql = "SELECT * FROM Waypoints";
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpswshow w;
  auto* g = w.Grid1();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(1, 4)->text(), Shown("1336.2"));
  EXPECT_EQ(g->item(1, 6)->text(), Shown("2500.0"));
}

// NavDatabase opens no waypoint selection, so the window must cope with a null WaypointRs.
TEST(WaypointsFromPosition, NoSelectionShowsOneEmptyRow) {
  NavDatabase d;
  gpswshow w;
  EXPECT_EQ(w.Grid1()->rowCount(), 1);
}

}  // namespace
}  // namespace bw::test
