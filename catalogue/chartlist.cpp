/*
 * Loads chart entries from the main database, sorts them and shows them in a combo box whose items
 * carry the chart key as data. ChartListEntries picks folder or all-charts mode from the shared
 * FolderName, so that name must be set or cleared before it is called. In folder mode it also
 * leaves the query text and an open recordset in the shared main window state. SelectChart turns a
 * choice into a request by setting ChartName, ChartId and RequestLoadChart in the shared chart
 * state; it does no loading itself.
 */
#include "catalogue/chartlist.h"

#include <QComboBox>
#include <algorithm>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kChartNameWidth = 50;

// Gives null both for a missing and for a closed database, so callers need a single test. The
// returned pointer shares ownership while they work.
std::shared_ptr<jet::Database> mainDb() {
  auto db = shared().db.MainDb;
  return db && db->IsOpen() ? db : nullptr;
}

// The number as the display conversion writes it: a blank in front of a non-negative one.
QString displayNumber(long n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

}  // namespace

// Folder 7 gives "Folder =  7", with a second blank from displayNumber that SQL ignores.
QString FolderChartsSql(long folder) {
  return QStringLiteral("SELECT Charts.* FROM [Folder charts], Charts ") +
         QStringLiteral(" WHERE [Folder charts].Chart = Charts.chart") +
         QStringLiteral(" AND [Folder charts].Folder = ") + displayNumber(folder);
}

std::vector<ChartListEntry> ChartListEntries(bool foldersOnly) {
  std::vector<ChartListEntry> entries;
  auto db = mainDb();
  if (!db) return entries;
  auto& w = shared().mainwin;
  const QString& folderName = shared().settings.FolderName;
  try {
    if (!folderName.isEmpty() || foldersOnly) {
      auto folders = db->OpenRecordset(QStringLiteral("Folders"));
      jet::FindFirstByName(*folders, QStringLiteral("description"), folderName);
      // Leaves before FolderChartSql and FolderChartRs are assigned, so both keep their earlier
      // values for an unknown folder.
      if (folders->NoMatch()) return entries;
      w.FolderChartSql = FolderChartsSql(static_cast<long>(folders->Field(QStringLiteral("folder")).toLong()));
      w.FolderChartRs = db->OpenRecordset(w.FolderChartSql);
      // The shared recordset itself is walked, so it stands at its end afterwards; a later reader
      // has to move it first.
      for (auto& rs = *w.FolderChartRs; !rs.Eof(); rs.MoveNext())
        entries.push_back({rs.Field(QStringLiteral("description")).toString(),
                           static_cast<int>(rs.Field(QStringLiteral("chart")).toLong())});
    } else {
      auto charts = db->OpenRecordset(QStringLiteral("Charts"));
      for (; !charts->Eof(); charts->MoveNext())
        entries.push_back({charts->Field(QStringLiteral("description")).toString(),
                           static_cast<int>(charts->Field(QStringLiteral("chart")).toLong())});
    }
  } catch (const jet::Error&) {
    // The list keeps what was read so far, as a list that failed half-way always did.
  }
  // Also sorts a partly read list. Entries equal but for case keep the order in which the database
  // gave them.
  std::stable_sort(entries.begin(), entries.end(), [](const ChartListEntry& a, const ChartListEntry& b) {
    return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
  });
  return entries;
}

void FillChartList(QComboBox* list, const std::vector<ChartListEntry>& entries) {
  if (!list) return;
  list->clear();
  for (const ChartListEntry& e : entries) list->addItem(e.description, e.chart);
  // By key: entries may share a description.
  const int current = shared().chart.ChartId;
  // findData gives -1 for a chart that is not listed, which clears the choice just as a ChartId of
  // 0 does.
  list->setCurrentIndex(current > 0 ? list->findData(current) : -1);
}

// Without a list the entries are still read, which renews FolderChartSql and FolderChartRs in
// folder mode.
void UpdateChartCombo(QComboBox* list, bool foldersOnly) {
  if (list) list->clear();
  FillChartList(list, ChartListEntries(foldersOnly));
}

bool SelectChart(const QString& description, int chart) {
  auto db = mainDb();
  if (!db) return false;
  try {
    // A fresh look at Charts, so charts added since start-up are found.
    auto charts = db->OpenRecordset(QStringLiteral("Charts"));
    charts->FindFirst(QStringLiteral("Chart = ") + QString::number(chart));
    if (charts->NoMatch()) return false;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return false;
  }
  auto& c = shared().chart;
  // Cut first, trimmed second: a blank left at the 50th place by the cut goes too.
  c.ChartName = description.left(kChartNameWidth).trimmed();
  c.ChartId = chart;
  c.RequestLoadChart = true;
  return true;
}

bool ChartListClick(QComboBox* list) {
  if (!list || list->currentIndex() < 0) return false;
  return SelectChart(list->currentText(), list->currentData().toInt());
}

void SelectSavedFolder(QComboBox* list) {
  auto db = mainDb();
  if (!db) return;
  auto& w = shared().mainwin;
  auto& s = shared().settings;
  bool found = false;
  QString description;
  try {
    auto folders = db->OpenRecordset(QStringLiteral("Folders"));
    folders->FindFirst(QStringLiteral("folder = ") + QString::number(s.FolderId));
    found = !folders->NoMatch();
    if (found) description = folders->Field(QStringLiteral("description")).toString();
  } catch (const jet::Error&) {
    found = false;
  }
  // A failed read is treated like a deleted folder. FolderName has to be empty before
  // UpdateChartCombo runs, or folder mode would be chosen again. FolderId is not changed here.
  if (!found) {
    w.FolderChartSql.clear();
    w.FolderChartRs.reset();
    w.PanelFolder.clear();
    s.FolderName.clear();
    UpdateChartCombo(list, false);
    return;
  }
  w.FolderChartRs.reset();
  w.PanelFolder = description;
  // Must precede ChartListEntries, which finds the folder by this name and not by FolderId.
  s.FolderName = description;
  const std::vector<ChartListEntry> entries = ChartListEntries(true);
  FillChartList(list, entries);
  if (!entries.empty()) SelectChart(entries.front().description, entries.front().chart);
}

}  // namespace bw
