/*
 * Matches charts and info points by text, ignoring blanks at both ends. The chart lookup selects
 * rows whose NameKey equals that of the wanted text, then ranks an exact spelling first; info
 * points need the exact spelling. The SQL trims only the column, so the bound text must be trimmed
 * beforehand.
 */
#include "chartview/chartdescription.h"

#include "platform/jet/database.h"

namespace bw {

namespace {

// The blanks trimmed off in SQL: those QString::trimmed takes that a typed or imported
// description can hold (space, tab, line ends, form feed, no-break space).
const QString kSqlBlanks = QStringLiteral("' ' || char(9, 10, 11, 12, 13, 160)");

}  // namespace

QString ChartDescriptionKey(const QString& description) { return description.trimmed(); }

QString ChartDescriptionCondition(const QString& column, int param) {
  return QStringLiteral("NameKey(trim(%1, %2)) = NameKey(?%3)").arg(column, kSqlBlanks).arg(param);
}

// A true comparison is 1 in SQLite, so DESC puts the exact spelling first, then the preferred
// chart, then the lowest rowid.
QString ChartDescriptionOrder(int param, int preferParam) {
  QString order = QStringLiteral("trim(description, %1) = ?%2 COLLATE BINARY DESC, ").arg(kSqlBlanks).arg(param);
  if (preferParam > 0) order += QStringLiteral("chart = ?%1 DESC, ").arg(preferParam);
  return order + QStringLiteral("rowid");
}

int FindChartByDescription(jet::Database& db, const QString& description, int except) {
  const auto rows = db.QueryNative(QStringLiteral("SELECT chart FROM Charts WHERE ") +
                                       ChartDescriptionCondition(QStringLiteral("description"), 1) +
                                       QStringLiteral(" AND chart <> ?2 ORDER BY ") + ChartDescriptionOrder(1) +
                                       QStringLiteral(" LIMIT 1"),
                                   {ChartDescriptionKey(description), except});
  // 0 means no chart other than `except` matched.
  return rows.isEmpty() ? 0 : int(rows.first().value(0).toLong());
}

bool InfoPointOnChart(const QString& pointChart, const QString& chartName) {
  return pointChart.trimmed() == chartName.trimmed();
}

// COLLATE BINARY keeps case significant whatever the column's own collation: "Harbour" does not
// match "harbour".
QString InfoPointChartCondition(const QString& column, int param) {
  return QStringLiteral("trim(%1, %2) = ?%3 COLLATE BINARY").arg(column, kSqlBlanks).arg(param);
}

}  // namespace bw
