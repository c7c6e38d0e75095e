// The preview, the printing window, the list printing windows and the file exists
// dialog, driven as a user would; printed pages are read back from PDF files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include "filesizelimit.h"
#include "logbook/gpsmlog.h"
#include "logbook/gpsprpr.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printlistwindows.h"
#include "logbook/printmetrics.h"
#include "platform/print/printers.h"
#include "lookingsink.h"
#include "platform/settings/settingsstore.h"
#include "printanswers.h"
#include "printfixture.h"

namespace bw {
namespace {

using printing::Spool;

// Looks a child up by object name at any depth below w. A missing child is reported with its name
// but does not stop the test: null is returned, and a caller that uses the pointer at once
// crashes. A test that wants to survive a renamed control must check the result itself.
template <typename T = QWidget>
T* control(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// The common ground of the tests here. Either writeJob leaves a finished job on disk and the test
// makes its own gpsvwpr, which loads it, or printEveryPreview installs a hook that handles the
// preview a list window opens and printAll works that list window. The print dialogs are answered
// from answers_, which a test may change up to the click that opens a dialog and read afterwards
// to see what was asked.
class PrintWindows : public test::PrintFixture {
 protected:
  // The save dialog is answered with pdf_ unless a test puts another name in answers_.file, so a
  // plain click on Print writes out.pdf into a folder that lives only as long as the test.
  void SetUp() override {
    PrintFixture::SetUp();
    pdf_ = dir_.filePath(QStringLiteral("out.pdf"));
    answers_.file = pdf_;
  }
  // The dialog answers are taken away before the base class winds down, rather than later with the
  // other members.
  void TearDown() override {
    scoped_.reset();
    PrintFixture::TearDown();
  }

  // A finished job of `pages` pages, each "Line p.i" for i = 1..lines; left on disk.
  void writeJob(int pages, int lines = 3) {
    // The test opens the preview itself, so finishing the job must not open one. This also
    // replaces a hook installed earlier by printEveryPreview.
    printing::Hooks().showPreview = [] {};
    // A failed ASSERT returns only from this helper, not from the test that called it; the test
    // goes on without a job.
    ASSERT_TRUE(printing::SpoolStartJob());
    auto& l = Spool().SpoolLine;
    l.FontSize = 10;
    for (int p = 1; p <= pages; ++p) {
      for (int i = 1; i <= lines; ++i) {
        l.EndOfLine = true;
        // Only the first line of a page is given 10 here. ThePreviewDrawsThePageItsRecordsDescribe
        // looks for blank paper left of that line, so the value and that test belong together.
        l.CurrentX = i == 1 ? 10 : 0;
        printing::SpoolPrintLine(QStringLiteral("Line %1.%2").arg(p).arg(i));
      }
      // Breaks stand only between pages: 3 pages get 2 breaks and a job of one page gets none.
      // PageBreak is set before the line is emitted, so that the emitted line carries the break.
      if (p < pages) {
        l.PageBreak = true;
        printing::SpoolEmitLine();
      }
    }
    printing::SpoolEndJob(QStringLiteral("Test job"));
  }

  // Every preview opened by a list window prints the whole job to the PDF and closes.
  void printEveryPreview() {
    // The preview lives only inside this hook, so title and page label are kept in members for the
    // test to read after the window is gone. The counter goes up before the ASSERT, which leaves
    // just the hook: a preview that loaded no job is still counted.
    printing::Hooks().showPreview = [this] {
      ++previews_;
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      previewTitle_ = preview.windowTitle();
      previewLabel_ = control<QLabel>(&preview, "LP")->text();
      // Setting BW_PRINT_SCREENSHOTS to an existing folder saves pictures of each preview there,
      // named after the window title. Without the variable the window is never shown and these
      // steps are skipped.
      if (qEnvironmentVariableIsSet("BW_PRINT_SCREENSHOTS")) {
        preview.resize(900, 700);
        preview.show();
        // Gives the event loop time to lay out and paint the window before it is grabbed.
        QTest::qWait(50);
        preview.grab().save(qEnvironmentVariable("BW_PRINT_SCREENSHOTS") + QStringLiteral("/") + preview.windowTitle() +
                            QStringLiteral(".png"));
        QTest::mouseClick(control<QPushButton>(&preview, "CommandZoom"), Qt::LeftButton);
        preview.grab().save(qEnvironmentVariable("BW_PRINT_SCREENSHOTS") + QStringLiteral("/") + preview.windowTitle() +
                            QStringLiteral(" whole.png"));
        // The second click returns to the normal view, so printing starts from the same state with
        // and without screenshots.
        QTest::mouseClick(control<QPushButton>(&preview, "CommandZoom"), Qt::LeftButton);
      }
      QTest::mouseClick(control<QPushButton>(&preview, "CommandPrint"), Qt::LeftButton);
      // QFile::copy does not overwrite: a PDF of the same title left from an earlier run stays as
      // it was, so empty the folder first to get new ones.
      if (qEnvironmentVariableIsSet("BW_PRINT_SCREENSHOTS"))
        QFile::copy(pdf_, qEnvironmentVariable("BW_PRINT_SCREENSHOTS") + QStringLiteral("/") + previewTitle_ +
                              QStringLiteral(".pdf"));
      preview.close();
    };
  }

  // Chooses every entry of the window's first list and clicks Ok: the job is printed to a
  // new PDF file wherever printEveryPreview is on.
  void printAll(PrintListWindow& w) {
    // Without this, a PDF left by the previous list could pass the checks of one that printed
    // nothing.
    QFile::remove(pdf_);
    w.show();
    // Only List1 needs choosing. In gpspwps the second list, the types, already has its entries
    // selected when the window opens.
    w.findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
    QTest::mouseClick(control<QPushButton>(&w, "Command1"), Qt::LeftButton);
  }

  QTemporaryDir dir_;
  QString pdf_;
  // Must be declared before scoped_, whose initialiser uses it; members are made in the order they
  // are declared and destroyed in reverse.
  test::PrintAnswers answers_;
  std::unique_ptr<test::ScopedPrintAnswers> scoped_ = std::make_unique<test::ScopedPrintAnswers>(answers_);
  // Title and page label of the latest preview handled by printEveryPreview; each new preview
  // overwrites them.
  QString previewTitle_, previewLabel_;
};

// ---- preview ----

TEST_F(PrintWindows, PreviewPagesThroughTheJob) {
  // The buttons are taken in an order that shows both their meaning and their limit. PageButton(2)
  // goes one page on, (3) to the last, (1) one back and (0) to the first, so the pages run 1, 2,
  // 5, 5, 4, 1; the second 5 is a step onward from the last page, which stays put.
  writeJob(5);
  gpsvwpr w;
  ASSERT_TRUE(w.jobLoaded());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Test job"));
  auto* lp = control<QLabel>(&w, "LP");
  EXPECT_EQ(lp->text(), QStringLiteral("Page1 of 5"));
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(2)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 2);
  EXPECT_EQ(lp->text(), QStringLiteral("Page2 of 5"));
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(3)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 5);
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(2)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 5);
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(1)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 4);
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(0)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 1);
  // The page box: the current page or an empty answer (the box cancelled) does nothing; any
  // text that is no page of the job is named with the pages there are, and no page changes.
  QString answer;
  int asked = 0;
  // Stands in for the page box. It holds answer and asked by reference, so each loop below can set
  // the next answer before it clicks the label.
  printing::Hooks().inputBox = [&](const QString& title, const QString& prompt, const QString& current) {
    ++asked;
    EXPECT_EQ(title, QStringLiteral("Page"));
    EXPECT_EQ(prompt, QStringLiteral("Pages 1 to 5\r\nGoto Page Number:"));
    EXPECT_EQ(current, QString::number(w.currentPage()));
    return answer;
  };
  // While this sink lives, messages are looked for here and not in the fixture's messages_.
  ui::ScopedRecordingSink sink;
  for (const char* a : {"1", "", " "}) {
    answer = QLatin1String(a);
    QTest::mouseClick(lp, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 1) << a;
    EXPECT_TRUE(sink.messages.empty()) << a;
  }
  // The values just outside the range, a negative one, text, a number with a letter behind it and
  // one far too large for an int. 2.6 and 2,6 must be refused, neither rounded to 3 nor cut to 2.
  // The list is cleared each time, so exactly one message per answer is proved.
  for (const char* a : {"0", "6", "99", "abc", "-2", "2.6", "2,6", "3x", "1e99"}) {
    sink.clear();
    answer = QLatin1String(a);
    QTest::mouseClick(lp, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 1) << a;
    ASSERT_EQ(sink.messages.size(), 1u) << a;
    EXPECT_EQ(sink.lastText(), QStringLiteral("Page must be a whole number from 1 to 5.")) << a;
  }
  // Either decimal point, and the edges.
  for (const auto& [a, page] : {std::pair{"3,0", 3}, std::pair{"5", 5}, std::pair{"1.0", 1}}) {
    // A fraction of zero still counts as a whole number: "3,0" goes to page 3 and "1.0" to page 1.
    // Each answer differs from the page then shown, so the page really has to change.
    answer = QLatin1String(a);
    QTest::mouseClick(lp, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), page) << a;
  }
  // One question per click on the label: 3 answers that do nothing, 9 refused and 3 accepted make
  // 15.
  EXPECT_EQ(asked, 15);
  w.close();
}

