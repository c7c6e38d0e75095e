// Printing as the running program offers it on a machine with no system printer: the PDF
// printer is there at start-up, File > Setup > Printer... sets it up and measures the page
// it set up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>

#include "app/gps.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printfixture.h"
#include "logbook/printspool.h"
#include "appwindow.h"
#include "platform/print/printers.h"
#include "printanswers.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

TEST(PrinterSetup, WithoutASystemPrinterThePdfPrinterIsSetUpAndMeasured) {
  test::AppWindow window;
  // The fixture's own window goes but its home folder stays: the database is copied there before
  // the program is started on it.
  window.w.reset();
  ASSERT_TRUE(QFile::copy(QStringLiteral(BW_SHARE_DIR "/GPS_INS.MDB"),
                          QDir(window.home.programFolder()).filePath("gps.mdb")));
  test::PrintAnswers answers;
  test::ScopedPrintAnswers noSystemPrinter(answers);
  // This is a reference to the program's one printer, so a page set here outlasts the test. It
  // starts from a known A4 upright and is put back to that at the end.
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
  // The lower limits leave up to 60 mm of the width and 57 mm of the height for margins.
  EXPECT_LE(m.PrintPageWidth, 210);
  EXPECT_GT(m.PrintPageHeight, 240);
  EXPECT_LE(m.PrintPageHeight, 297);
  EXPECT_GT(m.PrintLineHeight, 1);
  EXPECT_LT(m.PrintLineHeight, 10);

  // Letter on its side: the page metrics follow what was set up.
  answers.paper = "Letter";
  // Letter on its side is 279.4 mm wide and 215.9 mm high. The width must now pass 240, more than
  // the whole 210 of upright A4, and the height must stay below the 240 it exceeded before, so
  // metrics left from A4 fail both checks.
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
  // The refused answer also asks for upright paper. Had it been taken, the width would fall from
  // over 240 mm to at most 215.9, so an unchanged width shows that it was ignored.
  answers.accept = false;
  answers.orientation = 0;
  w->menuItem(QStringLiteral("pr_setup"))->trigger();
  EXPECT_FLOAT_EQ(m.PrintPageWidth, width);

  // The window is closed and destroyed before the shared state is reset, so it never runs on state
  // that has been cleared under it.
  w->close();
  w.reset();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  resetShared();
}

// A5 set up under File > Setup > Printer...: the route list printed from its menu item
// keeps the distance and course of every leg on the paper.
TEST(PrinterSetup, OnA5TheRouteListKeepsEveryColumn) {
  // The check reads the text back out of the printed PDF; without the tool the test is skipped,
  // not failed.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  test::AppWindow window;
  window.w.reset();
  ASSERT_TRUE(QFile::copy(QStringLiteral(BW_SHARE_DIR "/GPS_INS.MDB"),
                          QDir(window.home.programFolder()).filePath("gps.mdb")));
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("routes.pdf"));
  test::ScopedPrintAnswers noSystemPrinter(answers);
  QPrinter& printer = print::ProgramPrinter();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  auto w = test::StartProgram();
  ASSERT_TRUE(w->Load());
  auto& db = *shared().db.MainDb;
  db.ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Across')"));
  const long long route = db.QueryNative(QStringLiteral("SELECT max(route) FROM Routes")).first().first().toLong();
  const QList<QPair<QString, QPair<double, double>>> points{
      {"Hoek van Holland", {51.98, 4.05}}, {"Maas Center", {52.02, 3.88}}, {"Noord Hinder", {52.0, 2.5}}};
  for (const auto& p : points) {
    // The two inserts belong together in this order: last_insert_rowid() in the second is the
    // waypoint just added, and another insert between them would link the wrong row to the route.
    db.ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude) VALUES (?1, ?2, ?3)"),
                     {p.first, p.second.first, p.second.second});
    db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, last_insert_rowid())"),
                     {route});
  }
  answers.paper = QStringLiteral("A5");
  w->menuItem(QStringLiteral("pr_setup"))->trigger();
  // A5 is 148 mm wide. If the setup had not taken hold, the list would be tried on the wider A4
  // and prove nothing, so the test stops here.
  ASSERT_LT(shared().mainwin.PrintPageWidth, 149);

  // Stands in for the user at the preview, and has to be set before the menu item is triggered: it
  // checks that a job was loaded, presses Print and closes the window.
  printing::Hooks().showPreview = [] {
    gpsvwpr preview;
    ASSERT_TRUE(preview.jobLoaded());
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("CommandPrint")), Qt::LeftButton);
    preview.close();
  };
  // The route window, once it shows: every route chosen, then OK.
  QTimer chooser;
  // The timer must be running before the menu item is triggered, because the modal route window
  // holds control until it is answered. It stops itself before the click, so a later tick cannot
  // press OK a second time.
  chooser.setInterval(10);
  QObject::connect(&chooser, &QTimer::timeout, [&chooser] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m->objectName() != QStringLiteral("gpsprt") || !m->isVisible()) return;
    chooser.stop();
    m->findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
    QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
  chooser.start();
  w->menuItem(QStringLiteral("rt_print"))->trigger();
  // Fresh hooks drop the preview lambda, which must not reach later tests.
  printing::Hooks() = printing::PrintHooks{};

  // Taken while the printer is still on A5, before the reset to A4 below: the area inside the
  // margins, in millimetres, against which the printed lines are read.
  const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  const QStringList lines = test::PdfLines(answers.file, 1, printable);
  const QString all = lines.join(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Description Position Distance Course"))) << all.toStdString();
  for (const auto& p : points) {
    // Anchored at both ends: the name, a position, then distance and course with one decimal each.
    // A row cut off at the right edge, ending in "6.7Nm 29" for example, has no degree sign and
    // does not match.
    const QRegularExpression row(QStringLiteral("^") + QRegularExpression::escape(p.first) +
                                 QString::fromUtf8(" .+ \\d+\\.\\dNm \\d+\\.\\d°$"));
    // Exactly one row for each point, so a missing, cut or doubled row fails.
    EXPECT_EQ(lines.filter(row).size(), 1) << p.first.toStdString() << "\n" << all.toStdString();
  }

  w->close();
  w.reset();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  resetShared();
}

}  // namespace
}  // namespace bw
