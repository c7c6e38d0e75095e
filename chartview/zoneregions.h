#pragma once
// The zone regions of the chart window: one polygon (winding fill) for each zone drawn by
// the last overlay pass and one ellipse for each proximity circle of a shown waypoint, in
// twips of the picture, in drawing order. They are never painted; they answer whether the
// vessel lies inside one of them, and which zone lies under a right click.
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <cstdint>
#include <vector>

namespace bw {

class ZoneRegions {
 public:
  // A zone: its corners in order; the zone number as its id.
  void addPolygon(const QPolygon& corners, int32_t id);
  // A proximity circle: the ellipse inside the box; id 0.
  void addEllipse(const QRect& box, int32_t id);
  void clear() { regions_.clear(); }
  int count() const { return static_cast<int>(regions_.size()); }
  int32_t id(int index) const { return regions_[index].id; }
  bool contains(int index, const QPoint& twips) const;
  // The first region that holds the point; -1 when none.
  int find(const QPoint& twips) const;
  // The first region with an id above 0 (a zone) that holds the point; -1 when none.
  int findZone(const QPoint& twips) const;

 private:
  struct Region {
    bool ellipse = false;
    QPolygon corners;  // polygon
    QRect box;         // ellipse, and the polygon's bounding box
    int32_t id = 0;
  };
  std::vector<Region> regions_;
};

}  // namespace bw