// With a single page there is nowhere to go, so the four paging buttons are disabled and a click
// on the page label must not even open the page box. The hook counts the questions instead of
// failing, and the count has to stay 0.
TEST_F(PrintWindows, APreviewOfOnePageHasNoPaging) {
  writeJob(1);
  gpsvwpr w;
  int asked = 0;
  printing::Hooks().inputBox = [&](const QString&, const QString&, const QString&) {
    ++asked;
    return QStringLiteral("1");
  };
  // The converted button name is a temporary that lasts until the whole expression ends, long
  // enough for control to read it and to name it in a failure.
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(control<QPushButton>(&w, QStringLiteral("PageButton(%1)").arg(i).toLatin1().constData())->isEnabled());
  QTest::mouseClick(control<QLabel>(&w, "LP"), Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(control<QLabel>(&w, "LP")->text(), QStringLiteral("Page1 of 1"));
  w.close();
}

// Compares the drawn page with the job in millimetres, so the test holds at any screen resolution.
// Dots per inch divided by 25.4 gives pixels per millimetre: at 96 dpi that is about 3.78, and a
// page 190 mm wide is about 718 pixels.
TEST_F(PrintWindows, ThePreviewDrawsThePageItsRecordsDescribe) {
  writeJob(2);
  gpsvwpr w;
  const QImage page = w.pageImage();
  // 190 x 280 mm at the window's resolution.
  EXPECT_NEAR(page.width() / (w.logicalDpiX() / 25.4), 190, 1);
  EXPECT_NEAR(page.height() / (w.logicalDpiY() / 25.4), 280, 1);
  // Ink only near the top, where the three lines stand, starting 10 mm from the left.
  auto inkIn = [&page](QRect r) {
    // Counts the pixels darker than middle grey, so the pale edges of smoothed letters do not
    // count as ink. Both loops include the last row and column, as QRect's bottom and right lie
    // inside the rectangle; the rectangle itself must lie within the image.
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
  };
  const double px = w.logicalDpiX() / 25.4;
  // Starts 10 mm from the left and covers 30 by 20 mm: at 96 dpi a field of 113 by 75 pixels from
  // x = 37. More than 20 dark pixels rules out a stray dot.
  EXPECT_GT(inkIn(QRect(int(10 * px), 0, int(30 * px), int(20 * px))), 20);
  EXPECT_EQ(inkIn(QRect(0, int(40 * px), page.width(), page.height() - int(40 * px))), 0);
  // The corner left of the first line. It ends at 9 mm, a little short of the text, so rounding to
  // pixels cannot bring the first letter into it, and it is only 4 mm high, about one line of
  // 10-point type.
  EXPECT_EQ(inkIn(QRect(0, 0, int(9 * px), int(4 * px))), 0);
  w.close();
}

// Goes from the scrolled normal view to the whole-page view, changes page there, and comes back by
// a double click on the picture. The window has to be shown, because isVisible is false for every
// child of a hidden window.
TEST_F(PrintWindows, ZoomShowsTheWholePageAndBack) {
  writeJob(3);
  gpsvwpr w;
  w.resize(500, 400);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* v = control<QScrollBar>(&w, "VScroll1");
  auto* h = control<QScrollBar>(&w, "HScroll1");
  // The check on the way back expects the vertical bar at 1, which needs a range of at least 1.
  // The window is therefore made smaller than the page.
  ASSERT_GE(v->maximum(), 1);
  // Scrolled to the end first, so that a bar found at 1 after the zoom was put there and did not
  // just stay where it was.
  v->setValue(v->maximum());
  QTest::mouseClick(control<QPushButton>(&w, "CommandZoom"), Qt::LeftButton);
  EXPECT_TRUE(w.wholePageView());
  EXPECT_TRUE(control<QLabel>(&w, "PicS")->isVisible());
  EXPECT_FALSE(v->isVisible());
  // The whole page keeps its proportions inside the window.
  const QImage whole = w.shownImage();
  EXPECT_LT(whole.height(), 400);
  EXPECT_NEAR(double(whole.width()) / whole.height(), 190.0 / 280.0, 0.02);
  // Another page in the whole-page view is shown whole.
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(2)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 2);
  EXPECT_TRUE(w.wholePageView());
  EXPECT_TRUE(control<QLabel>(&w, "PicS")->isVisible());
  QTest::mouseDClick(control<QLabel>(&w, "PicS"), Qt::LeftButton);
  EXPECT_FALSE(w.wholePageView());
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->value(), 1);
  // The horizontal bar also comes back at 1, unless the page fits the width: then its maximum is 0
  // and so is its value.
  EXPECT_EQ(h->value(), std::min(1, h->maximum()));
  w.close();
}

