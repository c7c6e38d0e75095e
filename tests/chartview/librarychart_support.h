#pragma once
// Library charts for the chart window tests: the chart libraries built with the tests, and
// catalogue rows for a real BSB chart.
#include <QCoreApplication>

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

}  // namespace bw::test
