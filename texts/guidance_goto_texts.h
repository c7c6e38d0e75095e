#pragma once
// The text procedures of the go-to, autopilot and man-overboard windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsauto(QWidget* window);
void SetTexts_gpsgoto(QWidget* window);
void SetTexts_gpsmob(QWidget* window);

// What the guidance windows show while the vessel has no position yet: the man-overboard
// window in place of the MOB position, the go-to window in its caption.
QString WaitingForFixText();
QString GotoWaitingForFixCaption(const QString& caption);
// What the man-overboard window shows once the fix is lost, in its caption.
QString MobFixLostCaption(const QString& caption);
// What the autopilot window shows while a lock is on and the heading (or the wind) it steers
// by is no longer current: in the value's place and in its caption.
QString AutopilotHeadingLostText();
QString AutopilotWindLostText();
QString AutopilotLostCaption(const QString& caption, const QString& lost);

}  // namespace bw
