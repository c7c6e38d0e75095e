#pragma once
// The text procedures of the communication windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpscauto(QWidget* window);
// The message that refuses a negative distance.
QString NegativeDistanceText();
void SetTexts_gpscnmea(QWidget* window);
void SetTexts_gpscomm(QWidget* window);
void SetTexts_gpsnmea(QWidget* window);
void SetTexts_gpssimul(QWidget* window);
// Said when Adjust finds a negative course or speed.
QString NegativeCourseOrSpeedText();
void SetTexts_gpstime(QWidget* window);

}  // namespace bw
