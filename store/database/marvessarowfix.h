#pragma once
// Linear Marvessa charts imported before their third reference point was taken off the
// line through the other two, put right once when the database opens.
//
// The import stored the picture's top-left corner, its bottom-right corner and its middle:
// three points on one line, which place nothing, so the chart opened without a vessel.
// The third point becomes the top-right corner (x2, 0), whose position on a linear chart
// is the latitude of the first and the longitude of the second. A row put right no longer
// has its third point in the middle, so running this again changes nothing.
namespace bw::jet {
class Database;
}

namespace bw::database {

// Puts the rows right in one statement; returns how many it changed. Throws jet::Error
// with nothing changed.
int CorrectLinearMarvessaRows(jet::Database& db);

}  // namespace bw::database
