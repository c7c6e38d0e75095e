#include "catalogue/folderprint.h"

#include <cmath>

#include "logbook/listpage.h"
#include "logbook/printspool.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

QString corner(const printing::ListContext& c, const jet::Value& lat, const jet::Value& lon) {
  if (lat.isNull() || lon.isNull() || !c.positionText) return QString();
  const double la = lat.toDouble(), lo = lon.toDouble();
  if (!std::isfinite(la) || !std::isfinite(lo) || std::fabs(la) > 90 || std::fabs(lo) > 180) return QString();
  return c.positionText(la, lo);
}

}  // namespace

printing::ListResult PrintFolderList(const printing::ListContext& c, const QList<PrintedFolder>& folders) {
  using namespace printing;
  const auto& t = shared().texts;
  if (!SpoolStartJob()) return ListResult::StartFailed;
  SpoolLineRecord& line = Spool().SpoolLine;
  line.FontSize = 8;
  line.Bold = false;
  QString folderName;
  // Under the title line: an empty line, then the folder's name (repeated on every page).
  PageWriter page(c.today, t.WordFolders, [&] {
    emptyLine();
    line.Bold = true;
    piece(1, t.WordDescription);
    line.Bold = false;
    piece(30, folderName, true);
    emptyLine();
  });
  for (const PrintedFolder& f : folders) {
    if (Spool().full) break;
    folderName = f.name;
    page.header();
    QList<QList<jet::Value>> rows;
    try {
      // Memberships whose chart is gone print nothing: the join drops them.
      if (c.db)
        rows = c.db->QueryNative(QStringLiteral("SELECT c.description, c.latmin, c.lonmin, c.latmax, c.lonmax FROM "
                                                "\"Folder charts\" m JOIN Charts c ON c.chart = m.chart "
                                                "WHERE m.folder = ?1 ORDER BY m.rowid"),
                                 {f.id});
    } catch (const jet::Error&) {
      rows.clear();
    }
    for (const QList<jet::Value>& r : rows) {
      if (Spool().full) break;
      page.ensureRoom(2);
      line.Bold = false;
      piece(30, r.value(0).toString());
      piece(90, corner(c, r.value(1), r.value(2)));
      piece(140, corner(c, r.value(3), r.value(4)), true);
    }
    emptyLine();
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

}  // namespace bw::catalogue
