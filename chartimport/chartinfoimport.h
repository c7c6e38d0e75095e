#pragma once
// Importing chart information files into the chart catalogue. Each file is imported in a
// transaction of its own: all of its charts or, after an error, none (a chart whose
// position is out of range is left out with a message, the others stay). A chart already
// in the catalogue under the same description (letter case aside) is updated in place,
// unless the description was cut to fit and that row is another file's chart.
// No widget in here: the messages go through the message path, the progress through
// `working`.
#include <QString>
#include <cstdint>
#include <functional>

namespace bw::jet {
class Database;
}

namespace bw {

struct ChartInfoRecord;

struct ChartInfoImportResult {
  bool committed = false;  // the file's charts are stored
  int stored = 0;          // charts added or updated
  int skipped = 0;         // charts left out for a position out of range
};

// Imports the file at `path` of `version` (1, 2, 3 or 101, found by ChartInfoVersion)
// into `db`. With `copy`, the pictures are copied from the file's folder into the chart
// folder (never for version 101). `working` hears each chart's description before the
// chart is read. Every failure is shown to the user here.
ChartInfoImportResult ImportChartInfoData(jet::Database& db, const QString& path, bool copy, int16_t version,
                                          const std::function<void(const QString&)>& working = {});

// "File is not a valid chart information file" followed by the file, which a selection of
// several files needs to tell them apart.
void ShowNotAChartInfoFile(const QString& path);

// The Datums key for a version's datum rules: by description (versions 2, 3, 101),
// then by number (versions 1 and 2); 0 when neither names a row.
long long ChartInfoDatum(jet::Database& db, const ChartInfoRecord& record, int16_t version);

}  // namespace bw
