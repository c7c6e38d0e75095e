#pragma once
// "Print log" (`gpsplog`): entry types and a period, then the matching log rows as a
// print job, shown in the print preview. Cancel during the listing ends the job with the
// rows written so far.
#include "logbook/listprinting.h"
#include "logbook/logperiodwindow.h"

namespace bw {
class position;
}

namespace bw::logbook {

class gpsplog : public LogPeriodWindow {
  Q_OBJECT
 public:
  explicit gpsplog(QWidget* parent = nullptr);
  void Command1_Click();
  void Command2_Click();
  // Escape and the close box cancel as the Cancel button does, also during the listing.
  void reject() override;

  bool cancelled() const { return cancel_; }
  // How the last OK ended (NothingToPrint before any OK).
  printing::ListResult lastResult() const { return result_; }

 private:
  position* Position1_ = nullptr;
  bool cancel_ = false;
  printing::ListResult result_ = printing::ListResult::NothingToPrint;
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpsplog;
}
