#pragma once
// The chart's own small pictures (32 x 32 pixels): the log icon, the ship icon, the
// information icon and the vessel picture. Drawn once, then shared.
#include <QImage>

namespace bw {

enum class OverlayPictureKind { Log, Ship, Info, Vessel };

const QImage& OverlayPicture(OverlayPictureKind kind);

}  // namespace bw
