#pragma once
// The go-to window `gpsgoto` ("Go to"): guides to a waypoint of the selection, a typed or
// handed-over position, or point after point along the active route. Every 2 seconds it
// shows bearing, distance, VMG, time en route, the steer hint and the cross-track error,
// publishes them in shared().guidance, raises the arrival alarm, advances along the route
// and sends the guidance sentences; before the vessel has a current fix it says it waits
// for one and does none of this. A child of the main window, one instance.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "guidance/gotologic.h"
#include "store/layout/formlayout.h"
#include "store/state/logqueue.h"
#include "texts/guidance_goto_texts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace bw {

class AlarmSignal;
class position;

class gpsgoto : public QWidget, public ScaledForm {
  Q_OBJECT
 public:
  explicit gpsgoto(QWidget* parent = nullptr);
  ~gpsgoto() override;

  void wplist_Click();
  void ok_Click();      // "&Start", later "&Previous"
  void cnext_Click();   // "&Next"
  void cancel_Click();  // closes the window
  void Timer1_Timer();  // the guidance tick
  void Timer2_Timer();  // the alarm flasher
  void Timer3_Timer();  // the alarm sound

  // The name of the picture the steer field shows: "none", "sb", "pt" or "both".
  QString steerPicture() const { return steerPicture_; }
  double legCourse() const { return legCourse_; }
  // Whether a current fix has come since the window opened; figures wait for one.
  bool vesselKnown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void TakeGotoRequest();
  void StopAlarm();
  void StartLeg(bool memo);
  void raiseLegRow();
  void Unload();
  // While guidance runs the list's selection is the entry the target is; a position of its
  // own (handed over, or typed over the entry chosen) leaves nothing selected.
  const guidance::GotoEntry* selectedEntry() const;
  // The target's place on the route the list holds; none when the list holds no route or
  // the target is no entry of it. Next, Previous, the automatic advance and the automation
  // client's requests all step from here, so a target of its own goes on to nowhere.
  std::optional<int> routePoint() const;

  QComboBox* wplist_;
  position* position1_;
  QLabel *bearingT_, *bearingM_, *distance_, *ete_, *vmg_, *xte_, *steer_;
  std::array<QLabel*, 10> cells_{};
  QPushButton *ok_, *cnext_, *cancel_;
  QTimer* timer1_;
  AlarmSignal* alarm_;
  std::vector<guidance::GotoEntry> entries_;
  // The list holds the active route's points, as it was when the window opened: a route
  // chosen later makes no route of a list of waypoints.
  bool listIsRoute_ = false;
  QString savedCaption_;
  QString steerPicture_ = QStringLiteral("none");
  double legCourse_ = -1;
  bool vesselKnown_ = false;
  PendingLogRow legRow_;        // the row of the leg last started
  bool legRowWaiting_ = false;  // not yet handed to the log: waits for the first fix
  bool unloaded_ = false;
  int normalHeight_ = 0;  // the height in the normal state, which a maximised window returns to
};

// The four steer pictures, "pt", "sb", "both", "none", for the label they are shown on: by
// night the arrow keeps standing out from the label's panel.
QPixmap SteerPixmap(const QString& name, const QLabel& shownOn);
// Shows the steer picture `name` on the label, and draws it again whenever the label's
// palette changes (the night screen switched).
void ShowSteerPicture(QLabel* label, const QString& name);

}  // namespace bw
