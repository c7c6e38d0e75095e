#pragma once
// "Waypoints from current position": a snapshot table of the waypoints of the current
// selection as seen from the vessel (position, compass and true course, distance, time to
// go and proximity range), ordered by the time to go.
#include <QWidget>

#include "navobjects/snapshottable.h"
#include "texts/waypoint_texts.h"

namespace bw::navobjects {

class gpswshow : public SnapshotTableWindow {
  Q_OBJECT
 public:
  explicit gpswshow(QWidget* parent = nullptr);

 private:
  void fill() override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpswshow;
}
