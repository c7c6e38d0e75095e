// The printer that print jobs go to, its set-up dialog and the hooks tests replace the
// modal windows with.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "logbook/printspool.h"

namespace bw::printing {

PrintHooks& Hooks() {
  static PrintHooks hooks;
  return hooks;
}

QPrinter& JobPrinter() {
  static QPrinter* printer = [] {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    auto* p = info.isNull() ? new QPrinter(QPrinter::HighResolution) : new QPrinter(info, QPrinter::HighResolution);
    return p;
  }();
  return *printer;
}

bool ShowPrinterSetup(QWidget* parent) {
  // Whatever goes wrong inside counts as not OK, like a cancel.
  try {
    QPrinter& printer = JobPrinter();
    if (auto& hook = Hooks().setupDialog) return hook(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
  } catch (...) {
    return false;
  }
}

}  // namespace bw::printing