// The window is kept much smaller than the page, so a copy of only the visible part would have
// another size than pageImage and fail.
TEST_F(PrintWindows, CopyPutsTheWholePageOnTheClipboard) {
  writeJob(1);
  gpsvwpr w;
  w.resize(400, 300);
  QTest::mouseClick(control<QPushButton>(&w, "CommandCopy"), Qt::LeftButton);
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), w.pageImage().size());
  w.close();
}

TEST_F(PrintWindows, WithoutAPrinterThePreviewSaysSoAndStillWorks) {
  // Set before the preview is made, so that the window finds no printer from its start.
  shared().mainwin.PrinterOk = false;
  writeJob(2);
  gpsvwpr w;
  EXPECT_FALSE(control<QPushButton>(&w, "CommandPrint")->isEnabled());
  auto* note = control<QLabel>(&w, "NoPrinter");
  // The window is not shown yet, so isVisible would be false whatever the note does; isVisibleTo
  // asks whether it would appear once the window does.
  EXPECT_TRUE(note->isVisibleTo(&w));
  EXPECT_EQ(note->text(), QStringLiteral("No printer installed"));
  // Shown whole under the buttons, also in a narrow window, and the page below it.
  w.show();
  w.resize(300, w.height());
  // Lets the pending resize and layout events run; the positions checked next would otherwise
  // still be the old ones.
  QApplication::processEvents();
  // At least as wide as its size hint means that no part of the text is cut off. Positions are
  // mapped to the window before they are compared, because the note's own coordinates start at its
  // own corner.
  EXPECT_GE(note->width(), note->sizeHint().width());
  EXPECT_TRUE(w.rect().contains(QRect(note->mapTo(&w, QPoint(0, 0)), note->size())));
  EXPECT_GE(control<QWidget>(&w, "Panel1")->geometry().bottom(), note->mapTo(&w, note->rect().bottomLeft()).y());
  for (const char* name : {"CommandSetup", "CommandZoom", "CommandCopy", "CommandExit", "PageButton(2)"})
    EXPECT_TRUE(control<QPushButton>(&w, name)->isEnabled()) << name;
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(2)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 2);
  // Going through the pages without a printer must not have opened a print dialog.
  EXPECT_EQ(answers_.dialogs, 0);
  w.close();
}

TEST_F(PrintWindows, ClosingThePreviewDeletesTheJobAndKeepsItsPlace) {
  writeJob(1);
  // Taken while the job still exists; closing the preview is what removes the file.
  const QString file = Spool().SpoolFileName;
  {
    gpsvwpr w;
    w.move(30, 45);
    w.resize(420, 330);
    QTest::mouseClick(control<QPushButton>(&w, "CommandExit"), Qt::LeftButton);
  }
  EXPECT_FALSE(QFile::exists(file));
  // The size is stored as text in units of 15 to the pixel: a width of 420 is kept as 6300 and a
  // height of 330 as 4950.
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("Print"), QStringLiteral("Width")),
            QString::number(420 * 15));
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("Print"), QStringLiteral("Height")),
            QString::number(330 * 15));
  // Opened without a job: no page, nothing to print.
  gpsvwpr empty;
  EXPECT_FALSE(empty.jobLoaded());
  EXPECT_FALSE(control<QPushButton>(&empty, "CommandPrint")->isEnabled());
  EXPECT_TRUE(empty.pageImage().isNull());
}

// ---- printing ----

