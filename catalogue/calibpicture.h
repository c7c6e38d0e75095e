#pragma once
// Which reader loads a file picked for calibration, the file dialog's filter, and the
// reading itself.
#include <QImage>
#include <QString>

namespace bw {

enum class CalibLoader {
  ChtFile,   // an old calibration file, which names the picture
  Platform,  // BMP, WMF, EMF, RLE, DIB, JPG, GIF
  ImageBox,  // every other format, PCX included
};

// Chosen by the file's extension, whatever its case; a folder name never decides.
CalibLoader ChooseCalibLoader(const QString& path);

// The file dialog's filter, "description|pattern|description|pattern...", each kind of
// file listed once in "All formats"; only the kinds this build can read are offered.
QString CalibFileFilter();

// Reads the picture at a local path with the chosen reader; a null image and the failure's
// number and text when it cannot.
struct CalibPictureResult {
  QImage image;
  long error = 0;
  QString errorText;
};
CalibPictureResult LoadCalibPicture(const QString& localPath, CalibLoader loader);

}  // namespace bw
