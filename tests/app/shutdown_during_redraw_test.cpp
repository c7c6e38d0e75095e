// Closing the main window while the chart window is in the middle of a redraw: the
// simulator sails on the track sheet, a waypoint selection is drawn, and the close box is
// pressed while the overlay pass lets the messages run. The chart window is not deleted
// under its own step, and the shutdown stores the position and the settings all the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartwindow_support.h"
#include "chartview/gpschart.h"
#include "nmea/gpssimul.h"
#include "nmea/nmeainput.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settingsstore.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

TEST(ShutdownDuringRedraw, ACloseInsideTheOverlayPassStoresPositionAndSettings) {
  test::AppWindow f;
  test::ChartSettings();
  // The simulator's sentences pass the input filters.
  auto& s = shared().settings;
  s.TalkerIn[0] = QStringLiteral("$GP");
  for (auto& slot : s.NmeaInMatrix) slot[0] = 1;
  s.PortCount = 1;
  const QString dbPath = QDir(f.home.programFolder()).filePath(QStringLiteral("gps.mdb"));
  QDir().mkpath(f.home.programFolder());
  auto db = jet::Database::Create(dbPath);
  database::CreateMainSchema(*db);
  db->ExecuteNative(QStringLiteral("INSERT INTO \"System\" (ID, latitude, longitude) VALUES (1, 0, 0)"));
  db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (Type, description) VALUES (1, 'Buoy')"));
  for (int i = 0; i < 40; ++i)
    db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type) "
                                     "VALUES (?1, ?2, ?3, 1)"),
                      {QStringLiteral("W%1").arg(i), 50 + i / 600.0, i / 600.0});
  auto& d = shared().db;
  d.MainDb = db;
  d.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  d.WaypointRs = db->OpenRecordset(d.WaypointSql);

  // The track sheet, no chart.
  shared().chart.ChartName.clear();
  f.w->resize(1000, 800);
  f.w->show();
  f.w->services().showChartWindow();
  QPointer<gpschart> chart = f.w->chartWindow();
  ASSERT_TRUE(chart);
  chart->Timer1()->stop();
  chart->Timer2()->stop();
  ASSERT_TRUE(shared().chart.TracksheetShown);

  // Communication ▸ Simulate, Start: a tick and the dispatcher put the vessel at sea.
  f.click(QStringLiteral("t_simulate"));
  QPointer<gpssimul> sim;
  for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
    if (auto* w = qobject_cast<gpssimul*>(sub->widget())) sim = w;
  ASSERT_TRUE(sim);
  QTest::mouseClick(sim->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  ASSERT_TRUE(sim->running()) << f.sink.lastText().toStdString();
  QTest::qWait(1700);
  ASSERT_EQ(shared().mainwin.InputLabel, QStringLiteral("Simul"));
  const float lat = Measured(shared().nav).CurrentLat, lon = Measured(shared().nav).CurrentLon;
  ASSERT_NE(lat, 0.0f);
  s.CrosshairColor = 4242;  // a setting changed in this session

  // The track and the view both to be drawn at the next tick. While the first of the two
  // passes yields, the simulator's tick and the dispatcher come due (neither yields), and
  // the close box is pressed: the deletion of the chart window the shutdown asks for must
  // wait for the pass, and the second pass would start after the close.
  auto& c = shared().chart;
  c.RequestLayout = false;  // laid out already: the pass is the tick's first yield
  c.RequestDrawTrack = true;
  c.RequestRedraw = true;
  bool ticked = false;
  QTimer::singleShot(0, f.w.get(), [&] {
    sim->Timer1_Timer();
    f.w->input()->DispatcherPass();
    ticked = true;
    f.w->close();
  });
  chart->Timer2_Timer();
  ASSERT_TRUE(ticked);

  EXPECT_FALSE(f.w->isVisible());
  EXPECT_TRUE(f.w->steps().contains(QStringLiteral("settings")));
  EXPECT_TRUE(!sim || !sim->running());
  // Deleted once its step has returned to the loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(chart.isNull());

  d.WaypointRs.reset();
  auto reopened = jet::Database::Open(dbPath);
  const auto row = reopened->QueryNative(QStringLiteral("SELECT latitude, longitude FROM \"System\" WHERE ID = 1"));
  ASSERT_EQ(row.size(), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(row[0][0].toDouble()), lat);
  EXPECT_FLOAT_EQ(static_cast<float>(row[0][1].toDouble()), lon);
  QFile store(settings::storeFile(QStringLiteral("GPS")));
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  EXPECT_TRUE(store.readAll().contains("CrosshairColor=4242"));
}

}  // namespace
}  // namespace bw
