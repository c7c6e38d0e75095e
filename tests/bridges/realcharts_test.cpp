// The nine real charts through the bridge's exports, against GDAL's reading of the same files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "chartfixtures.h"
#include "platform/mtsdk/bsbchart.h"
#include "platform/mtsdk/globalmemory.h"
#include "support/testsupport.h"

using namespace bw::test::charts;

namespace {

const char* kCharts[] = {"noaa/14988_2.KAP",    "noaa/12205_12.KAP", "noaa/12205_7.KAP",
                         "noaa/12205_8.KAP",    "noaa/11361_3.KAP",  "noaa/11370_2.KAP",
                         "noaa/SanDiego_2.KAP", "noaa/14771_1.KAP",  "linz/NZ61401.KAP"};

// Where our conversion may differ from GDAL's: GDAL fits its own polynomial to the REF
// points, the chart's polynomials were fitted by its maker. Measured at most 2.1 pixels at
// the far corners of 11361_3 and 11370_2 (outside their REF points), below 1 pixel for the
// rest; 2.5 pixels leaves room without hiding a wrong axis or sign.
constexpr double kPixelTolerance = 2.5;

int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

struct Opened {
  int32_t handle = 0;
  const void* header = nullptr;
  std::vector<uint8_t> flat = std::vector<uint8_t>(bw::bridge::kFlatChartHeaderSize);
  ~Opened() {
    if (handle) KrClose(handle);
  }
};

class RealCharts : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    path_ = bw::test::realData(QString("charts/") + GetParam());
    BW_REQUIRE_REALDATA(path_);
    ASSERT_TRUE(haveGdal()) << "GDAL (gdal-bin) is missing: scripts/setup installs it";
    ASSERT_EQ(KrGetHeaderAndOpen(path_.toLocal8Bit().constData(), 1, &c_.handle, &c_.header, c_.flat.data()), 0);
    ASSERT_GT(c_.handle, 0);
  }
  QString path_;
  Opened c_;
};

TEST_P(RealCharts, SizeAndColoursAgreeWithGdal) {
  const QString info = QString::fromLatin1(runTool("gdalinfo", {path_}));
  ASSERT_FALSE(info.isEmpty());
  auto size = QRegularExpression("Size is (\\d+), (\\d+)").match(info);
  auto colours = QRegularExpression("Color Table \\(RGB with (\\d+) entries\\)").match(info);
  ASSERT_TRUE(size.hasMatch() && colours.hasMatch());
  EXPECT_EQ(le32(&c_.flat[bw::bridge::flat::kWidth]), size.captured(1).toInt());
  EXPECT_EQ(le32(&c_.flat[bw::bridge::flat::kHeight]), size.captured(2).toInt());
  // The SDK's colour count stands in the copied block at offset 40 of the record.
  EXPECT_EQ(le32(&c_.flat[40]), colours.captured(1).toInt());
  const int32_t across = le32(&c_.flat[bw::bridge::flat::kTilesAcross]);
  const int32_t tw = le32(&c_.flat[bw::bridge::flat::kTileWidth]);
  EXPECT_GE(across * tw, size.captured(1).toInt());
  EXPECT_LT((across - 1) * tw, size.captured(1).toInt());
}