TEST_F(PrintWindows, PrintingARangeToThePdfFilePrintsItsCopies) {
  // Prints pages 2 to 3 of four, twice. The range and the number of copies come from the answered
  // dialog, are stored in Spool, and must show up in the order of the printed pages.
  writeJob(4);
  gpsvwpr w;
  answers_.from = 2;
  answers_.to = 3;
  answers_.copies = 2;  // the PDF file makes no copies itself: the run writes each
  QList<int> counters;
  // Called before each record. A page has several records, so the page is noted only when it
  // changes. The printing window is found as a child of the preview, and only while it exists.
  printing::Hooks().beforePrintRecord = [&](int) {
    if (auto* run = w.findChild<gpsprpr*>())
      if (counters.isEmpty() || counters.back() != run->pageCounter()) counters << run->pageCounter();
  };
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  EXPECT_EQ(answers_.dialogs, 1);
  EXPECT_EQ(answers_.lastDialog, QStringLiteral("PrintDialog"));
  EXPECT_EQ(answers_.filesAsked, 1);
  // The suggested name is built from the job's title and today's date, written with the program's
  // locale.
  EXPECT_EQ(
      QFileInfo(answers_.suggestedFile).fileName(),
      QStringLiteral("Test job %1.pdf").arg(QLocale().toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"))));
  EXPECT_EQ(Spool().SpoolFirstPage, 2);
  EXPECT_EQ(Spool().SpoolLastPage, 3);
  EXPECT_EQ(Spool().SpoolCopies, 2);
  EXPECT_EQ(Spool().SpoolFileName.endsWith(QStringLiteral(".tmp")), true);  // no numbers appended
  // The fall from 3 back to 2 marks the second copy: copies follow one another whole, not page by
  // page as 2, 2, 3, 3.
  EXPECT_EQ(counters, (QList<int>{2, 3, 2, 3}));
  ASSERT_EQ(test::PdfPages(pdf_), 4);
  for (int page = 1; page <= 4; ++page) {
    const QString text = test::PdfText(pdf_, page, page);
    // With the copies in that order, PDF pages 1 and 3 show job page 2, and PDF pages 2 and 4 show
    // job page 3.
    const int shown = page % 2 == 1 ? 2 : 3;
    EXPECT_TRUE(text.contains(QStringLiteral("Line %1.1").arg(shown))) << page;
    EXPECT_TRUE(text.contains(QStringLiteral("Line %1.3").arg(shown))) << page;
    EXPECT_FALSE(text.contains(QStringLiteral("Line 1.1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Line 4.1")));
  }
  // After the run the preview goes on showing every page.
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(3)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 4);
  // Cancelling the save dialog prints nothing and says nothing.
  QFile::remove(pdf_);
  // An empty file name is how the answers stand for a cancelled save dialog.
  answers_.file.clear();
  answers_.from = 0;
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_TRUE(messages_.messages.empty());
  w.close();
}

// The cancel is clicked from inside the hook, while the run is under way. Record 2 is still
// finished, but the hook is not called for a third, no PDF appears and the user is told once. The
// second print shows that nothing of the cancelled run stays behind to stop it.
TEST_F(PrintWindows, CancelStopsTheRunAndTheNextRunPrintsEverything) {
  writeJob(3);
  gpsvwpr w;
  int printed = 0;
  printing::Hooks().beforePrintRecord = [&](int record) {
    ++printed;
    if (record == 2)
      if (auto* run = w.findChild<gpsprpr*>())
        QTest::mouseClick(run->findChild<QPushButton*>(QStringLiteral("CommandCancel")), Qt::LeftButton);
  };
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  EXPECT_EQ(printed, 2);  // stopped after the record being printed
  EXPECT_FALSE(QFile::exists(pdf_));
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("The print was cancelled"));
  // Has to go before the next run, which would otherwise be cancelled at its second record too.
  printing::Hooks().beforePrintRecord = nullptr;
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  const QString text = test::PdfText(pdf_);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_EQ(test::PdfPages(pdf_), 3);
  EXPECT_TRUE(text.contains(QStringLiteral("Line 3.3")));
  w.close();
}

// Many copies of a long job are written by the run itself: a cancel in the middle of
// them leaves no file begun, and one the user chose to overwrite as it was.
TEST_F(PrintWindows, CancellingAManyCopyRunKeepsTheOldFileAndSaysSo) {
  writeJob(3);
  gpsvwpr w;
  // So many copies that the run is far from done when it is cancelled. A cancel that was ignored
  // would show as a count well past 40.
  answers_.copies = 500;
  {
    QFile old(pdf_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier print");
  }
  int printed = 0, pageAtCancel = 0;
  QString panelAfterCancel;
  printing::Hooks().beforePrintRecord = [&](int) {
    auto* run = w.findChild<gpsprpr*>();
    // Records met while there is no printing window are left out of the count.
    if (!run) return;
    if (++printed == 40) {  // in the fourth copy
      // Record 40 has to fall on page 2, as checked below. The number of pages and lines given to
      // writeJob decides where it falls, so change them together.
      pageAtCancel = run->pageCounter();
      QTest::mouseClick(run->findChild<QPushButton*>(QStringLiteral("CommandCancel")), Qt::LeftButton);
    }
  };
  // The message box stands over the printing window, which says the same.
  test::LookingSink messages;
  // Reads the panel at the moment the message appears, while the printing window still exists;
  // after the click returns there may be no window left to ask.
  messages.look = [&] {
    if (auto* run = w.findChild<gpsprpr*>())
      panelAfterCancel = run->findChild<QLabel*>(QStringLiteral("Panel"))->text();
  };
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  EXPECT_EQ(printed, 40);
  EXPECT_EQ(pageAtCancel, 2);
  QFile old(pdf_);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("an earlier print"));
  // Hidden files are listed as well, so a partly written file left beside the old one would be
  // found.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.lastText(), QStringLiteral("The print was cancelled"));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Information);
  EXPECT_EQ(panelAfterCancel, QStringLiteral("The print was cancelled"));
  // The preview goes on.
  QTest::mouseClick(control<QPushButton>(&w, "PageButton(3)"), Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), 3);
  w.close();
}

