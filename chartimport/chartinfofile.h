#pragma once
// Chart information files (*.chi) as they are read: the first line names the version
// (1 and 2 are lines of fixed columns, 3 and 101 records of "Key = value" lines), and
// every chart becomes one record. A pure reader: no database, no widget, no message;
// a file it cannot follow gives a clear result instead.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace bw {

// The version a first line names: 1, 2, 3, 101, or 0.
int16_t ChartInfoVersionOfLine(const QString& firstLine);
// The version of the file at `path`; 0 when it is none, missing or unreadable.
int16_t ChartInfoVersion(const QString& path);

// "true" in any case is true; everything else false.
bool ParseChartInfoBool(const QString& text);

// The lines of a file: CR LF and a CR alone end a line; an LF alone stays in the line.
// Bytes are the single-byte code page the writer uses (Windows-1252).
QStringList SplitChartInfoLines(const QByteArray& bytes);

// Reads the key lines of a version 3 or 101 file in turn.
class ChartInfoLineReader {
 public:
  // `lines` without the first line, or with it and `next` = 1.
  explicit ChartInfoLineReader(QStringList lines, int next = 0) : lines_(std::move(lines)), next_(next) {}

  // 0: the next non-blank line is `key` = value (key without regard to case); 1: it reads
  // "End"; -1: the file ends first; -2: it has no "=" or another key.
  int ReadChartInfoLine(const QString& key, QString& value);
  // How many lines were taken: with the first line among `lines`, the 1-based number of
  // the line read last.
  int lineNumber() const { return next_; }

 private:
  QStringList lines_;
  int next_ = 0;
};

// One chart as the file describes it, in the units of the Charts columns it fills where
// the file gives them.
struct ChartInfoRecord {
  QString description;  // outer blanks removed, at most 50 characters
  bool descriptionCut = false;  // the file's was longer and is cut to the 50
  QString imageName;    // versions 1 to 3: a file name; version 101: a path
  bool mercator = true;
  double latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0, latitude3 = 0, longitude3 = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // pixels; versions 1 and 2 leave x3, y3 at -1
  double maxx = 0, maxy = 0;                              // twips
  double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;  // pixels
  QString scale, depth, revised;                                            // as written (a single blank when empty)
  // Versions 1 and 2 only: the bounds and scales the file carries.
  double latmin = 0, lonmin = 0, latmax = 0, lonmax = 0, milelat = 0, milelon = 0;
  // Versions 1 and 2: the datum number of columns 187-193 (-1 when it is no whole number).
  long long datumNumber = -1;
  // Version 2: columns 194-243; versions 3 and 101: the "Datum" value; outer blanks removed.
  QString datumDescription;
  QStringList folders;  // versions 3 and 101
  int line = 0;         // line of the file where the record starts
  // The first numeric field whose text is no number at all ("nan", "abc"), which the
  // number rule would read as 0; empty when every one is a number or empty.
  QString notNumber;
};

enum class ChartInfoError {
  None,
  NotChartInfo,   // first line of no known version
  UnexpectedEnd,  // "End" where another key belongs
  Syntax,         // a line without "=" or with another key
  EndOfFile,      // the file ends inside a record
};

struct ChartInfoFile {
  int16_t version = 0;
  QList<ChartInfoRecord> records;               // the complete records, in file order
  ChartInfoError error = ChartInfoError::None;  // what stopped the reading after them
  int errorLine = 0;
};

// Reads a whole file. Width and height of versions 3 and 101 are pixels; they become
// twips with the screen's twips per pixel.
ChartInfoFile ParseChartInfo(const QByteArray& bytes, double twipsPerPixelX = 15, double twipsPerPixelY = 15);

// The fixed columns of versions 1 and 2, for one line after the first.
ChartInfoRecord ReadChartInfoFixedLine(const QString& line, int version);
inline ChartInfoRecord ReadChartInfoV1(const QString& line) { return ReadChartInfoFixedLine(line, 1); }
inline ChartInfoRecord ReadChartInfoV2(const QString& line) { return ReadChartInfoFixedLine(line, 2); }

// A longitude brought into -180..180 when it lies outside (190 gives -170).
double NormaliseLongitude(double lon);

}  // namespace bw
