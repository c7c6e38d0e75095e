// The night screen as the skipper meets it: windows opened from the main window, the night
// screen switched on from its menu. Every window then shows only reds (no glaring white or
// blue of its own), each cue the skipper steers or acts by stands out from the panel it
// lies on, and switching back to day gives each window its day picture again. Contrast is
// measured on the drawn pixels with the relative luminance of sRGB, not with the program's
// own colour routines. Pictures go to screenshots/ of the working folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <map>

#include "app/gps.h"
#include "appwindow.h"
#include "guidance/gpsgoto.h"
#include "guidance/gpsgraph.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsmob.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "guidance/gpswatch.h"
#include "nmea/fixcurrency.h"
#include "screencontrast.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::kCueSeen;
using test::ScreenContrast;

// The colour most pixels of the area have: the panel a cue lies on.
QRgb PanelOf(const QImage& shot, const QRect& area) {
  std::map<QRgb, int> count;
  const QRect r = area & shot.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++count[shot.pixel(x, y) | 0xff000000u];
  QRgb best = 0;
  int most = -1;
  for (const auto& [c, n] : count)
    if (n > most) best = c, most = n;
  return best;
}

// Pixels of `area` that stand out from `panel` by the contrast a cue needs.
int StandingOut(const QImage& shot, const QRect& area, QRgb panel) {
  int n = 0;
  const QRect r = area & shot.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += ScreenContrast(shot.pixel(x, y), panel) >= kCueSeen;
  return n;
}

// Pixels of a colour other than red: any green or blue, save the even tints of red and the
// near blacks the style makes of the night palette (a lit button face, a shadow); white,
// grey and blue are caught. The first such as "x,y #rrggbb".
int NotRed(const QImage& shot, QString* first) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb c = shot.pixel(x, y);
      const int g = qGreen(c), b = qBlue(c);
      // An even tint keeps green and blue alike and well below its red.
      const bool red =
          std::max(g, b) <= 8 || qRed(c) <= 24 || (std::abs(g - b) <= 12 && 10 * std::max(g, b) <= 7 * qRed(c));
      if (!red) {
        if (n++ == 0 && first) *first = QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(QColor(c).name());
      }
    }
  return n;
}

// The window's picture without the text cursor of the field that has the keyboard: the
// cursor inverts what lies under it, as on every desktop, and is no colour of the program's.
QImage Shot(QWidget* w) {
  QList<QLineEdit*> editable;
  for (QLineEdit* f : w->findChildren<QLineEdit*>())
    if (!f->isReadOnly()) editable << f;
  for (QLineEdit* f : editable) f->setReadOnly(true);
  const QImage shot = w->grab().toImage();
  for (QLineEdit* f : editable) f->setReadOnly(false);
  return shot;
}

void Save(const QImage& shot, const QString& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  shot.save(QStringLiteral("screenshots/%1.png").arg(name));
}

// The main window after start-up, its menus shown, its night colours prepared, the vessel
// at a current fix.
struct NightMain {
  test::AppWindow f;
  NightMain() {
    for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
    f.w->screenColors().save();
    // The temperature graph as set up by default.
    auto& s = shared().settings;
    s.GraphWidth[0] = 6550, s.GraphHeight[0] = 4650, s.GraphInterval[0] = 1, s.GraphLength[0] = 1;
    s.GraphMin[0] = 1, s.GraphMax[0] = 100;
    f.w->resize(1200, 860);
    f.w->show();
    PutVessel(52.5, 4.5, 0, 0);
  }
  ~NightMain() {
    if (f.item(QStringLiteral("e_night"))->isChecked()) f.click(QStringLiteral("e_night"));
  }
  static void PutVessel(double lat, double lon, float cog, float sog) {
    auto& n = shared().nav;
    Measured(n).CurrentLat = float(lat);
    Measured(n).CurrentLon = float(lon);
    Measured(n).Cog = cog;
    Measured(n).Sog = sog;
    RecordFix(n, FixCurrencyNow());
    RecordValue(n, n.MotionPace, FixCurrencyNow());  // a fix with its speed and course
  }
  // Chooses the command; go to is handed the MOB spot of the test as its target, as the
  // chart's pop-up hands one over.
  void open(const QString& command) {
    if (command == QLatin1String("w_goto")) {
      shared().mainwin.GotoLat = 52.5f;
      shared().mainwin.GotoLon = 4.5f;
    }
    f.click(command);
    QApplication::processEvents();
  }
  void night(bool on) {
    if (f.item(QStringLiteral("e_night"))->isChecked() != on) f.click(QStringLiteral("e_night"));
    QApplication::processEvents();
  }
  // The window of that name: a child in the area or a window of its own.
  QWidget* window(const QString& name) const {
    for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
  }
};

