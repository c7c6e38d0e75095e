#pragma once
// The man-overboard window `gpsmob` ("MOB"): keeps the position where the man-overboard
// command was given, logs it, and guides back to it every second with the go-to window's
// figures. The MOB position is where the vessel is (nmea/readings.h's Position(): with no
// source running, where it was last); given while a source runs without its fix, it says it
// waits for one and takes the first fix as the MOB position. A child of the main window kept above the others,
// one instance.
#include <QWidget>

#include "store/layout/formlayout.h"
#include "texts/guidance_goto_texts.h"

class QLabel;
class QTimer;

namespace bw {

class position;

class gpsmob : public QWidget, public ScaledForm {
  Q_OBJECT
 public:
  explicit gpsmob(QWidget* parent = nullptr);
  ~gpsmob() override;

  void Timer1_Timer();
  // A man-overboard command while the window is open: the first position stays (the
  // command has already written the vessel's position into MobLat/MobLon, which is put
  // back) and the second press goes into the log with the vessel's position.
  void SecondAlarm();

  bool mobKnown() const { return mobKnown_; }
  float mobLat() const { return mobLat_; }
  float mobLon() const { return mobLon_; }
  QString steerPicture() const { return steerPicture_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Unload();
  void takeMobPosition(float lat, float lon);
  void showFixLost();

  position* position1_;
  QLabel *position_, *bearingT_, *bearingM_, *distance_, *ete_, *vmg_, *xte_, *steer_;
  QTimer* timer1_;
  float mobLat_ = 0, mobLon_ = 0;
  double mobLegCourse_ = -1;
  QString steerPicture_ = QStringLiteral("none");
  bool mobKnown_ = false;
  QString savedCaption_;
  bool unloaded_ = false;
};

}  // namespace bw
