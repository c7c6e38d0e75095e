// Every number field of the calculators, the datum and ellipsoid dialogs, the waypoint
// dialog, the guidance, anchor watch, waypoint sentence, go-to and simulator windows, as one
// table: each field takes exactly the number typed, with "." or "," as its decimal point,
// or refuses it in words that name the field and its range. A refused text stays in the
// field, the window stays open, and nothing is stored, sent or started from it. Run with
// the point and with the comma of nl_NL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "geodesy/gpsdatum.h"
#include "geodesy/gpselips.h"
#include "geodesy/position.h"
#include "guidance/gpswpl.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "typefield.h"
#include "nmea/gpssimul.h"
#include "store/numbers.h"
#include "store/typednumber.h"

namespace bw {
namespace {

using test::childWindow;

// One number field: where it is, the button that takes it, its name and range as the
// window says them, and where what it took goes.
struct Field {
  const char* window;  // for the trace
  const char* field;
  const char* ok;
  QString label;
  NumberRange range;
  double typical;                          // a value with decimals inside the range
  std::function<void(QWidget*)> prepare;   // the other fields, with numbers they take
  std::function<void(QWidget*)> reset;     // what is stored, set to a mark the field cannot give
  std::function<double(QWidget*)> taken;   // what was stored, sent or started
  bool exact = true;                       // taken is the number typed (else: only that it changed)
  QString zeroText;                        // the window's own words for 0, where it has them
  QString emptyText;                       // the window's own words for an empty field
  bool storedOnClose = false;              // a modal dialog whose opener stores what it took
};

const char* const kHuge = "99999999999999999999";
const double kMark = 777;


double number(QWidget* w, const char* field) {
  return ParseLocaleNumber(w->findChild<QLineEdit*>(QLatin1String(field))->text());
}
void put(QWidget* w, const char* field, const QString& text) {
  w->findChild<QLineEdit*>(QLatin1String(field))->setText(text);
}

struct NumberFields : ::testing::TestWithParam<QChar> {
  test::MainWithChart m{true};
  std::unique_ptr<QWidget> owned;  // a dialog the test made itself
  ReferenceValues values;          // what the datum and ellipsoid dialogs hand back

