#pragma once
// Catalogue rows written by earlier BSB importers, put right once when the database opens.
//
// - A chart across 180° was stored with the least and greatest of its folded corner
//   longitudes (179.85 .. -179.85 became -179.85 .. 179.85): the whole world but its own
//   few minutes. Such a row is told by its range being wider than its picture, whose
//   corners (longitude1 at pixel 0, 0, longitude2 at the far corner) it keeps; its limits
//   are swapped, which gives the chart's own range in the form the catalogue keeps.
// - The folder importer stored the mile scales per twip of the picture, 15 times those of
//   the wizard and of every reader. Such a row is told by milelon x 60 x its longitude
//   span coming to its picture width in twips, not in pixels; both scales are divided.
// - Both importers took the mile scales from the picture's corners, which on a chart drawn
//   turned on its picture are no north-south and east-west pair. Such a row is told by
//   milelon x 60 x its longitude span coming to its picture width in pixels and by a scale
//   that strays from the chart's own, the one along the corner diagonal, further than a
//   chart's shape allows; both scales become that one. Corner scales of a chart drawn
//   north up are its own and stay, as do the scales today's importers write.
// A row written right is never rewritten, and one put right no longer looks like any of
// these, so running this again changes nothing.
namespace bw::jet {
class Database;
}

namespace bw::database {

// Puts the rows right in one transaction; returns how many corrections it made. Throws
// jet::Error with nothing changed.
int CorrectImportedChartRows(jet::Database& db);

}  // namespace bw::database
