#pragma once
// The anchor watch `gpswatch` ("Anchor watch"): a child of the main window, one instance.
// It takes the vessel's position as the anchor when it opens with a current fix, else at the
// first fix after it opened (no check raises the alarm before); Ok starts the watch with the
// range typed; every second it shows bearing and distance to the anchor, draws the vessel
// in the range circle and raises the anchor alarm while the vessel is outside the range, or
// while the fix is not current (the position is lost).
#include <QWidget>

#include "store/layout/formlayout.h"
#include "texts/alarm_texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace bw {

class AlarmSignal;
class EntryFieldAids;
class position;

// A circle shape of the picture: filled or open.
class ShapeCircle : public QWidget {
 public:
  ShapeCircle(const QString& name, bool filled, QWidget* parent);
  QPointF centre() const { return QRectF(geometry()).center(); }
  void centreOn(QPointF c);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool filled_;
};

class gpswatch : public QWidget, public ScaledForm {
  Q_OBJECT
 public:
  explicit gpswatch(QWidget* parent = nullptr);
  ~gpswatch() override;

  void ok_Click();
  void cancel_Click();
  void Timer1_Timer();  // the check, every second once the watch runs

  float AnchorLat = 0, AnchorLon = 0;
  bool anchorKnown() const { return anchorKnown_; }
  AlarmSignal* alarmSignal() const { return alarm_signal_; }
  // The design size: the window has no layout to give one. It is wider by what the anchor
  // position needs beyond its designed room under the user's grid and decimals.
  QSize sizeHint() const override { return {410 + positionExtra_, 183}; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Unload();
  QString unitWord() const;
  void drawPicture(double courseTrue, double distanceNm);
  void showDuringAlarm();
  void showPositionLost(bool alarmTicked);
  void takeAnchorAtFix();

  QLineEdit* range_;
  QLabel *measure_, *position_, *bearing_t_, *bearing_m_, *distance_;
  QCheckBox* alarm_;
  QPushButton *ok_, *cancel_;
  QTimer* timer1_;
  QTimer* fixWait_;  // looks for the anchor's fix until there is one
  AlarmSignal* alarm_signal_;
  ShapeCircle *shape1_, *shape2_, *shape3_;
  position* position1_;
  EntryFieldAids* aids_;
  bool unloaded_ = false;
  bool anchorKnown_ = false;
  bool positionLost_ = false;  // the fix stopped being current while watching
  QString savedCaption_;
  int positionExtra_ = 0;  // pixels
};

}  // namespace bw
