/*
 * Each function fills one English sentence with the caller's value, a point limit or a failure
 * reason.
 */
#include "texts/charttools_texts.h"

namespace bw {

QString TextDrawingFull(int maxPoints) {
  return QStringLiteral("This drawing already has %1 points; no more can be added.").arg(maxPoints);
}

QString TextWaypointNotMoved(const QString& reason) {
  return QStringLiteral("The waypoint could not be moved: %1").arg(reason);
}

}  // namespace bw
