// A chart information file for a real chart: the LINZ chart of Tasman Bay, calibrated by
// two of its own reference points. The bounds the import works out agree with GDAL's
// corner coordinates of the file, and the chart window shows the imported chart.
#include <QCoreApplication>
#include <QFile>

#include "chartimport/chartinfofile.h"
#include "chartimport/chartinfoimport.h"
#include "chartimport_fixture.h"
#include "chartview/chartlibs.h"
#include "chartview/chartwindow_support.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

double Dms(int d, int m, double s) { return d + m / 60.0 + s / 3600.0; }

using RealChart = test::ImportFixture;

TEST_F(RealChart, IsImportedWithGdalsCornersAndShown) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  ASSERT_TRUE(QFile::copy(kap, importDir_ + QStringLiteral("NZ61401.KAP")));
  // REF/1 (351, 6638) and REF/100 (10167, 327) of the chart's header; 10517 x 6966 pixels.
  const QByteArray chi =
      "Brimwave Pro Chart Information 3.0\r\n\r\nDescription = Tasman Bay\r\nImageName = NZ61401.KAP\r\n"
      "Mercator = True\r\nLatitude1 = -41.275000000103\r\nLongitude1 = 172.75\r\n"
      "Latitude2 = -40.706643581105\r\nLongitude2 = 173.916693813834\r\nX1 = 351\r\nY1 = 6638\r\n"
      "X2 = 10167\r\nY2 = 327\r\nWidth = 10517\r\nHeight = 6966\r\nTopMargin = 0\r\nBottomMargin = 0\r\n"
      "LeftMargin = 0\r\nRightMargin = 0\r\nScale = 100000\r\nDepth = Meters\r\nRevisionDate = 04/01/2009\r\n"
      "Datum = WGS-84\r\nEnd\r\n";
  const QString file = importFile(QStringLiteral("tasman.chi"), chi);
  ASSERT_TRUE(ImportChartInfoData(*db_, file, false, ChartInfoVersion(file)).committed)
      << messages_.lastText().toStdString();

  // gdalinfo NZ61401.KAP: upper left 172d42'29.81"E 40d40'37.42"S, lower right
  // 173d57'29.86"E 41d18'15.85"S; a pixel is about 0.00012 degrees either way.
  const double pixel = 0.00012;
  const QString d = QStringLiteral("Tasman Bay");
  EXPECT_NEAR(column(d, QStringLiteral("latmax")).toDouble(), -Dms(40, 40, 37.42), pixel);
  EXPECT_NEAR(column(d, QStringLiteral("lonmin")).toDouble(), Dms(172, 42, 29.81), pixel);
  EXPECT_NEAR(column(d, QStringLiteral("latmin")).toDouble(), -Dms(41, 18, 15.85), pixel);
  EXPECT_NEAR(column(d, QStringLiteral("lonmax")).toDouble(), Dms(173, 57, 29.86), pixel);
  EXPECT_EQ(column(d, QStringLiteral("datum")).toLong(), 116);

  // The chart window opens it through the chart libraries with the vessel on the chart.
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  test::ChartSettings();
  shared().chart.ChartName = d;
  Measured(shared().nav).CurrentLat = -41.0f;
  Measured(shared().nav).CurrentLon = 173.3f;
  test::ChartWindow w(1024, 768);
  w.window->Load();
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  EXPECT_TRUE(shared().chart.ChartBySdk);
  EXPECT_FALSE(shared().chart.TracksheetShown);
  EXPECT_NE(shared().chart.FHdrPtr, nullptr);
  w.window->Unload();
  chartlibs::reset();
}

}  // namespace
}  // namespace bw
