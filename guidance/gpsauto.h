#pragma once
// The autopilot window `gpsauto` ("Autopilot"): locks the magnetic heading or the relative
// wind angle and then tells the autopilot, once a second by an APB sentence on the
// autopilot's channel, which heading to steer. Trim by 1 and 10 degrees; tack in the wind
// lock. A child of the main window with a fixed border, one instance.
#include <QWidget>

#include "texts/guidance_goto_texts.h"

class QLabel;
class QPushButton;
class QTimer;

namespace bw {

class gpsauto : public QWidget {
  Q_OBJECT
 public:
  explicit gpsauto(QWidget* parent = nullptr);
  ~gpsauto() override;

  void Command1_Click();  // "Lock &course"
  void Command2_Click();  // "Lock &wind"
  void Command3_Click();  // "&Cancel"
  void Command4_Click();  // "&<"  -1
  void Command5_Click();  // "&>"  +1
  void Command6_Click();  // "&Tack"
  void Command7_Click();  // "<<"  -10
  void Command8_Click();  // ">>"  +10
  void Timer1_Timer();

  float LockedHeading() const { return lockedHeading_; }
  float LockedWind() const { return lockedWind_; }
  bool CourseLocked() const { return courseLocked_; }
  bool WindLocked() const { return windLocked_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool OpenAutopilotPort();
  void Lock(bool wind);
  void Trim(double step);
  void Unload();

  QLabel *label1_, *label5_, *label6_, *label8_;
  QPushButton* buttons_[9] = {};
  QTimer* timer1_;
  float lockedHeading_ = 0;
  float lockedWind_ = 0;
  bool courseLocked_ = false;
  bool windLocked_ = false;
  int autopilotChannel_ = 0;
  bool unloaded_ = false;
  QString savedCaption_;  // "Autopilot", without what the lock lost
};

}  // namespace bw
