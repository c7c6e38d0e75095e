#pragma once
// Shared set-up of the BSB import tests: an empty main database with the delivered datums,
// the built chart libraries, GDAL's view of the real charts, and the two importers driven
// as a user drives them.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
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
