#pragma once
// The graduation strips along the chart window: longitudes along the top, latitudes along
// the left edge, one tick per whole minute, labelled by degrees and (when there is room)
// minutes, with finer unlabelled ticks on large-scale charts.
//
// The ticks are computed without widgets (ComputeRulers), then painted into the strips'
// kept pictures (RulerStrip).
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "store/state/chart.h"

namespace bw {

// Strip thickness in twips, and where a point of the chart lies on a strip: the strips
// begin 348 twips before the chart picture, less one pixel.
inline constexpr double kRulerStrip = 348;

struct RulerTick {
  double at = 0;      // along the strip, twips
  double length = 0;  // twips
  QString label;      // empty: no label
};

struct RulerMarks {
  std::vector<RulerTick> ticks;  // whole minutes, in drawing order
  std::vector<double> fine;      // finer ticks (50 twips long), positions along the strip
};

struct Rulers {
  RulerMarks longitudes, latitudes;
};

using ScreenToPosition = std::function<void(float x, float y, double& lat, double& lon)>;

// The ticks for the chart calibrated by `cal` on strips `hLength` and `vLength` twips long
// (their scale width and height); `pixel`: one pixel in twips. `toPosition` converts a
// point of the chart picture (twips) to a position. Empty unless both scales are at least
// 1 and the chart is not tiled. A tick stands where the picture's top edge (left edge)
// passes a whole minute of longitude (latitude), on rotated and upside-down charts too,
// in the order of the strip; a strip never takes more ticks than it has room for.
Rulers ComputeRulers(const ChartCalibration& cal, bool tiledChart, const ScreenToPosition& toPosition, double hLength,
                     double vLength, double pixel);

// The calibration the rulers start from. A chart read through the library, or one whose
// row holds no scales, is graduated from its own geo-reference as shown: the picture's
// top-left corner becomes reference point 1 and the scales are measured across the
// picture (`width` x `height` twips) in minutes of longitude and of meridional parts.
// Any other chart keeps its own calibration. Nothing usable (scales below 1) when the
// picture gives no measurable extent.
ChartCalibration RulerCalibration(const ChartCalibration& cal, bool bySdk, double width, double height,
                                  const ScreenToPosition& toPosition);

// A strip that keeps what was drawn on it (a persistent bitmap) until it is cleared.
class RulerStrip : public QWidget {
  Q_OBJECT
 public:
  explicit RulerStrip(const QString& name, bool vertical, QWidget* parent = nullptr);
  void clear();
  // Draws the marks with labels in Arial: across the strip for the top ruler, reading
  // upwards for the left one. `measure` gives a label's width in twips.
  void draw(const RulerMarks& marks, const std::function<double(const QString&)>& measure);
  const QImage& picture() const { return picture_; }
  const RulerMarks& marks() const { return marks_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool vertical_;
  QImage picture_;
  RulerMarks marks_;
};

}  // namespace bw