  NumberFields() {
    QLocale::setDefault(GetParam() == u',' ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale::c());
    shared().settings.DecimalSeparator = GetParam();
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
    m.db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, datum, proximity, approachable) "
                       "VALUES ('Pier', 52.5, 4.5, 0, 0.25, 0)"));
  }
  ~NumberFields() override { QLocale::setDefault(QLocale::c()); }

  // A number as the user of this locale writes it, and with the other decimal point.
  QString own(double v) const {
    QString t = QString::number(v, 'g', 15);
    return GetParam() == u',' ? t.replace(u'.', u',') : t;
  }
  QString other(double v) const {
    QString t = QString::number(v, 'g', 15);
    return GetParam() == u'.' ? t.replace(u'.', u',') : t;
  }

  QWidget* menuWindow(const char* item, const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMdiSubWindow* frame = childWindow(*m.f.w, QLatin1String(name));
    if (!frame) {
      m.f.click(QLatin1String(item));
      QCoreApplication::processEvents();
      frame = childWindow(*m.f.w, QLatin1String(name));
    }
    return frame ? frame->widget() : nullptr;
  }
  void closeMenuWindow(const char* name) {
    if (QMdiSubWindow* frame = childWindow(*m.f.w, QLatin1String(name))) {
      if (auto* sim = qobject_cast<gpssimul*>(frame->widget()); sim && sim->running()) {
        sim->Timer1()->stop();
        m.f.sink.answers.push_back(ui::Answer::Yes);  // stop the simulation
      }
      frame->close();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Types `text` into the field and presses the button: taken as `expect`, or refused
  // with `refusal`.
  void attempt(QWidget* w, const Field& f, const QString& text, std::optional<double> expect, const QString& refusal) {
    SCOPED_TRACE(testing::Message() << f.window << "." << f.field << " '" << text.toStdString() << "'");
    ASSERT_NE(w, nullptr);
    auto* field = w->findChild<QLineEdit*>(QLatin1String(f.field));
    auto* ok = w->findChild<QPushButton*>(QLatin1String(f.ok));
    ASSERT_TRUE(field && ok);
    if (f.prepare) f.prepare(w);
    if (f.reset) f.reset(w);
    const double before = f.taken(w);
    m.f.sink.clear();
    test::TypeIntoField(field, text);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (expect) {
      EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
      // A modal dialog's opener stores what it took once the dialog has closed.
      if (!f.storedOnClose && f.exact) EXPECT_NEAR(f.taken(w), *expect, 1e-4);
      if (!f.storedOnClose && !f.exact) EXPECT_NE(f.taken(w), before);
    } else {
      ASSERT_EQ(m.f.sink.messages.size(), 1u);
      EXPECT_EQ(m.f.sink.lastText(), refusal);
      EXPECT_EQ(field->text(), text) << "the field keeps what was typed";
      EXPECT_TRUE(w->isVisible()) << "the window stays open";
      EXPECT_EQ(f.taken(w), before) << "nothing taken from a refused text";
    }
  }

  // Every case of one field; `window` gives the window afresh (or the one still open),
  // `done` follows each attempt that was taken.
  void everyCase(const Field& f, const std::function<QWidget*()>& window, const std::function<void()>& done) {
    const NumberRange& r = f.range;
    const QString range = TypedNumberRefusalText(f.label, r);
    const auto refused = [&](const QString& text, const QString& why) {
      attempt(window(), f, text, std::nullopt, why);
    };
    const auto taken = [&](const QString& text, double v) {
      attempt(window(), f, text, v, QString());
      done();
    };
    const auto inRange = [&](double v) {
      return (r.lowExcluded ? v > r.low : v >= r.low) && v <= r.high && (!r.whole || v == std::trunc(v));
    };
    refused(QStringLiteral("1x5"), range);
    refused(QStringLiteral("abc"), range);
    refused(QString(), f.emptyText.isEmpty() ? range : f.emptyText);
    refused(QLatin1String(kHuge), range);
    refused(QLatin1String("-") + QLatin1String(kHuge), range);
    refused(own(r.high + 1), range);
    refused(own(r.low - 1), range);
    if (inRange(-1))
      taken(QStringLiteral("-1"), -1);
    else
      refused(QStringLiteral("-1"), range);
    // 0 said in the window's own words is one the range leaves out.
    if (!f.zeroText.isEmpty()) {
      EXPECT_FALSE(inRange(0)) << f.field << ": 0 lies in the range its refusal names";
      refused(QStringLiteral("0"), f.zeroText);
    } else if (inRange(0)) {
      taken(QStringLiteral("0"), 0);
    } else {
      refused(QStringLiteral("0"), range);
    }
    if (r.whole) {
      refused(own(f.typical + 0.5), range);
      taken(own(f.typical), f.typical);
    } else {
      taken(own(f.typical), f.typical);
      taken(other(f.typical), f.typical);
    }
    // Each end as the refusal names it, and just beyond it.
    const double step = r.whole ? 1 : 0.01;
    refused(own(r.high + step), range);
    taken(own(r.high), r.high);
    if (r.lowExcluded) {
      if (r.low != 0) refused(own(r.low), range);
      taken(own(r.low + step), r.low + step);
    } else {
      if (r.low != 0 || f.zeroText.isEmpty()) taken(own(r.low), r.low);
      refused(own(r.low - step), range);
    }
  }
};

// The calculators, the anchor watch, the go-to set-up and the simulator: child windows of
// the main window, opened from their menus.
TEST_P(NumberFields, ChildWindowsTakeOnlyWhatTheirFieldsHold) {
  auto& nc = shared().navcalc;
  const auto settingMark = [](float& setting) {
    return [&setting](QWidget*) { setting = float(kMark); };
  };
  const auto navMark = [](double& value) {
    return [&value](QWidget*) { value = kMark; };
  };
  const auto windInputs = [](QWidget* w) {
    for (const char* f : {"h", "s", "wht", "wst", "wha", "wsa"}) put(w, f, QStringLiteral("0"));
  };
  const auto windMark = [](const char* a, const char* b) {
    return [a, b](QWidget* w) {
      put(w, a, QStringLiteral("777"));
      put(w, b, QStringLiteral("777"));
    };
  };
  const auto windTaken = [](const char* a, const char* b) {
    return [a, b](QWidget* w) { return number(w, a) * 1000 + number(w, b); };
  };
  const auto simulator = [](QWidget* w) { return qobject_cast<gpssimul*>(w); };
  // Adjust checks every field before it changes anything: the fields not under test hold
  // numbers they take, whatever an earlier row left refused in them.
  // The same for the go-to set-up, whose Ok checks both distances.
  const auto gotoDistancesTaken = [](QWidget* w) {
    for (const char* name : {"alarm_dist", "turn_dist"})
      test::TypeIntoField(w->findChild<QLineEdit*>(QLatin1String(name)), QStringLiteral("1"));
  };
  const auto simulatorFieldsTaken = [](QWidget* w) {
    for (const char* name : {"speed", "course", "course_m", "wind_h", "wind_s", "temp", "press", "depth"})
      test::TypeIntoField(w->findChild<QLineEdit*>(QLatin1String(name)), QStringLiteral("1"));
  };
  struct Row {
    const char* item;
    const char* name;
    Field f;
  };
  const std::vector<Row> rows = {
      {"w_calc", "gpscalc",
       {"gpscalc", "course", "Command2", "Course", {-360, 360}, 12.5,
        [](QWidget* w) { test::TypeIntoField(w->findChild<QLineEdit*>("dist"), QStringLiteral("1")); }, navMark(nc.Course),
        [&nc](QWidget*) { return nc.Course; }}},
      {"w_calc", "gpscalc",
       {"gpscalc", "course_m", "Command2", "Course M", {-360, 360}, 12.5,
        [](QWidget* w) { test::TypeIntoField(w->findChild<QLineEdit*>("dist"), QStringLiteral("1")); }, navMark(nc.Course),
        [&nc](QWidget*) { return nc.Course; }, false}},
      {"w_calc", "gpscalc",
       {"gpscalc", "dist", "Command2", "Distance", {-99999, 99999}, 1.5,
        [](QWidget* w) { test::TypeIntoField(w->findChild<QLineEdit*>("course"), QStringLiteral("10")); },
        navMark(nc.Distance), [&nc](QWidget*) { return nc.Distance; }}},
      {"w_datum", "gpsdconv",
       {"gpsdconv", "height1", "Command1", "Height (meters)", {-12000, 10000}, 1.5, {}, navMark(nc.FromHeight),
        [&nc](QWidget*) { return nc.FromHeight; }}},
      {"w_wind", "gpswind",
       {"gpswind", "s", "Command2", "Speed (Knots)", {0, 999}, 1.5, windInputs, windMark("wsa", "wha"),
        windTaken("wsa", "wha"), false}},
      {"w_wind", "gpswind",
       {"gpswind", "h", "Command2", "Heading (Magnetic)", {0, 360}, 1.5, windInputs, windMark("wsa", "wha"),
        windTaken("wsa", "wha"), false}},
      {"w_wind", "gpswind",
       {"gpswind", "wst", "Command2", "Wind (Knots) True", {0, 999}, 1.5, windInputs, windMark("wsa", "wha"),
        windTaken("wsa", "wha"), false}},
      {"w_wind", "gpswind",
       {"gpswind", "wht", "Command2", "Wind (Magnetic) True", {0, 360}, 1.5, windInputs, windMark("wsa", "wha"),
        windTaken("wsa", "wha"), false}},
      {"w_wind", "gpswind",
       {"gpswind", "wsa", "Command1", "Wind (Knots) Apparent", {0, 999}, 1.5, windInputs, windMark("wst", "wht"),
        windTaken("wst", "wht"), false}},
      {"w_wind", "gpswind",
       {"gpswind", "wha", "Command1", "Wind (Magnetic) Apparent", {0, 360}, 1.5, windInputs,
        windMark("wst", "wht"), windTaken("wst", "wht"), false}},
      {"w_gcalc", "gpsgcalc",
       {"gpsgcalc", "dr", "Command1", "Route point every", {0, 9999, false, true}, 1.5,
        [](QWidget* w) {
          // Ten miles: an interval just above 0 still gives points the list can hold.
          auto* from = w->findChild<position*>("Position1");
          from->setLatitude(50);
          from->setLongitude(0);
          from->InitGrid();
          auto* to = w->findChild<position*>("Position2");
          to->setLatitude(50 + 10.0 / 60);
          to->setLongitude(0);
          to->InitGrid();
        },
        [](QWidget* w) { w->findChild<QListWidget*>("List1")->clear(); },
        [](QWidget* w) { return double(w->findChild<QListWidget*>("List1")->count()); }, false,
        QStringLiteral("Interval cannot be zero")}},
      {"c_anchor", "gpswatch",
       {"gpswatch", "range", "ok", "Range", kAnchorRange, 1.5, {}, settingMark(shared().settings.AnchorWatch),
        [](QWidget*) { return double(shared().settings.AnchorWatch); }, true, QStringLiteral("No range")}},
      {"s_goto", "gpscauto",
       {"gpscauto", "alarm_dist", "Command3", "Alarm at", {0, 9999}, 1.5, gotoDistancesTaken,
        settingMark(shared().settings.GotoAlarmDistance),
        [](QWidget*) { return double(shared().settings.GotoAlarmDistance); }}},
      {"s_goto", "gpscauto",
       {"gpscauto", "turn_dist", "Command3", "Turn at", {0, 9999}, 1.5, gotoDistancesTaken,
        settingMark(shared().settings.GotoTurnDistance),
        [](QWidget*) { return double(shared().settings.GotoTurnDistance); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "speed", "ok", "Speed", {0, 999}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().speed); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "course", "ok", "Course", {0, 360}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().trueCourse); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "course_m", "ok", "Course M", {0, 360}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().magCourse); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "wind_h", "ok", "Apparent wind", {0, 360}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().windDirection); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "wind_s", "ok", "Wind speed", {0, 999}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().windSpeed); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "temp", "ok", "Temperature", {-50, 100}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().waterTemp); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "press", "ok", "Pressure", {0, 2000}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().pressure); }}},
      {"t_simulate", "gpssimul",
       {"gpssimul", "depth", "ok", "Depth", {0, 10000}, 1.5, simulatorFieldsTaken, {},
        [simulator](QWidget* w) { return double(simulator(w)->vessel().depth); }}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const auto window = [&] { return menuWindow(row.item, row.name); };
    const auto done = [&] {
      // The simulator sails on until the next row; the others open afresh.
      if (QMdiSubWindow* frame = childWindow(*m.f.w, QLatin1String(row.name)))
        if (auto* sim = qobject_cast<gpssimul*>(frame->widget())) {
          sim->Timer1()->stop();
          return;
        }
      closeMenuWindow(row.name);
    };
    everyCase(row.f, window, done);
    // The simulator stays open through its rows.
    if (i + 1 == rows.size() || qstrcmp(rows[i + 1].name, row.name) != 0) closeMenuWindow(row.name);
  }
}

