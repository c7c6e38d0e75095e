#pragma once
// "Show route": a snapshot table of the legs of the active route, one row per point with
// its position, the compass and true course and the length of the leg that ends there and
// the time it takes, then a total row.
#include <QWidget>

#include "navobjects/snapshottable.h"
#include "texts/zone_texts.h"

namespace bw::navobjects {

class gpsrshow : public SnapshotTableWindow {
  Q_OBJECT
 public:
  explicit gpsrshow(QWidget* parent = nullptr);

 private:
  void fill() override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsrshow;
}