// Paper set up in the preview: the job keeps the paper it was laid out for and says so;
// the jobs that follow are laid out for the new paper.
TEST_F(PrintWindows, PaperSetUpInThePreviewKeepsTheJobsPaperAndLaterJobsTakeIt) {
  // Two jobs are printed with a change of paper between them. The first is laid out for A4, and A5
  // is chosen in its preview; it must still print on A4. The second must be laid out and printed
  // on A5. The hook, which runs inside each click on Ok, records the width each job was laid out
  // for.
  QPrinter& printer = print::ProgramPrinter();
  // The program's printer lives on after this test: it gets its paper back.
  struct RestorePaper {
    // The layout is read when restore is created, before the lines below change the printer. As
    // the destructor puts it back, this also happens when an ASSERT or a skip leaves the test
    // early.
    QPrinter& printer;
    QPageLayout layout;
    ~RestorePaper() { printer.setPageLayout(layout); }
  } restore{printer, printer.pageLayout()};
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  ASSERT_TRUE(printing::MeasurePrinterMetrics(printer));  // as the program does at start-up
  const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  addWaypoint(QStringLiteral("Mark00"), 52, 4, addType(QStringLiteral("Cardinal mark")),
              addGroup(QStringLiteral("Coast")));
  addZone(QStringLiteral("Anchorage"), {{52.0, 4.0}, {52.1, 4.0}, {52.1, 4.1}});
  QString note;
  int jobWidth = 0;
  printing::Hooks().showPreview = [&] {
    gpsvwpr preview;
    ASSERT_TRUE(preview.jobLoaded());
    jobWidth = Spool().SpoolPages.PageWidth;
    // True only for the first job: the answer is cleared at the end of this block, so the second
    // preview goes straight to printing.
    if (!answers_.paper.isEmpty()) {
      const QString chosen = answers_.paper;
      // The same paper again says nothing.
      messages_.clear();
      // A4 is the paper the job already has. Testing this first also shows that the note read
      // afterwards comes from the real change.
      answers_.paper = QStringLiteral("A4");
      QTest::mouseClick(control<QPushButton>(&preview, "CommandSetup"), Qt::LeftButton);
      EXPECT_EQ(answers_.lastDialog, QStringLiteral("PrintSetupDialog"));
      EXPECT_TRUE(messages_.messages.empty());
      answers_.paper = chosen;
      QTest::mouseClick(control<QPushButton>(&preview, "CommandSetup"), Qt::LeftButton);
      note = messages_.lastText();
      answers_.paper.clear();
    }
    QTest::mouseClick(control<QPushButton>(&preview, "CommandPrint"), Qt::LeftButton);
    preview.close();
  };
  auto printList = [this](PrintListWindow& w) {
    w.show();
    w.findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
    QTest::mouseClick(control<QPushButton>(&w, "Command1"), Qt::LeftButton);
    // pdftotext fills the gaps between columns with spaces. Runs of spaces and tabs become one
    // space so that phrases such as "Page: 1" can be found; line ends stay.
    QString text = test::PdfText(pdf_);
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
  };

  answers_.paper = QStringLiteral("A5");
  gpspwps waypoints;
  const QString first = printList(waypoints);
  if (first.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_EQ(note, QStringLiteral("These pages were laid out for A4 portrait paper and are printed on it; print jobs "
                                 "made from now on are laid out for A5 portrait paper"));
  EXPECT_EQ(jobWidth, 203);
  // PDF sizes are in points, 72 to the inch: A4 is 210 by 297 mm, and 210 / 25.4 * 72 = 595.3. The
  // A5 sheet of the second job, 148 by 210 mm, gives 419.5 by 595.3 in the same way.
  const QSizeF a4 = test::PdfPageSize(pdf_);
  EXPECT_NEAR(a4.width(), 595.3, 1);
  EXPECT_NEAR(a4.height(), 841.9, 1);
  for (const QString& e : {QStringLiteral("Waypoints"), date, QStringLiteral("Page: 1"), QStringLiteral("Mark00"),
                           QStringLiteral("Cardinal mark")})
    EXPECT_TRUE(first.contains(e)) << e.toStdString() << "\n" << first.toStdString();

  // The printer keeps the paper set up, and the next job is laid out for it.
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  QFile::remove(pdf_);
  gpspzn zones;
  const QString next = printList(zones);
  // The second job takes the width measured for the new paper. An A5 sheet is 148 mm wide, so the
  // 203 of the first job can no longer pass.
  EXPECT_EQ(jobWidth, int(std::lround(shared().mainwin.PrintPageWidth)));
  EXPECT_LT(jobWidth, 149);
  const QSizeF a5 = test::PdfPageSize(pdf_);
  EXPECT_NEAR(a5.width(), 419.5, 1);
  EXPECT_NEAR(a5.height(), 595.3, 1);
  for (const QString& e : {QStringLiteral("Zones"), date, QStringLiteral("Page: 1"), QStringLiteral("Zone: Anchorage")})
    EXPECT_TRUE(next.contains(e)) << e.toStdString() << "\n" << next.toStdString();
}

// The folder does not exist, so the file cannot be created. The single message gives the full
// path, and Print stays enabled so that the user can try again with another name.
TEST_F(PrintWindows, AFileThatCannotBeWrittenIsNamed) {
  writeJob(2);
  gpsvwpr w;
  answers_.file = QStringLiteral("/nonexistent-folder/out.pdf");
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("The file /nonexistent-folder/out.pdf cannot be written"));
  EXPECT_TRUE(control<QPushButton>(&w, "CommandPrint")->isEnabled());
  w.close();
}

