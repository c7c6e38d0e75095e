// The windows that scale with their size (MOB, anchor watch, go to, instruments), opened
// from the main window as a user opens them. Maximised under every grid at 3 and 8
// decimals, each lies whole in the area and shows its position whole, in a label or in the
// fields of a position control. Every way back from the maximised state brings back the
// size and place the window had, and Window > Cascade and Tile keep their title-bar buttons
// in the area.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/gps.h"
#include "geodesy/position.h"
#include "nmea/fixcurrency.h"
#include "store/layout/formlayout.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"
#include "tests/app/mainwithchart.h"
#include "textroom.h"
#include "titlebar.h"

namespace bw {
namespace {

QMdiSubWindow* frameOf(gps& main, const QString& name) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub;
  return nullptr;
}

struct Window {
  const char* command;
  const char* name;
  const char* positionLabel;  // "" for a window whose position is a control of fields
};
const Window kWindows[] = {{"e_mob", "gpsmob", "position"},
                           {"c_anchor", "gpswatch", "position"},
                           {"w_goto", "gpsgoto", ""},
                           {"c_instr", "gpsinstr", "Label2(23)"}};

// Every control the user can see that reaches outside the area, and a position label
// whose text does not show whole.
QStringList faultsOf(QMdiSubWindow& sub, QWidget* area, const QString& positionLabel) {
  QStringList out;
  if (!area->rect().contains(sub.geometry()))
    out << QStringLiteral("frame %1,%2 %3x%4").arg(sub.x()).arg(sub.y()).arg(sub.width()).arg(sub.height());
  for (QWidget* c : sub.widget()->findChildren<QWidget*>()) {
    if (c->objectName().isEmpty() || !c->isVisible()) continue;
    const QRect inWindow(c->mapTo(sub.widget(), QPoint(0, 0)), c->size());
    if (inWindow.right() < 0 || inWindow.bottom() < 0) continue;  // a formatter parked outside
    if (!sub.widget()->rect().contains(inWindow))
      out << QStringLiteral("%1 cut at %2,%3 by its window")
                 .arg(c->objectName())
                 .arg(inWindow.right())
                 .arg(inWindow.bottom());
    const QRect inArea(c->mapTo(area, QPoint(0, 0)), c->size());
    if (!area->rect().contains(inArea))
      out << QStringLiteral("%1 reaches to %2,%3").arg(c->objectName()).arg(inArea.right()).arg(inArea.bottom());
  }
  if (auto* l = positionLabel.isEmpty() ? nullptr : sub.widget()->findChild<QLabel*>(positionLabel)) {
    if (l->text().isEmpty()) out << QStringLiteral("no position shown");
    if (test::LabelNeeds(*l, l->text()) > test::LabelRoom(*l))
      out << QStringLiteral("\"%1\" needs %2 px, has %3")
                 .arg(l->text())
                 .arg(test::LabelNeeds(*l, l->text()))
                 .arg(test::LabelRoom(*l));
  }
  // The fields of a position control.
  for (const QLineEdit* e : sub.widget()->findChildren<QLineEdit*>()) {
    if (!qobject_cast<const position*>(e->parentWidget()) || !e->isVisible()) continue;
    if (test::LineEditNeeds(*e, e->text()) > test::LineEditRoom(*e))
      out << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                 .arg(e->objectName(), e->text())
                 .arg(test::LineEditNeeds(*e, e->text()))
                 .arg(test::LineEditRoom(*e));
  }
  return out;
}

// Maximised, the controls are as large as the window holds in their design proportion:
// the first control with a width has its design width times the smaller of the window's
// height and width ratios.
void ExpectScaledToHold(QMdiSubWindow& sub) {
  auto* form = dynamic_cast<ScaledForm*>(sub.widget());
  ASSERT_NE(form, nullptr);
  const QWidget* w = sub.widget();
  const double ratio = std::min(w->height() * 15.0 / form->h, w->width() * 15.0 / form->w);
  const std::vector<QWidget*> controls = ScaledForm::controlsOf(sub.widget());
  for (int i = 0; i < int(controls.size()); ++i) {
    int top = 0, left = 0, width = 0, height = 0, font = 0;
    if (!form->GetControlState(i, top, left, width, height, font) || width <= 0) continue;
    EXPECT_NEAR(controls[size_t(i)]->width(), width * ratio / 15, 1.5)
        << controls[size_t(i)]->objectName().toStdString();
    return;
  }
  ADD_FAILURE() << "no control with a width";
}

// Maximised, the window fills the area, its controls scaled to hold and every one of them whole.
void ExpectFillsTheArea(QMdiSubWindow& sub, QWidget* area, const char* positionLabel) {
  EXPECT_TRUE(sub.isMaximized());
  EXPECT_EQ(sub.geometry(), area->rect());
  ExpectScaledToHold(sub);
  for (const QString& fault : faultsOf(sub, area, QLatin1String(positionLabel))) ADD_FAILURE() << fault.toStdString();
}

// The place, size and font of every named control, to compare before and after.
std::string controlsShown(QMdiSubWindow& sub) {
  QStringList out;
  for (QWidget* c : ScaledForm::controlsOf(sub.widget()))
    out << QStringLiteral("%1 %2,%3 %4x%5 %6pt")
               .arg(c->objectName())
               .arg(c->x())
               .arg(c->y())
               .arg(c->width())
               .arg(c->height())
               .arg(c->font().pointSizeF());
  return out.join(QLatin1Char('\n')).toStdString();
}

// The vessel where the grid's texts are as long as they get, with a current fix, and the
// status bar's position following it.
void PutVessel(test::AppWindow& f, double lat, double lon) {
  Measured(shared().nav).CurrentLat = float(lat);
  Measured(shared().nav).CurrentLon = float(lon);
  RecordFix(shared().nav, FixCurrencyNow());
  f.w->housekeeping().tick(QDateTime::currentDateTime());
}

// Opens the window with its command; go to is given a target, so that it guides (and
// scales) at once.
QMdiSubWindow* Open(test::AppWindow& f, const Window& w) {
  if (QLatin1String(w.name) == QLatin1String("gpsgoto")) {
    shared().mainwin.GotoLat = Measured(shared().nav).CurrentLat + 0.1f;
    shared().mainwin.GotoLon = Measured(shared().nav).CurrentLon;
  }
  f.click(QLatin1String(w.command));
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = frameOf(*f.w, QLatin1String(w.name));
  // The receiver's values, where the instruments show the position.
  if (sub)
    if (auto* tabs = sub->widget()->findChild<QTabBar*>(QStringLiteral("TabStrip1"))) tabs->setCurrentIndex(4);
  return sub;
}

// Opened, then moved where the user put it: its frame and controls as they stand there.
struct Placed {
  QMdiSubWindow* sub = nullptr;
  QRect geometry;
  std::string shown;
};
Placed OpenWhereTheUserPutsIt(test::AppWindow& f, const Window& w) {
  Placed p;
  p.sub = Open(f, w);
  if (!p.sub) return p;
  p.sub->move(37, 29);
  QCoreApplication::processEvents();
  p.geometry = p.sub->geometry();
  p.shown = controlsShown(*p.sub);
  return p;
}

// The main window as after start-up, its menus shown.
void ShowMain(test::AppWindow& f, QSize size) {
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
  f.w->resize(size);
  f.w->show();
}

TEST(ScaledWindowsMaximised, LieWholeInTheAreaUnderEveryGridAndDecimals) {
  test::AppWindow f;
  ShowMain(f, QSize(1600, 960));
  QWidget* area = f.w->mdiArea()->viewport();
  // Where each grid gives its longest texts: three-digit degrees south and west, a northing
  // of 10000000 beside the equator, the far corners of the RD and the national grids.
  const double lat8 = 88 + 58 / 60.0 + 58.88888888 / 3600, lon8 = 178 + 58 / 60.0 + 58.88888888 / 3600;
  const struct {
    double lat, lon;
  } vessel[] = {{-lat8, -lon8}, {-lat8, -lon8}, {-1e-7, -174.000001}, {53.45, 7.1}, {57.5, -4.5}};
  auto& set = shared().settings;
  for (const Window& w : kWindows) {
    for (int16_t grid = 0; grid <= 4; ++grid) {
      for (int16_t decimals : {3, 8}) {
        SCOPED_TRACE(QStringLiteral("%1 grid %2, %3 decimals").arg(w.name).arg(grid).arg(decimals).toStdString());
        set.PositionGrid = grid;
        set.PositionDecimals = decimals;
        PutVessel(f, vessel[grid].lat, vessel[grid].lon);
        QMdiSubWindow* sub = Open(f, w);
        ASSERT_NE(sub, nullptr);
        const QPoint maximise = test::TitleBarButton(*sub, QStyle::SC_TitleBarMaxButton);
        ASSERT_FALSE(maximise.isNull());
        test::ClickWithoutMove(*sub, maximise);
        QCoreApplication::processEvents();
        ExpectFillsTheArea(*sub, area, w.positionLabel);
        // Its own title bar, at the top of the area, holds the restore button and the close box.
        EXPECT_FALSE(test::TitleBarButton(*sub, QStyle::SC_TitleBarNormalButton).isNull());
        const QPoint close = test::TitleBarButton(*sub, QStyle::SC_TitleBarCloseButton);
        ASSERT_FALSE(close.isNull());
        test::ClickWithoutMove(*sub, close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frameOf(*f.w, QLatin1String(w.name)), nullptr) << "not closed by its close box";
      }
    }
  }
}

// Maximised by its button or by a double-click on its title, and brought back by the
// restore button, the system menu's Restore, a double-click on the title, or minimised and
// then restored by the restore button or a double-click on its title: each window comes back
// at the size and place it had, with every control as it was, and goes on with its work
// (the MOB position and the go-to target stay). The main window's caption and menu bar stay
// its own meanwhile.
TEST(ScaledWindowsMaximised, EveryWayBackBringsBackTheSizeAndPlace) {
  test::AppWindow f;
  ShowMain(f, QSize(1200, 860));
  QWidget* area = f.w->mdiArea()->viewport();
  const QString caption = f.w->windowTitle();
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 8;
  PutVessel(f, -(52 + 58 / 60.0 + 58.88888888 / 3600), -(4 + 28 / 60.0));

  using Step = std::function<bool(QMdiSubWindow&)>;
  auto button = [](QStyle::SubControl which) {
    return Step([which](QMdiSubWindow& sub) {
      const QPoint at = test::TitleBarButton(sub, which);
      if (at.isNull()) return false;
      test::ClickAfterMove(sub, at);
      return true;
    });
  };
  const Step byTitle = [](QMdiSubWindow& sub) {
    test::DoubleClickWithoutMove(sub, test::TitleBarCaption(sub));
    return true;
  };
  const Step minimise = button(QStyle::SC_TitleBarMinButton);
  const struct {
    const char* name;
    Step back;
  } ways[] = {
      {"restore button", button(QStyle::SC_TitleBarNormalButton)},
      {"system menu", [](QMdiSubWindow& sub) { return test::ClickSystemMenuItem(sub, QStringLiteral("&Restore")); }},
      {"double-click on the title", byTitle},
      {"minimise, restore button",
       [&](QMdiSubWindow& sub) {
         return minimise(sub) && sub.isMinimized() && button(QStyle::SC_TitleBarNormalButton)(sub);
       }},
      {"minimise, double-click on the title",
       [&](QMdiSubWindow& sub) { return minimise(sub) && sub.isMinimized() && byTitle(sub); }},
  };
  const struct {
    const char* name;
    Step maximise;
  } maximisers[] = {{"button", button(QStyle::SC_TitleBarMaxButton)}, {"title", byTitle}};

  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.name);
    const Placed placed = OpenWhereTheUserPutsIt(f, w);
    QMdiSubWindow* sub = placed.sub;
    ASSERT_NE(sub, nullptr);
    const QRect before = placed.geometry;
    const std::string& shown = placed.shown;
    const float mobLat = shared().mainwin.MobLat, targetLat = shared().guidance.GotoTargetLat;
    for (const auto& way : ways) {
      for (const auto& by : maximisers) {
        SCOPED_TRACE(QStringLiteral("maximised by its %1, back by the %2").arg(by.name, way.name).toStdString());
        ASSERT_TRUE(by.maximise(*sub));
        QCoreApplication::processEvents();
        ASSERT_TRUE(sub->isMaximized());
        ExpectFillsTheArea(*sub, area, w.positionLabel);
        EXPECT_FALSE(test::TitleBarButton(*sub, QStyle::SC_TitleBarNormalButton).isNull()) << "no restore button";
        EXPECT_EQ(f.w->windowTitle(), caption);
        EXPECT_EQ(f.w->menuBar()->cornerWidget(Qt::TopRightCorner), nullptr) << "buttons in the menu bar";

        ASSERT_TRUE(way.back(*sub));
        QCoreApplication::processEvents();
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_EQ(sub->geometry(), before);
        EXPECT_EQ(controlsShown(*sub), shown);
        EXPECT_FALSE(test::TitleBarButton(*sub, QStyle::SC_TitleBarMaxButton).isNull()) << "no maximise button";
      }
    }
    EXPECT_EQ(frameOf(*f.w, QLatin1String(w.name)), sub) << "still open";
    EXPECT_EQ(shared().mainwin.MobLat, mobLat);
    EXPECT_EQ(shared().guidance.GotoTargetLat, targetLat);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Maximised, then the main window made smaller and as large as before, and larger still:
// at each size the window fills the area with its restore and close buttons and every
// control inside it (the anchor watch's range circle whole), and restored it comes back at
// the size and place it had, every control as it was.
TEST(ScaledWindowsMaximised, FollowTheAreaWhenTheMainWindowIsResized) {
  test::AppWindow f;
  const QSize normal(1200, 860);
  ShowMain(f, normal);
  QWidget* area = f.w->mdiArea()->viewport();
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 8;
  PutVessel(f, -(52 + 58 / 60.0 + 58.88888888 / 3600), -(4 + 28 / 60.0));
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.name);
    f.w->resize(normal);
    QCoreApplication::processEvents();
    const Placed placed = OpenWhereTheUserPutsIt(f, w);
    QMdiSubWindow* sub = placed.sub;
    ASSERT_NE(sub, nullptr);
    const QRect before = placed.geometry;
    const std::string& shown = placed.shown;
    test::ClickWithoutMove(*sub, test::TitleBarButton(*sub, QStyle::SC_TitleBarMaxButton));
    QCoreApplication::processEvents();
    ASSERT_TRUE(sub->isMaximized());
    for (const QSize size : {QSize(760, 560), normal, QSize(1500, 1000), QSize(900, 900), normal}) {
      SCOPED_TRACE(QStringLiteral("main window %1x%2").arg(size.width()).arg(size.height()).toStdString());
      f.w->resize(size);
      QCoreApplication::processEvents();
      ExpectFillsTheArea(*sub, area, w.positionLabel);
      for (QStyle::SubControl button : {QStyle::SC_TitleBarNormalButton, QStyle::SC_TitleBarCloseButton}) {
        const QPoint at = test::TitleBarButton(*sub, button);
        ASSERT_FALSE(at.isNull()) << "button " << int(button);
        EXPECT_TRUE(area->rect().contains(sub->mapTo(area, at))) << "button " << int(button) << " off the area";
      }
    }
    test::ClickAfterMove(*sub, test::TitleBarButton(*sub, QStyle::SC_TitleBarNormalButton));
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), before);
    EXPECT_EQ(controlsShown(*sub), shown);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Go to scales from its first start on. Started while maximised, under a grid whose
