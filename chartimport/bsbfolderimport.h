#pragma once
// One chart of the BSB folder importer (gpsimbsb) into the catalogue, without a widget:
// opens it through the bridge, asks for a datum when the chart names none, converts its
// corners and border, and writes its Charts row and folder membership. Skipped charts are
// reported with a message box; a database failure is thrown (jet::Error).
#include <QString>
#include <functional>

#include "chartimport/cataloguedfile.h"

namespace bw::jet {
class Database;
}

namespace bw::bsbimport {

// The answers of the datum question, kept for the rest of a run.
struct DatumAnswers {
  bool AbortImport = false;
  bool ApplyAll = false;
  bool IgnoreChart = false;
  int NewDatum = 0;
  QString BSBName;
};

struct FolderImportRun {
  int folder = 0;       // 0: the charts join no folder
  int chosenDatum = 0;  // the datum list's choice, for charts that name their datum
  QString chartDir;     // where tile charts are installed, ends in a separator
  double twipsX = 15, twipsY = 15;
};

// Imports the chart at `path`. `ask` shows the datum question (it reads and writes
// `answers`). Returns true when the chart was stored. A file in the catalogue already
// (itself or a copy) is not stored again: the row naming it is rewritten, its description
// kept, and `there` (when given) names that chart.
bool ImportFolderChart(jet::Database& db, const QString& path, const FolderImportRun& run, DatumAnswers& answers,
                       const std::function<void()>& ask, CataloguedChart* there = nullptr);

}  // namespace bw::bsbimport