void Close(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRect RectIn(QWidget* window, QWidget* control) { return QRect(control->mapTo(window, QPoint(0, 0)), control->size()); }

// MOB opened from the main window; the vessel then sails on `cog` 0.6 miles south of the
// MOB position, so the window shows the steer picture of that heading.
TEST(NightCues, MobSteerArrowStandsOutFromItsPanelByDayAndNight) {
  NightMain m;
  m.open(QStringLiteral("e_mob"));
  auto* mob = qobject_cast<gpsmob*>(m.window(QStringLiteral("gpsmob")));
  ASSERT_NE(mob, nullptr);
  const struct {
    float cog;
    const char* picture;
  } steers[] = {{30, "pt"}, {330, "sb"}, {0, "none"}, {180, "both"}};
  for (bool night : {false, true}) {
    m.night(night);
    for (const auto& s : steers) {
      SCOPED_TRACE(std::string(night ? "night " : "day ") + s.picture);
      NightMain::PutVessel(52.49, 4.5, s.cog, 5);
      mob->Timer1_Timer();
      QApplication::processEvents();
      ASSERT_EQ(mob->steerPicture(), QLatin1String(s.picture));
      const QImage shot = mob->grab().toImage();
      Save(shot, QStringLiteral("mob-%1-%2").arg(night ? "night" : "day", QLatin1String(s.picture)));
      const QRect steer = RectIn(mob, mob->findChild<QLabel*>(QStringLiteral("steer")));
      const QRgb panel = PanelOf(shot, steer);
      // The arrow (a triangle of 14 x 16 pixels) or the dot (10 across) shows whole.
      EXPECT_GE(StandingOut(shot, steer, panel), s.picture == std::string("none") ? 50 : 90)
          << "panel " << QColor(panel).name().toStdString();
      if (night) {
        QString first;
        EXPECT_EQ(NotRed(shot, &first), 0) << first.toStdString();
      }
    }
  }
}

// Each window with a coloured cue, opened from the main window by day: by night it shows
// only reds and its cue stands out from the panel round it; by day again it looks as it
// did; opened by night it shows only reds too.
struct CueWindow {
  const char* command;
  const char* name;
  std::function<void(QWidget*)> fill;  // brings the cue up
  // The cue's area in the window and the area whose main colour is its panel.
  std::function<std::pair<QRect, QRect>(QWidget*)> cue;
  int least;  // pixels of the cue that must stand out; 0: a window without a cue
};

std::pair<QRect, QRect> Control(QWidget* w, const char* name, int margin = 0) {
  QWidget* c = w->findChild<QWidget*>(QLatin1String(name));
  if (!c) return {};
  const QRect r = RectIn(w, c);
  return {r, r.adjusted(-margin, -margin, margin, margin)};
}

// Wind from dead ahead on the bow: the arrow stands straight up on either dial.
void WindAhead() {
  auto& n = shared().nav;
  Measured(n).WindDirection = 0;
  Measured(n).WindSpeed = 12;
  Measured(n).HeadingMag = 0;
  // Both as just received: a wind that is not current has no arrow.
  RecordValue(n, n.WindPace, FixCurrencyNow());
  RecordValue(n, n.WindSpeedPace, FixCurrencyNow());
  RecordValue(n, n.HeadingMagPace, FixCurrencyNow());
}

// The middle part of the wind arrow, from the centre of the dial straight up, over the dial.
std::pair<QRect, QRect> DialArrow(QWidget* w) {
  const auto [dial, around] = Control(w, "Picture1");
  const QPoint c = dial.center();
  return {QRect(c.x() - 2, c.y() - dial.height() / 3, 5, dial.height() / 4), dial};
}

std::vector<CueWindow> CueWindows() {
  return {
      {"w_goto", "gpsgoto",
       [](QWidget* w) {
         NightMain::PutVessel(52.49, 4.5, 30, 5);
         static_cast<gpsgoto*>(w)->Timer1_Timer();
       },
       [](QWidget* w) { return Control(w, "steer"); }, 90},
      {"c_anchor", "gpswatch",
       [](QWidget* w) {
         auto* range = w->findChild<QLineEdit*>(QStringLiteral("range"));
         range->selectAll();
         QTest::keyClicks(range, QStringLiteral("0.05"));
         QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
         NightMain::PutVessel(52.5 - 0.03 / 60, 4.5 + 0.02 / 60, 0, 0);
         static_cast<gpswatch*>(w)->Timer1_Timer();
       },
       // The vessel mark over the range circle.
       [](QWidget* w) { return Control(w, "Shape2", 6); }, 20},
      {"c_instr", "gpsinstr",
       [](QWidget* w) {
         WindAhead();
         w->findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(3);
         static_cast<gpsinstr*>(w)->Timer1_Timer();
       },
       DialArrow, 20},
      {"ch_wind", "gpsswind",
       [](QWidget* w) {
         WindAhead();
         static_cast<gpsswind*>(w)->Timer1_Timer();
       },
       DialArrow, 10},
      {"e_graph(0)", "gpsgrapt",
       [](QWidget* w) {
         auto& h = shared().mainwin.GraphTemperature;
         h.resize(61);
         for (size_t i = 0; i < h.size(); ++i) h[i] = 20 + 60 * float(i % 20) / 20;
         static_cast<gpsgraph*>(w)->FillGraph();
       },
       // The line, in the middle of the plot.
       [](QWidget* w) {
         const auto [graph, around] = Control(w, "MSChart1");
         return std::pair{
             graph.adjusted(graph.width() / 4, graph.height() / 4, -graph.width() / 4, -graph.height() / 4), graph};
       },
       200},
      {"w_status", "gpsstatus",
       [](QWidget* w) {
         auto& n = shared().nav;
         Measured(n).SatellitesInView = 3;
         Measured(n).Satellites = {{5, 40, 90, 40}, {12, 60, 200, 30}, {20, 10, 300, 45}};
         RecordValue(n, n.SkyPace, FixCurrencyNow());  // as a GSV just received
         static_cast<gpsstatus*>(w)->Timer1_Timer();
       },
       [](QWidget* w) { return Control(w, "svbar(0)", 6); }, 40},
      {"e_autopilot", "gpsauto", [](QWidget*) {},
       // The warning line, red by day.
       [](QWidget* w) { return Control(w, "Label2"); }, 30},
      // White on black by day.
      {"c_disp", "gpsmess", [](QWidget*) {}, [](QWidget*) { return std::pair<QRect, QRect>{}; }, 0},
  };
}

TEST(NightCues, EveryColouredCueStandsOutByNightInNightColours) {
  for (const CueWindow& c : CueWindows()) {
    SCOPED_TRACE(c.name);
    NightMain m;
    m.open(QLatin1String(c.command));
    QWidget* w = m.window(QLatin1String(c.name));
    ASSERT_NE(w, nullptr);
    c.fill(w);
    QApplication::processEvents();
    const QImage day = Shot(w);
    Save(day, QStringLiteral("%1-day").arg(QLatin1String(c.name)));

    m.night(true);
    const QImage night = Shot(w);
    Save(night, QStringLiteral("%1-night").arg(QLatin1String(c.name)));
    QString first;
    EXPECT_EQ(NotRed(night, &first), 0) << "first at " << first.toStdString();
    const auto [cue, around] = c.cue(w);
    ASSERT_TRUE(c.least == 0 || !cue.isEmpty());
    for (const auto& [shot, when] : {std::pair{day, "day"}, std::pair{night, "night"}}) {
      if (c.least == 0) break;
      const QRgb panel = PanelOf(shot, around);
      EXPECT_GE(StandingOut(shot, cue, panel), c.least) << when << ", panel " << QColor(panel).name().toStdString();
    }

    m.night(false);
    EXPECT_EQ(Shot(w), day) << "not as before the night";
    Close(w);

    // Opened by night.
    m.night(true);
    m.open(QLatin1String(c.command));
    w = m.window(QLatin1String(c.name));
    ASSERT_NE(w, nullptr);
    c.fill(w);
    QApplication::processEvents();
    const QImage opened = Shot(w);
    Save(opened, QStringLiteral("%1-opened-by-night").arg(QLatin1String(c.name)));
    EXPECT_EQ(NotRed(opened, &first), 0) << "opened by night, first at " << first.toStdString();
    Close(w);
  }
}

}  // namespace
}  // namespace bw
