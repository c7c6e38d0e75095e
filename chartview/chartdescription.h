#pragma once
// Charts are found by their description: the chart window, the chart lists, the automation
// and the importers name a chart by it. A description names the charts whose description is
// equal to it but for the blanks around them and the case of their letters (any letters),
// the one spelt exactly so first: a file written elsewhere may hold two that differ only in
// case. Every look-up by description and every check that a description is free compares
// through here, so they cannot disagree. Information points shown on one chart only name it
// too, but stricter.
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw {

// The description as it is stored and looked up: without blanks around it.
QString ChartDescriptionKey(const QString& description);

// The SQL condition (native dialect) that `column` names the chart whose key is bound to
// parameter ?`param`; rows stored before descriptions were trimmed are matched too.
QString ChartDescriptionCondition(const QString& column, int param);

// The ORDER BY terms (native dialect, over Charts) that pick one row among those
// ChartDescriptionCondition matches: the row spelt exactly as the key bound to ?`param`
// first, for a file written elsewhere may hold two charts that differ only in the case of
// a letter; then, with `preferParam`, the row whose key is bound to ?`preferParam` (the
// chart asked for by its key, among rows spelt alike); then table order.
QString ChartDescriptionOrder(int param, int preferParam = 0);

// The chart, other than `except`, that `description` names, picked as ChartDescriptionOrder
// says; 0 when none does. Throws jet::Error when the table cannot be read.
int FindChartByDescription(jet::Database& db, const QString& description, int except = 0);

// An information point's "only on this chart" name shows it on the chart `chartName` when
// the two are equal but for the blanks around them: letter case counts here, as the
// information databases have always been read.
bool InfoPointOnChart(const QString& pointChart, const QString& chartName);
// The same as an SQL condition on `column`, the chart's name (trimmed) bound to ?`param`.
QString InfoPointChartCondition(const QString& column, int param);

}  // namespace bw
