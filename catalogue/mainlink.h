#pragma once
// What the catalogue windows change in the main window: its chart list, the current
// folder's recordset and the enabled state of menu items. Without a main window (tests)
// the list is the one handed in by setMainChartList.
#include <QString>
#include <functional>

class QComboBox;

namespace bw::catalogue {

// The main window's chart list, or null.
QComboBox* MainChartList();
// Replaces the way the list is found (tests); an empty function restores the main window's.
void setMainChartList(std::function<QComboBox*()> find);

// Opens FolderChartRs again from FolderChartSql when a folder is current.
void ReopenFolderChartRs();
// Clears the main chart list and fills it again: the current folder's charts (from
// FolderChartSql, by the folder's key) when one is current, else every chart; sorted as
// the list always is.
void RefillMainChartList();
// A menu item of the main window enabled or disabled (kept in the shared menu states too).
void SetMainMenuEnabled(const QString& item, bool enabled);

}  // namespace bw::catalogue
