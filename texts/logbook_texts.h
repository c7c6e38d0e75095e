#pragma once
// Text procedures of the logbook windows: the log window, the manual entry, the entry
// types and their dialog, and the selection, deletion and printing of the log.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpseentr(QWidget* window);
void SetTexts_gpsentr(QWidget* window);
void SetTexts_gpsldel(QWidget* window);
void SetTexts_gpslshow(QWidget* window);
void SetTexts_gpsltext(QWidget* window);
void SetTexts_gpspllog(QWidget* window);
void SetTexts_gpsplog(QWidget* window);

// What the log entry window shows in place of the position before the first fix.
QString LogEntryWithoutPositionText();
// Why a log entry type that log rows still carry is not deleted.
QString LogEntryTypeInUseText(const QString& type, long long rows);
// Show log holds only the newest rows of a larger selection: what was left out.
QString LogRowsLeftOutText(long long total, long long shown);
// The caption's note on the same.
QString LogRowsShownCaptionNote(long long total, long long shown);

}  // namespace bw
