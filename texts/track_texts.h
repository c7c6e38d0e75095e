#pragma once
// The text procedures of the track windows and their messages.
#include <QString>

class QWidget;

namespace bw::navobjects {

void SetTexts_gpstrack(QWidget* window);
// "Error saving track".
QString ErrorSavingTrackText();
void SetTexts_gpstrrt(QWidget* window);
// "Track to large, only the first 10000 points are used".
QString TrackTooLargeText();
// Why a track cannot be placed on the chart on screen.
QString TrackNotPlaceableText();

}  // namespace bw::navobjects
