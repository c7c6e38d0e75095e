#pragma once
// Pictures the program paints itself that may be PCX files (tiles of tiled charts and of
// PCX chart sets): Qt reads every other format, the PCX reader of the platform these.
#include <QImage>
#include <QString>

namespace bw {

// The picture in `path`, read by what it holds whatever its name says; a null image when
// it cannot be read.
QImage ReadChartPicture(const QString& path);

// The PCX picture in `bytes`; a null image when it is no readable PCX picture.
QImage DecodePcxPicture(const QByteArray& bytes);

// The picture in `bytes`, PCX or any format Qt reads, told by its content; a null image
// when it cannot be read.
QImage DecodeChartPicture(const QByteArray& bytes);

}  // namespace bw
