/*
 * Connects the catalogue windows with the main window's chart list, folder recordset and menu. The
 * list is looked up anew at each call, and the folder query in the shared state decides whether a
 * refill shows one folder or all charts.
 */
#include "catalogue/mainlink.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/chartlist.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/mainwinservices.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

// A local static, so it exists from the first call on, whatever the order in which other statics
// are set up.
std::function<QComboBox*()>& finder() {
  static std::function<QComboBox*()> f;
  return f;
}

}  // namespace

QComboBox* MainChartList() {
  // The first pair of brackets fetches the stored function, the second calls it.
  if (finder()) return finder()();
  MainWindowServices* main = mainWindowServices();
  return main ? main->chartslist() : nullptr;
}

void setMainChartList(std::function<QComboBox*()> find) { finder() = std::move(find); }

void ReopenFolderChartRs() {
  auto& w = shared().mainwin;
  if (w.FolderChartSql.isEmpty()) return;
  auto db = MainDb();
  if (!db) return;
  try {
    // The old recordset is closed before its replacement opens. If either step throws, the pointer
    // is reset, and callers have to test it for null.
    if (w.FolderChartRs) w.FolderChartRs->Close();
    w.FolderChartRs = db->OpenRecordset(w.FolderChartSql);
  } catch (const jet::Error&) {
    // The folder query stays as it was; the list shows what can be read.
    w.FolderChartRs.reset();
  }
}

void RefillMainChartList() {
  auto& w = shared().mainwin;
  std::vector<ChartListEntry> entries;
  if (!w.FolderChartSql.isEmpty()) {
    ReopenFolderChartRs();
    try {
      if (w.FolderChartRs)
        for (w.FolderChartRs->MoveFirst(); !w.FolderChartRs->Eof(); w.FolderChartRs->MoveNext())
          entries.push_back({w.FolderChartRs->Field(QStringLiteral("description")).toString(),
                             int(w.FolderChartRs->Field(QStringLiteral("chart")).toLong())});
    } catch (const jet::Error&) {
      // An empty folder (no first row) or a failing read: what was read so far.
    }
    // Ignores case; "bay" and "Bay" count as equal and keep the order they were read in.
    std::stable_sort(entries.begin(), entries.end(), [](const ChartListEntry& a, const ChartListEntry& b) {
      return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
    });
  } else {
    entries = ChartListEntries(false);
  }
  FillChartList(MainChartList(), entries);
}

void SetMainMenuEnabled(const QString& item, bool enabled) {
  if (MainWindowServices* main = mainWindowServices())
    main->setMenuEnabled(item, enabled);
  else
    shared().mainwin.menu(item).enabled = enabled;
}

}  // namespace bw::catalogue
