/*
 * Turns a chart path into the way it is read, and builds the texts the opening needs.
 * OpenCurrentChart takes the path from the row or from TidoraChartPath, reports it through
 * MissingChartFileMessage when the file cannot be opened, and otherwise picks the reader with
 * DecideChartKind.
 */
#include "chartview/chartkind.h"

#include <QStringList>

#include "store/files.h"
#include "store/state.h"

namespace bw {

namespace {
bool ContainsAny(const QString& upper, std::initializer_list<const char*> texts) {
  for (const char* t : texts) {
    if (upper.contains(QLatin1String(t))) return true;
  }
  return false;
}
}  // namespace

ChartKind DecideChartKind(const QString& path, bool bsbFlag) {
  const QString upper = path.toUpper();
  const bool picture = ContainsAny(upper, {".BMP", ".RLE", ".EMF", ".WMF", ".DIB", ".JPG", ".GIF"});
  const bool sdk = bsbFlag || ContainsAny(upper, {".CAP", ".KAP", ".RML", ".HDR"});
  const bool marvessa = ContainsAny(upper, {".WDF", ".MRV"});
  if (sdk) return ChartKind::Sdk;
  // The order settles paths that hold several of the texts: D:\a.gif.old\m.wdf is a Picture, since
  // .GIF is tested before .WDF.
  if (picture) return ChartKind::Picture;
  if (marvessa) return ChartKind::Marvessa;
  return ChartKind::ImageBox;
}

QString MissingChartFileMessage(const QString& path) {
  const auto& t = shared().texts;
  QString text = t.MsgLoadingBitmapFailed + QStringLiteral(" : ") + path;
  const QString drive = PathDrive(path);
  if (!drive.isEmpty() && drive != QLatin1String("C:")) {
    text += QLatin1Char('\r') + t.MsgIfTheBitmapIsOn + QLatin1Char(' ') + drive;
  }
  return text;
}

QString TidoraChartPath(const QString& tidoraPath, const QString& parameter, const QString& bitmap, int windSpeed,
                        const QString& windDir) {
  // tidoraPath is joined as it stands, so it must bring its own trailing separator.
  return tidoraPath + parameter.left(2) + QLatin1Char('\\') + GetFileNamePart(bitmap) + QLatin1Char('m') +
         QString::number(windSpeed) + windDir.left(2) + QStringLiteral("_lrg.gif");
}

QString ExtensionPart(const QString& path) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  const int sep = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  // A dot before the last separator belongs to a folder: C:\charts.v2\map has its dot at 9 and the
  // separator at 12, so the result is empty.
  if (dot < 0 || dot < sep) return {};
  return path.mid(dot);
}

}  // namespace bw
