#pragma once
// The clock window `gpstime`: shows the date and time of the status bar and, on Ok, sets
// the PC clock from the date and time the receiver delivered.
#include <QDialog>
#include <functional>

#include "nmea/pcclock.h"
#include "texts/comm_texts.h"

class QLabel;
class QPushButton;

namespace bw {

class gpstime : public QDialog {
  Q_OBJECT
 public:
  // clock: the PC clock as the window reads it; tests fix it.
  explicit gpstime(QWidget* parent = nullptr, std::function<QDateTime()> clock = {});

  void Command1_Click();  // Ok: sets the clock, or says why it could not
  void Command2_Click();  // Cancel
  // Whether Ok waits for the time service's answer.
  bool Waiting() const;

  // How the time service is run; tests record the command instead.
  void setCommandRunner(nmea::CommandRunner run) { run_ = std::move(run); }

 private:
  void Load();

  QLabel *label2_, *label4_;
  QPushButton* ok_ = nullptr;
  nmea::CommandRunner run_;
  std::function<QDateTime()> clock_;
};

}  // namespace bw
