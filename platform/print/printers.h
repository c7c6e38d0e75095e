#pragma once
// The printers of this machine as the program sees them: the system's printers and,
// always beside them, one named "PDF file" that writes the pages into a PDF file named
// in the desktop's save dialog. Everything that asks whether there is a printer, lists
// printers, sets one up or prints goes through here.
//
// A shared library of its own, so that the program and the chart bridge library see the
// same default printer and the same test seams.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace bw::files {
class Replacement;
}

namespace bw::print {

// "PDF file"
QString PdfPrinterName();

// The system's printers, then the PDF printer; never empty.
QStringList PrinterNames();
// The set-up's last choice while it is still installed; else the system's default
// printer, else its first printer, else the PDF printer.
QString DefaultPrinterName();
// Makes `name` the default printer (a name that is not installed is ignored).
void SetDefaultPrinterName(const QString& name);

// Points `printer` at the printer `name` (unknown names give the default printer). The
// PDF printer gets its file only when a print starts (ChooseOutputFile).
void SelectPrinter(QPrinter& printer, const QString& name);
// A new printer object set to `name` (empty: the default printer).
std::unique_ptr<QPrinter> MakePrinter(const QString& name = QString());
// The name of the printer `printer` is set to.
QString PrinterNameOf(const QPrinter& printer);
bool IsPdfPrinter(const QPrinter& printer);

// The program's printer object for the whole run: print jobs, the track trace and the
// page metrics all use it; the set-up dialog changes it.
QPrinter& ProgramPrinter();

// Where the save dialog starts: "<job> <d MMM yyyy>.pdf" in the user's documents folder
// (characters a file name cannot hold become blanks).
QString SuggestedPdfPath(const QString& jobName, const QDate& today = QDate::currentDate());
// Before a print starts: the PDF printer asks for its file with the save dialog; false
// when the user cancelled. Other printers need nothing and return true.
bool ChooseOutputFile(QPrinter& printer, const QString& jobName, QWidget* parent = nullptr);

// One print from its start to its end, on a printer object of its own set up as the
// printer it is given (printer, paper, copies, range, file): a printer whose output failed
// once refuses every later output, so no print may inherit another's failure. The PDF
// printer writes into a file beside the chosen one, which takes the chosen name only when
// it is read back whole; a cancel or a failure leaves the old file as it was.
class PrintRun {
 public:
  explicit PrintRun(const QPrinter& setUp);
  ~PrintRun();
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

  // Begins the print; false when the printer or its file refused (LastFailedFile names
  // the file). Declare the painter after the run, so it ends before the run's printer.
  bool begin(QPainter& painter);
  // The printer being printed on (page metrics, new pages, copies); valid after begin.
  QPrinter& printer() { return *printer_; }
  // Ends the print; false when it did not reach the printer or its file whole.
  bool end(QPainter& painter);
  // Ends the print with nothing printed: a PDF file of that name keeps what it held.
  void cancel(QPainter& painter);
  // The same for a print that failed on the way: its PDF file is named as not written.
  void abandon(QPainter& painter);

 private:
  bool fail();
  const QPrinter& setUp_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<files::Replacement> file_;
};

// The PDF file the last failed print could not write; empty when the last print did not
// fail or went to a system printer.
QString LastFailedFile();
// Whether the file at `path` is a PDF file written to its end: its header, and a
// cross-reference table where its trailer says.
bool PdfFileWhole(const QString& path);

// The print dialog: printer, page range (when maxPage >= minPage >= 1) and copies. The
// chosen range is left in the printer's fromPage/toPage (0 for all pages). False when
// cancelled.
bool PrintDialog(QPrinter& printer, QWidget* parent, int minPage = 0, int maxPage = 0);
// The printer set-up dialog: printer, paper and orientation; OK makes the printer the
// default. False when cancelled.
bool SetupDialog(QPrinter& printer, QWidget* parent);

// Test seams. chooseFile replaces the save dialog (gets the suggested path, returns the
// chosen one, empty to cancel); runDialog replaces the modal run of the print and set-up
// dialogs (it may set their controls, then returns QDialog::Accepted or Rejected);
// systemPrinters replaces the system's printer list.
struct Seams {
  std::function<QString(const QString& suggestedPath)> chooseFile;
  std::function<int(QDialog& dialog)> runDialog;
  std::optional<QStringList> systemPrinters;
};
Seams& TestSeams();

}  // namespace bw::print
