// A speed typed into the running simulator, as a user meets it: Communication ▸ Simulate
// communication…, Ok, a new speed typed while the simulation sails on: the field keeps
// what was typed until Adjust applies it, and shows the running speed again from then on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "appwindow.h"
#include "nmea/gpssimul.h"
#include "nmea/nmeainput.h"
#include "texts/mainwin_texts.h"

namespace bw {
namespace {

gpssimul* OpenSimulator(test::AppWindow& f) {
  f.click(QStringLiteral("t_simulate"));
  QCoreApplication::processEvents();
  QMdiSubWindow* frame = f.frame(QStringLiteral("gpssimul"));
  return frame ? qobject_cast<gpssimul*>(frame->widget()) : nullptr;
}

// Typed as a hand types: the field's text chosen whole, the new one over it.
void TypeInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

TEST(SimulatorSpeed, ASpeedTypedWhileRunningStaysUntilAdjustAppliesIt) {
  test::AppWindow f;
  SetTexts_gps(f.w.get());
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
  shared().settings.PlanSpeed = 6;
  shared().settings.Units = QStringLiteral("Nm");
  shared().settings.UnitFactor = 1;
  f.w->show();
  gpssimul* w = OpenSimulator(f);
  ASSERT_NE(w, nullptr);
  auto* speed = w->findChild<QLineEdit*>(QStringLiteral("speed"));
  auto* course = w->findChild<QLineEdit*>(QStringLiteral("course"));
  auto* ok = w->findChild<QPushButton*>(QStringLiteral("ok"));
  TypeInto(course, QStringLiteral("90"));
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_TRUE(w->running());
  ASSERT_FLOAT_EQ(w->vessel().speed, 6);
  // The seconds are the window's own ticks, run here (the dispatcher's are not needed).
  w->Timer1()->stop();
  f.w->input()->rectimer()->stop();
  w->Timer1_Timer();
  EXPECT_EQ(speed->text(), QStringLiteral("6"));

  TypeInto(speed, QStringLiteral("9"));
  TypeInto(course, QStringLiteral("120"));
  EXPECT_TRUE(ok->isEnabled()) << "Adjust offers to apply the edit";
  for (int second = 0; second < 2; ++second) w->Timer1_Timer();
  EXPECT_EQ(speed->text(), QStringLiteral("9")) << "the typed speed is not overwritten";
  EXPECT_EQ(course->text(), QStringLiteral("120"));
  EXPECT_FLOAT_EQ(w->vessel().speed, 6) << "still sailing at the speed applied";
  EXPECT_TRUE(ok->isEnabled());

  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FLOAT_EQ(w->vessel().speed, 9) << "Adjust applies what was typed";
  EXPECT_FLOAT_EQ(w->vessel().trueCourse, 120);
  EXPECT_FALSE(ok->isEnabled());
  w->Timer1()->stop();
  w->Timer1_Timer();
  EXPECT_EQ(speed->text(), QStringLiteral("9"));

  // Once applied, the field shows the running speed again, in the program's own form.
  TypeInto(speed, QStringLiteral("9.50"));
  QTest::mouseClick(ok, Qt::LeftButton);
  w->Timer1()->stop();
  w->Timer1_Timer();
  EXPECT_EQ(speed->text(), QStringLiteral("9.5"));
  w->cancel_Click();
}

}  // namespace
}  // namespace bw
