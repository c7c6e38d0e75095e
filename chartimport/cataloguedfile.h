#pragma once
// Whether a chart file is in the catalogue already: the one look-up every importer makes
// before it stores a chart, so that no importer adds a second row for a file that an
// earlier run, or another importer, stored under a description of its own. A row names a
// file as the chart window opens it: "\" or "/", any case of the names, a relative path
// from the program folder. A copy of the file (the same name and the same bytes, as an
// importer copies charts into a chart folder) is the same chart.
#include <QList>
#include <QString>
#include <functional>

namespace bw::jet {
class Database;
}

namespace bw {

// The characters of Charts.description.
inline constexpr int kChartDescriptionWidth = 50;

struct CataloguedChart {
  int chart = 0;  // Charts key; 0: the file is not in the catalogue
  QString description;
  explicit operator bool() const { return chart != 0; }
};

// The charts whose rows name `file` or a copy of it, those naming the file itself first,
// each in table order. Throws jet::Error when the table cannot be read.
QList<CataloguedChart> ChartsOfFile(jet::Database& db, const QString& file);
// The first of them; none when the file is not in the catalogue.
CataloguedChart FindChartOfFile(jet::Database& db, const QString& file);

// Whether the row of `chart` is the chart of `file`: it names the file or a copy of it,
// or it names a file of the same name that is not here (the chart was moved). Such a row
// may be rewritten for the file; any other row belongs to another chart.
bool ChartIsOfFile(jet::Database& db, int chart, const QString& file);

// The description the chart of `file` is stored under: the first of describe(1),
// describe(2), ... that no row carries, or that the row of this very chart carries
// (ChartIsOfFile); `chart` receives that row's key, 0 when the description is free. A
// description another chart carries is never taken, so a name the program made up or cut
// cannot land on another chart's row. Empty when describe gives an empty text first.
QString PlaceDescription(jet::Database& db, const std::function<QString(int)>& describe, const QString& file,
                         int& chart);
// The n-th description to try for `description`: itself, then cut to leave room for
// " (2)", " (3)", ... within the 50 characters of the column.
QString NumberedDescription(const QString& description, int n);
// The tail that tells the n-th description apart: empty for the first, else " (n)".
QString DescriptionNumber(int n);

}  // namespace bw
