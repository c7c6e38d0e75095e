// A compass and a speed log that measures no heading on one port, as a multiplexer brings
// them: the log's VHW leaves its heading fields empty. Tools > Autopilot... keeps the
// compass's heading, locks on it and steers by it; the log's sentences, before or after the
// compass's, neither lose the heading nor put it at 0.
//
// The test moves the clock by which values are current and ticks the autopilot itself.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "app/gps.h"
#include "appwindow.h"
#include "fixclock.h"
#include "guidance/gpsauto.h"
#include "guidance/nmeacheck.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/guidance_goto_texts.h"

namespace bw {
namespace {

QString line(QString s) { return AppendNmeaChecksum(s) + QStringLiteral("\r\n"); }

TEST(AutopilotWithASpeedLog, KeepsTheCompassHeadingWhenTheLogSendsNone) {
  test::AppWindow f;
  test::ScopedFixClock clock;
  auto& st = shared().settings;
  test::AcceptEverySentence(st);
  for (auto& row : st.NmeaOutMatrix) row.fill(0);
  st.AllNmeaFlags.fill(0);
  st.PortCount = 1;
  f.w->show();
  f.w->Timer1()->stop();
  f.w->Timer3()->stop();

  test::PtyPair mux, autopilot;
  ASSERT_TRUE(mux.isOpen());
  ASSERT_TRUE(autopilot.isOpen());
  comm::SetDevicePathForPort(46, mux.slavePath());
  comm::SetDevicePathForPort(47, autopilot.slavePath());
  for (int i : {0, 1}) {
    st.PortNumber[size_t(i)] = QString::number(46 + i);
    st.PortBaudrate[size_t(i)] = QStringLiteral("4800");
    st.PortParity[size_t(i)] = QStringLiteral("N");
    st.PortBits[size_t(i)] = QStringLiteral("8");
    st.PortParitybits[size_t(i)] = QStringLiteral("1");
  }
  st.AutopilotPort = 2;
  ASSERT_TRUE(f.w->input()->StartCommunication()) << f.sink.lastText().toStdString();
  auto& nav = shared().nav;
  const QString vhw = line(QStringLiteral("$VWVHW,,T,,M,5.5,N,10.2,K"));
  const QString hdm = line(QStringLiteral("$HCHDM,145.0,M"));
  // One second of the multiplexer: the log's VHW before and after the compass's HDM.
  const auto second = [&] {
    const int before = nav.SentenceCount[SlotVHW];
    ASSERT_TRUE(mux.write((vhw + hdm + vhw).toLatin1()));
    ASSERT_TRUE(test::waitUntil([&] { return nav.SentenceCount[SlotVHW] >= before + 2; }));
    clock.advance(1);
  };
  for (int i = 0; i < 3; ++i) second();

  f.click(QStringLiteral("e_autopilot"));
  gpsauto* w = nullptr;
  for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
    if (auto* a = qobject_cast<gpsauto*>(sub->widget())) w = a;
  ASSERT_NE(w, nullptr);
  w->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();  // the test ticks it
  const QString caption = w->windowTitle();
  auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
  auto* lockCourse = w->findChild<QPushButton*>(QStringLiteral("Command1"));
  w->Timer1_Timer();
  EXPECT_EQ(label->text(), QStringLiteral("145°"));
  ASSERT_TRUE(lockCourse->isEnabled());
  lockCourse->click();
  ASSERT_TRUE(w->CourseLocked());

  for (int tick = 0; tick < 19; ++tick) {
    SCOPED_TRACE(tick);
    second();
    autopilot.readFor(20);
    w->Timer1_Timer();
    const QStringList lines = test::SplitLines(autopilot.readFor(300));
    ASSERT_EQ(lines.size(), 1);
    const test::NmeaLine p = test::ParseNmea(lines.value(0).trimmed());
    ASSERT_TRUE(p.ok) << lines.value(0).toStdString();
    EXPECT_EQ(p.name, QStringLiteral("APB"));
    // Valid, on the locked heading: no cross-track from a heading of 0.
    EXPECT_EQ(p.field(1) + p.field(2) + p.field(15), QStringLiteral("AAA"));
    EXPECT_EQ(p.field(3), QStringLiteral("0.0"));
    EXPECT_EQ(p.field(13), QStringLiteral("145.0"));
    EXPECT_EQ(label->text(), QStringLiteral("145°"));
    EXPECT_NE(label->text(), AutopilotHeadingLostText());
    EXPECT_EQ(w->windowTitle(), caption);
  }
  f.w->refreshFromShared();
  EXPECT_EQ(f.w->panel(12)->text(), QStringLiteral("145.0°"));  // the status bar's heading
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  f.w->input()->StopCommunication();
}

}  // namespace
}  // namespace bw
