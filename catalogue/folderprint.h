#pragma once
// The folder list printed through the spool: for each chosen folder its charts with the
// corners of each chart's area, every folder starting a page of its own.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "logbook/listprinting.h"

namespace bw::catalogue {

struct PrintedFolder {
  int id = 0;
  QString name;
};

// The chart lines of one folder (description, south-west and north-east corner) on a page
// `pageWidthMm` wide: the columns where every text ends before the next column starts,
// the corners moved right where a description needs the room, the descriptions moved
// left on narrow paper, and what still does not fit cut with "...". A folder whose
// corners do not fit is noted for the preview.
struct ChartLines {
  std::vector<int> x;  // millimetres from the left, one per column
  std::vector<QStringList> lines;
};
ChartLines FitChartLines(std::vector<QStringList> lines, double pageWidthMm);

// Writes the whole job (8-point type) and ends it, which shows the preview.
printing::ListResult PrintFolderList(const printing::ListContext& c, const QList<PrintedFolder>& folders);

}  // namespace bw::catalogue
