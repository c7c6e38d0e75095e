/*
 * Picks the reader for a calibration picture from its extension, builds the file dialog's filter
 * and reads the file into an image. One table of kinds feeds the filter, and a kind is offered
 * only when Qt or our own reader handles it. The caller passes the chosen loader to the reading
 * step, which reports failure by number and text in its result.
 */
#include "catalogue/calibpicture.h"

#include <QFileInfo>
#include <QImageReader>

#include "chartview/pcxpicture.h"

namespace bw {

namespace {

// The dialog's kinds after "All formats", in their order: description, pattern, and the
// Qt image format that reads the kind (empty: our own reader, always there).
struct Kind {
  const char* description;
  const char* pattern;
  const char* format;
};
constexpr Kind kKinds[] = {
    {"Windows (*.BMP)", "*.BMP", "bmp"},
    {"Windows (*.WMF)", "*.WMF", "wmf"},
    {"Windows (*.DIB)", "*.DIB", "bmp"},
    {"Windows (*.RLE)", "*.RLE", "bmp"},
    {"Windows (*.EMF)", "*.EMF", "emf"},
    {"Brimwave (*.CHT)", "*.CHT", ""},
    {"PFS (*.ART)", "*.ART", "art"},
    {"Dr Halo (*.CUT)", "*.CUT", "cut"},
    {"Dig.Research (*.GEM)", "*.GEM", "gem"},
    {"Compuserve (*.GIF)", "*.GIF", "gif"},
    {"Slow Scan TV (*.HRZ)", "*.HRZ", "hrz"},
    {"Amiga (*.IFF)", "*.IFF", "iff"},
    {"Dig.Research (*.IMG)", "*.IMG", "img"},
    {"JPEG (*.JPG)", "*.JPG", "jpeg"},
    {"Amiga (*.LBM)", "*.LBM", "lbm"},
    {"Mac Paint (*.MAC)", "*.MAC", "mac"},
    {"MS Paint (*.MSP)", "*.MSP", "msp"},
    {"ZSoft (*.PCX)", "*.PCX", ""},
    {"Portable Bitmap Graphics (*.PBM)", "*.PBM", "pbm"},
    {"Portable Greymapped Graphics (*.PGM)", "*.PGM", "pgm"},
    {"Pictor (*.PIC)", "*.PIC", "pic"},
    {"Compuserve (*.PNG)", "*.PNG", "png"},
    {"Portable Anywhere Graphics (*.PNM)", "*.PNM", "ppm"},
    {"Portable Pixmapped Graphics (*.PPM)", "*.PPM", "ppm"},
    {"Sun Raster (*.RAS)", "*.RAS", "ras"},
    {"Targa (*.TGA)", "*.TGA", "tga"},
    {"TIFF (*.TIF)", "*.TIF", "tiff"},
    {"WordPerfect (*.WPG)", "*.WPG", "wpg"},
};

// "All formats" in its traditional order, each pattern once.
constexpr const char* kAllFormats[] = {"*.BMP", "*.EMF", "*.DIB", "*.RLE", "*.ART", "*.CUT", "*.GEM",
                                       "*.GIF", "*.HRZ", "*.IFF", "*.IMG", "*.JPG", "*.LBM", "*.MAC",
                                       "*.MSP", "*.PCX", "*.PIC", "*.RAS", "*.TGA", "*.TIF", "*.WMF",
                                       "*.WPG", "*.CHT", "*.PBM", "*.PGM", "*.PNG", "*.PNM", "*.PPM"};

// Only what this build reads is offered: a kind picked and then refused as an invalid
// picture helps nobody.
bool Readable(const Kind& k) {
  if (!*k.format) return true;
  // The list is fetched once, at the first kind that names a Qt format, and kept for later calls.
  static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  return formats.contains(QByteArray(k.format));
}

}  // namespace

CalibLoader ChooseCalibLoader(const QString& path) {
  // Only the part after the last dot counts: "a.b.gif" gives GIF, and a name without a dot gives
  // an empty text, which ends at ImageBox.
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext == QLatin1String("CHT")) return CalibLoader::ChtFile;
  for (const char* e : {"BMP", "WMF", "EMF", "RLE", "DIB", "JPG", "GIF"})
    if (ext == QLatin1String(e)) return CalibLoader::Platform;
  return CalibLoader::ImageBox;
}

QString CalibFileFilter() {
  QStringList all, kinds;
  // The outer loop sets the order. A pattern is added once because kKinds holds it once; a second
  // row with the same pattern would list it twice.
  for (const char* pattern : kAllFormats)
    for (const Kind& k : kKinds)
      if (QLatin1String(k.pattern) == QLatin1String(pattern) && Readable(k)) all << QLatin1String(pattern);
  for (const Kind& k : kKinds)
    if (Readable(k)) kinds << QLatin1String(k.description) << QLatin1String(k.pattern);
  // The result has the form "All formats|*.BMP;*.DIB|Windows (*.BMP)|*.BMP": semicolons inside a
  // pattern list, bars between the fields.
  return (QStringList{QStringLiteral("All formats"), all.join(QLatin1Char(';'))} + kinds).join(QLatin1Char('|'));
}

CalibPictureResult LoadCalibPicture(const QString& localPath, CalibLoader loader) {
  CalibPictureResult r;
  // A folder's path fails here too, so 53 means no such file and 481 below means a file that gave
  // no picture.
  if (localPath.isEmpty() || !QFileInfo(localPath).isFile()) {
    r.error = 53;
    r.errorText = QStringLiteral("File not found");
    return r;
  }
  if (loader == CalibLoader::Platform) {
    QImageReader reader(localPath);
    // The content decides, not the extension: a JPEG saved under the name X.BMP still loads.
    reader.setDecideFormatFromContent(true);
    r.image = reader.read();
  } else {
    // ChtFile would come here as well as ImageBox, so the caller should first get the picture's
    // name from a CHT file.
    r.image = ReadChartPicture(localPath);
  }
  if (r.image.isNull()) {
    r.error = 481;
    r.errorText = QStringLiteral("Invalid picture");
  }
  return r;
}

}  // namespace bw
