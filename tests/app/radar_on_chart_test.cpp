// The radar's picture on the chart of the real main window: the cursor goes when the radar
// falls silent, also without other input, and neither it nor the targets stay at their old
// points when the chart changes; a target that stops reporting reads lost in its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "../nmea/nmeatestsupport.h"
#include "fixclock.h"
#include "geodesy/sailing.h"
#include "guidance/gpsradar.h"
#include "guidance/radartarget.h"
#include "mainwithchart.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// A second picture chart, of Sydney harbour: 16 000 km from the first.
void AddFarawayChart(test::MainWithChart& m) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 240, 200));
  const QString path = m.f.home.programFolder() + QStringLiteral("/sydney.png");
  ASSERT_TRUE(image.save(path));
  const test::RefPoint p[3] = {
      {-33.85, 151.2, 200, 150}, {-33.85, 151.2 + 1 / 60.0, 300, 150}, {-33.85 + 1 / 60.0, 151.2, 200, 50}};
  test::AddChart(*m.db, 8, QStringLiteral("Sydney"), path, false, 0, p, 100, 100);
}

void Open(test::MainWithChart& m, const QString& name) {
  shared().chart.ChartName = name;
  shared().chart.RequestLoadChart = true;
  m.chartWin->Timer2_Timer();
  ASSERT_EQ(shared().chart.ChartName, name);
}

bool CursorShown(const ChartPicture& chart) {
  return chart.cursor.visible || chart.range.visible || chart.cursorline.visible;
}

class RadarOnTheChart : public ::testing::Test {
 protected:
  void SetUp() override {
    nmea::NmeaInput::ResetInputData();  // as starting the input does
    auto& nav = shared().nav;
    Measured(nav).CurrentLat = 52.5f;  // the middle of the harbour chart
    Measured(nav).CurrentLon = 4.5f;
    RecordFix(nav, FixCurrencyNow());  // a current fix: the targets are placed from it
    shared().mainwin.InputLabel = QStringLiteral("Gps");
  }
  test::MainWithChart m;
  test::ScopedFixClock clock;  // the radar's reports age on it
};

TEST_F(RadarOnTheChart, TheCursorGoesWithTheRadarAndIsNeverCarriedToAnotherChart) {
  auto& nav = shared().nav;
  ChartPicture& chart = *m.chartWin->chart();
  const QString rsd = QStringLiteral("$RARSD,0,0,0,0,0,0,0,0,1.5,90.0,0.5,N,N");
  test::Handle(rsd);
  m.chartWin->Timer1_Timer();
  ASSERT_TRUE(chart.cursor.visible);
  EXPECT_NEAR(chart.cursor.rect.center().x(), 200 * 15, 1);

  // The radar falls silent and the other input with it: the housekeeping zeroes the count
  // after ten seconds and the picture goes, though no track tick acts any more.
  shared().mainwin.InputLabel.clear();
  clock.advance(11);
  m.f.w->housekeeping().tick(QDateTime::currentDateTime());
  ASSERT_EQ(nav.SentenceCount[SlotRSD], 0);
  m.chartWin->Timer1_Timer();
  m.chartWin->Timer2_Timer();
  EXPECT_FALSE(CursorShown(chart));

  // Shown again, then a chart on the other side of the earth opened while the radar still
  // counts: the cursor belongs to the harbour, not to the same points of Sydney's picture.
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  RecordFix(nav, FixCurrencyNow());
  test::Handle(rsd);
  m.chartWin->Timer1_Timer();
  ASSERT_TRUE(chart.cursor.visible);
  AddFarawayChart(m);
  Open(m, QStringLiteral("Sydney"));
  EXPECT_FALSE(CursorShown(chart));
  // Back on the harbour chart it is where the radar was.
  Open(m, QStringLiteral("Harbour"));
  ASSERT_TRUE(chart.cursor.visible);
  EXPECT_NEAR(chart.cursor.rect.center().x(), 200 * 15, 1);
  EXPECT_NEAR(chart.cursor.rect.center().y(), 150 * 15, 1);
}

TEST_F(RadarOnTheChart, TargetsMoveWithTheChartWhenItIsZoomed) {
  // A buoy half a minute north of the middle: 50 pixels above it at 100 %.
  test::Handle(QStringLiteral("$RATLL,07,5230.500,N,00430.000,E,BUOY,094736,T,"));
  m.chartWin->Timer2_Timer();
  const auto mark = [&] {
    const auto marks = m.chartWin->overlays().of(OverlayArray::rmarks);
    return marks.size() == 1 ? marks.front()->rect.center() : QPointF(-1, -1);
  };
  EXPECT_NEAR(mark().x(), 200 * 15, 1);
  EXPECT_NEAR(mark().y(), 100 * 15, 1);
  shared().chart.ZoomRequest = 200;
  m.chartWin->Timer2_Timer();
  ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, 2.0f);
  m.chartWin->Timer2_Timer();  // the next request tick
  EXPECT_NEAR(mark().x(), 400 * 15, 1);
  EXPECT_NEAR(mark().y(), 200 * 15, 1);
}