// A full disk: the print is told once, the old file stays, and the next prints work,
// into the same folder and into another.
TEST_F(PrintWindows, AFullDiskIsToldKeepsTheOldFileAndTheNextPrintWorks) {
  // Thirty pages of 40 lines, to make a PDF that outgrows the size limit set below.
  writeJob(30, 40);
  gpsvwpr w;
  {
    QFile old(pdf_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier print");
  }
  {
    // Stands in for the full disk: files may not grow past 12288 bytes while this object lives.
    // Its block ends right after the click, so the checks and the later prints run without the
    // limit.
    const test::FileSizeLimit full(12288);
    QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  }
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("The file %1 cannot be written").arg(pdf_));
  QFile old(pdf_);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("an earlier print"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

  // First over the old file that survived the failure, then to a new name. Each must come out
  // without a message and as a complete PDF.
  for (const QString& next : {pdf_, dir_.filePath(QStringLiteral("elsewhere.pdf"))}) {
    messages_.messages.clear();
    answers_.file = next;
    QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
    EXPECT_TRUE(messages_.messages.empty());
    EXPECT_TRUE(print::PdfFileWhole(next)) << next.toStdString();
    const QString text = test::PdfText(next);
    // Goes on to the next file instead of skipping the test, as the checks above need no
    // pdftotext.
    if (text.isEmpty()) continue;  // pdftotext is not installed
    EXPECT_EQ(test::PdfPages(next), 30);
    // The last line of the last page: if it is there, the end of the job was written too.
    EXPECT_TRUE(text.contains(QStringLiteral("Line 30.40")));
  }
  w.close();
}

// What the user typed prints as typed, in the preview's job and on paper: the euro sign,
// dashes and curly quotes, accents typed after their letters, Greek and Cyrillic.
TEST_F(PrintWindows, TypedCharactersPrintAsTyped) {
  printing::Hooks().showPreview = [] {};
  ASSERT_TRUE(printing::SpoolStartJob());
  auto& l = Spool().SpoolLine;
  l.FontSize = 10;
  // In the second text an n is followed by the separate accent U+0301, two characters for one
  // letter. The job must keep them as two, while the PDF may give them back as one.
  const QStringList typed{
      QString::fromUtf8("Tweede regel met \u20ac en \u2013 en \u201cquotes\u201d"),
      QString::fromUtf8("Gdan\u0301sk \u0141eba Gy\u0151r"),
      QString::fromUtf8("\u03a3\u03af\u03c6\u03bd\u03bf\u03c2 00001 \u03a3\u03c7\u03ae\u03bc\u03b1 \u00c5land"),
      QString::fromUtf8("\u0416\u0435\u043c\u0447\u0443\u0433 00000 \u0416\u0451\u043b\u0442\u044b\u0439 "
                        "\u0431\u0443\u0439"),
  };
  for (const QString& t : typed) {
    l.EndOfLine = true;
    l.CurrentX = 10;
    printing::SpoolPrintLine(t);
  }
  printing::SpoolEndJob(QString::fromUtf8("\u0395\u03ba\u03c4\u03cd\u03c0\u03c9\u03c3\u03b7"));
  const auto pages = test::ReadJob();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), size_t(typed.size()));
  // Compared without normalising, so the job has to hold exactly the characters that were given to
  // it.
  for (int i = 0; i < typed.size(); ++i) EXPECT_EQ(pages[0][size_t(i)].text, typed[i]);

  gpsvwpr w;
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("\u0395\u03ba\u03c4\u03cd\u03c0\u03c9\u03c3\u03b7"));
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  w.close();
  // Form C joins a letter and its accent where a joined character exists: n and U+0301 become
  // U+0144. The expected texts get the same treatment, so either spelling read from the PDF
  // matches.
  const QString text = test::PdfText(pdf_).normalized(QString::NormalizationForm_C);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  for (const QString& t : typed)
    EXPECT_TRUE(text.contains(t.normalized(QString::NormalizationForm_C))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
  // None of the typed texts contains a question mark or U+00A4, the general currency sign, so
  // finding one means that a character was replaced on its way to paper.
  EXPECT_FALSE(text.contains(QLatin1Char('?'))) << text.toStdString();
  EXPECT_FALSE(text.contains(QChar(0xA4))) << text.toStdString();
}

// The job disappears after the preview has loaded it. Print has to notice this by itself, tell the
// user once and begin no PDF.
TEST_F(PrintWindows, AMissingJobFileIsReportedAndNothingIsPrinted) {
  writeJob(2);
  gpsvwpr w;
  // The file is closed before it is removed: some systems refuse to delete an open file, and
  // others keep it readable through the open handle.
  printing::SpoolClose();
  QFile::remove(Spool().SpoolFileName);
  QTest::mouseClick(control<QPushButton>(&w, "CommandPrint"), Qt::LeftButton);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("The print file no longer exists; nothing is printed"));
  EXPECT_FALSE(QFile::exists(pdf_));
  w.close();
}

// ---- list printing windows ----

TEST_F(PrintWindows, OkWithNothingChosenSaysSoAndKeepsTheWindow) {
  // Gives gpspwps something to choose from, so its message is about the missing choice and not
  // about empty lists.
  addGroup(QStringLiteral("G"));
  addType(QStringLiteral("T"));
  struct Case {
    std::function<PrintListWindow*()> make;
    const char* message;
  };
  const Case cases[] = {
      {[] { return new gpspwps; }, "No waypoints selected"},
      {[] { return new gpsprt; }, "No route selected"},
      {[] { return new gpspzn; }, "No zone selected"},
      {[] { return new gpsprtch; }, "No chart selected"},
  };
  for (const Case& c : cases) {
    // The factories return a new window; the pointer takes it over, so each window is deleted
    // before the next one is made.
    std::unique_ptr<PrintListWindow> w(c.make());
    SCOPED_TRACE(w->objectName().toStdString());
    w->show();
    // The types are selected when the window opens, and they alone are enough to print. They have
    // to be cleared to arrive at nothing chosen.
    if (auto* types = w->findChild<QListWidget*>(QStringLiteral("List2"))) types->clearSelection();
    messages_.clear();
    QTest::mouseClick(control<QPushButton>(w.get(), "Command1"), Qt::LeftButton);
    EXPECT_EQ(messages_.lastText(), QLatin1String(c.message));
    EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Information);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(previews_, 0);
  }
}

