#pragma once
// The main window as a user meets it on the desktop the program ships for (X11; the
// app_keys_xcb run): keys pressed where the keyboard is, on a chart he has clicked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "mainwithchart.h"
#include "nmea/fixcurrency.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "texts/mainwin_texts.h"

namespace bw::test {

inline bool isCommandButton(const QWidget* w) {
  return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

inline QString nameOf(const QWidget* w) {
  if (!w) return QStringLiteral("(nothing)");
  return w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
}

// A key as the user presses it: to the control with the keyboard, else to the active window.
inline void press(const QKeySequence& key) {
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_NE(to, nullptr) << "no window has the keyboard";
  QTest::keyClick(to, key[0].key(), key[0].keyboardModifiers());
  QTest::qWait(30);
}

// The main window on a picture chart zoomed so that it scrolls both ways, its menus shown,
// active, the user having clicked the chart; the vessel on it with a fix of now.
struct OnTheChart {
  MainWithChart m{true};
  gps& main = *m.f.w;
  QWidget* chart = nullptr;

  OnTheChart() {
    SetTexts_gps(&main);
    for (QAction* menu : main.menuBar()->actions()) menu->setVisible(true);
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
    RecordFix(shared().nav, FixCurrencyNow());
    // The chart list on the toolbar: it never takes the keyboard unless the user goes there.
    auto& set = shared().settings;
    set.ToolbarButtonIds = {-1, 0};
    set.ToolbarButtons = 1;
    main.RebuildToolbar();
    main.Toolbar1()->show();
    main.UpdateChartCombo(false);
    shared().chart.ZoomRequest = 400;
    m.chartWin->Timer2_Timer();
    chart = m.chartWin->chart();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(gpschart::kClickPauseMs + 50);
    EXPECT_EQ(QApplication::focusWidget(), chart);
  }
  QMdiSubWindow* frame(const char* name) const { return m.f.frame(QLatin1String(name)); }

  // The main window active again once a window of its own has gone, as the desktop's window
  // manager makes it (Xvfb runs none).
  void mainActive() {
    if (!QApplication::activeWindow()) main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    QCoreApplication::processEvents();
  }

  // The chart has the keyboard, and its keys act: Right and Ctrl+Down scroll it, Ctrl+= and
  // Ctrl+- ask for a zoom; the chart list keeps its chart.
  void chartKeysAct() {
    mainActive();
    ASSERT_EQ(QApplication::focusWidget(), chart)
        << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    auto& c = shared().chart;
    QScrollBar* h = m.chartWin->HScroll1();
    QScrollBar* v = m.chartWin->VScroll1();
    ASSERT_GT(h->maximum(), 200);
    ASSERT_GT(v->maximum(), 200);
    h->setValue(0);
    v->setValue(0);
    press(QKeySequence(Qt::Key_Right));
    EXPECT_EQ(h->value(), 10) << "Right";
    press(QKeySequence(Qt::CTRL | Qt::Key_Down));
    EXPECT_EQ(v->value(), 100) << "Ctrl+Down";
    const int zoom = int(std::lround(c.ZoomFactor * 100));
    c.ZoomRequest = 0;
    press(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(c.ZoomRequest, zoom + 25) << "Ctrl+=";
    c.ZoomRequest = 0;
    press(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(c.ZoomRequest, zoom - 25) << "Ctrl+-";
    c.ZoomRequest = 0;
    EXPECT_FALSE(c.RequestLoadChart) << "no other chart was chosen";
  }

  QPushButton* button(QMdiSubWindow* f, const char* name) const {
    return f ? f->widget()->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
  }
};

// Real message boxes and questions for the life of the object, answered by keys as the user
// answers them (the recording sink answers without a window, so nothing would come back).
struct RealMessages {
  ui::MessageSink* kept = ui::messageSink();
  RealMessages() { ui::setMessageSink(nullptr); }
  ~RealMessages() { ui::setMessageSink(kept); }
};

}  // namespace bw::test
