#pragma once
// Chart information files (*.chi) written from the catalogue: version 3.0 (a record of
// "Key = value" lines per chart, optionally with the chart's folders) and version 2.0
// (one line of fixed columns per chart). Charts are read by key. No widget in here.
#include <QByteArray>
#include <QList>
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw::catalogue {

// Twips of a screen pixel, horizontally and vertically: the unit of maxx and maxy.
constexpr double kTwipsPerPixel = 15;

// The version 3.0 number form: a blank or "-", then the value with "." as decimal point,
// no exponent, no trailing zeros, at most `significant` significant digits.
QString ChiNumber(double value, int significant);
// The version 2.0 fixed forms: "+000.00000" and "000000" / "0000000" (at least that many
// digits, more when the value needs them).
QString ChiFixed(double value);
QString ChiWhole(double value, int digits);

// A chart whose texts the file's code page cannot hold: its description and the first such
// text (the description itself, its file name, datum, folder, scale, depth or date).
struct UnwritableChart {
  QString description;
  QString text;
};

// The file is written in Windows-1252, which its import reads; a chart with a text outside
// it is not written in a form that would come back under another name.
struct ChiExport {
  QByteArray text;                    // the whole file, CR LF line ends; empty when refused
  QString refusedChart;               // version 2.0: a chart whose values do not fit its columns, or no Mercator chart
  QList<UnwritableChart> unwritable;  // every such chart; nothing is written then
};

// The file for the charts (keys, in this order); keys without a row are left out.
ChiExport ChartInfoV3(jet::Database& db, const QList<int>& charts, bool withFolders);
ChiExport ChartInfoV2(jet::Database& db, const QList<int>& charts);

// Writes the text whole or not at all; false with the reason on failure.
bool WriteChartInfoFile(const QString& path, const QByteArray& text, QString* error);

}  // namespace bw::catalogue
