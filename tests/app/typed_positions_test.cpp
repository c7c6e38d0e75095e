// Positions typed into the windows a user opens from the menus, as one class: every window
// whose position fields can be hidden and shown again (a page of its tab bar, the window
// minimised and restored) keeps what was typed, and reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <utility>
#include <vector>

#include "appwindow.h"
#include "geodesy/position.h"

namespace bw {
namespace {

// What a user types into the fields of each grid a window shows.
using Typed = std::vector<std::pair<const char*, const char*>>;
Typed typedFor(int grid) {
  switch (grid) {
    case 2:
      return {{"zone", "11"}, {"zonedes", "S"}, {"utmx", "486900"}, {"utmy", "3611300"}};
    case 3:
      return {{"rdpx", "120000"}, {"rdpy", "480000"}};
    case 4:
      return {{"ngrz", "TQ"}, {"ngrx", "30000"}, {"ngry", "80000"}};
    default:
      return {{"latd", "32"}, {"latm", "38.155"}, {"latns", "N"}, {"lond", "117"}, {"lonm", "08.469"}, {"lonew", "W"}};
  }
}

// The position those texts give, read at once by a control never hidden.
std::pair<double, double> readAtOnce(position& like, const Typed& typed) {
  position twin;
  twin.setGrid(like.grid());
  twin.setMajoraxis(like.majoraxis());
  twin.setMinoraxis(like.minoraxis());
  twin.InitGrid();
  for (const auto& [name, text] : typed) twin.findChild<QLineEdit*>(name)->setText(QLatin1String(text));
  return {twin.latitude(), twin.longitude()};
}

void typeInto(QLineEdit* e, const QString& text) {
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// The window's tab bar, clicked as a user clicks it.
void clickTab(QTabBar* bar, int index) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  QCoreApplication::processEvents();
}

// Brings the page holding `control` to the front, when the window has pages.
void showPageOf(QWidget* window, position* control) {
  if (auto* tabs = window->findChild<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(control)) clickTab(tabs->tabBar(), i);
  } else if (auto* bar = window->findChild<QTabBar*>(QStringLiteral("TabStrip1"))) {
    clickTab(bar, 0);  // the simulator's vessel page
  }
}

TEST(TypedPositions, EveryWindowKeepsWhatWasTypedThroughHidingAndShowing) {
  test::AppWindow f;
  f.w->resize(1200, 900);
  f.w->show();
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 3;
  const struct {
    const char* command;
    const char* window;
  } windows[] = {{"w_calc", "gpscalc"},       {"w_gcalc", "gpsgcalc"},     {"w_conversion", "gpsconv"},
                 {"w_datum", "gpsdconv"},     {"w_goto", "gpsgoto"},       {"t_simulate", "gpssimul"},
                 {"ch_calibrate", "gpscalib"}};
  for (const auto& opening : windows) {
    SCOPED_TRACE(opening.command);
    f.click(QLatin1String(opening.command));
    QCoreApplication::processEvents();
    QMdiSubWindow* frame = f.frame(QLatin1String(opening.window));
    ASSERT_NE(frame, nullptr);
    QWidget* w = frame->widget();
    QList<position*> typedInto;
    for (position* p : w->findChildren<position*>()) {
      showPageOf(w, p);
      if (!p->isVisible() || p->Display() || p->Locked()) continue;
      for (const auto& [name, text] : typedFor(p->grid())) typeInto(p->findChild<QLineEdit*>(name), QLatin1String(text));
      typedInto << p;
    }
    ASSERT_FALSE(typedInto.isEmpty()) << "no position field to type into";

    // Every other page in turn, then the window minimised and restored.
    if (auto* tabs = w->findChild<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) clickTab(tabs->tabBar(), i);
    else if (auto* bar = w->findChild<QTabBar*>(QStringLiteral("TabStrip1")))
      clickTab(bar, 1);
    frame->showMinimized();
    QCoreApplication::processEvents();
    frame->showNormal();
    QCoreApplication::processEvents();

    for (position* p : typedInto) {
      SCOPED_TRACE(p->objectName().toStdString());
      showPageOf(w, p);
      const Typed typed = typedFor(p->grid());
      for (const auto& [name, text] : typed) EXPECT_EQ(p->findChild<QLineEdit*>(name)->text(), text) << name;
      const auto [lat, lon] = readAtOnce(*p, typed);
      if (p->grid() == 0) {
        EXPECT_NEAR(lat, 32 + 38.155 / 60, 1e-12);
      }
      EXPECT_DOUBLE_EQ(p->latitude(), lat);
      EXPECT_DOUBLE_EQ(p->longitude(), lon);
    }
    frame->close();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(f.sink.beeps, 0);
}

}  // namespace
}  // namespace bw
