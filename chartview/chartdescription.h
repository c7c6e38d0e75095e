#pragma once
// Charts are found by their description: the chart window, the chart lists, the automation
// and the importers name a chart by it. Two descriptions name the same chart when they are
// equal but for the blanks around them and the case of their letters (any letters). Every look-up by
// description and every check that a description is free compares through here, so they
// cannot disagree. Information points shown on one chart only name it too, but stricter.
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw {

// The description as it is stored and looked up: without blanks around it.
QString ChartDescriptionKey(const QString& description);

// Whether the two descriptions name the same chart.
bool SameChartDescription(const QString& a, const QString& b);

// The SQL condition (native dialect) that `column` names the chart whose key is bound to
// parameter ?`param`; rows stored before descriptions were trimmed are matched too.
QString ChartDescriptionCondition(const QString& column, int param);

// The first chart in table order, other than `except`, that `description` names; 0 when
// none does. Throws jet::Error when the table cannot be read.
int FindChartByDescription(jet::Database& db, const QString& description, int except = 0);

// An information point's "only on this chart" name shows it on the chart `chartName` when
// the two are equal but for the blanks around them: letter case counts here, as the
// information databases have always been read.
bool InfoPointOnChart(const QString& pointChart, const QString& chartName);
// The same as an SQL condition on `column`, the chart's name (trimmed) bound to ?`param`.
QString InfoPointChartCondition(const QString& column, int param);

}  // namespace bw
