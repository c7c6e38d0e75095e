#pragma once
// "Delete log" (`gpsldel`): deletes the log rows of the chosen entry types within the
// period, in one transaction.
#include "logbook/logperiodwindow.h"

namespace bw::logbook {

class gpsldel : public LogPeriodWindow {
  Q_OBJECT
 public:
  explicit gpsldel(QWidget* parent = nullptr);
  void Command1_Click();
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpsldel;
}
