#include "chartview/chartdescription.h"

#include "platform/jet/database.h"

namespace bw {

namespace {

// The blanks trimmed off in SQL: those QString::trimmed takes that a typed or imported
// description can hold (space, tab, line ends, form feed, no-break space).
const QString kSqlBlanks = QStringLiteral("' ' || char(9, 10, 11, 12, 13, 160)");

// Letters compared as the text columns compare them (COLLATE NOCASE: A-Z with a-z).
char16_t foldedAscii(QChar c) {
  const char16_t u = c.unicode();
  return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

}  // namespace

QString ChartDescriptionKey(const QString& description) { return description.trimmed(); }

bool SameChartDescription(const QString& a, const QString& b) {
  const QString ka = ChartDescriptionKey(a), kb = ChartDescriptionKey(b);
  if (ka.size() != kb.size()) return false;
  for (qsizetype i = 0; i < ka.size(); ++i)
    if (foldedAscii(ka[i]) != foldedAscii(kb[i])) return false;
  return true;
}

QString ChartDescriptionCondition(const QString& column, int param) {
  return QStringLiteral("trim(%1, %2) = ?%3 COLLATE NOCASE").arg(column, kSqlBlanks).arg(param);
}

int FindChartByDescription(jet::Database& db, const QString& description, int except) {
  const auto rows = db.QueryNative(QStringLiteral("SELECT chart FROM Charts WHERE ") +
                                       ChartDescriptionCondition(QStringLiteral("description"), 1) +
                                       QStringLiteral(" AND chart <> ?2 ORDER BY rowid LIMIT 1"),
                                   {ChartDescriptionKey(description), except});
  return rows.isEmpty() ? 0 : int(rows.first().value(0).toLong());
}

bool InfoPointOnChart(const QString& pointChart, const QString& chartName) {
  return pointChart.trimmed() == chartName.trimmed();
}

QString InfoPointChartCondition(const QString& column, int param) {
  return QStringLiteral("trim(%1, %2) = ?%3 COLLATE BINARY").arg(column, kSqlBlanks).arg(param);
}

}  // namespace bw
