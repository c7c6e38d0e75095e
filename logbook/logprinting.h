#pragma once
// The log printed through the spool: a page header with the period, the column headings
// in 6 point, and one block per log row (its main line, its own position, its remark).
// No widget in here: the window hands over the selection and how to write a position.
#include <QString>

#include "logbook/listprinting.h"

namespace bw::logbook {

// Writes the rows of `selectionSql` as one job and ends it (which shows the preview).
// fromText and todText are the period's dates as typed, shown in the header. No row: no
// job (NothingToPrint). Cancel (keepGoing false) ends the job with the rows written so far.
printing::ListResult PrintLog(const printing::ListContext& c, const QString& selectionSql, const QString& fromText,
                              const QString& todText);

}  // namespace bw::logbook