// A GPS, a compass and a radar each second; the GPS and compass are cut while the radar goes
// on and its target closes. The target's mark and label leave the chart once no fix and
// heading of now place it (the housekeeping ticking between the reports and the chart's
// request timer, as in the main window), and come back where its latest report puts it.
TEST_F(RadarOnTheChart, ATargetNoLongerPlacedLeavesTheChartAndComesBackAtItsLatestRange) {
  int second = 0;
  const auto run = [&](bool gpsAndCompass, const char* range) {
    clock.advance(1);
    if (gpsAndCompass) {
      const QString t = QTime(12, 0).addSecs(second).toString(QStringLiteral("hhmmss"));
      test::Handle(QStringLiteral("$GPGGA,%1,5230.0000,N,00430.0000,E,1,08,0.9,1,M,46,M,,").arg(t));
      test::Handle(QStringLiteral("$HEHDT,0.0,T"));
    }
    ++second;
    test::Handle(QStringLiteral("$RATTM,01,%1,45.0,R,0,0,T,0,0,N,TGT1,T,,,A").arg(QLatin1String(range)));
    shared().nav.InputSeen = true;  // the radar keeps the port busy
    m.f.w->housekeeping().tick(QDateTime::currentDateTime());
    m.chartWin->Timer2_Timer();
  };
  const auto labels = [&] {
    QStringList out;
    for (const auto* label : m.chartWin->overlays().of(OverlayArray::rdescr)) out << label->text;
    return out;
  };
  // Where the chart draws a target `nm` nautical miles on 45° true from the vessel in the
  // middle of the harbour: a minute of latitude or longitude is 100 pixels.
  const auto expectedMark = [](double nm) {
    NavCalcRecord nc{.FromLat = 52.5, .FromLon = 4.5, .Course = 45, .Distance = nm};
    RhumbLineDestination(nc);
    return QPointF(200 + (nc.ToLon - 4.5) * 6000, 150 - (nc.ToLat - 52.5) * 6000) * 15;
  };
  const auto mark = [&] {
    const auto marks = m.chartWin->overlays().of(OverlayArray::rmarks);
    return marks.size() == 1 ? marks.front()->rect.center() : QPointF(-1, -1);
  };

  for (int i = 0; i < 5; ++i) run(true, "0.5");
  ASSERT_EQ(labels(), QStringList{QStringLiteral("1 TGT1")});
  EXPECT_NEAR(mark().x(), expectedMark(0.5).x(), 2 * 15);
  EXPECT_NEAR(mark().y(), expectedMark(0.5).y(), 2 * 15);

  for (int s = 1; s <= 70; ++s) {
    run(false, s <= 20 ? "0.25" : "0.1");
    if (s == 12 || s == 20 || s == 40 || s == 70) EXPECT_EQ(labels(), QStringList()) << s << " s after the cut";
  }
  run(true, "0.1");
  ASSERT_EQ(labels(), QStringList{QStringLiteral("1 TGT1")});
  EXPECT_NEAR(mark().x(), expectedMark(0.1).x(), 2 * 15);
  EXPECT_NEAR(mark().y(), expectedMark(0.1).y(), 2 * 15);
}

TEST_F(RadarOnTheChart, ATargetThatStopsReportingReadsLostInItsWindow) {
  auto& nav = shared().nav;
  // Target 5, a mile north, closing: nearest 0.5 Nm in 12 minutes.
  test::Handle(QStringLiteral("$RATTM,05,1.0,0.0,T,6.0,180.0,T,0.5,12.0,N,FERRY,T,,094736,A"));
  ASSERT_EQ(nav.RadarTargetCount, 2);
  const QDateTime received = nav.RadarTargets[1].TargetReceived;
  m.chartWin->Timer2_Timer();
  const auto labels = m.chartWin->overlays().of(OverlayArray::rdescr);
  ASSERT_EQ(labels.size(), 1u);
  const QPoint at = (labels.front()->rect.center() / 15).toPoint();

  // While the window is open the radar stops: the housekeeping marks the target lost and
  // the chart's next request tick removes it, before the window refreshes.
  QStringList statuses, kept;
  QTimer::singleShot(300, [&] {
    auto* w = qobject_cast<gpsradar*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    const auto value = [&](int row) { return w->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(row))->text(); };
    w->Timer1_Timer();
    statuses << value(RadarStatus);
    for (int seconds : {13, 25, 60}) {
      clock.now = received.addSecs(seconds);
      m.f.w->housekeeping().tick(QDateTime::currentDateTime());
      m.chartWin->Timer2_Timer();
      w->Timer1_Timer();
      statuses << value(RadarStatus);
    }
    kept << value(RadarNumber) << value(RadarCpa) << value(RadarTcpa);
    w->close();
  });
  QTest::mouseMove(m.chartWin->chart(), at);
  QTest::mouseClick(m.chartWin->chart(), Qt::LeftButton, {}, at);
  QTest::qWait(600);
  EXPECT_EQ(nav.RadarTargetCount, 1) << "the chart removed the lost target";
  EXPECT_EQ(statuses, QStringList({QStringLiteral("Tracking"), QStringLiteral("Lost"), QStringLiteral("Lost"),
                                   QStringLiteral("Lost")}));
  EXPECT_EQ(kept, QStringList({QStringLiteral("5"), QStringLiteral(" 0.5 Nm"), QStringLiteral(" 12 Minutes")}))
      << "its last values stay";
}

}  // namespace
}  // namespace bw
