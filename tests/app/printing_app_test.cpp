// Printing as the running program offers it on a machine with no system printer: the PDF
// printer is there at start-up, File > Setup > Printer... sets it up and measures the page
// it set up.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>

#include "app/gps.h"
#include "appwindow.h"
#include "platform/print/printers.h"
#include "printanswers.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

TEST(PrinterSetup, WithoutASystemPrinterThePdfPrinterIsSetUpAndMeasured) {
  test::AppWindow window;
  window.w.reset();
  ASSERT_TRUE(QFile::copy(QStringLiteral(BW_SHARE_DIR "/GPS_INS.MDB"),
                          QDir(window.home.programFolder()).filePath("gps.mdb")));
  test::PrintAnswers answers;
  test::ScopedPrintAnswers noSystemPrinter(answers);
  QPrinter& printer = print::ProgramPrinter();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);

  auto w = test::StartProgram();
  ASSERT_TRUE(w->Load());

  const auto& m = shared().mainwin;
  EXPECT_TRUE(m.PrinterOk);
  EXPECT_TRUE(w->menuItem(QStringLiteral("pr_setup"))->isEnabled());
  EXPECT_TRUE(w->menuItem(QStringLiteral("prch_screen"))->isVisible());
  // An A4 page (210 by 297 mm) less its margins.
  EXPECT_GT(m.PrintPageWidth, 150);
  EXPECT_LE(m.PrintPageWidth, 210);
  EXPECT_GT(m.PrintPageHeight, 240);
  EXPECT_LE(m.PrintPageHeight, 297);
  EXPECT_GT(m.PrintLineHeight, 1);
  EXPECT_LT(m.PrintLineHeight, 10);

  // Letter on its side: the page metrics follow what was set up.
  answers.paper = "Letter";
  answers.orientation = 1;
  w->menuItem(QStringLiteral("pr_setup"))->trigger();
  EXPECT_EQ(answers.lastDialog, QStringLiteral("PrintSetupDialog"));
  EXPECT_EQ(answers.printersOffered, QStringList{"PDF file"});
  EXPECT_GT(m.PrintPageWidth, 240);
  EXPECT_LE(m.PrintPageWidth, 279.4f);
  EXPECT_GT(m.PrintPageHeight, 170);
  EXPECT_LE(m.PrintPageHeight, 215.9f);
  EXPECT_TRUE(m.PrinterOk);

  // Cancelled: the page stays as it was.
  const float width = m.PrintPageWidth;
  answers.accept = false;
  answers.orientation = 0;
  w->menuItem(QStringLiteral("pr_setup"))->trigger();
  EXPECT_FLOAT_EQ(m.PrintPageWidth, width);

  w->close();
  w.reset();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  resetShared();
}

}  // namespace
}  // namespace bw
