#pragma once
// "Select log" (`gpspllog`): entry types and a period for the log window ("Show") or the
// chart's log plot ("Plot"); OK leaves the selection's SQL text in LogSql, Cancel empties
// it, the close box leaves it as it was.
#include "logbook/logperiodwindow.h"

namespace bw::logbook {

class gpspllog : public LogPeriodWindow {
  Q_OBJECT
 public:
  explicit gpspllog(QWidget* parent = nullptr);
  void Command1_Click();
  void Command2_Click();
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpspllog;
}
