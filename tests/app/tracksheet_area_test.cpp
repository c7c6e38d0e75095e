// The track sheet in the real main window once it has followed the vessel far from where
// it opened: a zone drawn round the vessel is drawn and raises the zone alarm, "Search
// waypoints" searches the area round the vessel, and a zoom shrinks that area with the
// sheet's scale.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartpicture.h"
#include "chartview/chartwindow_support.h"
#include "chartview/screenconvert.h"
#include "nmea/fixcurrency.h"
#include "platform/jet/recordset.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// Presses a button of the modal window that opens next (after the click pause of the
// chart, or at once), writing `text` into its name box first when given.
void PressInNextModal(const QString& button, const QString& text = QString()) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d && ++*tries < 150) return;
    poll->stop();
    poll->deleteLater();
    ASSERT_NE(d, nullptr) << "no window opened";
    if (!text.isNull()) d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(text);
    QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
  });
  poll->start(20);
}

class TracksheetArea : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ChartSettings();
    db = jet::Database::Create(f.home.programFolder() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    shared().settings.ReceiverDatum = 116;  // WGS 84, the sheet's datum
    // The sheet opens where the vessel last was: 50°00.6'N 0°00.9'E.
    auto& nav = shared().nav;
    Measured(nav).CurrentLat = static_cast<float>(50 + 0.6 / 60);
    Measured(nav).CurrentLon = static_cast<float>(0.9 / 60);
    shared().chart.ChartName.clear();
    f.w->resize(1000, 800);
    f.w->show();
    f.w->findChild<QMenu*>(QStringLiteral("m_file"))->menuAction()->setVisible(true);
    f.w->services().showChartWindow();
    win = f.w->chartWindow();
    ASSERT_NE(win, nullptr);
    win->Timer1()->stop();
    win->Timer2()->stop();
    QApplication::processEvents();
    ASSERT_TRUE(shared().chart.TracksheetShown);
  }
  void TearDown() override {
    if (win) win->Unload();
    shared().db.MainDb.reset();
  }

  // The simulator sails from 52°N 4°E at speed 0, one fix a second; the track tick follows it.
  void SimulateAt52N4E() {
    Measured(shared().nav).CurrentLat = 52.0f;
    Measured(shared().nav).CurrentLon = 4.0f;
    RecordFix(shared().nav, FixCurrencyNow());
    shared().mainwin.InputLabel = QStringLiteral("Simul");
    win->Timer1_Timer();
    ASSERT_FLOAT_EQ(static_cast<float>(shared().chart.ChartCal.latitude1), 52.0f) << "the sheet followed";
  }

  // The vessel's place on the chart picture, pixels.
  QPoint Vessel() const {
    return QPoint(static_cast<int>(std::lround(win->ScreenPointX / kTwipsPerPixel)),
                  static_cast<int>(std::lround(win->ScreenPointY / kTwipsPerPixel)));
  }

  void Click(QPoint p) {
    QTest::mouseMove(win->chart(), p);
    QTest::mouseClick(win->chart(), Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  }

  test::AppWindow f;
  std::shared_ptr<jet::Database> db;
  gpschart* win = nullptr;
};

TEST_F(TracksheetArea, AZoneDrawnRoundTheVesselIsDrawnAndAlarmsAfterTheSheetFollowedIt) {
  SimulateAt52N4E();
  const QPoint v = Vessel();
  QWidget* chart = win->chart();

  // A square of 80 pixels round the vessel, drawn with Ctrl+Enter and ended with Enter.
  QTest::mouseMove(chart, v + QPoint(-40, -40));
  QTest::keyClick(chart, Qt::Key_Return, Qt::ControlModifier);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(win->tools.ToolZone);
  Click(v + QPoint(40, -40));
  Click(v + QPoint(40, 40));
  QTest::mouseMove(chart, v + QPoint(-40, 40));
  PressInNextModal(QStringLiteral("Command1"), QStringLiteral("Anchorage"));
  QTest::keyClick(chart, Qt::Key_Return);
  QTest::qWait(gpschart::kClickPauseMs + 300);
  const auto stored =
      db->QueryNative(QStringLiteral("SELECT COUNT(*) FROM [Zone points] p, Zones z "
                                     "WHERE p.zone = z.zone AND z.name = 'Anchorage'"));
  ASSERT_EQ(stored.first().first().toLong(), 4) << f.sink.lastText().toStdString();

  // The redraw the save asks for draws it, and the next track tick finds the vessel inside.
  win->Timer2_Timer();
  bool named = false;
  for (const OverlayItem* item : win->overlays().of(OverlayArray::descr))
    named = named || item->text == QLatin1String("Anchorage");
  EXPECT_TRUE(named) << "the zone is drawn with its name";
  EXPECT_EQ(win->zoneRegions().count(), 1);
  win->Timer1_Timer();
  EXPECT_TRUE(win->VesselInZone);
  win->Timer2_Timer();
  EXPECT_TRUE(f.item(QStringLiteral("p_alarm"))->isVisible()) << "the zone alarm";
}

TEST_F(TracksheetArea, SearchWaypointsFindsTheWaypointsRoundTheVesselAtEveryZoom) {
  SimulateAt52N4E();
  db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] ([Group], description) VALUES (1, 'Buoys')"));
  db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (Type, description) VALUES (1, 'Buoy')"));
  // One close by; one three quarters of the way from the vessel to the sheet's top edge,
  // on the sheet at 100 % only; and one where the sheet opened.
  double northLat = 0, northLon = 0;
  PictureToLatLon(static_cast<float>(win->chart()->widthTwips() / 2),
                  static_cast<float>(win->chart()->heightTwips() / 8), northLat, northLon);
  db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (Waypoint, description, latitude, longitude, Type, [Group]) "
                                   "VALUES (1, 'Near', 52.005, 4.01, 1, 1), (2, 'North', ?1, 4.0, 1, 1), "
                                   "(3, 'Old place', 50.01, 0.015, 1, 1)"),
                    {northLat});
  const auto search = [&] {
    PressInNextModal(QStringLiteral("Command1"));
    f.click(QStringLiteral("wp_search"));
    QStringList found;
    const auto& rs = shared().db.WaypointRs;
    if (shared().db.WaypointSql.isEmpty() || !rs) return found;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) found << rs->Field(QStringLiteral("description")).toString();
    return found;
  };
  EXPECT_EQ(search(), QStringList({QStringLiteral("Near"), QStringLiteral("North")}));

  // At 200 % the sheet covers half the span: the waypoint 25' north lies off it.
  auto& c = shared().chart;
  c.ZoomRequest = 200;
  win->Timer2_Timer();
  ASSERT_FLOAT_EQ(c.ZoomFactor, 2.0f);
  double topLat = 0, westLon = 0, southLat = 0, eastLon = 0;
  PictureToLatLon(0, 0, topLat, westLon);
  PictureToLatLon(static_cast<float>(win->chart()->widthTwips()), static_cast<float>(win->chart()->heightTwips()),
                  southLat, eastLon);
  EXPECT_NEAR(c.ChartCal.latmax, topLat, 1e-6);
  EXPECT_NEAR(c.ChartCal.latmin, southLat, 1e-6);
  EXPECT_NEAR(c.ChartCal.lonmin, westLon, 1e-6);
  EXPECT_NEAR(c.ChartCal.lonmax, eastLon, 1e-6);
  EXPECT_EQ(search(), QStringList({QStringLiteral("Near")}));
}

}  // namespace
}  // namespace bw