// position widens it, it fills the area at once and, restored, comes back with every
// control where it was before.
TEST(ScaledWindowsMaximised, GoToStartedWhileMaximisedComesBackAsItWas) {
  test::AppWindow f;
  ShowMain(f, QSize(1200, 860));
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 8;
  PutVessel(f, 52.5, 4.5);
  f.click(QStringLiteral("w_goto"));
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = frameOf(*f.w, QStringLiteral("gpsgoto"));
  ASSERT_NE(sub, nullptr);
  auto* form = dynamic_cast<ScaledForm*>(sub->widget());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->loading) << "no re-layout before the first start";
  auto* pos = sub->widget()->findChild<position*>(QStringLiteral("Position1"));
  ASSERT_NE(pos, nullptr);
  pos->setLatitude(52.6);
  pos->setLongitude(4.5);
  pos->InitGrid();
  const QRect before = sub->geometry();
  std::vector<QRect> places;
  for (QWidget* c : ScaledForm::controlsOf(sub->widget())) places.push_back(c->geometry());

  test::ClickWithoutMove(*sub, test::TitleBarButton(*sub, QStyle::SC_TitleBarMaxButton));
  QCoreApplication::processEvents();
  ASSERT_TRUE(sub->isMaximized());
  QTest::mouseClick(sub->widget()->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  EXPECT_FALSE(form->loading);
  EXPECT_FALSE(pos->enabled());
  EXPECT_NE(shared().guidance.GotoTargetLat, 0);
  ExpectScaledToHold(*sub);
  for (const QString& fault : faultsOf(*sub, f.w->mdiArea()->viewport(), QString()))
    ADD_FAILURE() << fault.toStdString();

  test::ClickWithoutMove(*sub, test::TitleBarButton(*sub, QStyle::SC_TitleBarNormalButton));
  QCoreApplication::processEvents();
  EXPECT_EQ(sub->geometry(), before);
  const std::vector<QWidget*> controls = ScaledForm::controlsOf(sub->widget());
  ASSERT_EQ(controls.size(), places.size());
  for (size_t i = 0; i < controls.size(); ++i)
    EXPECT_EQ(controls[i]->geometry(), places[i]) << controls[i]->objectName().toStdString();
  sub->close();
}

