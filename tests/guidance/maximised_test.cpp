// The windows that scale with their size (MOB, anchor watch, go to, instruments), maximised
// in the main window's area under every grid at 3 and 8 decimals: each lies whole in the
// area, title-bar buttons included, and shows its position whole, in a label or in the
// fields of a position control.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "app/gps.h"
#include "geodesy/position.h"
#include "store/state.h"
#include "tests/app/appwindow.h"
#include "textroom.h"
#include "titlebar.h"

namespace bw {
namespace {

QMdiSubWindow* frameOf(gps& main, const QString& name) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub;
  return nullptr;
}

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
    const QRect inArea(c->mapTo(area, QPoint(0, 0)), c->size());
    if (!area->rect().contains(inArea))
      out << QStringLiteral("%1 reaches to %2,%3").arg(c->objectName()).arg(inArea.right()).arg(inArea.bottom());
  }
  if (auto* l = sub.widget()->findChild<QLabel*>(positionLabel)) {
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

TEST(ScaledWindowsMaximised, LieWholeInTheAreaUnderEveryGridAndDecimals) {
  test::AppWindow f;
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);  // as start-up ends
  f.w->resize(1600, 960);
  f.w->show();
  QWidget* area = f.w->mdiArea()->viewport();
  struct Window {
    const char* command;
    const char* name;
    const char* positionLabel;  // "" for a window whose position is a control of fields
  };
  const Window windows[] = {{"e_mob", "gpsmob", "position"},
                            {"c_anchor", "gpswatch", "position"},
                            {"w_goto", "gpsgoto", ""},
                            {"c_instr", "gpsinstr", "Label2(23)"}};
  // Where each grid gives its longest texts: three-digit degrees south and west, a northing
  // of 10000000 beside the equator, the far corners of the RD and the national grids.
  const double lat8 = 88 + 58 / 60.0 + 58.88888888 / 3600, lon8 = 178 + 58 / 60.0 + 58.88888888 / 3600;
  const struct {
    double lat, lon;
  } vessel[] = {{-lat8, -lon8}, {-lat8, -lon8}, {-1e-7, -174.000001}, {53.45, 7.1}, {57.5, -4.5}};
  auto& set = shared().settings;
  for (const Window& w : windows) {
    for (int16_t grid = 0; grid <= 4; ++grid) {
      for (int16_t decimals : {3, 8}) {
        SCOPED_TRACE(QStringLiteral("%1 grid %2, %3 decimals").arg(w.name).arg(grid).arg(decimals).toStdString());
        set.PositionGrid = grid;
        set.PositionDecimals = decimals;
        shared().nav.CurrentLat = float(vessel[grid].lat);
        shared().nav.CurrentLon = float(vessel[grid].lon);
        shared().nav.FixTime = QDateTime::currentDateTimeUtc();
        f.w->housekeeping().tick(QDateTime::currentDateTime());  // the status bar's position
        // Go to scales once it guides: a position handed over starts it at once.
        if (QLatin1String(w.name) == QLatin1String("gpsgoto")) {
          shared().mainwin.GotoLat = float(vessel[grid].lat) + 0.1f;
          shared().mainwin.GotoLon = float(vessel[grid].lon);
        }
        f.click(QLatin1String(w.command));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = frameOf(*f.w, QLatin1String(w.name));
        ASSERT_NE(sub, nullptr);
        // The receiver's values, where the instruments show the position.
        if (auto* tabs = sub->widget()->findChild<QTabBar*>(QStringLiteral("TabStrip1"))) tabs->setCurrentIndex(4);
        const QPoint maximise = test::TitleBarButton(*sub, QStyle::SC_TitleBarMaxButton);
        ASSERT_FALSE(maximise.isNull());
        test::ClickWithoutMove(*sub, maximise);
        QCoreApplication::processEvents();
        EXPECT_EQ(sub->pos(), QPoint(0, 0));
        // As large as the area holds: it reaches its right or its bottom edge.
        EXPECT_TRUE(sub->width() >= area->width() - 1 || sub->height() >= area->height() - 1)
            << sub->width() << "x" << sub->height() << " in " << area->width() << "x" << area->height();
        for (const QString& fault : faultsOf(*sub, area, QLatin1String(w.positionLabel)))
          ADD_FAILURE() << fault.toStdString();
        const QPoint close = test::TitleBarButton(*sub, QStyle::SC_TitleBarCloseButton);
        ASSERT_FALSE(close.isNull());
        test::ClickWithoutMove(*sub, close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frameOf(*f.w, QLatin1String(w.name)), nullptr) << "not closed by its close box";
      }
    }
  }
}

}  // namespace
}  // namespace bw
