#pragma once
// The text procedures of the watch, sound and radar alarm windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsradar(QWidget* window);
void SetTexts_gpssound(QWidget* window);
void SetTexts_gpswatch(QWidget* window);

}  // namespace bw
