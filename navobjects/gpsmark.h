#pragma once
// "Mark waypoint": stores a new waypoint at the handed-over position (the vessel's, a
// clicked one, or a computed one); for the vessel's position it can average the fixes,
// one a second, and store their mean.
#include <QDialog>

#include "navobjects/waypointrows.h"
#include "texts/waypoint_texts.h"

class QTimer;

namespace bw::navobjects {

class gpsmark : public QDialog {
  Q_OBJECT
 public:
  explicit gpsmark(QWidget* parent = nullptr);
  ~gpsmark() override;
  void Command1_Click();  // start averaging
  void Timer1_Timer();    // one sample
  void c_ok_Click();
  QTimer* Timer1() const { return timer_; }
  const PositionAverage& average() const { return average_; }

 protected:
  void done(int r) override;

 private:
  void showPosition(double lat, double lon);
  void Unload();
  PositionAverage average_;
  QTimer* timer_ = nullptr;
  bool unloaded_ = false;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsmark;
}
