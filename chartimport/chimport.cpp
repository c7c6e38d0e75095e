/*
 * Runs the user's import of chart information files: the chosen files are taken one by one, each
 * with its version looked up and its own progress window, and after each import the Charts
 * recordset is reopened before the main list is rebuilt from it. The question about copying
 * pictures is put once for the whole selection, and the test hook can stand in for the file
 * dialog.
 */
#include "chartimport/chimport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/chartlist.h"
#include "catalogue/gpsimpch.h"
#include "catalogue/mainlink.h"
#include "chartimport/chartinfofile.h"
#include "chartimport/chartinfoimport.h"
#include "chartimport/importcopy.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/chartinfo_texts.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// The hook is created on first use and starts empty, which PickFiles takes as "use the real
// dialog".
ChartFilesPicker& picker() {
  static ChartFilesPicker p;
  return p;
}

QStringList PickFiles(QWidget* parent, const QString& initial) {
  if (picker()) return picker()(initial);
  return QFileDialog::getOpenFileNames(parent, QString(), paths::toLocalPath(initial),
                                       chartinfotexts::ChartInfoFilter());
}

// The folder of the selection is the chart folder, whatever the case of its letters or
// the way it is written.
bool IsChartFolder(const QString& folder, const QString& chartDir) {
  if (folder.toLower() == chartDir.toLower()) return true;
  return !chartDir.isEmpty() && SameFile(folder, chartDir);
}

}  // namespace

void setChartInfoFilesPicker(ChartFilesPicker p) { picker() = std::move(p); }

void FillMainChartListWithAllCharts() {
  QComboBox* list = catalogue::MainChartList();
  if (!list) return;
  std::vector<catalogue::Entry> charts = catalogue::AllCharts();
  // A stable sort keeps the catalogue's order for descriptions that differ only in letter case.
  std::stable_sort(charts.begin(), charts.end(), [](const catalogue::Entry& a, const catalogue::Entry& b) {
    return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
  });
  std::vector<ChartListEntry> entries;
  for (const catalogue::Entry& e : charts) entries.push_back({e.description, e.id});
  FillChartList(list, entries);
}

void ImportChartInfoFile(const QString& path, bool copy, int16_t version, QWidget* parent) {
  // Declared first so that it outlives the callback that refers to it and is destroyed on the
  // early return too.
  ImportProgress progress(parent);
  auto db = catalogue::MainDb();
  if (!db) {
    ShowErrorMessage(jet::err::ObjectClosed);
    return;
  }
  ImportChartInfoData(*db, path, copy, version, [&progress](const QString& d) { progress.working(d); });
  // The catalogue view follows the import, whatever became of it.
  try {
    catalogue::ReopenChartRs();
    FillMainChartListWithAllCharts();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

void ch_import_Click(QWidget* parent) {
  auto& s = shared().settings;
  const QStringList files = PickFiles(parent, s.LastCHIImportDir);
  if (files.isEmpty()) return;
  const QString folder = GetDirectoryPart(files.first());
  // The folder is remembered as soon as files are chosen, even if none of them can be imported
  // afterwards.
  s.LastCHIImportDir = folder;

  bool copy = false;
  // A lone version 101 file needs no question. In a mixed selection the question is asked, but the
  // loop still passes false for the 101 files.
  const bool single101 = files.size() == 1 && ChartInfoVersion(files.first()) == 101;
  if (!single101 && !IsChartFolder(folder, s.ChartDir))
    copy = ui::ShowMessage(chartinfotexts::CopyQuestion(folder, s.ChartDir), ui::Icon::Information,
                           ui::Buttons::YesNo) == ui::Answer::Yes;

  for (const QString& file : files) {
    // Each name is joined to the first file's folder, so the selection must come from a single
    // folder.
    const QString path = folder + GetFileNamePart(file);
    const int16_t v = ChartInfoVersion(path);
    if (v == 0) {
      ShowNotAChartInfoFile(path);
      continue;
    }
    ImportChartInfoFile(path, v == 101 ? false : copy, v, parent);
  }
}

}  // namespace bw
