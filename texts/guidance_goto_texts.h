#pragma once
// The text procedures of the go-to, autopilot and man-overboard windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsauto(QWidget* window);
void SetTexts_gpsgoto(QWidget* window);
void SetTexts_gpsmob(QWidget* window);

}  // namespace bw
