// Charts, zones, waypoint searches and the chart choice at the 180th meridian, with a real
// chart moved across it: 14988_2 with its REF and PLY longitudes moved so that its middle
// lies on 180°, once north and once south of the equator, imported by the BSB wizard, by
// the folder importer, and a chart information file of the same place. The same checks run
// at San Diego with the real SanDiego_2 as the control.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "bsbsupport.h"
#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbfolderimport.h"
#include "chartimport/chartinfoimport.h"
#include "chartview/chartchoice.h"
#include "chartview/chartrow.h"
#include "chartview/overlaylogic.h"
#include "navobjects/selections.h"
#include "platform/jet/recordset.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr double kMinute = 1 / 60.0;
// 179°59.9'E and 179°59.9'W.
constexpr double kEast = 180 - 0.1 * kMinute, kWest = -kEast;

// Moves the real chart's middle (48.124 N, 91.591 W) onto 180°.
constexpr double kLonShift = 180 + 91.591;

QString Noaa(const QString& name) { return test::realData(QStringLiteral("charts/noaa/") + name); }

enum class Source { Wizard, Folder, ChartInfo };

class DateLine : public test::BsbFixture {
 protected:
  void SetUp() override {
    test::BsbFixture::SetUp();
    if (Noaa(QStringLiteral("14988_2.KAP")).isEmpty()) GTEST_SKIP() << "../shared/realdata is absent";
    ASSERT_TRUE(dir_.isValid());
    exec(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES ('G')"));
    group_ = lastId();
    exec(QStringLiteral("INSERT INTO \"Waypoint types\" (description) VALUES ('T')"));
    type_ = lastId();
    shared().settings.SearchScale = -1;
    shared().chart.ChartBaseWidth = 9000;
    shared().chart.ChartBaseHeight = 6000;
  }
  void TearDown() override {
    if (shared().db.WaypointRs) shared().db.WaypointRs->Close();
    shared().db.WaypointRs.reset();
    test::BsbFixture::TearDown();
  }

  QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // Imports a chart file of dir_ as `source` does; returns its description.
  QString importBsb(Source source, const QString& name) {
    if (source == Source::Wizard) {
      bsbimport::WizardRun run;
      run.searchFolder = dir_.path() + QLatin1Char('/');
      run.chartDir = shared().settings.ChartDir;
      const bsbimport::ImportResult r = bsbimport::ImportBSBChart(*db_, name, 116, run);
      EXPECT_TRUE(r.ok) << r.statusText.toStdString();
    } else {
      bsbimport::FolderImportRun run;
      run.chosenDatum = 116;
      run.chartDir = shared().settings.ChartDir;
      bsbimport::DatumAnswers answers;
      EXPECT_TRUE(bsbimport::ImportFolderChart(*db_, path(name), run, answers, {}));
    }
    return lastDescription();
  }

  // A chart information file of one Mercator chart over the moved chart's place: its
  // corner points a picture's width apart across 180°.
  QString importChartInfo(double north, double south) {
    QImage(400, 400, QImage::Format_RGB32).save(path(QStringLiteral("across.png")));
    const QStringList l = {QStringLiteral("Brimwave Pro Chart Information 3.0"),
                           QString(),
                           QStringLiteral("Description = Across 180"),
                           QStringLiteral("ImageName = across.png"),
                           QStringLiteral("Mercator = True"),
                           QStringLiteral("Latitude1 = ") + QString::number(north, 'f', 6),
                           QStringLiteral("Longitude1 = 179.99"),
                           QStringLiteral("Latitude2 = ") + QString::number(south, 'f', 6),
                           QStringLiteral("Longitude2 = -179.99"),
                           QStringLiteral("X1 = 0"),
                           QStringLiteral("Y1 = 0"),
                           QStringLiteral("X2 = 400"),
                           QStringLiteral("Y2 = 400"),
                           QStringLiteral("Width = 400"),
                           QStringLiteral("Height = 400"),
                           QStringLiteral("TopMargin = 0"),
                           QStringLiteral("BottomMargin = 0"),
                           QStringLiteral("LeftMargin = 0"),
                           QStringLiteral("RightMargin = 0"),
                           QStringLiteral("Scale ="),
                           QStringLiteral("Depth ="),
                           QStringLiteral("RevisionDate ="),
                           QStringLiteral("Datum = WGS-84"),
                           QStringLiteral("End")};
    QFile f(path(QStringLiteral("across.chi")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(l.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    f.close();
    const ChartInfoImportResult r = ImportChartInfoData(*db_, f.fileName(), false, 3);
    EXPECT_EQ(r.stored, 1) << messages_.lastText().toStdString();
    return QStringLiteral("Across 180");
  }

  QString lastDescription() {
    const auto rows = db_->QueryNative(QStringLiteral("SELECT description FROM Charts ORDER BY chart DESC LIMIT 1"));
    return rows.isEmpty() ? QString() : rows.first().first().toString();
  }

  void waypoint(const QString& name, double lat, double lon) {
    exec(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\") "
                        "VALUES (?1, ?2, ?3, ?4, ?5)"),
         {name, lat, lon, type_, group_});
  }

  // The waypoints "Search waypoints" finds on the chart whose calibration is loaded.
  QStringList searched() {
    const QString sql = WaypointSelectionSql({group_}, {type_}, true, shared().chart.ChartCal);
    QStringList found;
    if (!ApplyWaypointSelection(sql)) return found;
    auto& rs = *shared().db.WaypointRs;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) found << rs.Field(QStringLiteral("description")).toString();
    return found;
  }

  // Opens the chart as the chart window loads it: its calibration from its row.
  void show(const QString& description) {
    auto& c = shared().chart;
    c.TracksheetShown = description.isEmpty();
    c.ChartName = description;
    const auto row = FindChartRow(description);
    ASSERT_TRUE(c.TracksheetShown || row) << description.toStdString();
    LoadChartCalibration(row ? &*row : nullptr);
  }

  void sail(double lat, double lon) {
    Measured(shared().nav).CurrentLat = float(lat);
    Measured(shared().nav).CurrentLon = float(lon);
  }

  // A zone of four corners 0.3' round (lat, lon), across 180° where the vessel is there.
  static std::vector<ZonePoint> zoneAround(double lat, double lon) {
    const double d = 0.3 * kMinute;
    auto at = [](double a, double o) {
      if (o > 180) o -= 360;
      if (o < -180) o += 360;
      return ZonePoint{a, o, 0};
    };
    return {at(lat + d, lon - d), at(lat + d, lon + d), at(lat - d, lon + d), at(lat - d, lon - d)};
  }

  QTemporaryDir dir_;
  int group_ = 0, type_ = 0;
};

// Every way a chart across 180° comes into the catalogue, both hemispheres, the vessel on
// both sides of the meridian: the chart is stored with its own few minutes, found by the
// chart choice, shows the zone round the vessel, finds the waypoints beside it, and is the
// chart the arrow key finds east of its western neighbour. San Diego, on the same
// catalogue, keeps its own chart.
TEST_F(DateLine, ChartsAcross180AreFoundAndShowZonesAndWaypointsAsAnyOther) {
  ASSERT_FALSE(Noaa(QStringLiteral("SanDiego_2.KAP")).isEmpty());
  QFile::copy(Noaa(QStringLiteral("SanDiego_2.KAP")), path(QStringLiteral("SanDiego_2.KAP")));
  const struct Hemisphere {
    const char* name;
    double latShift;
  } hemispheres[] = {{"north", 0}, {"south", -96.25}};
  const struct {
    Source source;
    const char* name;
  } sources[] = {{Source::Wizard, "wizard"}, {Source::Folder, "folder importer"}, {Source::ChartInfo, "chart info"}};

  for (const Hemisphere& h : hemispheres) {
    const double lat = 48.124 + h.latShift;  // the moved chart's middle
    const QString kap = QStringLiteral("across_%1.KAP").arg(QLatin1String(h.name));
    // Longitudes brought into -180..180, so the chart's own lines run across the meridian
    // as a real one's would.
    test::MovedChart(Noaa(QStringLiteral("14988_2.KAP")), path(kap), [&](double& a, double& o) {
      a += h.latShift;
      o += kLonShift;
      if (o > 180) o -= 360;
    });
    for (const auto& s : sources) {
      const std::string at = std::string(h.name) + ", " + s.name;
      exec(QStringLiteral("DELETE FROM \"Folder charts\""));
      exec(QStringLiteral("DELETE FROM Charts"));
      exec(QStringLiteral("DELETE FROM Waypoints"));
      messages_.clear();
      const QString sanDiego =
          importBsb(s.source == Source::Folder ? Source::Folder : Source::Wizard, QStringLiteral("SanDiego_2.KAP"));
      const QString across =
          s.source == Source::ChartInfo ? importChartInfo(lat + 0.006, lat - 0.006) : importBsb(s.source, kap);
      ASSERT_FALSE(across.isEmpty()) << at;
      // A neighbour just west of 180° whose east edge is the pointer's place below.
      const int westChart = addChart(QStringLiteral("West of 180"), {}, lat - 0.05, 179.9, lat + 0.05, 179.985);

      // Stored with its own range, as the chart information import keeps it.
      const auto bounds =
          db_->QueryNative(QStringLiteral("SELECT lonmin, lonmax FROM Charts WHERE description = ?1"), {across});
      ASSERT_EQ(bounds.size(), 1) << at;
      const double lonmin = bounds[0][0].toDouble(), lonmax = bounds[0][1].toDouble();
      EXPECT_GT(lonmin, 179.9) << at;
      EXPECT_LT(lonmax, -179.9) << at;
      EXPECT_NEAR(lonmin, -lonmax, 0.01) << at;  // its middle on the meridian

      // 179°59.6'E and 179°59.6'W: 0.3' and 0.5' from the vessel at 179°59.9'E.
      waypoint(QStringLiteral("East side"), lat + 0.1 * kMinute, 180 - 0.4 * kMinute);
      waypoint(QStringLiteral("West side"), lat - 0.1 * kMinute, -180 + 0.4 * kMinute);
      waypoint(QStringLiteral("Off the chart"), lat, 179.8);
      waypoint(QStringLiteral("San Diego"), 32.62, -117.12);
      waypoint(QStringLiteral("Greenwich"), lat, 0.005);

      for (double lon : {kEast, kWest}) {
        const std::string where = at + (lon > 0 ? ", vessel east" : ", vessel west");
        sail(lat, lon);
        // Search chart (detail).
        shared().chart.ChartName.clear();
        SearchChartInDatabase();
        EXPECT_EQ(shared().chart.ChartName.trimmed(), across) << where << ": " << messages_.lastText().toStdString();
        // The zone round the vessel is drawn (and so takes part in the alarm), and Search
        // waypoints finds the two beside it.
        show(across);
        EXPECT_TRUE(ZoneOnChart(zoneAround(lat, lon), shared().chart.ChartCal)) << where;
        EXPECT_EQ(searched(), (QStringList{"East side", "West side"})) << where;
        // The track sheet round the vessel, too.
        show(QString());
        EXPECT_TRUE(ZoneOnChart(zoneAround(lat, lon), shared().chart.ChartCal)) << where;
        EXPECT_EQ(searched(), (QStringList{"East side", "West side"})) << where;
      }
      // The arrow key at the east edge of the western neighbour opens the chart across 180°,
      // and at its west edge the neighbour again.
      shared().chart.ChartName = QStringLiteral("West of 180");
      SearchNextChart(QStringLiteral("E"), lat, 179.985);
      EXPECT_EQ(shared().chart.ChartName.trimmed(), across) << at;
      SearchNextChart(QStringLiteral("W"), lat, lonmin);
      EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("West of 180")) << at;

      // San Diego: its own chart, its own waypoint, its own zone; nothing of 180° there.
      exec(QStringLiteral("DELETE FROM Charts WHERE chart = ?1"), {westChart});
      sail(32.62, -117.12);
      shared().chart.ChartName.clear();
      SearchChartInDatabase();
      EXPECT_EQ(shared().chart.ChartName.trimmed(), sanDiego) << at;
      show(sanDiego);
      EXPECT_TRUE(ZoneOnChart(zoneAround(32.62, -117.12), shared().chart.ChartCal)) << at;
      EXPECT_FALSE(ZoneOnChart(zoneAround(lat, kEast), shared().chart.ChartCal)) << at;
      EXPECT_EQ(searched(), QStringList{"San Diego"}) << at;
      show(across);
      EXPECT_FALSE(ZoneOnChart(zoneAround(32.62, -117.12), shared().chart.ChartCal)) << at;
      // The arrow key west of San Diego: no chart lies there, the one across 180° least of all.
      shared().chart.ChartName = sanDiego;
      messages_.clear();
      SearchNextChart(QStringLiteral("W"), 32.62, -117.155);
      EXPECT_EQ(shared().chart.ChartName.trimmed(), sanDiego) << at;
      EXPECT_EQ(messages_.lastText(), QStringLiteral("No chart found in database")) << at;
    }
  }
}

}  // namespace
}  // namespace bw
