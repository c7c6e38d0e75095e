#include "catalogue/folderprint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "logbook/listpage.h"
#include "logbook/logprinting.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

constexpr double kPointSize = 8;
constexpr double kGap = 0.5;  // millimetres kept free in front of the next column
// A chart line: description, south-west corner, north-east corner.
const std::vector<int> kColumnX{30, 90, 140};

QString corner(const printing::ListContext& c, const jet::Value& lat, const jet::Value& lon) {
  if (lat.isNull() || lon.isNull() || !c.positionText) return QString();
  const double la = lat.toDouble(), lo = lon.toDouble();
  if (!std::isfinite(la) || !std::isfinite(lo) || std::fabs(la) > 90 || std::fabs(lo) > 180) return QString();
  return c.positionText(la, lo);
}

}  // namespace

QString FitTextMm(const QString& text, double widthMm, double pointSize) {
  if (printing::TextWidthMm(text, pointSize) <= widthMm) return text;
  const QString dots = QStringLiteral("...");  // the spool keeps Latin-1 only
  auto cut = [&](qsizetype n) {
    // Never half a surrogate pair; no blank left in front of the dots.
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
    QString s = text.left(n);
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s + dots;
  };
  // The longest start of the text that fits with its dots.
  qsizetype lo = 0, hi = text.size() - 1;
  if (printing::TextWidthMm(cut(0), pointSize) > widthMm) return QString();
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (printing::TextWidthMm(cut(mid), pointSize) <= widthMm)
      lo = mid;
    else
      hi = mid - 1;
  }
  return cut(lo);
}

ChartLines FitChartLines(std::vector<QStringList> lines, double pageWidthMm) {
  const size_t n = kColumnX.size();
  std::vector<double> widths(n, 0);
  for (const QStringList& l : lines)
    for (size_t i = 0; i < n && i < size_t(l.size()); ++i)
      widths[i] = std::max(widths[i], printing::TextWidthMm(l[qsizetype(i)], kPointSize));
  // The corners move right to make room for the descriptions as far as the page allows.
  ChartLines out{logbook::FitColumns(kColumnX, widths, pageWidthMm), std::move(lines)};
  for (QStringList& l : out.lines) {
    while (size_t(l.size()) < n) l << QString();
    // What still does not fit before the next column (or the page's edge) is cut.
    for (size_t i = 0; i < n; ++i) {
      const double end = i + 1 < n ? out.x[i + 1] - kGap : pageWidthMm;
      l[qsizetype(i)] = FitTextMm(l[qsizetype(i)], end - out.x[i], kPointSize);
    }
  }
  return out;
}

printing::ListResult PrintFolderList(const printing::ListContext& c, const QList<PrintedFolder>& folders) {
  using namespace printing;
  const auto& t = shared().texts;
  if (!SpoolStartJob()) return ListResult::StartFailed;
  SpoolLineRecord& line = Spool().SpoolLine;
  line.FontSize = kPointSize;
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
    std::vector<QStringList> lines;
    lines.reserve(size_t(rows.size()));
    for (const QList<jet::Value>& r : rows)
      lines.push_back({r.value(0).toString(), corner(c, r.value(1), r.value(2)), corner(c, r.value(3), r.value(4))});
    // One set of columns for all of a folder's pages.
    const ChartLines fitted = FitChartLines(std::move(lines), PrintPageWidthMm());
    const std::vector<int>& x = fitted.x;
    for (const QStringList& l : fitted.lines) {
      if (Spool().full) break;
      page.ensureRoom(2);
      line.Bold = false;
      piece(x[0], l[0]);
      piece(x[1], l[1]);
      piece(x[2], l[2], true);
    }
    emptyLine();
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

}  // namespace bw::catalogue