TEST_F(PrintWindows, TheListWindowsCarryTheirTexts) {
  struct Case {
    // Returns a QWidget and not a PrintListWindow, because gpsmlog, the file exists dialog, is
    // among the cases.
    std::function<QWidget*()> make;
    const char* caption;
  };
  const Case cases[] = {
      {[] { return new gpspwps; }, "Print waypoints"},
      {[] { return new gpsprt; }, "Print routes"},
      {[] { return new gpspzn; }, "Print zones"},
      {[] { return new gpsprtch; }, "Print charts"},
      {[] { return new gpsmlog; }, "GPS"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> w(c.make());
    EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption));
  }
  gpspwps wps;
  EXPECT_EQ(control<QPushButton>(&wps, "Command1")->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(control<QPushButton>(&wps, "Command2")->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(control<QLabel>(&wps, "Label1")->text(), QStringLiteral("Groups"));
  EXPECT_EQ(control<QLabel>(&wps, "Label2")->text(), QStringLiteral("Types"));
  writeJob(1);
  gpsvwpr preview;
  EXPECT_EQ(control<QPushButton>(&preview, "CommandExit")->text(), QStringLiteral("&Exit"));
  EXPECT_EQ(control<QPushButton>(&preview, "CommandPrint")->text(), QStringLiteral("&Print"));
  // Made without starting a print. Its title comes from the job, so the preview is closed only at
  // the end: closing it deletes the job.
  gpsprpr run;
  EXPECT_EQ(control<QLabel>(&run, "Panel")->text(), QStringLiteral("Printing...wait"));
  EXPECT_EQ(run.windowTitle(), QStringLiteral("Test job"));
  preview.close();
}

TEST_F(PrintWindows, EachListPrintsToPdfWithHeadersRowsAndPageNumbers) {
  printEveryPreview();
  const int buoy = addType(QStringLiteral("Buoy"));
  const int g = addGroup(QStringLiteral("Coast"));
  // Keys in the order of adding. The names are padded to two digits, Mark00 to Mark99, so no name
  // is part of another when the text is searched; each mark lies a tenth of a minute north of the
  // one before.
  QList<int> points;
  // More than a page of 8-point lines.
  for (int i = 0; i < 100; ++i)
    points << addWaypoint(QStringLiteral("Mark%1").arg(i, 2, 10, QLatin1Char('0')), 52 + i / 600.0, 4, buoy, g);
  // The first four marks only, Mark00 to Mark03, which is why Mark03 is looked for in the printed
  // route.
  addRoute(QStringLiteral("Coastal run"), points.mid(0, 4));
  addZone(QStringLiteral("Anchorage"), {{52.0, 4.0}, {52.1, 4.0}, {52.1, 4.1}});
  // The list prints the stored size divided by 15: 15360 / 15 = 1024, hence the expected "1024 X
  // 1024".
  exec(
      QStringLiteral("INSERT INTO Charts (description, bitmap, maxx, maxy) VALUES ('Approach', 'a.kap', 15360, "
                     "15360)"));

  struct Case {
    std::function<PrintListWindow*()> make;
    // Texts that must appear somewhere in the PDF. The first one is also the header that each page
    // has to begin with, so keep it first.
    QStringList expected;
    int pages;
  };
  const Case cases[] = {
      {[] { return new gpspwps; },
       {QStringLiteral("Waypoints"), QStringLiteral("Description"), QStringLiteral("Group: Coast"),
        QStringLiteral("Mark00"), QStringLiteral("Mark99"), QStringLiteral("Page: 1"), QStringLiteral("Page: 2")},
       2},
      {[] { return new gpsprt; },
       {QStringLiteral("Routes"), QStringLiteral("Route: Coastal run"), QStringLiteral("Mark03"),
        QStringLiteral("Total"), QStringLiteral("Page: 1")},
       1},
      {[] { return new gpspzn; }, {QStringLiteral("Zones"), QStringLiteral("Zone: Anchorage")}, 1},
      {[] { return new gpsprtch; },
       {QStringLiteral("Charts"), QStringLiteral("Approach"), QStringLiteral("a.kap"), QStringLiteral("1024 X 1024")},
       1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PrintListWindow> w(c.make());
    SCOPED_TRACE(w->objectName().toStdString());
    // The counter runs on over the whole test, so each list is checked for adding exactly one
    // preview.
    const int before = previews_;
    printAll(*w);
    ASSERT_EQ(previews_, before + 1);
    EXPECT_EQ(previewTitle_, w->windowTitle());
    EXPECT_EQ(previewLabel_, QStringLiteral("Page1 of %1").arg(c.pages));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(Spool().SpoolFileName));  // the preview deleted the job
    const QString text = test::PdfText(pdf_);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(test::PdfPages(pdf_), c.pages);
    QString flat = text;
    flat.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    for (const QString& e : c.expected) EXPECT_TRUE(flat.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    // The header stands on every page.
    const QStringList pages = text.split(QChar(12), Qt::SkipEmptyParts);
    for (const QString& page : pages) {
      if (page.trimmed().isEmpty()) continue;
      EXPECT_TRUE(page.trimmed().startsWith(c.expected.first())) << page.toStdString();
    }
  }
  // No system printer on this machine: the PDF file was the one printer offered.
  EXPECT_EQ(print::PrinterNames(), QStringList{"PDF file"});
  EXPECT_EQ(answers_.printersOffered, QStringList{"PDF file"});
  // Every waypoint of the list is printed exactly once.
  QFile::remove(pdf_);
  gpspwps again;
  // No group is selected here; the types, selected as the window opens, are enough to print the
  // list. The click handler is called directly, without showing the window.
  again.Command1_Click();
  const QString text = test::PdfText(pdf_);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(text.count(QStringLiteral("Mark%1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
}

// Names in other alphabets print as typed in every list, read back from the PDF printed
// from the preview: no letter becomes "¤", and two names of one length stay apart.
TEST_F(PrintWindows, EveryListPrintsNamesInOtherAlphabetsAsTyped) {
  // Tested before any work is done, since each list is judged by the text read from its PDF.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  printEveryPreview();
  // Both names have 12 characters, 6 letters, a space and 5 digits, so a mix-up that goes by
  // length alone would show.
  const QString siphnos = QString::fromUtf8("Σίφνος 00001"), pearl = QString::fromUtf8("Жемчуг 00000");
  const QString group = QString::fromUtf8("Σχήμα Åland"), buoy = QString::fromUtf8("Буй");
  const int type = addType(buoy), g = addGroup(group);
  const int a = addWaypoint(siphnos, 37.0, 24.7, type, g), b = addWaypoint(pearl, 37.1, 24.8, type, g);
  const QString route = QString::fromUtf8("Маршрут Жемчуг"), zone = QString::fromUtf8("Ζώνη αγκυροβολίας");
  addRoute(route, {a, b});
  addZone(zone, {{37.0, 24.7}, {37.1, 24.7}, {37.1, 24.8}});
  const QString chart = QString::fromUtf8("Χάρτης Σίφνου"), bitmap = QString::fromUtf8("/χάρτες/σίφνος.kap");
  const QString revised = QString::fromUtf8("Июнь 2024");
  // The names go in as bound values, so the letters reach the database without passing through the
  // SQL text.
  exec(
      QStringLiteral("INSERT INTO Charts (description, bitmap, maxx, maxy, Revised) VALUES (?1, ?2, 15360, 15360, ?3)"),
      {chart, bitmap, revised});
  struct Case {
    std::function<PrintListWindow*()> make;
    QStringList expected;
  };
  const Case cases[] = {
      {[] { return new gpspwps; }, {QStringLiteral("Group: ") + group, siphnos, pearl, buoy}},
      {[] { return new gpsprt; }, {QStringLiteral("Route: ") + route, siphnos, pearl}},
      {[] { return new gpspzn; }, {QStringLiteral("Zone: ") + zone}},
      {[] { return new gpsprtch; }, {chart, bitmap, revised}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PrintListWindow> w(c.make());
    SCOPED_TRACE(w->objectName().toStdString());
    printAll(*w);
    QString text = test::PdfText(pdf_).normalized(QString::NormalizationForm_C);
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    for (const QString& e : c.expected)
      EXPECT_TRUE(text.contains(e.normalized(QString::NormalizationForm_C))) << e.toStdString() << "\n"
                                                                             << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xA4))) << text.toStdString();
  }
}

TEST_F(PrintWindows, ListWindowsFillTheirListsByKey) {
  // Beta is added first, so the order of keys and the sorted order differ. A list that took its
  // keys by position would give Alpha the key of Beta.
  const int a = addGroup(QStringLiteral("Beta")), b = addGroup(QStringLiteral("Alpha"));
  addType(QStringLiteral("Buoy"));
  addType(QStringLiteral("Marina"));
  gpspwps w;
  auto* groups = control<QListWidget>(&w, "List1");
  auto* types = control<QListWidget>(&w, "List2");
  ASSERT_EQ(groups->count(), 2);
  EXPECT_EQ(groups->item(0)->text(), QStringLiteral("Alpha"));  // sorted
  EXPECT_EQ(groups->item(0)->data(Qt::UserRole).toInt(), b);
  EXPECT_EQ(groups->item(1)->data(Qt::UserRole).toInt(), a);
  // The starting state the print tests build on: no group chosen, both types chosen, and several
  // groups can be selected together.
  EXPECT_EQ(groups->selectedItems().size(), 0);
  EXPECT_EQ(types->selectedItems().size(), 2);
  EXPECT_EQ(groups->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// ---- file exists dialog ----

TEST_F(PrintWindows, FileExistsDialogAnswers) {
  // The answer lives in state shared by the dialogs, not in a dialog. It is reset once here, and
  // the blocks below then run in a fixed order, the last one relying on what the third leaves
  // behind.
  ExistingFile() = {};
  {
    gpsmlog d;
    d.show();
    // Escape counts as Cancel and hides the dialog.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(ExistingFile().ExistingFileCancel);
    EXPECT_FALSE(d.isVisible());
  }
  {
    gpsmlog d;  // loading clears the earlier Cancel
    EXPECT_FALSE(ExistingFile().ExistingFileCancel);
    d.show();
    // Return gives the Overwrite answer, which has no flag of its own: neither Cancel nor Append
    // is set.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_FALSE(ExistingFile().ExistingFileCancel);
    EXPECT_FALSE(ExistingFile().ExistingFileAppend);
  }
  {
    gpsmlog d;
    d.show();
    QTest::mouseClick(control<QPushButton>(&d, "Command3"), Qt::LeftButton);
    EXPECT_TRUE(ExistingFile().ExistingFileAppend);
    EXPECT_FALSE(ExistingFile().ExistingFileCancel);
  }
  {
    gpsmlog d;
    d.show();
    QTest::mouseClick(control<QPushButton>(&d, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(ExistingFile().ExistingFileCancel);
    // Append was set by Command3 in the block above. Making a new dialog clears Cancel only, so
    // code reading the answer must look at Cancel before Append.
    EXPECT_TRUE(ExistingFile().ExistingFileAppend);  // Cancel leaves it
    EXPECT_EQ(control<QLabel>(&d, "Label1")->text(), QStringLiteral("File already exists"));
    EXPECT_EQ(control<QPushButton>(&d, "Command2")->text(), QStringLiteral("&Overwrite"));
  }
}

}  // namespace
}  // namespace bw
