#include "chartview/zoneregions.h"

namespace bw {

void ZoneRegions::addPolygon(const QPolygon& corners, int32_t id) {
  Region r;
  r.corners = corners;
  r.box = corners.boundingRect();
  r.id = id;
  regions_.push_back(std::move(r));
}

void ZoneRegions::addEllipse(const QRect& box, int32_t id) {
  Region r;
  r.ellipse = true;
  r.box = box.normalized();
  r.id = id;
  regions_.push_back(std::move(r));
}

bool ZoneRegions::contains(int index, const QPoint& p) const {
  const Region& r = regions_[index];
  if (!r.box.contains(p)) return false;
  if (r.ellipse) {
    // Inside the ellipse inscribed in the box (the box's right and bottom edges are outside).
    const double rx = (r.box.right() + 1 - r.box.left()) / 2.0, ry = (r.box.bottom() + 1 - r.box.top()) / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double cx = r.box.left() + rx, cy = r.box.top() + ry;
    const double dx = (p.x() - cx) / rx, dy = (p.y() - cy) / ry;
    return dx * dx + dy * dy < 1.0;
  }
  // One or two corners make a region without area.
  if (r.corners.size() < 3) return false;
  return r.corners.containsPoint(p, Qt::WindingFill);
}

int ZoneRegions::find(const QPoint& p) const {
  for (int i = 0; i < count(); ++i)
    if (contains(i, p)) return i;
  return -1;
}

int ZoneRegions::findZone(const QPoint& p) const {
  for (int i = 0; i < count(); ++i)
    if (regions_[i].id > 0 && contains(i, p)) return i;
  return -1;
}

}  // namespace bw
