#pragma once
// Library charts for the chart window tests: the chart libraries built with the tests, and
// catalogue rows for a real BSB chart.
#include <QCoreApplication>
#include <QSize>

#include "chartview/chartlibs.h"
#include "chartview/sdkbridge.h"
#include "chartwindow_support.h"

namespace bw::test {

inline void UseBuiltLibraries() {
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
}

// A Charts row for a library chart, with three reference points the bridge gives for
// three corners of it, as the chart import enters them.
inline bool AddLibraryChart(jet::Database& db, int id, const QString& name, const QString& path) {
  int32_t handle = 0;
  const void* header = nullptr;
  sdk::ChartInfo info;
  if (sdk::Open(path, handle, header, info) < 0) return false;
  const double px[3][2] = {{0, 0}, {double(info.width), 0}, {0, double(info.height)}};
  RefPoint p[3];
  for (int i = 0; i < 3; ++i) {
    double lat = 0, lon = 0;
    sdk::XYToLatLon(px[i][0], px[i][1], header, lat, lon);
    p[i] = {lat, lon, px[i][0], px[i][1]};
  }
  sdk::Close(handle);
  AddChart(db, id, name, path, true, 0, p);
  return true;
}

// A library chart entered without any scale or reference point, as a bare catalogue row.
inline void AddBareLibraryChart(jet::Database& db, int id, const QString& name, const QString& path) {
  db.ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, Scale, bsb, mercator, datum) "
                                  "VALUES (?1, ?2, ?3, '80000', -1, 0, 0)"),
                   {id, name, path});
}

// The position at a fraction (fx, fy) of a library chart's width and height, by the chart's
// own geo-reference, and the chart's size in pixels; false when the chart cannot be opened.
inline bool ChartFractionPosition(const QString& chart, double fx, double fy, double& lat, double& lon,
                                  QSize* size = nullptr) {
  int32_t h = 0;
  const void* hdr = nullptr;
  sdk::ChartInfo info;
  if (sdk::Open(chart, h, hdr, info) < 0) return false;
  sdk::XYToLatLon(fx * info.width, fy * info.height, hdr, lat, lon);
  if (size) *size = QSize(info.width, info.height);
  sdk::Close(h);
  return true;
}

}  // namespace bw::test
