#pragma once
// ImportBSBChart: one chart file of the BSB import wizard into the catalogue. Opens it
// through the bridge, converts its corners and border, checks that it can be calibrated,
// copies or installs its files, writes its Charts row and its folder membership, and
// gives one result line. No widget in here; the wizard calls it for each checked chart.
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw::bsbimport {

enum class Destination { Source, GpsDir, User };

// What one import run of the wizard decides for all its charts.
struct WizardRun {
  QString searchFolder;  // ends in a separator
  Destination destination = Destination::Source;
  QString chartDir;  // ChartDir, ends in a separator
  QString destDir;   // the user's destination, ends in a separator
  bool noFolder = false;
  int targetFolder = 0;
  int untitledCount = 0;
  double twipsX = 15, twipsY = 15;
};

struct ImportResult {
  QString fileName, statusText;
  bool ok = false;
  bool alreadyThere = false;  // the file was in the catalogue already: its row was rewritten
};

// Imports `fileName` (in run.searchFolder) with datum key `datum`. Every failure of the
// chart itself is its status text and leaves the catalogue untouched; a failure of the
// database is thrown (jet::Error) with nothing of this chart written. A file in the
// catalogue already (itself or a copy of it) is not stored again: the row that names it is
// rewritten, its description kept, and the status says under which description it was.
ImportResult ImportBSBChart(jet::Database& db, const QString& fileName, int datum, WizardRun& run);

}  // namespace bw::bsbimport
