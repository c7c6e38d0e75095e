#include "platform/print/printers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace bw::print {

namespace {

// The set-up's choice, for the rest of the run.
QString& chosenDefault() {
  static QString name;
  return name;
}

QString& lastFailed() {
  static QString file;
  return file;
}

QStringList systemPrinters() {
  if (const auto& list = TestSeams().systemPrinters) return *list;
  QStringList names = QPrinterInfo::availablePrinterNames();
  // Ours is the one that answers to the name.
  names.removeAll(PdfPrinterName());
  return names;
}

QString systemDefault(const QStringList& printers) {
  if (printers.isEmpty()) return QString();
  if (!TestSeams().systemPrinters) {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (printers.contains(name)) return name;
  }
  return printers.first();
}

}  // namespace

QString PdfPrinterName() { return QStringLiteral("PDF file"); }

Seams& TestSeams() {
  static Seams seams;
  return seams;
}

QStringList PrinterNames() { return systemPrinters() << PdfPrinterName(); }

QString DefaultPrinterName() {
  const QStringList system = systemPrinters();
  const QString& chosen = chosenDefault();
  if (!chosen.isEmpty() && (chosen == PdfPrinterName() || system.contains(chosen))) return chosen;
  const QString name = systemDefault(system);
  return name.isEmpty() ? PdfPrinterName() : name;
}

void SetDefaultPrinterName(const QString& name) {
  if (PrinterNames().contains(name)) chosenDefault() = name;
}

void SelectPrinter(QPrinter& printer, const QString& name) {
  const QString chosen = PrinterNames().contains(name) ? name : DefaultPrinterName();
  if (chosen == PrinterNameOf(printer)) return;
  // Another printer keeps the paper and orientation chosen so far.
  const QPageLayout layout = printer.pageLayout();
  if (chosen == PdfPrinterName()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(chosen);
  }
  printer.setPageLayout(layout);
}

std::unique_ptr<QPrinter> MakePrinter(const QString& name) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QString chosen = PrinterNames().contains(name) ? name : DefaultPrinterName();
  // A new printer object starts on the system's default printer, or on a PDF file where
  // there is no printing system.
  if (chosen == PdfPrinterName()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(chosen);
  }
  return printer;
}

bool IsPdfPrinter(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

QString PrinterNameOf(const QPrinter& printer) {
  return IsPdfPrinter(printer) ? PdfPrinterName() : printer.printerName();
}

QPrinter& ProgramPrinter() {
  static QPrinter* printer = MakePrinter().release();
  return *printer;
}

QString SuggestedPdfPath(const QString& jobName, const QDate& today) {
  QString base = jobName.trimmed();
  base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral(" "));
  base = base.simplified();
  const QString date = QLocale().toString(today, QStringLiteral("d MMM yyyy"));
  const QString name = (base.isEmpty() ? date : base + QLatin1Char(' ') + date) + QStringLiteral(".pdf");
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return QDir(folder).filePath(name);
}

bool ChooseOutputFile(QPrinter& printer, const QString& jobName, QWidget* parent) {
  if (!IsPdfPrinter(printer)) return true;
  const QString suggested = SuggestedPdfPath(jobName);
  QString file;
  if (const auto& choose = TestSeams().chooseFile) {
    file = choose(suggested);
  } else {
    file = QFileDialog::getSaveFileName(parent, QString(), suggested, QStringLiteral("PDF (*.pdf)"));
  }
  if (file.isEmpty()) return false;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  printer.setOutputFileName(file);
  // A name without ".pdf" must not turn the printer back into a system printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  return true;
}

bool BeginOutput(QPainter& painter, QPrinter& printer) {
  lastFailed().clear();
  if (painter.begin(&printer) && printer.printerState() != QPrinter::Error) return true;
  if (painter.isActive()) painter.end();
  if (IsPdfPrinter(printer)) lastFailed() = printer.outputFileName();
  return false;
}

bool EndOutput(QPainter& painter, QPrinter& printer) {
  const bool ended = !painter.isActive() || painter.end();
  if (ended && printer.printerState() != QPrinter::Error) return true;
  if (IsPdfPrinter(printer)) lastFailed() = printer.outputFileName();
  return false;
}

QString LastFailedFile() { return lastFailed(); }

}  // namespace bw::print