// Whole tiles: the first, one in the middle and the last (an edge tile, partly outside).
TEST_P(RealCharts, TilePixelsAgreeWithGdal) {
  const int32_t w = le32(&c_.flat[8]), h = le32(&c_.flat[12]);
  const int32_t tw = le32(&c_.flat[16]), th = le32(&c_.flat[20]);
  const int32_t across = le32(&c_.flat[24]), down = le32(&c_.flat[28]);
  QTemporaryDir tmp;
  const int live = GlobalMemLiveBlocks();
  const std::pair<int, int> tiles[] = {{1, 1}, {(across + 1) / 2, (down + 1) / 2}, {across, down}};
  for (auto [col, row] : tiles) {
    SCOPED_TRACE(QString("tile %1,%2").arg(col).arg(row).toStdString());
    const int x0 = (col - 1) * tw, y0 = (row - 1) * th;
    const int cw = std::min(tw, w - x0), ch = std::min(th, h - y0);
    const QString raw = tmp.filePath(QString("t%1_%2.raw").arg(col).arg(row));
    runTool("gdal_translate", {"-q", "-of", "ENVI", "-srcwin", QString::number(x0), QString::number(y0),
                               QString::number(cw), QString::number(ch), path_, raw});
    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray g = f.readAll();
    ASSERT_EQ(g.size(), qsizetype(cw) * ch);

    const int32_t dib = KrGetHDIBFromChart(c_.handle, int16_t(col), int16_t(row), 0);
    ASSERT_NE(dib, 0);
    const auto* p = static_cast<const uint8_t*>(GlobalMemLock(dib));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(le32(p + 4), tw);
    ASSERT_EQ(le32(p + 8), th);
    ASSERT_EQ(p[14], 8);
    const int32_t colours = le32(p + 32);
    const uint8_t* bits = p + 40 + 4 * colours;
    const int stride = (tw + 3) & ~3;
    int wrong = 0, outside = 0;
    for (int y = 0; y < th; ++y) {
      const uint8_t* line = bits + size_t(th - 1 - y) * stride;  // bottom-up rows
      for (int x = 0; x < tw; ++x) {
        if (x >= cw || y >= ch) {
          outside += line[x] != 0;
          continue;
        }
        // GDAL numbers colours from 0: its value is the chart's index minus 1 (0 stays 0).
        const int ours = line[x] > 0 ? line[x] - 1 : 0;
        wrong += ours != uint8_t(g[qsizetype(y) * cw + x]);
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0) << "the part beyond the chart must be colour 0";
    GlobalMemUnlock(dib);
    EXPECT_EQ(GlobalMemFree(dib), 0);
  }
  EXPECT_EQ(GlobalMemLiveBlocks(), live);
}

// Points spread over the chart inside its border (PLY), both ways. Outside the border
// there is no chart, and GDAL's quadratic fit of the REF points wanders off there (8 pixels
// at the empty corners of the rotated 12205_12).
TEST_P(RealCharts, PixelPositionConversionAgreesWithGdal) {
  bw::mtsdk::BsbChart chart;
  ASSERT_EQ(chart.open(path_.toStdString(), false), "");
  std::vector<std::pair<double, double>> border;
  double cx = 0, cy = 0;
  for (const auto& p : chart.header().border) {
    double x, y;
    ASSERT_EQ(KrMTLatLonToXY(p.lat, p.lon, c_.header, &x, &y), 0);
    border.push_back({x, y});
    cx += x / double(chart.header().border.size());
    cy += y / double(chart.header().border.size());
  }
  ASSERT_GE(border.size(), 3u);
  std::vector<std::pair<double, double>> samples{{cx, cy}};
  for (size_t i = 0; i < border.size(); ++i) {
    const auto& a = border[i];
    const auto& b = border[(i + 1) % border.size()];
    for (double t : {0.5, 0.95}) {
      samples.push_back({cx + t * (a.first - cx), cy + t * (a.second - cy)});
      samples.push_back({cx + t * ((a.first + b.first) / 2 - cx), cy + t * ((a.second + b.second) / 2 - cy)});
    }
  }
  QByteArray input;
  std::vector<std::array<double, 4>> pts;  // x, y, lat, lon
  for (auto [x, y] : samples) {
    double lat = 0, lon = 0;
    ASSERT_EQ(KrMTXYToLatLon(x, y, c_.header, &lat, &lon), 0);
    pts.push_back({x, y, lat, lon});
    input += QByteArray::number(lon, 'f', 10) + " " + QByteArray::number(lat, 'f', 10) + "\n";
  }
  const QByteArray out = runTool("gdaltransform", {"-i", "-t_srs", "EPSG:4326", path_}, input);
  const QList<QByteArray> lines = out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), qsizetype(pts.size()));
  double worst = 0;
  for (size_t k = 0; k < pts.size(); ++k) {
    const QList<QByteArray> v = lines[qsizetype(k)].simplified().split(' ');
    ASSERT_GE(v.size(), 2);
    const double dx = v[0].toDouble() - pts[k][0], dy = v[1].toDouble() - pts[k][1];
    worst = std::max(worst, std::hypot(dx, dy));
    // And back: the chart's own polynomials in both directions meet within a pixel.
    double x = 0, y = 0;
    ASSERT_EQ(KrMTLatLonToXY(pts[k][2], pts[k][3], c_.header, &x, &y), 0);
    EXPECT_NEAR(x, pts[k][0], 1.0);
    EXPECT_NEAR(y, pts[k][1], 1.0);
  }
  EXPECT_LE(worst, kPixelTolerance);
}

