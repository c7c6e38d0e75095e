// The printer that print jobs go to, its set-up dialog, and what a failed print says.
#include <QPrinter>

#include "logbook/printspool.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "texts/printing_texts.h"

namespace bw::printing {

PrintHooks& Hooks() {
  static PrintHooks hooks;
  return hooks;
}

QPrinter& JobPrinter() { return print::ProgramPrinter(); }

bool ShowPrinterSetup(QWidget* parent) {
  // Whatever goes wrong inside counts as not OK, like a cancel.
  try {
    QPrinter& printer = JobPrinter();
    return print::SetupDialog(printer, parent);
  } catch (...) {
    return false;
  }
}

bool StartPrint(QPainter& painter, QPrinter& printer, const QString& jobName, QWidget* parent) {
  if (!print::ChooseOutputFile(printer, jobName, parent)) return false;
  if (print::BeginOutput(painter, printer)) return true;
  ReportPrintFailure();
  return false;
}

void ReportPrintFailure() {
  const QString file = print::LastFailedFile();
  ui::ShowMessage(file.isEmpty() ? printtexts::PrinterError() : printtexts::FileCannotBeWritten(file),
                  ui::Icon::Exclamation);
}

}  // namespace bw::printing
