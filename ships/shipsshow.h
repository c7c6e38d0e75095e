#pragma once
// The tables seen from the vessel, taken once when they open: "Telephones from current
// position" (the telephone entries that carry a position) and "Ships from current
// position" (the other ships with their last reported speed, course and wind). Each lists
// position, compass and true bearing, distance and time to go, ordered by the time to go.
// A ship that has not reported a position yet (0, 0) is listed by its name alone; before
// the vessel has a position no bearing, distance or time is given.
#include <QString>

#include "navobjects/snapshottable.h"
#include "navobjects/waypointrows.h"

namespace bw::ships {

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
