// Releasing the mouse on a waypoint's label on the chart opens that waypoint's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "chartview/chartpicture.h"
#include "chartview/overlayitems.h"
#include "chartwindow_support.h"
#include "navobjects/gpsewp.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"

namespace bw {
namespace {

// Runs the whole path from a mouse click on a chart label to the waypoint window it opens. A
// database with one chart and two waypoints is built first, then the chart window is loaded from
// it and a label is placed by hand. The click reaches the waypointChosen callback, which shows the
// waypoint's window, and a timer reads and closes that window. The shared state is reset at both
// ends, the second time after the chart window is gone.
TEST(ChartWaypointLabel, ReleasingOnALabelOpensTheWaypointItNames) {
  resetShared();
  test::ChartSettings();
  test::ScopedHome home;
  // Records message boxes instead of showing them, so none can block the test; the loop near the
  // end turns each one into a failure.
  ui::ScopedRecordingSink messages;
  auto db = jet::Database::Create(home.programFolder() + QStringLiteral("/gps.mdb"));
  database::CreateMainSchema(*db);
  database::InsertDeliveredRows(*db);
  shared().db.MainDb = db;
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(200, 220, 255));
  const QString path = home.programFolder() + QStringLiteral("/harbour.png");
  ASSERT_TRUE(image.save(path));
  // One minute of latitude or longitude is 100 pixels here, and north is up: the third point lies
  // a minute further north and 100 pixels higher.
  const test::RefPoint p[3] = {
      {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
  test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
  db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (Type, description) VALUES (1, 'Buoy')"));
  db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] ([Group], description) VALUES (1, 'Harbour')"));
  db->ExecuteNative(
      QStringLiteral("INSERT INTO Waypoints (Waypoint, description, latitude, longitude, datum, Type, [Group]) "
                     "VALUES (17, 'Buoy', 52.5, 4.5, 0, 1, 1), (18, 'Pier', 52.51, 4.51, 0, 1, 1)"));
  shared().chart.ChartName = QStringLiteral("Harbour");
  {
    test::ChartWindow w;
    w.window->Load();
    w.window->waypointChosen = [&](int32_t waypoint) { navobjects::ShowChartWaypoint(w.window, waypoint); };
    // Both timers are stopped so that their handlers cannot change the window while the event loop
    // runs below.
    w.window->Timer1()->stop();
    w.window->Timer2()->stop();
    OverlayItem label;
    label.array = OverlayArray::descr;
    label.kind = OverlayKind::Label;
    // The rectangle is in twips and covers pixels 150 to 190 across and 90 to 102 down, so the
    // click at (160, 95) falls inside it.
    label.rect = QRectF(150 * 15, 90 * 15, 40 * 15, 12 * 15);
    label.text = QStringLiteral("Buoy");
    // The tag carries the waypoint's number. The second waypoint, 18, makes a wrong choice show up
    // in the description.
    label.tag = QStringLiteral("17");
    label.tagKind = OverlayTagKind::Waypoint;
    w.window->chart()->items.add(label);

    // The window is modal: it is read and closed from the event loop it runs.
    QString window, description;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("gpsewp")) continue;
        window = dialog->objectName();
        if (auto* d = dialog->findChild<QLineEdit*>(QStringLiteral("desc"))) description = d->text();
        dialog->reject();
      }
    });
    poll.start();
    QWidget* chart = w.window->chart();
    QTest::mouseMove(chart, {160, 95});
    QTest::mouseClick(chart, Qt::LeftButton, {}, {160, 95});
    // The wait must outlast the click pause and leave the 50 ms poll time to find the window.
    QTest::qWait(gpschart::kClickPauseMs + 400);
    poll.stop();
    EXPECT_EQ(window, QStringLiteral("gpsewp"));
    EXPECT_EQ(description, QStringLiteral("Buoy"));
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text.toStdString();
    w.window->Unload();
  }
  resetShared();
}

}  // namespace
}  // namespace bw
