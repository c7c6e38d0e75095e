#pragma once
// Texts of the chart catalogue's windows: folders, chart and folder selection, the chart
// manager, chart deletion, folder printing and the chart information export.
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsfl(QWidget* window);
void SetTexts_gpsefl(QWidget* window);
void SetTexts_gpsfold(QWidget* window);
void SetTexts_gpsselch(QWidget* window);
void SetTexts_gpsselfl(QWidget* window);
void SetTexts_FormChartManager(QWidget* window);
void SetTexts_gpsdelch(QWidget* window);
void SetTexts_gpsprtfl(QWidget* window);
void SetTexts_gpsexpch(QWidget* window);

namespace catalogtexts {

// Designed texts the text procedures leave in place.
QString ButtonInfo();    // "BSB Info"
QString Version30();     // "BRIMWAVE Pro 3.0"
QString Version20();     // "BRIMWAVE Pro 2.0"
QString ExportFilter();  // the save dialog's filter
QString ChartFileFilter();
// Messages of our own.
QString ChartTooLargeForVersion2(const QString& chart);
// Charts the export refused because a text of theirs is outside the file's code page: one
// line each, the description and, when another text is the cause, that text.
QString ChartsOutsideCodePage(const QList<QPair<QString, QString>>& charts);
QString ExportWriteFailed(const QString& file, const QString& reason);
QString ChartUpdateRefused(const QString& reason);
// Another chart already carries the description (charts are found by it).
QString ChartAlreadyExists();
// Renaming a chart that information points of the open information database are shown on.
QString CarryInfoPointsQuestion(int points, const QString& from, const QString& to);
// Saving a calibration under a description that another chart's row carries.
QString ReplaceChartQuestion(const QString& description, const QString& file, bool bsb);

}  // namespace catalogtexts

}  // namespace bw
