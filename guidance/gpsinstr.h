#pragma once
// The instrument panel `gpsinstr`: once a second the shared navigation state on five tabs
// (trip, instruments, apparent and true wind, wind dial, receiver), scaled with the height
// the user gives the window.
#include <QWidget>
#include <array>

#include "store/layout/formlayout.h"

class QFrame;
class QLabel;
class QRadioButton;
class QTabBar;
class QTimer;

namespace bw {

class WindDial;

class gpsinstr : public QWidget, public ScaledForm {
  Q_OBJECT
 public:
  explicit gpsinstr(QWidget* parent = nullptr);
  ~gpsinstr() override;

  void Timer1_Timer();
  void TabStrip1_Click(int tab);  // tab counted from 1
  void Command1_Click();          // "&Reset"
  void ab_Click();
  void rel_Click();
  // Draws the absolute dial.
  void drawwind();

  QTimer* Timer1() const { return timer1_; }
  // Laid out by hand: the design size, so the main window's area opens it at that size.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Unload();

  QTabBar* tabs_;
  std::array<QFrame*, 6> frames_{};   // Frame1..Frame5 by number
  std::array<QLabel*, 29> values_{};  // Label2 elements
  WindDial* dial_;
  QRadioButton* ab_;
  QRadioButton* rel_;
  QTimer* timer1_;
  bool unloaded_ = false;
  int positionExtra_ = 0;  // pixels the receiver's position needs beyond its designed room
};

}  // namespace bw
