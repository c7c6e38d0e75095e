#pragma once
// Deciding how a chart file is read, from its path and its catalogue row, and the texts
// of the chart opening that depend only on the path.
#include <QString>

namespace bw {

enum class ChartKind {
  Sdk,       // through the chart library bridge: BSB/KAP, CAP, RML, PCX tile sets
  Picture,   // a picture the platform loader reads
  Marvessa,  // the program's own tiled format
  ImageBox,  // anything else, through the general image loader
};

// The texts are looked for anywhere in the upper-cased path, folder names included; the
// bridge comes first, then pictures, then the tiled format.
ChartKind DecideChartKind(const QString& path, bool bsbFlag);

// "Loading bitmap failed : <path>", with the removable-drive hint and the drive on a
// second line when the path names a drive other than "C:" (exact).
QString MissingChartFileMessage(const QString& path);

// The file of a wave chart: path, parameter, "\", the file-name part of the bitmap, "m",
// wind speed, direction, "_lrg.gif".
QString TidoraChartPath(const QString& tidoraPath, const QString& parameter, const QString& bitmap, int windSpeed,
                        const QString& windDir);

// The extension from the last "." after the last "\" or "/", with the dot; "" when none.
QString ExtensionPart(const QString& path);

}  // namespace bw