// The datum and ellipsoid dialogs hand back what their Ok took; the waypoint sentence
// set-up stores its settings.
TEST_P(NumberFields, DialogsTakeOnlyWhatTheirFieldsHold) {
  const auto datum = [this] {
    values = {{"description", "Test"}, {"ellipse", "28"}, {"x", "1"}, {"y", "2"}, {"z", "3"}};
    owned = std::make_unique<gpsedatum>(nullptr, values);
    owned->show();
    return owned.get();
  };
  // Each axis typed against the other at its far end, so that the minor never exceeds the major.
  const auto ellipse = [this](const char* major, const char* minor) {
    return [this, major, minor] {
      values = {{"description", "Test"}, {"majoraxis", major}, {"minoraxis", minor}};
      owned = std::make_unique<gpseelips>(nullptr, values);
      owned->show();
      return owned.get();
    };
  };
  const auto valueOf = [this](const char* key) {
    return [this, key](QWidget*) { return ParseLocaleNumber(values.value(QLatin1String(key))); };
  };
  const auto mark = [this](const char* key) {
    return [this, key](QWidget*) { values[QLatin1String(key)] = QStringLiteral("777"); };
  };
  for (const char* axis : {"x", "y", "z"}) {
    const Field f{"gpsedatum", axis, "c_ok", QString::fromLatin1(axis).toUpper(), {-10000, 10000}, 1.5, {},
                  mark(axis), valueOf(axis)};
    everyCase(f, datum, [] {});
  }
  // An axis of 0 or none is one not filled, as the dialog says.
  const Field major{"gpseelips", "majoraxis", "Command1", "Majoraxis", {6000000, 7000000}, 6378137.5, {},
                    mark("majoraxis"), valueOf("majoraxis"), true, "Majoraxis must be filled",
                    "Majoraxis must be filled"};
  everyCase(major, ellipse("6378137", "6000000"), [] {});
  const Field minor{"gpseelips", "minoraxis", "Command1", "Minoraxis", {6000000, 7000000}, 6356752.5, {},
                    mark("minoraxis"), valueOf("minoraxis"), true, "Minoraxis must be filled",
                    "Minoraxis must be filled"};
  everyCase(minor, ellipse("7000000", "6356752"), [] {});

  // The waypoint sentence set-up, custom format with numbers and names.
  auto& wpl = shared().wpl;
  const auto wplWindow = [this] {
    auto d = std::make_unique<gpswpl>(nullptr);
    d->findChild<QComboBox*>("Combo1")->setCurrentIndex(0);
    d->findChild<QCheckBox*>("number")->setChecked(true);
    d->findChild<QCheckBox*>("naam")->setChecked(true);
    put(d.get(), "decimals", QStringLiteral("3"));
    put(d.get(), "maxnumber", QStringLiteral("99"));
    put(d.get(), "maxnaam", QStringLiteral("6"));
    put(d.get(), "interval", QStringLiteral("1"));
    d->show();
    owned = std::move(d);
    return owned.get();
  };
  const Field wplFields[] = {
      {"gpswpl", "decimals", "Command1", "Decimals", {0, 9, true}, 4, {},
       [&wpl](QWidget*) { wpl.WPLDecimals = 777; }, [&wpl](QWidget*) { return double(wpl.WPLDecimals); }},
      {"gpswpl", "maxnumber", "Command1", "Maximum number", {1, 999999999, true}, 250, {},
       [&wpl](QWidget*) { wpl.WPLMaxnumber = 777; }, [&wpl](QWidget*) { return double(wpl.WPLMaxnumber); }},
      {"gpswpl", "maxnaam", "Command1", "Maximum length", {0, 80, true}, 12, {},
       [&wpl](QWidget*) { wpl.WPLMaxname = 777; }, [&wpl](QWidget*) { return double(wpl.WPLMaxname); }},
      {"gpswpl", "interval", "Command1", "Interval", {0, 86400}, 2.5, {},
       [&wpl](QWidget*) { wpl.WPLInterval = 777; }, [&wpl](QWidget*) { return double(wpl.WPLInterval); }},
  };
  for (const Field& f : wplFields) everyCase(f, wplWindow, [] {});
}

