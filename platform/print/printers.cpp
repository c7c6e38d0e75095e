/*
 * Adds a PDF printer to the system's list, points QPrinter objects at a printer by name and
 * carries out single prints. Names that are not listed fall back to the default printer. For a
 * print, ChooseOutputFile comes first, then PrintRun::begin, then end, cancel or abandon. A
 * PrintRun copies the settings to a fresh QPrinter and sends PDF output to a scratch file, which
 * replaces the chosen file only after it passes PdfFileWhole. The chosen default, the last failed
 * file and the test seams are shared by the whole process.
 */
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

#include "platform/files/safereplace.h"

namespace bw::print {

namespace {

// The set-up's choice, for the rest of the run.
QString& chosenDefault() {
  static QString name;
  return name;
}

// Cleared by begin and set by fail and abandon, for PDF prints only.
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
  // With a test list the machine's real default is not asked, so the first name in the list is the
  // default.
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
  // Checked at every call because a system printer can disappear during the run. The choice is not
  // forgotten, so it counts again once the printer is back.
  if (!chosen.isEmpty() && (chosen == PdfPrinterName() || system.contains(chosen))) return chosen;
  const QString name = systemDefault(system);
  return name.isEmpty() ? PdfPrinterName() : name;
}

void SetDefaultPrinterName(const QString& name) {
  if (PrinterNames().contains(name)) chosenDefault() = name;
}

void SelectPrinter(QPrinter& printer, const QString& name) {
  const QString chosen = PrinterNames().contains(name) ? name : DefaultPrinterName();
  // Leaving early keeps a PDF printer's output file name, among its other settings.
  if (chosen == PrinterNameOf(printer)) return;
  // Another printer keeps the paper and orientation chosen so far.
  const QPageLayout layout = printer.pageLayout();
  if (chosen == PdfPrinterName()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    // A file name left from the PDF printer would send the pages to a file instead of the printer.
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

// Made at the first call with the default of that moment; a later SetDefaultPrinterName alone does
// not move it. The object is never deleted, so no QPrinter destructor runs during program exit.
QPrinter& ProgramPrinter() {
  static QPrinter* printer = MakePrinter().release();
  return *printer;
}

// "Route 5/6: North" becomes "Route 5 6 North", since simplified also joins the two blanks left by
// the colon, and the date follows. A name with nothing left gives the date alone.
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
  // "trip" becomes "trip.pdf", while "trip.v2" already has a suffix and stays as it is.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  printer.setOutputFileName(file);
  // A name without ".pdf" must not turn the printer back into a system printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  return true;
}

// Keeps a reference, so the printer passed in must outlive the run; fail and abandon still read
// it.
PrintRun::PrintRun(const QPrinter& setUp) : setUp_(setUp) {}

// Defined here because the header only declares the types the two unique_ptr members must delete.
PrintRun::~PrintRun() = default;

// Records the PDF file as not written and drops the scratch file. The result is always false, so
// callers can return it directly.
bool PrintRun::fail() {
  if (IsPdfPrinter(setUp_)) lastFailed() = file_ ? file_->target() : setUp_.outputFileName();
  if (file_) file_->cancel();
  return false;
}

bool PrintRun::begin(QPainter& painter) {
  lastFailed().clear();
  const QPrinter& from = setUp_;
  printer_ = MakePrinter(PrinterNameOf(from));
  QPrinter& p = *printer_;
  p.setResolution(from.resolution());
  p.setPageLayout(from.pageLayout());
  p.setFullPage(from.fullPage());
  p.setDocName(from.docName());
  p.setCreator(from.creator());
  p.setCopyCount(from.copyCount());
  p.setCollateCopies(from.collateCopies());
  p.setPageOrder(from.pageOrder());
  p.setColorMode(from.colorMode());
  p.setDuplex(from.duplex());
  p.setPrintRange(from.printRange());
  // fromPage is 0 when all pages are wanted, which is how the fresh printer starts.
  if (from.fromPage() > 0) p.setFromTo(from.fromPage(), from.toPage());
  if (IsPdfPrinter(from)) {
    if (from.outputFileName().isEmpty()) return fail();
    file_ = std::make_unique<files::Replacement>(from.outputFileName());
    if (!file_->open()) return fail();
    p.setOutputFileName(file_->scratchPath());
    // A scratch name without ".pdf" must not turn it into another printer.
    p.setOutputFormat(QPrinter::PdfFormat);
  }
  if (painter.begin(&p) && p.printerState() != QPrinter::Error) return true;
  // The painter must let go of the printer before fail cancels the file underneath.
  if (painter.isActive()) painter.end();
  return fail();
}

bool PrintRun::end(QPainter& painter) {
  if (!printer_) return false;
  // The PDF's closing part is written when the painter ends, so this has to precede the check of
  // the file. A painter the caller has already ended is accepted.
  const bool ended = !painter.isActive() || painter.end();
  if (!ended || printer_->printerState() == QPrinter::Error) return fail();
  if (!file_) return true;
  // The PDF writer does not tell a write that failed (a full disk): the file must read
  // back whole before it takes the chosen name.
  if (!PdfFileWhole(file_->scratchPath()) || !file_->commit()) return fail();
  // Once committed, the file is let go, so a later cancel cannot touch it.
  file_.reset();
  return true;
}

void PrintRun::cancel(QPainter& painter) {
  if (printer_ && painter.isActive()) {
    printer_->abort();
    painter.end();
  }
  if (file_) file_->cancel();
  file_.reset();
}

void PrintRun::abandon(QPainter& painter) {
  // Read before cancel, which resets file_.
  const QString target = file_ ? file_->target() : QString();
  cancel(painter);
  // The PDF writer fails only where its file does.
  if (IsPdfPrinter(setUp_)) lastFailed() = target.isEmpty() ? setUp_.outputFileName() : target;
}

bool PdfFileWhole(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = f.readAll();
  if (f.error() != QFile::NoError || !all.startsWith("%PDF-")) return false;
  // The closing lines fit in the last 64 bytes; trimming drops a line end after "%%EOF".
  const QByteArray tail = all.right(64).trimmed();
  if (!tail.endsWith("%%EOF")) return false;
  const qsizetype at = tail.lastIndexOf("startxref");
  if (at < 0) return false;
  bool ok = false;
  // For the tail "startxref 1234 %%EOF" the 9 characters of "startxref" and the 5 of "%%EOF" are
  // cut away, leaving 1234. The bytes at that offset must then read "xref", so a file with a
  // cross-reference stream instead of a table is refused.
  const qlonglong xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
  return ok && xref > 0 && xref < all.size() && all.mid(xref, 4) == "xref";
}

QString LastFailedFile() { return lastFailed(); }

}  // namespace bw::print
