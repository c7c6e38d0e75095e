#pragma once
// The whole chart on screen, for a drawing of its own (the track overview): its size, its
// own conversion from a pixel of the whole picture to a position, and the whole picture
// painted at a size asked for. The chart window paints only a block of a library or tiled
// chart, so its picture stands for the whole chart only on a plain picture chart.
#include <QImage>
#include <QSize>
#include <functional>

namespace bw {

struct WholeChart {
  double width = 0, height = 0;  // pixels of the whole chart at actual size
  // Pixel of the whole chart (from its top-left corner, fractions allowed) -> position;
  // false where the chart gives none.
  std::function<bool(double x, double y, double& lat, double& lon)> position;
  // The whole chart scaled to `size`, north where the chart has its top; null when it
  // cannot be painted.
  std::function<QImage(QSize size)> picture;
};

}  // namespace bw
