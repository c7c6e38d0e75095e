// The printers the program sees: the PDF printer beside the system's, the default choice,
// the dialogs' choices reaching the printer, and the PDF file named and written.
#include "platform/print/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "filesizelimit.h"
#include "printanswers.h"

namespace bw {
namespace {

TEST(Printers, ThePdfPrinterIsAlwaysThereAndFirstChoiceWithoutAnother) {
  test::PrintAnswers answers;
  {
    test::ScopedPrintAnswers none(answers);
    EXPECT_EQ(print::PrinterNames(), QStringList{"PDF file"});
    EXPECT_EQ(print::DefaultPrinterName(), "PDF file");
    const auto printer = print::MakePrinter();
    EXPECT_TRUE(print::IsPdfPrinter(*printer));
    EXPECT_EQ(print::PrinterNameOf(*printer), "PDF file");
    // A name that is not installed does not become the default.
    print::SetDefaultPrinterName("Office");
    EXPECT_EQ(print::DefaultPrinterName(), "PDF file");
  }
  {
    test::ScopedPrintAnswers two(answers, {"Office", "Plotter"});
    EXPECT_EQ(print::PrinterNames(), (QStringList{"Office", "Plotter", "PDF file"}));
    EXPECT_EQ(print::DefaultPrinterName(), "Office");
    print::SetDefaultPrinterName("PDF file");
    EXPECT_EQ(print::DefaultPrinterName(), "PDF file");
    print::SetDefaultPrinterName("Plotter");
    EXPECT_EQ(print::DefaultPrinterName(), "Plotter");
    // The print dialog offers them all, the default first chosen.
    QPrinter printer(QPrinter::HighResolution);
    print::SelectPrinter(printer, print::DefaultPrinterName());
    answers.printer = "PDF file";
    ASSERT_TRUE(print::PrintDialog(printer, nullptr, 1, 5));
    EXPECT_EQ(answers.printersOffered, (QStringList{"Office", "Plotter", "PDF file"}));
    EXPECT_TRUE(print::IsPdfPrinter(printer));
  }
  {
    // The chosen printer gone: the default falls back to what is there.
    test::ScopedPrintAnswers gone(answers, {"Office"});
    EXPECT_EQ(print::DefaultPrinterName(), "Office");
  }
}

TEST(Printers, TheDialogsSetRangeCopiesPaperAndOrientation) {
  test::PrintAnswers answers;
  test::ScopedPrintAnswers scoped(answers);
  QPrinter printer(QPrinter::HighResolution);
  print::SelectPrinter(printer, "PDF file");
  answers.from = 2;
  answers.to = 4;
  answers.copies = 3;
  ASSERT_TRUE(print::PrintDialog(printer, nullptr, 1, 5));
  EXPECT_EQ(answers.lastDialog, "PrintDialog");
  EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
  EXPECT_EQ(printer.fromPage(), 2);
  EXPECT_EQ(printer.toPage(), 4);
  EXPECT_EQ(printer.copyCount(), 3);
  answers.from = 0;
  ASSERT_TRUE(print::PrintDialog(printer, nullptr, 1, 5));
  EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
  EXPECT_EQ(printer.fromPage(), 0);
  // Cancel changes nothing.
  answers.accept = false;
  answers.copies = 7;
  EXPECT_FALSE(print::PrintDialog(printer, nullptr, 1, 5));
  EXPECT_EQ(printer.copyCount(), 3);

  answers.accept = true;
  answers.paper = "Letter";
  answers.orientation = 1;
  ASSERT_TRUE(print::SetupDialog(printer, nullptr));
  EXPECT_EQ(answers.lastDialog, "PrintSetupDialog");
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  // Letter is 279.4 by 215.9 mm; on its side the width is the long edge.
  const QRectF full = printer.pageLayout().fullRect(QPageLayout::Millimeter);
  EXPECT_NEAR(full.width(), 279.4, 0.5);
  EXPECT_NEAR(full.height(), 215.9, 0.5);
  EXPECT_EQ(print::DefaultPrinterName(), "PDF file");
}

TEST(Printers, ThePdfFileIsNamedFromTheJobAndWritten) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  test::ScopedPrintAnswers scoped(answers);
  const QString suggested = print::SuggestedPdfPath("Print log", QDate(2026, 12, 14));
  EXPECT_EQ(QFileInfo(suggested).fileName(),
            QStringLiteral("Print log %1.pdf").arg(QLocale().toString(QDate(2026, 12, 14), "d MMM yyyy")));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty()) EXPECT_EQ(QFileInfo(suggested).absolutePath(), QDir(documents).absolutePath());
  // Characters a file name cannot hold do not reach it.
  EXPECT_EQ(QFileInfo(print::SuggestedPdfPath("a/b:c", QDate(2026, 1, 2))).fileName().left(6), "a b c ");

