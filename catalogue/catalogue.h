#pragma once
// The chart catalogue's rows: folders, their member charts and the charts themselves,
// read and changed by key. No widget in here; the catalogue windows call it. Every write
// throws jet::Error on failure; writes that belong together run in one transaction.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::catalogue {

struct Entry {
  QString description;
  int id = 0;
};

// The open main database, or null.
std::shared_ptr<jet::Database> MainDb();

// Folders ordered by name; every chart in table order; the charts of one folder in
// membership order, leaving out memberships whose chart no longer exists.
std::vector<Entry> Folders();
std::vector<Entry> AllCharts();
std::vector<Entry> FolderCharts(int folder);

// A new folder (3022 when the name exists); returns its key.
int AddFolder(const QString& name);
void RenameFolder(int folder, const QString& name);
// The folder and its memberships, together.
void DeleteFolder(int folder);
// A membership; adding one that exists adds nothing.
void AddChartToFolder(int folder, int chart);
void RemoveChartFromFolder(int folder, int chart);
// The chart's catalogue row and its memberships, together; files stay on disk.
void DeleteChart(int chart);

// The chart other than `except` that `description` names, compared as every look-up by
// description is (chartview/chartdescription.h); 0 when there is none.
int ChartWithDescription(const QString& description, int except = 0);
// A chart's description (stored without blanks around it) and file; throws when the row is
// gone (3167), when another chart carries the description (3022) or when the database
// refuses it.
void UpdateChart(int chart, const QString& description, const QString& bitmap);
// The points of the open information database shown only on the chart `description`
// names; 0 when no information database is open.
int InfoPointsOnChart(const QString& description);
// UpdateChart, and the open information database's points shown only on the chart under
// its old description follow it to the new one: all of them in one transaction, none when
// the chart's row is refused.
void RenameChartWithInfoPoints(int chart, const QString& description, const QString& bitmap);
// The charts' files moved to one directory (ending in a separator), each keeping its own
// file name; together. Rows no longer there are skipped.
void MoveCharts(const QList<int>& charts, const QString& directory);
// The chart's bitmap and bsb flag; false when the row is gone.
bool ChartFile(int chart, QString* description, QString* bitmap, bool* bsb);

// Opens ChartRs afresh over table Charts (other windows' positions on it are lost).
void ReopenChartRs();

}  // namespace bw::catalogue