// Without the chart's polynomials the SDK fits the REF points itself; that fit must agree
// with GDAL's fit of the same points.
TEST_P(RealCharts, RefPointFitAgreesWithGdal) {
  bw::mtsdk::BsbChart chart;
  ASSERT_EQ(chart.open(path_.toStdString(), false), "");
  bw::mtsdk::Georef fitted;
  ASSERT_TRUE(fitted.build(chart.header(), true));
  QByteArray input;
  std::vector<std::pair<double, double>> px;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      double x = chart.width() * i / 4.0, y = chart.height() * j / 4.0, lat, lon;
      fitted.pixelToLatLon(x, y, lat, lon);
      px.push_back({x, y});
      input += QByteArray::number(lon, 'f', 10) + " " + QByteArray::number(lat, 'f', 10) + "\n";
    }
  }
  const QList<QByteArray> lines =
      runTool("gdaltransform", {"-i", "-t_srs", "EPSG:4326", path_}, input).trimmed().split('\n');
  ASSERT_EQ(lines.size(), qsizetype(px.size()));
  for (size_t k = 0; k < px.size(); ++k) {
    const QList<QByteArray> v = lines[qsizetype(k)].simplified().split(' ');
    EXPECT_NEAR(v[0].toDouble(), px[k].first, kPixelTolerance);
    EXPECT_NEAR(v[1].toDouble(), px[k].second, kPixelTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Bridge, RealCharts, ::testing::ValuesIn(kCharts), [](const auto& info) {
  std::string n = QFileInfo(info.param).baseName().toStdString();
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// The header texts reach the flat record from the chart's own header lines.
TEST(RealChartHeader, FlatRecordCarriesTheHeaderTexts) {
  const QString path = bw::test::realData("charts/linz/NZ61401.KAP");
  BW_REQUIRE_REALDATA(path);
  Opened c;
  ASSERT_EQ(KrGetHeaderAndOpen(path.toLocal8Bit().constData(), 1, &c.handle, &c.header, c.flat.data()), 0);
  auto text = [&](int off) {
    return std::string(reinterpret_cast<const char*>(&c.flat[off]), size_t(le32(&c.flat[off + 256])));
  };
  // "BSB/NA=Tasman Bay,NU=NZ61401,RA=10517,6966" and "KNP/SC=100000,GD=WGS84,..." and
  // "CED/SE=20090401,RE=1,ED=04/01/2009".
  EXPECT_EQ(text(bw::bridge::flat::kChartName), "Tasman Bay");
  EXPECT_EQ(text(bw::bridge::flat::kChartNumber), "NZ61401");
  EXPECT_EQ(text(bw::bridge::flat::kDatum), "WGS84");
  EXPECT_EQ(text(bw::bridge::flat::kEditionNumber), "20090401");
  EXPECT_EQ(text(bw::bridge::flat::kEditionDate), "04/01/2009");
  EXPECT_EQ(text(bw::bridge::flat::kBaseName), "NZ61401");
  EXPECT_EQ(le32(&c.flat[bw::bridge::flat::kScale]), 100000);
  EXPECT_EQ(le32(&c.flat[4]), 1);  // a KAP chart, not a PCX set
  // 23 PLY lines; the first border point is PLY/1 at its latitude and longitude.
  EXPECT_EQ(int16_t(c.flat[1742] | c.flat[1743] << 8), 23);
  double lat, lon;
  std::memcpy(&lat, &c.flat[1744], 8);
  std::memcpy(&lon, &c.flat[1752], 8);
  EXPECT_NE(lat, 0.0);
  EXPECT_GT(lon, 170.0);
  int32_t x0, y0, x1, y1;
  KrGetBSBMargin(c.header, &x0, &y0, &x1, &y1);
  EXPECT_LT(x0, x1);
  EXPECT_LT(y0, y1);
  EXPECT_GE(x0, -2);
  EXPECT_LE(x1, 10517 + 2);
}

}  // namespace
