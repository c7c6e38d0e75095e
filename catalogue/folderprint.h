#pragma once
// The folder list printed through the spool: for each chosen folder its charts with the
// corners of each chart's area, every folder starting a page of its own.
#include <QList>
#include <QString>

#include "logbook/listprinting.h"

namespace bw::catalogue {

struct PrintedFolder {
  int id = 0;
  QString name;
};

// Writes the whole job (8-point type) and ends it, which shows the preview.
printing::ListResult PrintFolderList(const printing::ListContext& c, const QList<PrintedFolder>& folders);

}  // namespace bw::catalogue
