#pragma once
// Shared set-up of the BSB import tests: an empty main database with the delivered datums,
// the built chart libraries, GDAL's view of the real charts, and the two importers driven
// as a user drives them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <optional>

#include "chartview/chartlibs.h"
#include "tests/catalogue/cataloguefixture.h"

namespace bw::test {

inline void UseBuiltChartLibraries() {
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
}

inline bool HaveGdal() {
  return !QStandardPaths::findExecutable(QStringLiteral("gdalinfo")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("gdaltransform")).isEmpty();
}

inline QByteArray Run(const QString& tool, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) return {};
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return p.readAllStandardOutput();
}

// The picture size GDAL reads (gdalinfo -json).
inline QSize GdalSize(const QString& chart) {
  const QJsonObject o =
      QJsonDocument::fromJson(Run(QStringLiteral("gdalinfo"), {QStringLiteral("-json"), chart})).object();
  const QJsonArray s = o.value(QStringLiteral("size")).toArray();
  return s.size() == 2 ? QSize(s[0].toInt(), s[1].toInt()) : QSize();
}

// GDAL's positions (lon, lat) of chart pixels, through the chart's own geo-reference.
inline std::vector<QPointF> GdalPositions(const QString& chart, const std::vector<QPointF>& pixels) {
  QByteArray in;
  for (const QPointF& p : pixels)
    in += QByteArray::number(p.x(), 'f', 3) + ' ' + QByteArray::number(p.y(), 'f', 3) + '\n';
  std::vector<QPointF> out;
  for (const QByteArray& line :
       Run(QStringLiteral("gdaltransform"), {QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), chart}, in)
           .trimmed()
           .split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 2) out.push_back(QPointF(f[0].toDouble(), f[1].toDouble()));
  }
  return out;
}

// GDAL's pixels of positions (lon, lat).
inline std::vector<QPointF> GdalPixels(const QString& chart, const std::vector<QPointF>& positions) {
  QByteArray in;
  for (const QPointF& p : positions)
    in += QByteArray::number(p.x(), 'f', 10) + ' ' + QByteArray::number(p.y(), 'f', 10) + '\n';
  std::vector<QPointF> out;
  for (const QByteArray& line :
       Run(QStringLiteral("gdaltransform"),
           {QStringLiteral("-i"), QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), chart}, in)
           .trimmed()
           .split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 2) out.push_back(QPointF(f[0].toDouble(), f[1].toDouble()));
  }
  return out;
}

// The real charts by folder.
inline QStringList RealCharts(const QString& folder) {
  const QString dir = realData(QStringLiteral("charts/") + folder);
  if (dir.isEmpty()) return {};
  QStringList l;
  for (const QString& f : QDir(dir).entryList({QStringLiteral("*.KAP")}, QDir::Files, QDir::Name))
    l << QDir(dir).filePath(f);
  return l;
}

// A number written in exactly `width` characters, as many decimals as fit; empty when
// none do.
inline QByteArray FittedNumber(double v, int width) {
  for (int decimals = 12; decimals > 0; --decimals) {
    QByteArray s = QByteArray::number(v, 'f', decimals);
    if (s.size() > width) continue;
    while (s.size() < width) s += '0';
    return s;
  }
  return {};
}

// Copies a BSB chart with the positions of its REF and PLY lines changed by `move` and its
// polynomials put out of use, so its place comes from those points alone. Every number
// keeps its length: the row index after the header counts bytes.
inline void MovedChart(const QString& from, const QString& to,
                       const std::function<void(double& lat, double& lon)>& move) {
  QFile in(from);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  const int end = int(bytes.indexOf('\x1a'));
  ASSERT_GT(end, 0);
  QList<QByteArray> lines = bytes.left(end).split('\n');
  for (QByteArray& line : lines) {
    for (const char* poly : {"WPX/", "PWX/", "WPY/", "PWY/"})
      if (line.startsWith(poly)) line[0] = 'X';
    if (!line.startsWith("REF/") && !line.startsWith("PLY/")) continue;
    const bool cr = line.endsWith('\r');
    QList<QByteArray> f = line.left(line.size() - (cr ? 1 : 0)).split(',');
    const int n = int(f.size());
    ASSERT_GE(n, 3) << line.constData();
    double lat = f[n - 2].toDouble(), lon = f[n - 1].toDouble();
    move(lat, lon);
    const QByteArray newLat = FittedNumber(lat, int(f[n - 2].size())), newLon = FittedNumber(lon, int(f[n - 1].size()));
    ASSERT_FALSE(newLat.isEmpty() || newLon.isEmpty()) << line.constData();
    f[n - 2] = newLat;
    f[n - 1] = newLon;
    line = f.join(',') + (cr ? "\r" : "");
  }
  const QByteArray header = lines.join('\n');
  ASSERT_EQ(header.size(), end);
  bytes.replace(0, end, header);
  QFile out(to);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
}

class BsbFixture : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    UseBuiltChartLibraries();
    shared().settings.ChartDir = home_.path() + QStringLiteral("/charts/");
    QDir().mkpath(shared().settings.ChartDir);
  }
  void TearDown() override {
    chartlibs::reset();
    CatalogueFixture::TearDown();
  }
  static void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
  }
};

}  // namespace bw::test
