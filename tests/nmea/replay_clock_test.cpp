// A replayed recording's own clock through the real sentence handlers: two sessions of one day
// in one file (forward or back in time), and a ZDA an hour apart from the RMC. At every rate
// the fix stays current, and the distance log runs only over what was sailed while it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "clockjumprecordings.h"
#include "fixclock.h"
#include "lookingsink.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmeatestsupport.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

TEST(ReplayClock, AJumpOrAnotherClockAddsNothingAtEveryRate) {
  test::ScopedHome home;
  test::FreshNmeaState fresh;
  ui::ScopedRecordingSink messages;
  test::ScopedFixClock clock;
  QTemporaryDir dir;
  NmeaInput input;
  NavigationState& n = shared().nav;
  const std::vector<test::ClockJumpRecording> recordings = test::ClockJumpRecordings(40);
  for (const auto& rec : recordings) {
    const QString path = dir.filePath(QStringLiteral("day.TST"));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      for (const QString& l : rec.lines) f.write(l.toLatin1() + "\r\n");
    }
    for (int rate : {1, 2, 5, 10, 20, 50}) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 lines a second").arg(QLatin1String(rec.what)).arg(rate).toStdString());
      shared().settings.TestInterval = int16_t(rate);
      ASSERT_TRUE(input.OpenTestInput(path));
      input.testtimer()->stop();
      input.rectimer()->stop();
      const qint64 step = 1000 / rate;
      qint64 elapsed = 0, nextPass = 500, nextSecond = 1000;
      int stale = 0;
      // Until the end of the file stops the replay.
      while (shared().mainwin.menu(QStringLiteral("t_input")).checked) {
        clock.advance(step / 1000.0);
        elapsed += step;
        input.TestTimerTick();
        for (; elapsed >= nextPass && shared().mainwin.CommOn; nextPass += 500) {
          input.DispatcherPass();
          if (n.Source.Lines > 3 && !FixIsCurrent()) ++stale;
        }
        for (; elapsed >= nextSecond; nextSecond += 1000) IntegrateLogDistance();
      }
      IntegrateLogDistance();  // the housekeeping ticks on after the end
      EXPECT_EQ(stale, 0);
      EXPECT_EQ(RecordingElapsedMs(n), qint64(rec.sailedS * 1000));
      EXPECT_NEAR(RecordingSailedNm(n), 5.0 * rec.sailedS / 3600, 1e-6);
      EXPECT_NEAR(n.LogDistance, 5.0 * rec.sailedS / 3600, 1e-5);
    }
  }
}

}  // namespace
}  // namespace bw::nmea