// Window > Cascade and Tile with the chart window and the four windows open, as wide as a
// long position makes them: every window lies whole in the area, title-bar buttons included,
// and shows its position whole; one that was maximised is arranged too, also after the main
// window was resized with it maximised.
TEST(ScaledWindowsMaximised, CascadeAndTileKeepTheTitleBarButtonsInTheArea) {
  test::MainWithChart m;
  test::AppWindow& f = m.f;
  ShowMain(f, QSize(1000, 800));
  QWidget* area = f.w->mdiArea()->viewport();
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 8;
  PutVessel(f, -(88 + 58 / 60.0 + 58.88888888 / 3600), -(178 + 58 / 60.0 + 58.88888888 / 3600));
  std::vector<QMdiSubWindow*> subs;
  for (const Window& w : kWindows) {
    subs.push_back(Open(f, w));
    ASSERT_NE(subs.back(), nullptr) << w.name;
  }
  // Arranged in the main window as it opened, then made smaller with the anchor watch
  // maximised, then larger.
  for (const QSize size : {QSize(1000, 800), QSize(700, 520), QSize(1300, 950)}) {
    subs[1]->showMaximized();
    f.w->resize(size);
    QCoreApplication::processEvents();
    for (const char* command : {"w_cascade", "w_tile", "w_cascade"}) {
      f.click(QLatin1String(command));
      QCoreApplication::processEvents();
      for (size_t i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        SCOPED_TRACE(QStringLiteral("%1 after %2 in %3x%4")
                         .arg(kWindows[i].name, command)
                         .arg(size.width())
                         .arg(size.height())
                         .toStdString());
        EXPECT_FALSE(sub->isMaximized());
        for (QStyle::SubControl button :
             {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarMaxButton, QStyle::SC_TitleBarCloseButton}) {
          const QPoint at = test::TitleBarButton(*sub, button);
          ASSERT_FALSE(at.isNull());
          EXPECT_TRUE(area->rect().contains(sub->mapTo(area, at))) << "button " << int(button) << " off the area";
        }
        for (const QString& fault : faultsOf(*sub, area, QLatin1String(kWindows[i].positionLabel)))
          ADD_FAILURE() << fault.toStdString();
      }
    }
  }
  // The close box of the MOB window closes it.
  test::ClickWithoutMove(*subs[0], test::TitleBarButton(*subs[0], QStyle::SC_TitleBarCloseButton));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frameOf(*f.w, QStringLiteral("gpsmob")), nullptr);
}

}  // namespace
}  // namespace bw
