#pragma once
// The text procedures of the waypoint and route selection windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsselrt(QWidget* window);
void SetTexts_gpsswps(QWidget* window);

}  // namespace bw
