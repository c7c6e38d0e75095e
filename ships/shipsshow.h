#pragma once
// The tables seen from the vessel, taken once when they open: "Telephones from current
// position" (the telephone entries that carry a position) and "Ships from current
// position" (the other ships with their last reported speed, course and wind). Each lists
// position, compass and true bearing, distance and time to go, ordered by the time to go.
#include <QString>
#include <optional>
#include <vector>

#include "navobjects/snapshottable.h"
#include "navobjects/waypointrows.h"

namespace bw::jet {
class Value;
}

namespace bw::ships {

// A stored position, when both halves hold a value on the globe.
struct StoredPosition {
  double latitude = 0, longitude = 0;
};
std::optional<StoredPosition> PositionOf(const jet::Value& latitude, const jet::Value& longitude);

// The speed for the time column: the planned speed, else the speed over ground.
double SpeedForTimeToGo();

class gpspshow : public navobjects::SnapshotTableWindow {
  Q_OBJECT
 public:
  explicit gpspshow(QWidget* parent = nullptr);

 private:
  void fill() override;
};

class gpssshow : public navobjects::SnapshotTableWindow {
  Q_OBJECT
 public:
  explicit gpssshow(QWidget* parent = nullptr);

 private:
  void fill() override;
};

}  // namespace bw::ships

namespace bw {
using ships::gpspshow;
using ships::gpssshow;
}  // namespace bw
