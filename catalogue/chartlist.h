#pragma once
// The chart list of the main window's toolbar: the charts of the current folder, or all
// charts when no folder is current; choosing an entry makes that chart the current chart.
#include <QString>
#include <vector>

class QComboBox;

namespace bw {

struct ChartListEntry {
  QString description;
  int chart = 0;  // Charts key
};

// The SQL text of a folder's charts.
QString FolderChartsSql(long folder);

// Fills the list (sorted by description, without regard to case). In folder mode (a
// current folder, or foldersOnly) it lists the folder's charts and keeps their SQL in
// FolderChartSql; an unknown folder leaves the list empty. Any database failure ends it
// quietly with what was listed so far.
void UpdateChartCombo(QComboBox* list, bool foldersOnly);
// The entries UpdateChartCombo would list, in list order (for callers without a list).
std::vector<ChartListEntry> ChartListEntries(bool foldersOnly);
// The list holds the entries, in their order; the chart on screen (ChartId) stays chosen in
// it when it is among them, so a list filled again still shows which chart that is. Every
// filling of the main chart list goes through here.
void FillChartList(QComboBox* list, const std::vector<ChartListEntry>& entries);

// The list's Click: the selected entry becomes the current chart and its loading is
// requested; an entry whose chart was deleted meanwhile changes nothing. Returns whether
// a chart was requested.
bool ChartListClick(QComboBox* list);
bool SelectChart(const QString& description, int chart);

// The folder saved at the last exit (FolderId) becomes the current folder: its charts
// fill the list and the first of them is requested. A folder that no longer exists is
// cleared and all charts are listed.
void SelectSavedFolder(QComboBox* list);

}  // namespace bw
