#include "chartview/wdfformat.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geodesy/lonrange.h"
#include "platform/ui/messagebox.h"
#include "store/ansitext.h"

namespace bw {

namespace {

// The format's value of one degree in radians and its base of the natural logarithm;
// existing charts were made with exactly these.
constexpr double kRadiansPerDegree = 0.0174532925199433;
constexpr double kMeridionalFactor = 3437.8188557093886;
constexpr double kLogBase = 2.7182818;
constexpr double kPoleLatitude = 89.999999;

// Reads the fields in file order, each with its own size.
class FieldReader {
 public:
  explicit FieldReader(const QByteArray& bytes) : data_(reinterpret_cast<const uchar*>(bytes.constData())) {}
  void skip(int n) { at_ += n; }
  QString text(int n) {
    // Windows-1252, the code page the headers were written in.
    const QString s = ansi::Decode(QByteArrayView(data_ + at_, n));
    at_ += n;
    return s;
  }
  int16_t i16() { return take<qint16>(); }
  int32_t i32() { return take<qint32>(); }
  double f64() {
    const quint64 bits = take<quint64>();
    double d;
    static_assert(sizeof d == sizeof bits);
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  uint8_t byte() { return data_[at_++]; }
  int at() const { return at_; }

 private:
  template <typename T>
  T take() {
    const T v = qFromLittleEndian<T>(data_ + at_);
    at_ += sizeof(T);
    return v;
  }
  const uchar* data_;
  int at_ = 0;
};

bool Latitude(double v) { return std::isfinite(v) && v >= -90 && v <= 90; }

}  // namespace

bool WdfHeaderUsable(const WdfHeader& h) {
  // The values every conversion divides by, and the tiles the drawing counts and steps by.
  return Latitude(h.NorthLat) && Latitude(h.SouthLat) && std::isfinite(h.EastLon) && std::isfinite(h.WestLon) &&
         h.NorthLat != h.SouthLat && h.EastLon != h.WestLon && h.ImageWidth > 0 && h.ImageHeight > 0 &&
         h.TileWidth > 0 && h.TileHeight > 0 && h.TileColumns() >= 1 && h.TileRows() >= 1;
}

uint8_t WdfCheckSum(const QByteArray& bytes) {
  uint8_t x = 0;
  for (int i = 0; i < kWdfHeaderSize - 1 && i < bytes.size(); ++i) x ^= static_cast<uint8_t>(bytes[i]);
  return x;
}

WdfHeaderStatus ParseWdfHeader(const QByteArray& bytes, WdfHeader& h) {
  if (bytes.size() < kWdfHeaderSize) {
    h = WdfHeader{};
    return WdfHeaderStatus::Short;
  }
  FieldReader r(bytes);
  r.skip(2);
  h.ChartTitle = r.text(80);
  r.skip(15);
  h.Agency = r.text(60);
  r.skip(2 + 10);
  h.ScanDate = r.text(10);
  h.Edition = r.text(10);
  h.DatumName = r.text(60);
  h.Projection = r.i16();
  h.ScaleNumber = r.i32();
  r.skip(2 + 4);
  h.ImageWidth = r.i32();
  h.ImageHeight = r.i32();
  h.TileWidth = r.i16();
  h.TileHeight = r.i16();
  h.TileColumnsChar = r.byte();
  h.TileRowsChar = r.byte();
  h.TileType = r.i16();
  r.skip(2 + 2);
  h.NorthLat = r.f64();
  h.SouthLat = r.f64();
  h.EastLon = r.f64();
  h.WestLon = r.f64();
  r.skip(8 * 4 + 4 + 4 + 2 + 96 + 60);
  Q_ASSERT(r.at() == kWdfHeaderSize - 1);
  h.CheckByte = r.byte();
  h.raw = bytes.left(kWdfHeaderSize);

  if (WdfCheckSum(bytes) != h.CheckByte) return WdfHeaderStatus::BadCheckByte;
  // A header can pass its check and still carry values that place or show nothing: equal
  // bounds, an image or tiles without size would divide by zero.
  if (!WdfHeaderUsable(h)) return WdfHeaderStatus::Unusable;
  return WdfHeaderStatus::Ok;
}

QString WdfHeaderMessage(const QString& path) { return QStringLiteral("Fehler in File: ") + path; }
QString WdfHeaderMessageTitle() { return QStringLiteral("Error in Marvessa - Header"); }

int ReadWdfHeader(const QString& path, int mode, WdfHeader& header) {
  if (mode != 1) return 0;
  QFile file(path);
  WdfHeaderStatus status = WdfHeaderStatus::Missing;
  if (file.open(QIODevice::ReadOnly)) {
    status = ParseWdfHeader(file.read(kWdfHeaderSize), header);
  } else {
    header = WdfHeader{};
  }
  if (status == WdfHeaderStatus::Ok) return 1;
  ShowWdfHeaderRefused(path);
  return 0;
}

void ShowWdfHeaderRefused(const QString& path) {
  ui::ShowMessage(WdfHeaderMessage(path), ui::Icon::Stop, ui::Buttons::Ok, WdfHeaderMessageTitle());
}

double AtanDeg(double x) { return std::atan(x) / kRadiansPerDegree; }

double TanDeg(double a) { return std::sin(a * kRadiansPerDegree) / std::cos(a * kRadiansPerDegree); }

double WdfMeridionalParts(double lat) { return kMeridionalFactor * std::log(TanDeg(45 + lat / 2)); }

bool WdfXYToLatLon(double& lat, double& lon, int projection, double x, double y, double imageHeight, double imageWidth,
                   double northLat, double westLon, double southLat, double eastLon) {
  if (projection != 1 && projection != 2) return false;
  // The chart runs eastwards from its west edge, across 180° too, whether its east edge
  // is kept as -179.6 or as 180.4.
  const double width = LongitudeRangeWidth(westLon, eastLon);
  if (!(width > 0)) return false;
  const double p = imageWidth / width;
  if (p == 0) return false;
  lon = FoldLongitude(westLon + x / p);
  if (projection == 1) {
    const double span = (90 - southLat) - (90 - northLat);
    if (span == 0) return false;
    const double q = imageHeight / span;
    if (q == 0) return false;
    lat = 90 - ((90 - northLat) + y / q);
    return true;
  }
  const double mNorth = WdfMeridionalParts(northLat);
  const double span = mNorth - WdfMeridionalParts(southLat);
  if (span == 0) return false;
  const double k = imageHeight / span;
  if (k == 0) return false;
  const double m = (k * mNorth - y) / k;
  lat = 2 * (AtanDeg(std::pow(kLogBase, m / kMeridionalFactor)) - 45);
  return true;
}

bool WdfLatLonToXY(double& x, double& y, int projection, double& lat, double lon, double imageHeight, double imageWidth,
                   double northLat, double westLon, double southLat, double eastLon) {
  if (projection != 1 && projection != 2) return false;
  // x is measured eastwards from the west edge, so a chart across 180° is placed as any
  // other; a position off the chart lies beyond its nearer edge.
  const double width = LongitudeRangeWidth(westLon, eastLon);
  if (!(width > 0)) return false;
  const double nx = OffsetInLongitudeRange(lon, westLon, eastLon) * imageWidth / width;
  if (projection == 1) {
    if (northLat - southLat == 0) return false;
    x = nx;
    y = ((90 - lat) - (90 - northLat)) * imageHeight / (northLat - southLat);
    return true;
  }
  if (lat >= 90) lat = kPoleLatitude;
  if (lat <= -90) lat = -kPoleLatitude;
  const double mNorth = WdfMeridionalParts(northLat);
  const double span = mNorth - WdfMeridionalParts(southLat);
  if (span == 0) return false;
  x = nx;
  y = (mNorth - WdfMeridionalParts(lat)) * imageHeight / span;
  return true;
}

bool WdfHeaderLatLonToXY(const WdfHeader& h, int kind, double& lat, double lon, double& x, double& y) {
  if (kind != 7) return false;
  if (lat >= 90) lat = kPoleLatitude;
  if (lat <= -90) lat = -kPoleLatitude;
  return WdfLatLonToXY(x, y, h.Projection, lat, lon, h.ImageHeight, h.ImageWidth, h.NorthLat, h.WestLon, h.SouthLat,
                       h.EastLon);
}

QString WdfTileExtension(int tileType) {
  switch (tileType) {
    case 1:
      return QStringLiteral(".bmp");
    case 2:
      return QStringLiteral(".jpg");
    case 3:
      return QStringLiteral(".gif");
    case 4:
      return QStringLiteral(".pcx");
    case 5:
      return QStringLiteral(".dib");
    default:
      return QString();
  }
}

bool SplitWdfTilePath(const QString& path, int tileType, QString& folder, QString& stem, QString& extension) {
  const QString ext = WdfTileExtension(tileType);
  if (ext.isEmpty()) return false;
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A name without a "." is its own stem: its tiles are that name with the suffixes.
  stem = dot < 0 ? name : name.left(dot);
  extension = ext;
  return true;
}

QString WdfTileFileName(const QString& stem, int row, int column, const QString& extension) {
  return stem + QLatin1Char('_') + QChar(static_cast<char16_t>(64 + row)) + QChar(static_cast<char16_t>(64 + column)) +
         extension;
}

}  // namespace bw
