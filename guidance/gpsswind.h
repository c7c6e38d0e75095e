#pragma once
// The wind window `gpsswind`: a small tool window above all others that shows, once a
// second, the apparent or the true wind relative to the bow on a dial, with the Beaufort
// force, the speed, VMG to the wind and the course on the other tack. Its place is kept in
// the settings ("Windtop", "Windleft").
#include <QWidget>
#include <array>

class QLabel;
class QRadioButton;
class QTimer;

namespace bw {

class WindDial;

class gpsswind : public QWidget {
  Q_OBJECT
 public:
  explicit gpsswind(QWidget* parent = nullptr);
  ~gpsswind() override;

  void Timer1_Timer();
  // Stores the window's place in Windtop and Windleft.
  void Form_QueryUnload();

  QTimer* Timer1() const { return timer1_; }
  WindDial* dial() const { return dial_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  WindDial* dial_;
  QRadioButton* wa_;
  QRadioButton* wt_;
  std::array<QLabel*, 4> values_{};  // the label array `w`
  QTimer* timer1_;
  bool stored_ = false;
};

}  // namespace bw
