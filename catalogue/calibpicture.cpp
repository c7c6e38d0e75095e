#include "catalogue/calibpicture.h"

#include <QFileInfo>
#include <QImageReader>

#include "chartview/pcxpicture.h"

namespace bw {

namespace {

// The dialog's kinds after "All formats", in their order: description, pattern.
constexpr const char* kKinds[][2] = {
    {"Windows (*.BMP)", "*.BMP"},
    {"Windows (*.WMF)", "*.WMF"},
    {"Windows (*.DIB)", "*.DIB"},
    {"Windows (*.RLE)", "*.RLE"},
    {"Windows (*.EMF)", "*.EMF"},
    {"Brimwave (*.CHT)", "*.CHT"},
    {"PFS (*.ART)", "*.ART"},
    {"Dr Halo (*.CUT)", "*.CUT"},
    {"Dig.Research (*.GEM)", "*.GEM"},
    {"Compuserve (*.GIF)", "*.GIF"},
    {"Slow Scan TV (*.HRZ)", "*.HRZ"},
    {"Amiga (*.IFF)", "*.IFF"},
    {"Dig.Research (*.IMG)", "*.IMG"},
    {"JPEG (*.JPG)", "*.JPG"},
    {"Amiga (*.LBM)", "*.LBM"},
    {"Mac Paint (*.MAC)", "*.MAC"},
    {"MS Paint (*.MSP)", "*.MSP"},
    {"ZSoft (*.PCX)", "*.PCX"},
    {"Portable Bitmap Graphics (*.PBM)", "*.PBM"},
    {"Portable Greymapped Graphics (*.PGM)", "*.PGM"},
    {"Pictor (*.PIC)", "*.PIC"},
    {"Compuserve (*.PNG)", "*.PNG"},
    {"Portable Anywhere Graphics (*.PNM)", "*.PNM"},
    {"Portable Pixmapped Graphics (*.PPM)", "*.PPM"},
    {"Sun Raster (*.RAS)", "*.RAS"},
    {"Targa (*.TGA)", "*.TGA"},
    {"TIFF (*.TIF)", "*.TIF"},
    {"WordPerfect (*.WPG)", "*.WPG"},
};

// "All formats" in its traditional order, each pattern once.
constexpr const char* kAllFormats =
    "*.BMP;*.EMF;*.DIB;*.RLE;*.ART;*.CUT;*.GEM;*.GIF;*.HRZ;*.IFF;*.IMG;*.JPG;*.LBM;*.MAC;*.MSP;*.PCX;*.PIC;*.RAS;"
    "*.TGA;*.TIF;*.WMF;*.WPG;*.CHT;*.PBM;*.PGM;*.PNG;*.PNM;*.PPM";

}  // namespace

CalibLoader ChooseCalibLoader(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext == QLatin1String("CHT")) return CalibLoader::ChtFile;
  for (const char* e : {"BMP", "WMF", "EMF", "RLE", "DIB", "JPG", "GIF"})
    if (ext == QLatin1String(e)) return CalibLoader::Platform;
  return CalibLoader::ImageBox;
}

QString CalibFileFilter() {
  QStringList parts{QStringLiteral("All formats"), QLatin1String(kAllFormats)};
  for (const auto& k : kKinds) parts << QLatin1String(k[0]) << QLatin1String(k[1]);
  return parts.join(QLatin1Char('|'));
}

CalibPictureResult LoadCalibPicture(const QString& localPath, CalibLoader loader) {
  CalibPictureResult r;
  if (localPath.isEmpty() || !QFileInfo(localPath).isFile()) {
    r.error = 53;
    r.errorText = QStringLiteral("File not found");
    return r;
  }
  if (loader == CalibLoader::Platform) {
    QImageReader reader(localPath);
    reader.setDecideFormatFromContent(true);
    r.image = reader.read();
  } else {
    r.image = ReadChartPicture(localPath);
  }
  if (r.image.isNull()) {
    r.error = 481;
    r.errorText = QStringLiteral("Invalid picture");
  }
  return r;
}

}  // namespace bw
