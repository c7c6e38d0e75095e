// English texts of the print spool's windows: the preview, the printing window, the list
// printing windows and the file exists dialog.
#include "texts/printing_texts.h"

#include <QDir>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace printtexts {

// Supplies the wording of the print windows and of the messages around a print run. The functions
// in printtexts return finished strings, some with a page count, file or paper name filled in. The
// SetTexts procedures instead build a list of control names with their texts and hand it to
// texts::ApplyTexts for the given window. Words shared with other windows, such as OK and Cancel,
// mostly come from texts::Tables(), so a change there reaches these dialogs too. Nothing is kept
// between calls.
QString PageBoxTitle() { return QStringLiteral("Page"); }
// The upper page limit is written in plain digits without grouping, so 1200 pages read "Pages 1 to
// 1200". The count is not checked here: 0 would read "Pages 1 to 0", so the caller must have at
// least one page.
QString PageBoxPrompt(int pages) {
  return QStringLiteral("Pages 1 to ") + QString::number(pages) + QChar(13) + QChar(10) +
         QStringLiteral("Goto Page Number:");
}
QString WordBitmap() { return QStringLiteral("Bitmap"); }
QString WordMercator() { return QStringLiteral("Mercator"); }
QString NoZoneSelected() { return QStringLiteral("No zone selected"); }
QString ZoneDoesNotExist() { return QStringLiteral("Zone does not exist"); }
QString NoPrinterInstalled() { return QStringLiteral("No printer installed"); }
QString PrinterError() { return QStringLiteral("Printer error: the print was stopped"); }
QString SpoolCannotBeMade() { return QStringLiteral("The print file cannot be made; nothing is printed"); }
QString SpoolWriteFailed() { return QStringLiteral("The print file cannot be written; nothing is printed"); }
QString SpoolMissing() { return QStringLiteral("The print file no longer exists; nothing is printed"); }
// Qt paths use forward slashes; converting them shows the path in the platform's own form, for
// example "C:\out\a.txt" for "C:/out/a.txt" on Windows.
QString FileCannotBeWritten(const QString& file) {
  return QStringLiteral("The file %1 cannot be written").arg(QDir::toNativeSeparators(file));
}

QString PrintCancelled() { return QStringLiteral("The print was cancelled"); }

// The size is kept as given and the orientation is added after a space, so "A4" with landscape
// true becomes "A4 landscape". The result has no word "paper", which lets it fit the sentences
// below that add it themselves.
QString PaperName(const QString& size, bool landscape) {
  return size + (landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
}

// Order matters: the first argument is the paper of the existing job, the second the one for later
// jobs. Both are filled in by one arg call, so a "%2" inside the first name would not be replaced
// by the second.
QString OtherPaper(const QString& laidOutFor, const QString& setUp) {
  return QStringLiteral(
             "These pages were laid out for %1 paper and are printed on it; print jobs made from now on are laid "
             "out for %2 paper")
      .arg(laidOutFor, setUp);
}

QString ListTooWide(const QString& paper) {
  return QStringLiteral(
             "Not every column of this list fits the width of %1 paper: what lies beyond the edge is not printed. "
             "Set up wider paper or landscape and print the list again")
      .arg(paper);
}

}  // namespace printtexts

// The letter after each ampersand is the keyboard shortcut: P, S, Z, C and E. They are all
// different, and a further button needs a letter outside this set. The NoPrinter text reuses the
// message function, so the window and the message cannot drift apart.
void SetTexts_gpsvwpr(QWidget* window) {
  // The caption stays: the window puts the job's title there.
  texts::ApplyTexts(window, {
                                texts::Text(QStringLiteral("CommandPrint"), QStringLiteral("&Print")),
                                texts::Text(QStringLiteral("CommandSetup"), QStringLiteral("&Setup")),
                                texts::Text(QStringLiteral("CommandZoom"), QStringLiteral("&Zoom")),
                                texts::Text(QStringLiteral("CommandCopy"), QStringLiteral("&Copy")),
                                texts::Text(QStringLiteral("CommandExit"), QStringLiteral("&Exit")),
                                texts::Text(QStringLiteral("LP"), QStringLiteral("Pages")),
                                texts::Text(QStringLiteral("Idle"), QStringLiteral("Idle")),
                                texts::Text(QStringLiteral("NoPrinter"), printtexts::NoPrinterInstalled()),
                            });
}

// No caption item is passed, so this procedure gives the window no title. Cancel is a literal
// here, so a changed WordCancel in the table does not reach this button.
void SetTexts_gpsprpr(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Text(QStringLiteral("Panel"), QStringLiteral("Printing...wait")),
                                texts::Text(QStringLiteral("CommandCancel"), QStringLiteral("Cancel")),
                            });
}

void SetTexts_gpsprt(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Print routes")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsprtch(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Print charts")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpspwps(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Print waypoints")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpspzn(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Print zones")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// The button order differs from the other print dialogs: Command1 is Cancel here, not OK. Code
// that handles the clicks must not assume the usual numbering, or a cancel could be taken for a
// choice about the existing file.
void SetTexts_gpsmlog(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("GPS")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("File already exists")),
                                texts::Text(QStringLiteral("Command1"), t.WordCancel),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Overwrite")),
                                texts::Text(QStringLiteral("Command3"), QStringLiteral("&Append")),
                            });
}

}  // namespace bw
