// Numbers typed into the windows a user opens from the menus, as one table over their
// numeric fields: a number beyond what its field, its sentence or its column can hold is
// named with its range, the window stays open with what was typed, and nothing is sent or
// stored from it; a number within it is taken, with "." or "," as its decimal point
// whichever the locale writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>

#include "mainwithchart.h"
#include "modalaction.h"
#include "typefield.h"
#include "nmea/gpssimul.h"

namespace bw {
namespace {

using test::childWindow;

// A field of a window, the button that takes it, what it says of a number beyond it, and
// where the number it took went.
struct NumericField {
  const char* command;  // the menu item that opens the window
  const char* window;
  const char* field;
  const char* ok;
  const char* refusal;
  const char* aboveTop;
  const char* belowBottom;
  std::function<double()> taken;
};

const char* const kHuge = "99999999999999999999";


// Types each number beyond the field and presses the button: each is named, kept in the
// field, and the window stays.
void expectRefused(QWidget* w, const NumericField& f, test::AppWindow& app) {
  auto* field = w->findChild<QLineEdit*>(QLatin1String(f.field));
  auto* ok = w->findChild<QPushButton*>(QLatin1String(f.ok));
  ASSERT_TRUE(field && ok);
  for (const char* text : {kHuge, f.aboveTop, f.belowBottom}) {
    if (!text) continue;
    SCOPED_TRACE(text);
    app.sink.clear();
    test::TypeIntoField(field, QLatin1String(text));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(app.sink.messages.size(), 1u);
    EXPECT_EQ(app.sink.lastText(), QLatin1String(f.refusal));
    EXPECT_EQ(field->text(), QLatin1String(text)) << "the field keeps what was typed";
    EXPECT_TRUE(w->isVisible()) << "the window stays open";
  }
}

const char* const kWaypoint = "Pier";

struct TypedNumbers : ::testing::TestWithParam<QChar> {
  test::MainWithChart m{true};
  TypedNumbers() {
    shared().settings.DecimalSeparator = GetParam();
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
    m.db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, datum, proximity, "
                                       "approachable) VALUES ('%1', 52.5, 4.5, 0, 0.25, 0)")
                            .arg(QLatin1String(kWaypoint)));
    // The waypoint dialog closes at once, as its description takes the keyboard, where no
    // waypoint type or group exists: without them the test would race that close.
    m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (description) VALUES ('Buoy')"));
    m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"));
  }
  // Within every range below: one and a half, with the decimal point the locale does not write.
  QString inRange() const { return GetParam() == u'.' ? QStringLiteral("1,5") : QStringLiteral("1.5"); }
  double storedProximity() const {
    return m.db->QueryNative(QStringLiteral("SELECT proximity FROM Waypoints")).first().first().toDouble();
  }
};

