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
// The route editor's buttons with nothing chosen in their list; of our own.
QString NoWaypointSelectedText();    // Add >>
QString NoRoutePointSelectedText();  // << Remove and the arrows

}  // namespace bw::navobjects
