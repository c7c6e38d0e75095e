#pragma once
// The NMEA status window `gpsnmea`: once a second, how many sentences of each kind have
// been received and how many were discarded since input started.
#include <QWidget>
#include <array>

#include "texts/comm_texts.h"

class QLabel;
class QTimer;

namespace bw {

class gpsnmea : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRows = 22;  // DPT has no row; "DBS" counts DBS and DBK

  explicit gpsnmea(QWidget* parent = nullptr);
  ~gpsnmea() override;

  void Timer1_Timer();
  QTimer* Timer1() const { return timer1_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Unload();

  std::array<QLabel*, kRows> received_{}, discarded_{};
  QTimer* timer1_;
  bool unloaded_ = false;
};

}  // namespace bw
