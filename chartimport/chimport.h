#pragma once
// The main window's command "&Import chart information file..." and the import driver
// that the command and the automatic import at start-up share: one file at a time, with
// the progress window, and the main chart list refilled with every chart afterwards.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace bw {

// Imports one file whose version the caller found with ChartInfoVersion (never 0).
// Reports its own errors; the progress window closes on every way out.
void ImportChartInfoFile(const QString& path, bool copy, int16_t version, QWidget* parent = nullptr);

// The menu command: the file dialog (several files), the copy question, then each file.
void ch_import_Click(QWidget* parent);

// Replaces the open-files dialog (tests): given the initial folder, the chosen files;
// none means cancelled. An empty function restores the dialog.
using ChartFilesPicker = std::function<QStringList(const QString& initialFolder)>;
void setChartInfoFilesPicker(ChartFilesPicker picker);

// The main chart list cleared and filled with every chart of the catalogue, sorted.
void FillMainChartListWithAllCharts();

}  // namespace bw
