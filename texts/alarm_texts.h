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
// The anchor watch's distance and caption while the fix is not current: "Position lost",
// "Anchor watch - Position lost".
QString AnchorPositionLostText();
QString AnchorPositionLostCaption(const QString& caption);

}  // namespace bw
