#pragma once
// Making a new information database and storing its points, without any window.
//
// In an information database an empty text is stored as a single blank, and stored paths
// are absolute or relative to the database's own folder.
#include <QString>
#include <optional>

#include "platform/jet/error.h"

namespace bw::jet {
class Recordset;
}

namespace bw::infodb {

// A single blank for an empty text, otherwise the text itself.
QString BlankIfEmpty(const QString& text);

// The file name for a database name: trimmed, ".mdb" appended when it holds no ".".
QString FileNameFor(const QString& name);
// A name that would put the file outside the program folder (it holds a path separator
// or is only dots).
bool NameLeavesFolder(const QString& name);

struct Description {
  QString name;  // as typed
  QString version, copyright, area;
  QString icon;  // a single blank for none
};

// The longest text a Version field holds.
constexpr int kVersionTextLength = 50;
// The longest icon path a point's Icon field holds.
constexpr int kPointIconLength = 50;
// The first text of the description that its Version field cannot hold: 0 name,
// 1 version, 2 copyright, 3 area, 4 icon; -1 when all fit.
int FirstTooLong(const Description& d);

// Creates the file with tables Version and Info points (layout 3) and its one Version
// row. Every step is tried even after a failure; the failure to report is returned (the
// creation's own when the file could not be made, else the last). The new database is
// closed afterwards, whatever happened; a file this call made is removed again when it
// did not get its Version row, so no half-made database is left behind.
std::optional<jet::Error> CreateInfoDatabase(const QString& path, const Description& d);

// A point as it is stored.
struct Point {
  double latitude = 0, longitude = 0;
  QString name, file;
  QString icon;   // a single blank for none
  QString chart;  // a single blank: shown on every chart
};

// Adds the point (id 0) or rewrites the point numbered id, stamping Created with now, in
// one step through the open dynaset on Info points. Raises jet::Error on failure, with
// nothing stored.
void StorePoint(jet::Recordset& rs, long id, const Point& p);
// Deletes the point numbered id; raises jet::Error when it cannot.
void DeletePoint(jet::Recordset& rs, long id);

// The stored icon or file path as a file to open: a path without ":" that is not absolute
// lies in the database's folder (`folder` ends in a separator).
QString ResolveStoredPath(const QString& stored, const QString& folder);

}  // namespace bw::infodb
