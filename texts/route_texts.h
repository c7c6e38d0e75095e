#pragma once
// The text procedures of the route windows and their messages.
#include <QString>

class QWidget;

namespace bw::navobjects {

void SetTexts_gpsrt(QWidget* window);
void SetTexts_gpsert(QWidget* window);
void SetTexts_gpsrout(QWidget* window);
// The message for route points whose waypoint no longer exists.
QString MissingRouteWaypointsText(int count);

}  // namespace bw::navobjects
