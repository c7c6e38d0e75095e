#pragma once
// Old calibration files (*.CHT): 128-byte record slots, of which the first two are read.
//
//   offset size  field
//        0   25  name: the chart's name in record 1; "Extra" in record 2 marks it as the
//                second reference point
//       25    4  latitude  (IEEE single, little-endian, degrees north)
//       29    4  longitude (degrees east)
//       33    4  x         (pixels from the picture's left edge)
//       37    4  y         (pixels from the picture's top edge)
//       41    4  projection value: negative = not a Mercator chart (record 1 only)
//       45    2  n, the length of the bitmap name (unsigned, little-endian)
//       47    n  bitmap name: the picture's file name, with or without a folder
//
// Texts are Windows-1252, the code page the files were written in. Only read, never written.
#include <QByteArray>
#include <QString>

namespace bw {

struct ChtRecord {
  QString rawName;  // all 25 characters as stored, fill included
  QString name;     // the same without trailing NULs and blanks
  float latitude = 0, longitude = 0, x = 0, y = 0, projection = 0;
  QString bitmapName;  // without trailing NULs and blanks
};

struct ChtFile {
  ChtRecord point1, point2;  // point2 is a copy of point1 unless record 2 says "Extra"
  long error = 0;            // 0, or the number of the failure (53 not found, 62 too short, ...)
  QString errorText;
};

// Decodes the bytes of a file; a file shorter than record 1's fixed fields, a name length
// that does not fit its slot, or a position that is not a number in range fails.
ChtFile DecodeChtFile(const QByteArray& bytes);
// Reads the file at `path` (a local path) and decodes it.
ChtFile ReadChtFile(const QString& path);

// The picture a .CHT file names: the bitmap name as it is when it has no folder, else the
// .CHT file's own folder followed by the bitmap's file name, whatever folder it names.
QString ChtPicturePath(const QString& chtPath, const QString& bitmapName);

}  // namespace bw
