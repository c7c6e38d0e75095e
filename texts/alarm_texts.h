#pragma once
// The text procedures of the watch, sound and radar alarm windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsradar(QWidget* window);
void SetTexts_gpssound(QWidget* window);
void SetTexts_gpswatch(QWidget* window);
// The anchor watch's position while it waits for the fix that gives the anchor.
QString AnchorWaitingForFixText();

}  // namespace bw
