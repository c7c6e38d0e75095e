// The printer that print jobs go to, its set-up dialog, the paper a job prints on, and
// what a failed or cancelled print leaves and says.
#include <QPageSize>
#include <QPrinter>

#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "texts/printing_texts.h"

namespace bw::printing {

namespace {

// The same sheet the same way up; margins that differ between printers do not count.
bool SamePaper(const QPageLayout& a, const QPageLayout& b) {
  return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation();
}

QString PaperName(const QPageLayout& layout) {
  return printtexts::PaperName(layout.pageSize().name(), layout.orientation() == QPageLayout::Landscape);
}

}  // namespace

PrintHooks& Hooks() {
  static PrintHooks hooks;
  return hooks;
}

QPrinter& JobPrinter() { return print::ProgramPrinter(); }

bool ShowPrinterSetup(QWidget* parent) {
  // Whatever goes wrong inside counts as not OK, like a cancel.
  try {
    QPrinter& printer = JobPrinter();
    if (!print::SetupDialog(printer, parent)) return false;
    // Without this the next jobs would still be laid out for the paper set up before and
    // be cut on the new one.
    MeasurePrinterMetrics(printer);
    return true;
  } catch (...) {
    return false;
  }
}

QString OtherPaperNote() {
  const QPageLayout& job = Spool().paper;
  const QPageLayout setUp = JobPrinter().pageLayout();
  if (!job.isValid() || SamePaper(job, setUp)) return QString();
  return printtexts::OtherPaper(PaperName(job), PaperName(setUp));
}

QString ListTooWideNote() {
  const SpoolJob& s = Spool();
  if (!s.listTooWide) return QString();
  return printtexts::ListTooWide(PaperName(s.paper.isValid() ? s.paper : JobPrinter().pageLayout()));
}

JobPaper::JobPaper(QPrinter& printer) : printer_(printer), setUp_(printer.pageLayout()) {
  const QPageLayout& job = Spool().paper;
  if (!job.isValid() || job.isEquivalentTo(setUp_)) return;
  changed_ = printer_.setPageLayout(job);
}

JobPaper::~JobPaper() {
  if (changed_) printer_.setPageLayout(setUp_);
}

bool StartPrint(QPainter& painter, print::PrintRun& run, const QString& jobName, QWidget* parent) {
  if (!print::ChooseOutputFile(JobPrinter(), jobName, parent)) return false;
  if (run.begin(painter)) return true;
  ReportPrintFailure();
  return false;
}

void ReportPrintFailure() {
  const QString file = print::LastFailedFile();
  ui::ShowMessage(file.isEmpty() ? printtexts::PrinterError() : printtexts::FileCannotBeWritten(file),
                  ui::Icon::Exclamation);
}

}  // namespace bw::printing
