// The chart window's scroll-bar thumbs dragged with the mouse in the real main window, on
// every kind of chart and at several zooms: a thumb dragged right or down brings in what
// lies east or south, by the distance the thumb travelled. Measured on what the user sees:
// the screenshot of the view, the part of the picture in its middle and the position there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartlibs.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/marvessa_builder.h"
#include "chartview/screenconvert.h"
#include "mainwithchart.h"
#include "pictureshifts.h"

namespace bw {
namespace {

QStyleOptionSlider BarOption(const QScrollBar& bar) {
  QStyleOptionSlider opt;
  opt.initFrom(&bar);
  opt.subControls = QStyle::SC_None;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = bar.orientation();
  opt.minimum = bar.minimum();
  opt.maximum = bar.maximum();
  opt.sliderPosition = bar.sliderPosition();
  opt.sliderValue = bar.value();
  opt.singleStep = bar.singleStep();
  opt.pageStep = bar.pageStep();
  if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return opt;
}

QRect BarPart(const QScrollBar& bar, QStyle::SubControl part) {
  const QStyleOptionSlider opt = BarOption(bar);
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

// How far the thumb can travel along its groove, pixels.
int ThumbRoom(const QScrollBar& bar) {
  const QRect groove = BarPart(bar, QStyle::SC_ScrollBarGroove), thumb = BarPart(bar, QStyle::SC_ScrollBarSlider);
  return bar.orientation() == Qt::Horizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
}

// Drags the thumb `by` pixels along its bar in small moves, as a hand does.
void DragThumb(QScrollBar& bar, int by) {
  const QPoint from = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
  const QPoint unit = bar.orientation() == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
  // The pointer comes to the thumb over the chart, through the edge of the view.
  if (QWidget* chart = bar.parentWidget()->findChild<QWidget*>(QStringLiteral("chart"))) {
    const QPoint across = bar.orientation() == Qt::Horizontal ? QPoint(0, -12) : QPoint(-12, 0);
    for (const QPoint p : {from + across * 4, from + across * 2, from + across})
      QTest::mouseMove(chart, chart->mapFromGlobal(bar.mapToGlobal(p)));
  }
  QTest::mouseMove(&bar, from);
  QTest::mousePress(&bar, Qt::LeftButton, {}, from);
  for (int moved = 0; moved < by;) {
    moved = std::min(by, moved + 4);
    QTest::mouseMove(&bar, from + unit * moved);
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, from + unit * by);
  QApplication::processEvents();
}

// What the user sees: the viewport's picture, the point of the chart picture in its
// middle (pixels), and the position there.
struct Seen {
  QImage shot;
  QPoint middle;
  double lat = 0, lon = 0;
};
Seen Look(gpschart& w) {
  Seen s;
  s.shot = w.bg()->grab().toImage();
  s.middle = w.chart()->mapFrom(w.bg(), w.bg()->rect().center());
  PictureToLatLon(float(s.middle.x() * kTwipsPerPixel), float(s.middle.y() * kTwipsPerPixel), s.lat, s.lon);
  return s;
}

struct Kind {
  const char* name;
  int zoom;  // percent
  // Enters the chart in the database (in `folder`) and names it; false to skip.
  std::function<bool(jet::Database& db, const QString& folder, QString& name, double& lat, double& lon)> enter;
};

bool EnterLibraryChart(jet::Database& db, const QString&, QString& name, double& lat, double& lon) {
  const QString kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
  if (kap.isEmpty()) return false;
  test::UseBuiltLibraries();
  name = QStringLiteral("Approaches to San Diego");
  return test::AddLibraryChart(db, 3, name, kap) && test::ChartFractionPosition(kap, 0.5, 0.5, lat, lon);
}

// 3000 x 2400 pixels with a pattern that shows every shift, north-up over 54..50 N, 0..5 E.
bool EnterPictureChart(jet::Database& db, const QString& folder, QString& name, double& lat, double& lon) {
  QImage image(3000, 2400, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7 + y * 3) % 256, (x * 13) % 251, (y * 11) % 241);
  }
  const QString path = folder + QStringLiteral("/pattern.png");
  if (!image.save(path)) return false;
  const test::RefPoint p[3] = {{54, 0, 0, 0}, {54, 5, 3000, 0}, {50, 0, 0, 2400}};
  name = QStringLiteral("Pattern");
  test::AddChart(db, 7, name, path, false, 0, p);
  lat = 52, lon = 2.5;
  return true;
}

// The same area as 5 x 4 tiles of 600 pixels.
bool EnterTiledChart(jet::Database& db, const QString& folder, QString& name, double& lat, double& lon) {
  test::WdfFields f;
  const QString header = folder + QStringLiteral("/north.wdf");
  test::WriteBytes(header, test::WdfHeaderBytes(f));
  test::WriteTiles(folder, QStringLiteral("north"), f.rows, f.columns, 16);
  const test::RefPoint p[3] = {{54, 0, 0, 0}, {54, 5, 3000, 0}, {50, 0, 0, 2400}};
  name = QStringLiteral("North");
  test::AddChart(db, 9, name, header, false, 0, p);
  lat = 52, lon = 2.5;
  return true;
}

TEST(ChartScrollThumbs, AThumbDraggedRightOrDownBringsInWhatLiesEastOrSouth) {
  const Kind kinds[] = {
      {"library chart", 100, EnterLibraryChart}, {"library chart", 75, EnterLibraryChart},
      {"library chart", 150, EnterLibraryChart}, {"picture chart", 100, EnterPictureChart},
      {"picture chart", 150, EnterPictureChart}, {"picture chart", 50, EnterPictureChart},
      {"tiled chart", 100, EnterTiledChart},
      {"track sheet", 100, nullptr},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(testing::Message() << k.name << " at " << k.zoom << " %");
    test::AppWindow f;
    test::ChartSettings();
    auto db = test::ChartDatabase(f.home.programFolder());
    shared().db.MainDb = db;
    QString name;
    double lat = 52, lon = 2.5;
    if (k.enter && !k.enter(*db, f.home.programFolder(), name, lat, lon)) {
      ADD_FAILURE() << "the chart could not be entered (real data missing?)";
      continue;
    }
    gpschart* window = test::ShowChartWindow(f, name, lat, lon, QSize(1400, 1100));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(shared().chart.TracksheetShown, k.enter == nullptr) << f.sink.lastText().toStdString();
    if (k.zoom != 100) {
      shared().chart.ZoomRequest = int16_t(k.zoom);
      window->Timer2_Timer();
    }
    ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, k.zoom / 100.0f);
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));

    for (QScrollBar* bar : {window->HScroll1(), window->VScroll1()}) {
      const bool horizontal = bar == window->HScroll1();
      SCOPED_TRACE(horizontal ? "horizontal thumb dragged right" : "vertical thumb dragged down");
      // Every chart here is larger than the view; the track sheet may fit it.
      if (!k.enter && (!bar->isEnabled() || bar->maximum() < 20)) continue;
      ASSERT_GE(bar->maximum(), 20) << "the chart reaches beyond the view";
      bar->setValue(0);
      QApplication::processEvents();
      const int room = ThumbRoom(*bar);
      ASSERT_GT(room, 10);
      // Far enough to see, short of the bar's end; the screenshot compares up to 250 pixels.
      const int travel = std::max(2, std::min(room / 3, 250 * room / bar->maximum() / 2));
      const int expected = QStyle::sliderValueFromPosition(0, bar->maximum(), travel, room);
      const Seen before = Look(*window);
      DragThumb(*bar, travel);
      const Seen after = Look(*window);
      const int moved = bar->value();
      EXPECT_NEAR(moved, expected, 2) << "the view goes as far as the thumb";
      const int shift = horizontal ? after.middle.x() - before.middle.x() : after.middle.y() - before.middle.y();
      EXPECT_EQ(shift, moved) << "the middle of the view shows the picture that far on";
      EXPECT_EQ(horizontal ? after.middle.y() : after.middle.x(), horizontal ? before.middle.y() : before.middle.x());
      if (horizontal) {
        EXPECT_GT(after.lon, before.lon) << "east comes in";
      } else {
        EXPECT_LT(after.lat, before.lat) << "south comes in";
      }
      const std::vector<int> shifts = test::PictureShifts(before.shot, after.shot, horizontal, 250);
      EXPECT_NE(std::find(shifts.begin(), shifts.end(), -moved), shifts.end())
          << "the picture on the screen moved " << -moved << " pixels";
      EXPECT_TRUE(window->viewMovedByUser());
    }
    window->Unload();
    shared().db.MainDb.reset();
    chartlibs::reset();
  }
}

}  // namespace
}  // namespace bw