  const auto printer = print::MakePrinter("PDF file");
  answers.file = dir.filePath("job");  // no extension: ".pdf" is added
  ASSERT_TRUE(print::ChooseOutputFile(*printer, "Print log"));
  EXPECT_EQ(answers.filesAsked, 1);
  EXPECT_EQ(printer->outputFileName(), dir.filePath("job.pdf"));
  {
    print::PrintRun run(*printer);
    QPainter painter;
    ASSERT_TRUE(run.begin(painter));
    painter.drawText(100, 100, "Hello");
    ASSERT_TRUE(run.end(painter));
  }
  EXPECT_TRUE(print::LastFailedFile().isEmpty());
  EXPECT_TRUE(print::PdfFileWhole(dir.filePath("job.pdf")));

  // A file in a folder that does not exist cannot be written, and is named.
  answers.file = dir.filePath("missing/job.pdf");
  ASSERT_TRUE(print::ChooseOutputFile(*printer, "Print log"));
  {
    print::PrintRun run(*printer);
    QPainter painter;
    EXPECT_FALSE(run.begin(painter));
  }
  EXPECT_EQ(print::LastFailedFile(), answers.file);
  // A cancelled save dialog: nothing to print.
  answers.file.clear();
  EXPECT_FALSE(print::ChooseOutputFile(*printer, "Print log"));
}

// Pages of text enough for a PDF file well beyond the writer's 16 KiB buffer.
bool printPages(print::PrintRun& run, int pages = 12) {
  QPainter painter;
  if (!run.begin(painter)) return false;
  for (int p = 0; p < pages; ++p) {
    if (p > 0) run.printer().newPage();
    for (int line = 0; line < 60; ++line)
      painter.drawText(200, 300 + line * 200, QStringLiteral("Waypoint %1 on page %2").arg(line).arg(p + 1));
  }
  return run.end(painter);
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Printers, AFullDiskIsToldKeepsTheOldFileAndTheNextPrintWorks) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  test::ScopedPrintAnswers scoped(answers);
  // One printer object for the whole run of the program, as the print jobs use it.
  const auto printer = print::MakePrinter("PDF file");
  const QString target = dir.filePath("zones.pdf");
  const QByteArray old = "an earlier print";
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  answers.file = target;
  // Small prints fail when the buffer is written at their end, large ones on the way.
  for (const int pages : {1, 12}) {
    SCOPED_TRACE(pages);
    ASSERT_TRUE(print::ChooseOutputFile(*printer, "Zones"));
    {
      print::PrintRun run(*printer);
      const test::FileSizeLimit full(4096);
      EXPECT_FALSE(printPages(run, pages));
    }
    EXPECT_EQ(print::LastFailedFile(), target);
    EXPECT_EQ(fileBytes(target), old) << "no damaged file at the chosen name";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }

  // The next prints on the same printer, one into another folder, are whole.
  for (const QString& next : {target, dir.filePath("elsewhere.pdf")}) {
    answers.file = next;
    ASSERT_TRUE(print::ChooseOutputFile(*printer, "Zones"));
    print::PrintRun run(*printer);
    ASSERT_TRUE(printPages(run));
    EXPECT_TRUE(print::LastFailedFile().isEmpty());
    EXPECT_TRUE(print::PdfFileWhole(next)) << next.toStdString();
    EXPECT_GT(QFileInfo(next).size(), 16384);
  }
}

TEST(Printers, ACancelledPrintKeepsTheFileItWasToReplaceAndOnlyAWholeFileCounts) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  test::ScopedPrintAnswers scoped(answers);
  const auto printer = print::MakePrinter("PDF file");
  answers.file = dir.filePath("log.pdf");
  ASSERT_TRUE(print::ChooseOutputFile(*printer, "Log"));
  {
    print::PrintRun run(*printer);
    ASSERT_TRUE(printPages(run, 2));
  }
  const QByteArray whole = fileBytes(answers.file);
  ASSERT_TRUE(print::PdfFileWhole(answers.file));
  {
    print::PrintRun run(*printer);
    QPainter painter;
    ASSERT_TRUE(run.begin(painter));
    painter.drawText(100, 100, "half a page");
    run.cancel(painter);
  }
  EXPECT_EQ(fileBytes(answers.file), whole);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.pdf"});

  // Only a file written to its end reads as whole.
  const QString cut = dir.filePath("cut.pdf");
  for (const qsizetype keep : {qsizetype(0), whole.size() / 2, whole.size() - 10}) {
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(whole.left(keep));
    f.close();
    EXPECT_FALSE(print::PdfFileWhole(cut)) << keep;
  }
  EXPECT_FALSE(print::PdfFileWhole(dir.filePath("none.pdf")));
}

}  // namespace
}  // namespace bw
