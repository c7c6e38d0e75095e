// What the user meets in the running main window while something is not known: a ship added
// by hand that has not reported, the vessel before its first fix, and the speed of a
// receiver that stopped. Nothing is reckoned from 0° N 0° E or from a speed of the past.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "fixclock.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::childWindow;
using ModalAction = test::OnModal<QDialog>;

QTableWidget* Grid(test::MainWithChart& m, const char* window) {
  QMdiSubWindow* sub = childWindow(*m.f.w, QLatin1String(window));
  return sub ? sub->widget()->findChild<QTableWidget*>(QStringLiteral("Grid1")) : nullptr;
}

QString Cell(QTableWidget* g, int row, int column) {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

// The cells after the name that hold any text.
QList<int> Filled(QTableWidget* g, int row) {
  QList<int> out;
  for (int c = 1; c < g->columnCount(); ++c)
    if (!Cell(g, row, c).isEmpty()) out << c;
  return out;
}

void CloseWindow(test::MainWithChart& m, const char* window) {
  if (QMdiSubWindow* sub = childWindow(*m.f.w, QLatin1String(window))) sub->close();
  QApplication::processEvents();
}

QStringList ShipsOnTheChart(test::MainWithChart& m) {
  QStringList names;
  for (const OverlayItem& i : m.chartWin->chart()->items.all())
    if (i.tagKind == OverlayTagKind::Ship && i.kind == OverlayKind::Label) names << i.text;
  return names;
}

// A receiver's fix at the vessel's position with its speed over ground, received now.
void FixWithSpeed(double lat, double lon, float sog) {
  auto& nav = shared().nav;
  Measured(nav).CurrentLat = static_cast<float>(lat);
  Measured(nav).CurrentLon = static_cast<float>(lon);
  Measured(nav).Sog = sog;
  RecordFix(nav, FixCurrencyNow());
  RecordValue(nav, nav.MotionPace, FixCurrencyNow());
}

// File > Edit > Ships..., New, a name, Ok: the ship is stored with zeros as it always was;
// Tools > Show ships... lists it by its name alone, and Tools > Plot ships draws only the
// ship that reported.
TEST(NotKnownYet, ANewShipIsListedByItsNameAloneAndDrawnNowhere) {
  test::MainWithChart m(true);
  test::ScopedFixClock clock;
  FixWithSpeed(52.5, 4.5, 6);
  // A ship that reported, half a mile north of the vessel.
  m.db->ExecuteNative(QStringLiteral("INSERT INTO Ships (name, latitude, longitude, speed, course, [wind speed], "
                                     "[wind direction]) VALUES ('Zeus', ?1, 4.5, 5, 90, 12, 45)"),
                      {52.5 + 0.5 / 60});

  m.f.click(QStringLiteral("ships"));
  QMdiSubWindow* list = childWindow(*m.f.w, QStringLiteral("gpsship"));
  ASSERT_NE(list, nullptr);
  {
    ModalAction enter(QStringLiteral("gpseship"), [](QDialog* d) {
      QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("sname")), QStringLiteral("Fresh"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::mouseClick(list->widget()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(enter.done);
  }
  const auto stored = m.db->QueryNative(QStringLiteral("SELECT latitude, longitude FROM Ships WHERE name = 'Fresh'"));
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.first()[0].toDouble(), 0);
  EXPECT_EQ(stored.first()[1].toDouble(), 0);
  CloseWindow(m, "gpsship");

  m.f.click(QStringLiteral("t_sships"));
  QTableWidget* g = Grid(m, "gpssshow");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(Cell(g, 0, 0), QStringLiteral("Current position"));
  EXPECT_EQ(Cell(g, 1, 0), QStringLiteral("Zeus"));
  EXPECT_EQ(Cell(g, 1, 4), QStringLiteral("0.5"));
  EXPECT_EQ(Cell(g, 1, 5), QStringLiteral("0:05"));
  EXPECT_EQ(Cell(g, 1, 6), QStringLiteral("5.0"));
  EXPECT_EQ(Cell(g, 2, 0), QStringLiteral("Fresh"));
  EXPECT_EQ(Filled(g, 2), QList<int>()) << "listed at " << Cell(g, 2, 1).toStdString();
  CloseWindow(m, "gpssshow");

  m.f.click(QStringLiteral("t_pships"));
  m.chartWin->Timer2_Timer();
  EXPECT_EQ(ShipsOnTheChart(m), QStringList({QStringLiteral("Zeus")}));
  for (const auto& msg : m.f.sink.messages) ADD_FAILURE() << "said: " << msg.text.toStdString();
}

// Before the first fix the vessel's own row in Show ships, Show telephones and Show waypoints
// holds its name alone, and no entry gets a bearing, distance or time from 0° N 0° E.
TEST(NotKnownYet, BeforeTheFirstFixTheVesselsRowHasNoPosition) {
  test::MainWithChart m(true);
  shared().settings.PlanSpeed = 5;
  m.db->ExecuteNative(
      QStringLiteral("INSERT INTO Ships (name, latitude, longitude, speed, course, [wind speed], "
                     "[wind direction]) VALUES ('Zeus', 52.5, 4.5, 5, 90, 12, 45)"));
  m.db->ExecuteNative(QStringLiteral(
      "INSERT INTO Telephone (Name, Telephone, Latitude, Longitude) VALUES ('Harbour', '2', 52.5, 4.5)"));
  m.db->ExecuteNative(
      QStringLiteral("INSERT INTO [Waypoint types] (Type, description, Icon) VALUES (901, 'Buoy', ' ')"));
  m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] ([Group], description) VALUES (902, 'Harbour')"));
  m.db->ExecuteNative(
      QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, datum, Type, [Group], "
                     "proximity, approachable) VALUES ('Pier', 52.5, 4.5, 0, 901, 902, 0.2, 0)"));
  {
    ModalAction choose(QStringLiteral("gpsswps"), [](QDialog* d) {
      d->findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("wp_select"));  // F4
    ASSERT_TRUE(choose.done);
  }
  ASSERT_FALSE(shared().nav.PositionKnown());
  const struct {
    const char* item;
    const char* window;
    const char* entry;
    QList<int> own;  // what the entry's row shows of its own
  } windows[] = {
      {"t_sships", "gpssshow", "Zeus", {1, 6, 7, 8, 9}},
      {"t_telephone", "gpspshow", "Harbour", {1}},
      {"wp_wshow", "gpswshow", "Pier", {1, 6}},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    m.f.click(QLatin1String(w.item));
    QTableWidget* g = Grid(m, w.window);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(Cell(g, 0, 0), QStringLiteral("Current position"));
    EXPECT_EQ(Filled(g, 0), QList<int>()) << Cell(g, 0, 1).toStdString();
    EXPECT_EQ(Cell(g, 1, 0), QLatin1String(w.entry));
    EXPECT_EQ(Filled(g, 1), w.own);
    CloseWindow(m, w.window);
  }
  for (const auto& msg : m.f.sink.messages) ADD_FAILURE() << "said: " << msg.text.toStdString();
}

// Show ships and the chart's measuring line give a time at the speed over ground while the
// receiver sends it; once it has been silent for 30 s they give none.
TEST(NotKnownYet, NoTimeFromTheSpeedOfAReceiverThatStopped) {
  test::MainWithChart m(true);
  test::ScopedFixClock clock;
  shared().settings.PlanSpeed = 0;
  FixWithSpeed(52.5, 4.5, 6);
  // Ten miles north of the vessel.
  m.db->ExecuteNative(QStringLiteral("INSERT INTO Ships (name, latitude, longitude) VALUES ('Ten', ?1, 4.5)"),
                      {52.5 + 10 / 60.0});
  QWidget* chart = m.chartWin->chart();
  auto* readout = chart->findChild<QLabel*>(QStringLiteral("direction"));
  ASSERT_NE(readout, nullptr);
  // A measuring line from the vessel, one mile north.
  QTest::mouseMove(chart, {200, 150});
  QTest::mouseDClick(chart, Qt::LeftButton, {}, {200, 150});
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.chartWin->tools.ToolActive; }));

  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "silent for 30 s" : "sending");
    if (stopped) clock.advance(30);
    QTest::mouseMove(chart, {200, 51});
    QTest::mouseMove(chart, {200, 50});
    EXPECT_TRUE(readout->text().contains(QStringLiteral("1.0Nm"))) << readout->text().toStdString();
    EXPECT_EQ(readout->text().contains(QStringLiteral("0:10")), !stopped) << readout->text().toStdString();

    // The ships list's own tests take its time column through a receiver that stopped.
    if (stopped) continue;
    m.f.click(QStringLiteral("t_sships"));
    QTableWidget* g = Grid(m, "gpssshow");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(Cell(g, 1, 4), QStringLiteral("10.0"));
    EXPECT_EQ(Cell(g, 1, 5), stopped ? QString() : QStringLiteral("1:40"));
    CloseWindow(m, "gpssshow");
    // Its menu item comes back once the window is gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return shared().mainwin.menuEnabled(QLatin1String("t_sships")); }));
  }
  QTest::keyClick(chart, Qt::Key_Escape);
}

}  // namespace
}  // namespace bw
