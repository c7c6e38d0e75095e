#pragma once
// The simulation window `gpssimul`: stands in for a GPS receiver and the ship's
// instruments. Once started it sails a simulated vessel by dead reckoning every second
// and appends its six sentences to the receive buffer of channel 0, where the dispatcher
// takes them like any received input.
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>

#include "nmea/simulator.h"
#include "texts/comm_texts.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QTimer;

namespace bw {

class position;

namespace nmea {
class NmeaInput;
}

class gpssimul : public QWidget {
  Q_OBJECT
 public:
  // input: the pipeline to drive; null takes the main window's.
  explicit gpssimul(QWidget* parent = nullptr, nmea::NmeaInput* input = nullptr);
  ~gpssimul() override;

  // Events.
  void ok_Click();      // Start, or Adjust once running
  void cancel_Click();  // closes the window (asking first while running)
  void Timer1_Timer();  // one second of simulation
  void TabStrip1_Click();
  void wplist_Click(int index);

  QTimer* Timer1() const { return timer1_; }
  const nmea::SimulatedVessel& vessel() const { return vessel_; }
  bool running() const;
  // The PC clock the sentences are stamped with; tests fix it.
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  // The closing steps; false when the user keeps the simulation running.
  bool Unload(bool ask);
  void course_Change();
  void course_m_Change();
  void valueField_Change();
  void Slider1_Change(int value);
  void Slider2_Change(int value);
  void closeWindow();
  void showFrame(int tab);
  // Every value field within what its sentence carries; the first that is not is named.
  bool acceptEveryNumber();
  QLineEdit* addField(QWidget* page, const char* name, const QString& text);

  nmea::NmeaInput* input_;
  nmea::SimulatedVessel vessel_;
  float speedDisplay_ = 0;  // speed in the display unit, as typed or set by the slider
  bool speedTyped_ = false;  // the speed field holds a change not yet applied by Adjust
  QString focusMark_;       // "course", "course_m", "slider" or empty
  bool started_ = false;
  bool unloaded_ = false;
  bool coupling_ = false;
  std::function<QDateTime()> clock_;

  QTabBar* tabs_;
  QFrame* frame1_;
  QFrame* frame2_;
  QFrame* frame3_;
  QComboBox* wplist_;
  position* position1_;
  QLineEdit *course_, *courseM_, *speed_, *windH_, *windS_, *temp_, *press_, *depth_;
  QLabel *measure_, *label1_, *label4_, *label7_, *label15_;
  QSlider *slider1_, *slider2_;
  QPushButton *ok_, *cancel_;
  QTimer* timer1_;
};

}  // namespace bw