// File ▸ Edit ▸ Waypoints…, Edit: the proximity of the waypoint dialog, stored in its row.
TEST_P(NumberFields, WaypointDialogStoresOnlyTheProximityTyped) {
  // The dialog opens only where waypoint types and groups exist.
  m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (description) VALUES ('Buoy')"));
  m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"));
  m.f.click(QStringLiteral("wp_waypoints"));
  QCoreApplication::processEvents();
  QMdiSubWindow* list = childWindow(*m.f.w, QStringLiteral("gpswps"));
  ASSERT_NE(list, nullptr);
  auto* view = list->widget()->findChild<QListView*>(QStringLiteral("List1"));
  const auto stored = [this](QWidget*) {
    return m.db->QueryNative(QStringLiteral("SELECT proximity FROM Waypoints")).first().first().toDouble();
  };
  const Field f{"gpsewps", "proximity", "c_ok", "Proximity", {0, 9999}, 1.5,
                [](QWidget* d) { d->findChild<QCheckBox*>(QStringLiteral("approachable"))->setChecked(false); },
                [this](QWidget*) { m.db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET proximity = 777")); },
                stored, true, {}, {}, true};
  // Each attempt runs inside the modal dialog's own loop, opened by Edit.
  const auto inDialog = [&](const QString& text, std::optional<double> expect, const QString& refusal) {
    view->setCurrentIndex(view->model()->index(0, 0));
    test::OnModal<QDialog> dialog(QStringLiteral("gpsewps"), [&](QDialog* d) {
      attempt(d, f, text, expect, refusal);
      if (d->isVisible()) d->reject();
    });
    QTest::mouseClick(list->widget()->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_TRUE(dialog.done) << "the waypoint dialog did not open: " << m.f.sink.lastText().toStdString();
    if (expect) EXPECT_NEAR(stored(nullptr), *expect, 1e-4) << text.toStdString();
  };
  const QString range = TypedNumberRefusalText(f.label, f.range);
  for (const QString& text : {QStringLiteral("0.3x"), QStringLiteral("abc"), QString(), QString::fromLatin1(kHuge),
                              QStringLiteral("-1"), own(10000)})
    inDialog(text, std::nullopt, range);
  inDialog(QStringLiteral("0"), 0, {});
  inDialog(own(0.3), 0.3, {});
  inDialog(other(0.25), 0.25, {});
  inDialog(own(9999), 9999, {});
  list->close();
}

// A position typed into a window whose button takes it (the go-to and simulator windows,
// the calculators, the conversions): a slip in a minute field stays as typed and is named;
// nothing is steered to, sailed from, computed or converted from it.
TEST_P(NumberFields, PositionFieldsKeepAndNameASlip) {
  struct Row {
    const char* item;
    const char* name;
    const char* control;
    const char* button;
    std::function<void(QWidget*)> prepare;  // the window's other fields, with what they take
    std::function<double()> target;
  };
  gpssimul* sim = nullptr;
  QWidget* win = nullptr;
  auto stored = [&win](const char* control) {
    return [&win, control] { return win->findChild<position*>(QLatin1String(control))->storedLatitude(); };
  };
  const auto none = [](QWidget*) {};
  const Row rows[] = {
      {"w_goto", "gpsgoto", "Position1", "ok", none, [] { return double(shared().guidance.GotoTargetLat); }},
      {"t_simulate", "gpssimul", "Position1", "ok", none, [&sim] { return double(sim->vessel().latitude); }},
      {"w_calc", "gpscalc", "Position1", "Command1", none, [] { return shared().navcalc.FromLat; }},
      {"w_conversion", "gpsconv", "Position1", "Command1", none, stored("Position2")},
      {"w_datum", "gpsdconv", "Position1", "Command1", [](QWidget* w) { put(w, "height1", QStringLiteral("0")); },
       [] { return shared().navcalc.FromLat; }},
      // The last point of a great circle is the destination typed.
      {"w_gcalc", "gpsgcalc", "Position2", "Command1",
       [](QWidget* w) {
         auto* from = w->findChild<position*>(QStringLiteral("Position1"));
         from->setLatitude(50);
         from->setLongitude(3);
         from->InitGrid();
         put(w, "dr", QStringLiteral("10"));
       },
       stored("Position3")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* slip : {"1x.5", "abc", "", "60", "-1", "99999999999999999999"}) {
      SCOPED_TRACE(slip);
      QWidget* w = win = menuWindow(row.item, row.name);
      ASSERT_NE(w, nullptr);
      sim = qobject_cast<gpssimul*>(w);
      row.prepare(w);
      auto* control = w->findChild<position*>(QLatin1String(row.control));
      ASSERT_NE(control, nullptr);
      control->setLatitude(52);
      control->setLongitude(4);
      control->InitGrid();
      shared().guidance.GotoTargetLat = float(kMark);
      shared().navcalc.FromLat = kMark;
      const double before = row.target();
      auto* latm = control->findChild<QLineEdit*>(QStringLiteral("latm"));
      m.f.sink.clear();
      test::TypeIntoField(latm, QLatin1String(slip));
      QTest::keyClick(latm, Qt::Key_Tab);  // leaving the field keeps it as typed
      EXPECT_EQ(latm->text(), QLatin1String(slip));
      QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(row.button)), Qt::LeftButton);
      QCoreApplication::processEvents();
      ASSERT_EQ(m.f.sink.messages.size(), 1u);
      EXPECT_TRUE(m.f.sink.lastText().contains(control->LatCaption())) << m.f.sink.lastText().toStdString();
      EXPECT_EQ(latm->text(), QLatin1String(slip));
      EXPECT_EQ(row.target(), before);
      EXPECT_DOUBLE_EQ(control->storedLatitude(), 52);
      EXPECT_NE(childWindow(*m.f.w, QLatin1String(row.name)), nullptr) << "the window stays open";
      if (sim) EXPECT_FALSE(sim->running());
    }
    // What is a number is taken, also with the decimal point the locale does not write
    // (once: Start locks the target).
    for (const QString& typed : {other(30.5)}) {
      QWidget* w = win = menuWindow(row.item, row.name);
      ASSERT_NE(w, nullptr);
      sim = qobject_cast<gpssimul*>(w);
      row.prepare(w);
      auto* control = w->findChild<position*>(QLatin1String(row.control));
      control->setLatitude(52);
      control->setLongitude(4);
      control->InitGrid();
      m.f.sink.clear();
      test::TypeIntoField(control->findChild<QLineEdit*>(QStringLiteral("latm")), typed);
      if (control->grid() == 1) test::TypeIntoField(control->findChild<QLineEdit*>(QStringLiteral("lats")), QStringLiteral("0"));
      QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(row.button)), Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
      EXPECT_NEAR(row.target(), 52 + 30.5 / 60, 1e-5);
      closeMenuWindow(row.name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PointAndNlComma, NumberFields, ::testing::Values(QChar(u'.'), QChar(u',')));

}  // namespace
}  // namespace bw
