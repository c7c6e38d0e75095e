#pragma once
// Shared set-up of the chart window tests: a fresh state with the settings an empty
// settings store gives, a frame the window fills, and a database with a Charts table.
#include <QImage>
#include <QWidget>
#include <memory>

#include "chartview/gpschart.h"
#include "platform/jet/database.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

inline void ChartSettings() {
  auto& s = shared().settings;
  s.TrackInterval = 1;
  s.Tracking = -1;
  s.ShowTrack = -1;
  s.ChartAccuracy = 100;
  s.ViewMargin = 0.25f;
  s.CenterChart = true;
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.WidthPosition = 1;
  s.WidthCurrentTrack = 2;
  s.ColorCurrentTrack = 0x0000ff;  // red
  s.ColorPosition = 0x800000;
  s.GridDistance = 0.5f;
  s.ShowCircles = -1;
  s.WidthCircles = 1;
  s.ColorCircles = 0x808080;
}

// A database in the program folder with the Charts and Datums columns the window reads.
inline std::shared_ptr<jet::Database> ChartDatabase(const QString& folder) {
  auto db = jet::Database::Create(folder + QStringLiteral("/charts.db"));
  db->ExecuteNative(QStringLiteral(
      "CREATE TABLE Charts (chart INTEGER PRIMARY KEY, description TEXT COLLATE NOCASE UNIQUE, bitmap TEXT, "
      "Scale TEXT, bsb INTEGER, mercator INTEGER, latitude1 REAL, longitude1 REAL, x1 REAL, y1 REAL, "
      "latitude2 REAL, longitude2 REAL, x2 REAL, y2 REAL, latitude3 REAL, longitude3 REAL, x3 REAL, y3 REAL, "
      "milelat REAL, milelon REAL, datum INTEGER, latmin REAL, latmax REAL, lonmin REAL, lonmax REAL, maxx REAL, maxy "
      "REAL, "
      "depth TEXT, revised TEXT)"));
  db->ExecuteNative(
      QStringLiteral("CREATE TABLE Datums (datum INTEGER PRIMARY KEY, ellipse INTEGER, description TEXT)"));
  return db;
}

// A three-point chart row: picture pixels (x, y) and their positions.
struct RefPoint {
  double lat, lon, x, y;
};
inline void AddChart(jet::Database& db, int id, const QString& name, const QString& bitmap, bool bsb, int mercator,
                     const RefPoint (&p)[3], double milelat = 0, double milelon = 0) {
  db.ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, Scale, bsb, mercator, "
                                  "latitude1, longitude1, x1, y1, latitude2, longitude2, x2, y2, latitude3, "
                                  "longitude3, x3, y3, milelat, milelon, datum, depth, revised) VALUES "
                                  "(?1, ?2, ?3, '50000', ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                                  "?16, ?17, ?18, ?19, 0, 'Meters', '2024')"),
                   {id, name, bitmap, bsb ? -1 : 0, mercator, p[0].lat, p[0].lon, p[0].x, p[0].y, p[1].lat, p[1].lon,
                    p[1].x, p[1].y, p[2].lat, p[2].lon, p[2].x, p[2].y, milelat, milelon});
}

// The window in a frame of the given size, loaded.
struct ChartWindow {
  explicit ChartWindow(int width = 800, int height = 600) {
    frame = std::make_unique<QWidget>();
    frame->resize(width, height);
    frame->show();
    window = new gpschart(frame.get(), frame.get());
  }
  std::unique_ptr<QWidget> frame;
  gpschart* window = nullptr;
};

}  // namespace bw::test
