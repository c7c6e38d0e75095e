#pragma once
// The text procedures of the chart catalogue windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_FormDirectory(QWidget* window);
void SetTexts_gpscalib(QWidget* window);
// Messages of the calibration of our own.
QString CalibPointsOnOneLineText();
QString CalibSameRowOrColumnText();
QString CalibPointsTooCloseText();
QString CalibPositionOutOfRangeText();
void SetTexts_gpschinf(QWidget* window);
void SetTexts_gpsimpch(QWidget* window);

}  // namespace bw
