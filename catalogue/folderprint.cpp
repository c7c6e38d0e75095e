/*
 * Prints the chosen folders through the shared spool, one heading and one set of chart lines per
 * folder. PrintFolderList reads each folder's charts, turns their area limits into corner texts
 * and passes all lines of the folder to FitChartLines, which settles column positions and shortens
 * texts before anything is written. The page header takes the folder name from a local variable,
 * so that is set before the header is requested. The job is started once, and ended once after the
 * last folder or a write failure.
 */
#include "catalogue/folderprint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "logbook/columnlayout.h"
#include "logbook/listpage.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

constexpr double kPointSize = 8;
// A chart line: description, south-west corner, north-east corner.
const std::vector<int> kColumnX{30, 90, 140};

// A missing, non-finite or out-of-range position, such as latitude 91, gives an empty text, so the
// chart's line is printed without that corner.
QString corner(const printing::ListContext& c, const jet::Value& lat, const jet::Value& lon) {
  if (lat.isNull() || lon.isNull() || !c.positionText) return QString();
  const double la = lat.toDouble(), lo = lon.toDouble();
  if (!std::isfinite(la) || !std::isfinite(lo) || std::fabs(la) > 90 || std::fabs(lo) > 180) return QString();
  return c.positionText(la, lo);
}

}  // namespace

// Works in two passes: the first finds the widest text of each column, the second cuts each text
// to the layout computed from those widths. Lines with fewer than three texts are padded with
// empty ones, so indexing by column is valid in both.
ChartLines FitChartLines(std::vector<QStringList> lines, double pageWidthMm) {
  const size_t n = kColumnX.size();
  std::vector<printing::Column> columns(n);
  for (size_t i = 0; i < n; ++i) columns[i].x = kColumnX[i];
  for (QStringList& l : lines) {
    while (size_t(l.size()) < n) l << QString();
    for (size_t i = 0; i < n; ++i)
      columns[i].want = std::max(columns[i].want, printing::TextWidthMm(l[qsizetype(i)], kPointSize));
  }
  // The corners stay whole: the descriptions make room by moving left into the empty
  // space under the folder's heading, and only then are cut.
  columns[0].give = 1;
  // From its usual 30 mm the description column can thus move at most 29 mm to the left.
  columns[0].leftmost = 1;
  // Limited by the widest description: if that is narrower than the sample text, the column asks
  // for no more than it needs.
  columns[0].least = std::min(columns[0].want, printing::TextWidthMm(QStringLiteral("ABCDEFGH..."), kPointSize));
  const printing::ColumnLayout layout = printing::LayoutColumns(columns, pageWidthMm);
  if (!layout.fits) printing::NoteListTooWide();
  ChartLines out{layout.x, std::move(lines)};
  for (QStringList& l : out.lines)
    for (size_t i = 0; i < n; ++i) l[qsizetype(i)] = layout.fit(i, l[qsizetype(i)], kPointSize);
  return out;
}

printing::ListResult PrintFolderList(const printing::ListContext& c, const QList<PrintedFolder>& folders) {
  using namespace printing;
  const auto& t = shared().texts;
  if (!SpoolStartJob()) return ListResult::StartFailed;
  SpoolLineRecord& line = Spool().SpoolLine;
  line.FontSize = kPointSize;
  line.Bold = false;
  // The header lambda reads this by reference, so it is declared before the page writer and
  // assigned before each folder's header.
  QString folderName;
  // Under the title line: an empty line, then the folder's name (repeated on every page).
  PageWriter page(c.today, t.WordFolders, [&] {
    emptyLine();
    line.Bold = true;
    piece(1, t.WordDescription);
    line.Bold = false;
    lineToEdge(30, folderName);
    emptyLine();
  });
  for (const PrintedFolder& f : folders) {
    if (Spool().writeFailed) break;
    folderName = f.name;
    page.header();
    // Stays empty without a database or after a failed query; the folder then prints with its
    // heading and no chart lines.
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
    std::vector<QStringList> lines;
    lines.reserve(size_t(rows.size()));
    for (const QList<jet::Value>& r : rows)
      lines.push_back({r.value(0).toString(), corner(c, r.value(1), r.value(2)), corner(c, r.value(3), r.value(4))});
    // One set of columns for all of a folder's pages.
    const ChartLines fitted = FitChartLines(std::move(lines), PrintPageWidthMm());
    // Only the chart lines follow the fitted columns; the heading keeps its fixed positions 1 and
    // 30.
    const std::vector<int>& x = fitted.x;
    for (const QStringList& l : fitted.lines) {
      if (Spool().writeFailed) break;
      page.ensureRoom(2);
      line.Bold = false;
      piece(x[0], l[0]);
      piece(x[1], l[1]);
      piece(x[2], l[2], true);
    }
    emptyLine();
  }
  // A write failure breaks out of the loops and arrives here as well, so a started job is still
  // ended.
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

}  // namespace bw::catalogue
