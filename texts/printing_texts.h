#pragma once
// Texts of the printing windows that are not a control's caption: the page box of the
// preview, the words of the chart list and the messages of the spool, the preview and
// the printing run.
#include <QString>

class QWidget;

namespace bw::printtexts {

QString PageBoxTitle();            // "Page"
QString PageBoxPrompt(int pages);  // "Pages 1 to n", a line break, "Goto Page Number:"
QString WordBitmap();              // "Bitmap"
QString WordMercator();            // "Mercator"
QString NoZoneSelected();
QString ZoneDoesNotExist();
QString NoPrinterInstalled();
QString PrinterError();
QString SpoolCannotBeMade();
QString SpoolWriteFailed();
QString SpoolMissing();
QString FileCannotBeWritten(const QString& file);
QString PrintCancelled();
// A paper as the user chose it: its size name ("A4") and whether it lies on its side.
QString PaperName(const QString& size, bool landscape);
// The job keeps the paper it was laid out for; later jobs take the one set up.
QString OtherPaper(const QString& laidOutFor, const QString& setUp);
// A list whose columns do not all fit the width of its paper.
QString ListTooWide(const QString& paper);

}  // namespace bw::printtexts

namespace bw {

void SetTexts_gpsmlog(QWidget* window);
void SetTexts_gpsprpr(QWidget* window);
void SetTexts_gpsvwpr(QWidget* window);
void SetTexts_gpspwps(QWidget* window);
void SetTexts_gpsprt(QWidget* window);
void SetTexts_gpspzn(QWidget* window);
void SetTexts_gpsprtch(QWidget* window);

}  // namespace bw
