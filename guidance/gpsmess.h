#pragma once
// The NMEA message window `gpsmess`: once a second the newest line of every kind of
// sentence received, one line per kind in the order the kinds first arrived.
#include <QWidget>

class QPlainTextEdit;
class QTimer;

namespace bw {

class gpsmess : public QWidget {
  Q_OBJECT
 public:
  explicit gpsmess(QWidget* parent = nullptr);
  ~gpsmess() override;

  void Timer1_Timer();
  QTimer* Timer1() const { return timer1_; }
  QSize sizeHint() const override { return {560, 260}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Unload();

  QPlainTextEdit* text1_;
  QTimer* timer1_;
  bool unloaded_ = false;
};

}  // namespace bw