TEST_P(TypedNumbers, EveryNumericFieldTakesOnlyWhatItCanHold) {
  gpssimul* sim = nullptr;
  const auto vessel = [&sim] { return sim->vessel(); };
  const std::vector<NumericField> fields = {
      {"t_simulate", "gpssimul", "speed", "ok", "Speed must be a number from 0 to 999.", "999.1", nullptr,
       [&] { return double(vessel().speed); }},
      {"t_simulate", "gpssimul", "course_m", "ok", "Course M must be a number from 0 to 360.", "360.5", "-1",
       [&] { return double(vessel().magCourse); }},
      {"t_simulate", "gpssimul", "wind_h", "ok", "Apparent wind must be a number from 0 to 360.", "361", "-1",
       [&] { return double(vessel().windDirection); }},
      {"t_simulate", "gpssimul", "wind_s", "ok", "Wind speed must be a number from 0 to 999.", "1000", "-1",
       [&] { return double(vessel().windSpeed); }},
      {"t_simulate", "gpssimul", "temp", "ok", "Temperature must be a number from -50 to 100.", "101", "-51",
       [&] { return double(vessel().waterTemp); }},
      {"t_simulate", "gpssimul", "press", "ok", "Pressure must be a number from 0 to 2000.", "2001", "-1",
       [&] { return double(vessel().pressure); }},
      {"t_simulate", "gpssimul", "depth", "ok", "Depth must be a number from 0 to 10000.", "10001", "-1",
       [&] { return double(vessel().depth); }},
      {"s_goto", "gpscauto", "alarm_dist", "Command3", "Alarm at must be a number from 0 to 9999.", "10000", nullptr,
       [] { return double(shared().settings.GotoAlarmDistance); }},
      {"s_goto", "gpscauto", "turn_dist", "Command3", "Turn at must be a number from 0 to 9999.", "10000", nullptr,
       [] { return double(shared().settings.GotoTurnDistance); }},
  };
  // Closes the simulator (stopping it) or the window of the last row.
  const auto closeWindow = [&](const char* window) {
    if (sim && sim->running()) {
      sim->Timer1()->stop();
      m.f.sink.answers.push_back(ui::Answer::Yes);  // stop the simulation
    }
    if (QMdiSubWindow* open = childWindow(*m.f.w, QLatin1String(window))) open->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m.f.sink.clear();
    sim = nullptr;
  };
  const char* openWindow = nullptr;
  for (const NumericField& f : fields) {
    SCOPED_TRACE(f.field);
    if (openWindow && qstrcmp(openWindow, f.window) != 0) closeWindow(openWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a window its Ok closed
    QMdiSubWindow* frame = childWindow(*m.f.w, QLatin1String(f.window));
    if (!frame) {
      m.f.click(QLatin1String(f.command));
      QCoreApplication::processEvents();
      frame = childWindow(*m.f.w, QLatin1String(f.window));
    }
    ASSERT_NE(frame, nullptr);
    openWindow = f.window;
    QWidget* w = frame->widget();
    sim = qobject_cast<gpssimul*>(w);
    const double before = f.taken();
    expectRefused(w, f, m.f);
    EXPECT_EQ(f.taken(), before) << "nothing taken from a refused number";
    if (sim) {
      EXPECT_FALSE(sim->running()) << "nothing sent";
      EXPECT_EQ(shared().nav.PortBuffer[0], QString());
    }

    m.f.sink.clear();
    test::TypeIntoField(w->findChild<QLineEdit*>(QLatin1String(f.field)), inRange());
    QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(f.ok)), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
    EXPECT_NEAR(f.taken(), 1.5, 1e-6);
    if (sim) sim->Timer1()->stop();  // the next row types into the running simulation
  }
  if (openWindow) closeWindow(openWindow);

  // File ▸ Edit ▸ Waypoints…, Edit: the proximity of the waypoint dialog.
  const NumericField proximity{"wp_waypoints", "gpsewps", "proximity", "c_ok",
                               "Proximity must be a number from 0 to 9999.", "10000", "-1", {}};
  m.f.click(QStringLiteral("wp_waypoints"));
  QMdiSubWindow* list = childWindow(*m.f.w, QStringLiteral("gpswps"));
  ASSERT_NE(list, nullptr);
  auto* view = list->widget()->findChild<QListView*>(QStringLiteral("List1"));
  view->setCurrentIndex(view->model()->index(0, 0));
  auto edit = [&](const std::function<void(QDialog*)>& act) {
    test::OnModal<QDialog> dialog(QStringLiteral("gpsewps"), act);
    QTest::mouseClick(list->widget()->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_TRUE(dialog.done) << "the waypoint dialog did not open";
  };
  edit([&](QDialog* d) {
    d->findChild<QCheckBox*>(QStringLiteral("approachable"))->setChecked(false);
    expectRefused(d, proximity, m.f);
    d->reject();
  });
  EXPECT_DOUBLE_EQ(storedProximity(), 0.25) << "nothing stored";
  m.f.sink.clear();
  edit([&](QDialog* d) {
    test::TypeIntoField(d->findChild<QLineEdit*>(QStringLiteral("proximity")), inRange());
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
    if (d->isVisible()) d->reject();
  });
  EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
  EXPECT_NEAR(storedProximity(), 1.5, 1e-6);
  list->close();
}

INSTANTIATE_TEST_SUITE_P(PointAndCommaLocales, TypedNumbers, ::testing::Values(QChar(u'.'), QChar(u',')));

}  // namespace
}  // namespace bw
