// The satellite status window and the instruments' GPS tab when one source follows another: a
// receiver that sends GSA and GSV, Communication stopped, then a yacht's recording replayed
// that sends GLL, VTG and only empty GSV. Eight seconds into the replay neither window shows
// the receiver's fix, dilutions or satellites.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "../nmea/nmeatestsupport.h"
#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsstatus.h"
#include "platform/ui/messagebox.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "testsupport.h"

namespace bw {
namespace {

QString text(QWidget* w, const QString& name) {
  auto* l = w->findChild<QLabel*>(name);
  return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}

int barsShown(gpsstatus& w) {
  int shown = 0;
  for (int i = 0; i < gpsstatus::kBars; ++i)
    if (w.findChild<QFrame*>(QStringLiteral("svbar(%1)").arg(i))->isVisibleTo(&w)) ++shown;
  return shown;
}

QString receiverSecond(int s) {
  const QString t = QTime(9, 50).addSecs(s).toString(QStringLiteral("hhmmss"));
  QString out;
  for (QString l : {QStringLiteral("$GPRMC,%1,A,6004.000,N,02330.000,E,5.0,220.0,150724,,,A").arg(t),
                    QStringLiteral("$GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.8,1.0,1.5"),
                    QStringLiteral("$GPGSV,2,1,08,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45"),
                    QStringLiteral("$GPGSV,2,2,08,05,60,040,44,06,30,120,38,07,12,200,36,08,50,280,42")})
    out += AppendNmeaChecksum(l) + QStringLiteral("\r\n");
  return out;
}

TEST(SatelliteSources, AReplayWithEmptyGsvAfterAReceiverShowsNoneOfTheReceiversSky) {
  const QString log = test::realData(QStringLiteral("nmea/signalk/plaka_head2000.log"));
  BW_REQUIRE_REALDATA(log);
  test::ScopedHome home;
  test::FreshNmeaState fresh;
  ui::ScopedRecordingSink messages;
  test::ScopedFixClock clock;
  nmea::NmeaInput input;
  gpsstatus status;
  gpsinstr panel;
  status.Timer1()->stop();

  for (int s = 0; s < 10; ++s, clock.advance(1)) test::Feed(input, receiverSecond(s));
  status.Timer1_Timer();
  panel.Timer1_Timer();
  ASSERT_EQ(text(&status, QStringLiteral("fixstatus")), QStringLiteral("Automatic 3D"));
  ASSERT_EQ(text(&status, QStringLiteral("hdop")), QStringLiteral(" 1"));
  ASSERT_EQ(barsShown(status), 8);
  ASSERT_EQ(text(&panel, QStringLiteral("Label2(24)")), QStringLiteral("1"));

  input.StopCommunication();
  shared().settings.TestInterval = 16;  // the recording's own rate: 16 lines a second
  ASSERT_TRUE(input.OpenTestInput(log));
  input.testtimer()->stop();
  input.rectimer()->stop();
  for (int tick = 1; tick <= 8 * 16; ++tick) {
    clock.advance(1.0 / 16);
    input.TestTimerTick();
    if (tick % 8 == 0) input.DispatcherPass();
  }
  status.Timer1_Timer();
  panel.Timer1_Timer();
  // The replay runs: its own fix and depth are there.
  ASSERT_TRUE(Readings().Fix().has_value());
  ASSERT_TRUE(Readings().Depth().has_value());
  EXPECT_EQ(text(&status, QStringLiteral("fixstatus")), QString());
  for (const char* dop : {"pdop", "hdop", "vdop"}) EXPECT_EQ(text(&status, QLatin1String(dop)), QString()) << dop;
  EXPECT_EQ(barsShown(status), 0);
  for (int i = 0; i < gpsstatus::kBars; ++i)
    EXPECT_EQ(text(&status, QStringLiteral("svnr(%1)").arg(i)), QString()) << "the earlier sky's satellite " << i;
  EXPECT_TRUE(status.skyPlot()->markers().empty());
  EXPECT_EQ(text(&panel, QStringLiteral("Label2(24)")), QStringLiteral("--"));
  EXPECT_EQ(test::Bad(SlotGSV), 0);
  input.StopTestInput();
}

}  // namespace
}  // namespace bw
