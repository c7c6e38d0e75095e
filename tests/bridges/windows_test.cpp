// The bridge's windows (chart information, printing) and the program's loading of the
// two libraries by name.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "chartfixtures.h"
#include "chartview/chartlibs.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "support/filesizelimit.h"
#include "support/printanswers.h"
#include "support/testsupport.h"

using namespace bw::test::charts;

namespace {

// Drives the chart information dialog, screen printing and the calls into the bridge libraries by
// name, with no user at the screen. A hook receives the information dialog and reads its labels,
// prepared answers stand in for the print and save dialogs, and a recording sink takes the message
// boxes. These replacements are set before the call under test; the hook and the sink point at
// local objects and are taken out again before those go.
struct InfoSeen {
  bool shown = false;
  QString title;
  // One slot more than the 14 labels, so that the index equals the number in the label's name;
  // slot 0 stays empty.
  QString labels[15];
};

// Copies the texts while the dialog exists, since its labels cannot be read after the call. If no
// dialog comes up the hook does not run and shown stays false.
InfoSeen showInfo(const QString& path) {
  InfoSeen seen;
  bw::bridge::setInfoDialogHook([&](QDialog& d) {
    seen.shown = true;
    seen.title = d.windowTitle();
    for (int i = 1; i <= 14; ++i) seen.labels[i] = d.findChild<QLabel*>(QString("Label%1").arg(i))->text();
    EXPECT_NE(d.findChild<QPushButton*>("ButtonClose"), nullptr);
  });
  KrShowBSBInfo(path.toLocal8Bit().constData());
  // The hook holds a reference to seen, which ends with this function.
  bw::bridge::setInfoDialogHook(nullptr);
  return seen;
}

TEST(BsbInfo, RealChartFieldsAndCaption) {
  const QString path = bw::test::realData("charts/noaa/12205_12.KAP");
  BW_REQUIRE_REALDATA(path);
  InfoSeen s = showInfo(path);
  ASSERT_TRUE(s.shown);
  EXPECT_EQ(s.title, "BSB Chart Information [12205_12.KAP]");
  // "BSB/NA=LITTLE RIVER EXTENSION,NU=536,RA=2296,1230", "KNP/SC=80000,GD=NAD83",
  // "CED/SE=34,RE=01,ED=04/01/2014".
  EXPECT_EQ(s.labels[1], "LITTLE RIVER EXTENSION");
  EXPECT_EQ(s.labels[2], "536");
  EXPECT_EQ(s.labels[4], "N/A");  // no inset number
  EXPECT_EQ(s.labels[6], "NAD83");
  EXPECT_EQ(s.labels[7], "1 : 80000");
  EXPECT_EQ(s.labels[8], "2296");
  EXPECT_EQ(s.labels[9], "1230");
  EXPECT_EQ(s.labels[10], "34");
  EXPECT_EQ(s.labels[11], "04/01/2014");
  EXPECT_EQ(s.labels[12], "N/A");
}

// Each caption ends before its value begins, and each value has the room its text needs,
// inside the window: on a real chart, and with a name far longer than the designed column.
TEST(BsbInfo, EveryCaptionAndValueShowsWhole) {
  const QString real = bw::test::realData("charts/linz/NZ61401.KAP");
  BW_REQUIRE_REALDATA(real);
  QTemporaryDir dir;
  KapSpec spec;
  spec.rows = pattern(16, 4, 4);
  spec.name = "APPROACHES TO THE HARBOUR OF PORT CHALMERS AND OTAGO HARBOUR ENTRANCE";
  const QString longName = dir.filePath("LONG.KAP");
  QFile f(longName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(makeKap(spec));
  f.close();
  for (const QString& path : {real, longName}) {
    SCOPED_TRACE(path.toStdString());
    // A failed ASSERT in the hook leaves only the lambda. The count of 14 after the call proves
    // that the dialog appeared and every pair was reached.
    int checked = 0;
    bw::bridge::setInfoDialogHook([&](QDialog& d) {
      for (int i = 1; i <= 14; ++i) {
        auto* caption = d.findChild<QLabel*>(QString("Caption%1").arg(i));
        auto* value = d.findChild<QLabel*>(QString("Label%1").arg(i));
        ASSERT_TRUE(caption && value);
        SCOPED_TRACE(caption->text().toStdString() + " " + value->text().toStdString());
        // Measured in the label's own font, so the check holds for whatever font the machine
        // supplies.
        EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        EXPECT_LT(caption->geometry().right(), value->x());
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()));
        EXPECT_TRUE(d.rect().contains(value->geometry()));
        ++checked;
      }
      // Confirms that the dialog measured belongs to the chart just asked for.
      EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(),
                path == real ? "Tasman Bay" : QString::fromStdString(spec.name));
    });
    KrShowBSBInfo(path.toLocal8Bit().constData());
    bw::bridge::setInfoDialogHook(nullptr);
    EXPECT_EQ(checked, 14);
  }
}

TEST(BsbInfo, ScaleZeroNegativeAndUnreadableCharts) {
  QTemporaryDir dir;
  struct Case {
    int scale;
    const char* shown;
  } cases[] = {{0, "1 : 0"}, {-5, "N/A"}};
  // Zero is still shown as a scale, while a negative one counts as not given.
  for (const Case& c : cases) {
    KapSpec s;
    s.rows = pattern(16, 4, 4);
    s.scale = c.scale;
    const QString p = dir.filePath(QString("S%1.KAP").arg(c.scale));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeKap(s));
    f.close();
    EXPECT_EQ(showInfo(p).labels[7], c.shown);
  }
  // A chart that cannot be read brings up no dialog at all.
  EXPECT_FALSE(showInfo(dir.filePath("missing.KAP")).shown);
}

TEST(PrintScreen, PlacementOnThePage) {
  struct Case {
    int w, h, pw, ph;
    bool landscape;
    float scale;
    int x, y;
  } cases[] = {
      {800, 600, 4000, 3000, true, 5.0f, 0, 0},      // fills the page exactly
      {600, 800, 3000, 3000, false, 3.75f, 375, 0},  // portrait, centred across
      {500, 500, 3000, 2000, false, 4.0f, 500, 0},   // square: portrait
      {1000, 200, 3000, 2000, true, 3.0f, 0, 700},   // too wide: centred down
  };
  for (const Case& c : cases) {
    // The scale is the smaller of page width / width and page height / height, and the spare room
    // is halved. For 600 x 800 on 3000 x 3000 that is min(5, 3.75) = 3.75; the picture is 2250
    // wide, so x is (3000 - 2250) / 2 = 375.
    bw::bridge::PrintPlacement p = bw::bridge::printPlacement(c.w, c.h, c.pw, c.ph);
    EXPECT_EQ(p.landscape, c.landscape);
    EXPECT_FLOAT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_LE(p.x + p.width, c.pw);
    EXPECT_LE(p.y + p.height, c.ph);
  }
  // A zero width gives scale 0 instead of a division by zero.
  EXPECT_EQ(bw::bridge::printPlacement(0, 100, 3000, 2000).scale, 0.0f);
}

TEST(PrintScreen, PrintsToPdfAndRefusesZeroSize) {
  QTemporaryDir dir;
  QWidget w;
  w.resize(300, 200);
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Qt::darkBlue);
  w.setPalette(pal);
  const QString pdf = dir.filePath("chart.pdf");
  bw::test::PrintAnswers answers;
  answers.file = pdf;
  // The answers stay in use for the whole test: later lines change them between prints and read
  // the counters from the same object.
  bw::test::ScopedPrintAnswers scoped(answers);
  // The window is handed over as an integer holding its address. With either side zero the call
  // must end before any dialog, so the dialog count is still 0 below.
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 0, 200);
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 0);
  EXPECT_EQ(answers.dialogs, 0);
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  EXPECT_EQ(answers.dialogs, 1);
  EXPECT_EQ(answers.printersOffered, QStringList{"PDF file"});
  EXPECT_EQ(answers.filesAsked, 1);
  EXPECT_EQ(KrPrintScreenFailed(), 0);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
  // A window wider than high prints on a landscape page.
  QProcess info;
  info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  // pdfinfo gives the page as width x height, so landscape means the first number is the larger.
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(out);
  ASSERT_TRUE(size.hasMatch()) << out.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
  // Cancelled, the print dialog or the save dialog: nothing printed, no failure.
  f.close();
  // The earlier PDF has to go first, or the check that cancelling writes no file would find it.
  QFile::remove(pdf);
  // The first print is cancelled in the print dialog; the second accepts that one but gets an
  // empty file name, as when the save dialog is cancelled.
  answers.accept = false;
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  answers.accept = true;
  answers.file.clear();
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(KrPrintScreenFailed(), 0);
  // A file that cannot be written is a failure, and the file is named.
  answers.file = dir.filePath("missing/chart.pdf");
  // The folder named missing was never made, so the file cannot be opened for writing.
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  EXPECT_EQ(KrPrintScreenFailed(), 1);
  EXPECT_EQ(bw::print::LastFailedFile(), answers.file);
  // A full disk is a failure that keeps the file it was to replace; the next print works.
  answers.file = pdf;
  {
    // The block closes the file, which puts its text on disk before the size limit applies.
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier print");
  }
  {
    // Files may grow to 1024 bytes only within this block, so the last print below runs without
    // the limit.
    const bw::test::FileSizeLimit full(1024);
    KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  }
  EXPECT_EQ(KrPrintScreenFailed(), 1);
  EXPECT_EQ(bw::print::LastFailedFile(), pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The failed print must not have touched the earlier file, not even shortened it.
  EXPECT_EQ(f.readAll(), QByteArray("an earlier print"));
  f.close();
  KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
  EXPECT_EQ(KrPrintScreenFailed(), 0);
  EXPECT_TRUE(bw::print::PdfFileWhole(pdf));
}

// The PDF printer makes no copies itself: each copy asked for is a page of its own.
TEST(PrintScreen, EveryCopyAskedForIsPrinted) {
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo is missing";
  QTemporaryDir dir;
  QWidget w;
  w.resize(300, 200);
  bw::test::PrintAnswers answers;
  bw::test::ScopedPrintAnswers scoped(answers);
  // Each count prints to a file of its own, so the pages found cannot come from the round before.
  for (const int copies : {1, 3}) {
    answers.copies = copies;
    answers.file = dir.filePath(QStringLiteral("chart%1.pdf").arg(copies));
    KrPrintScreen(reinterpret_cast<intptr_t>(&w), 300, 200);
    EXPECT_EQ(KrPrintScreenFailed(), 0);
    QProcess info;
    info.start(pdfinfo, {answers.file});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    ASSERT_TRUE(pages.hasMatch()) << out.toStdString();
    EXPECT_EQ(pages.captured(1).toInt(), copies);
  }
}

TEST(ChartLibraries, LoadedByNameAndMissingPartsFailOnlyThatCall) {
  bw::ui::RecordingSink sink;
  // Messages are collected here instead of being shown, which lets the test count them.
  bw::ui::setMessageSink(&sink);
  namespace cl = bw::chartlibs;
  cl::reset();
  cl::setLibraryFolder(BW_LIB_DIR);
  EXPECT_EQ(cl::call<int32_t>(cl::Library::Bridge, "KrShiftLeft", int32_t(1), int32_t(33)), 2);
  EXPECT_EQ(cl::call<int32_t>(cl::Library::Adapter, "vbrmtcVersionNr"), 1000);
  // A missing entry point: no value, a clear message once, and the next call still works.
  EXPECT_FALSE(cl::call<int32_t>(cl::Library::Bridge, "KrNoSuchExport").has_value());
  // The second failure gives no value either but adds no message: the count below is still 1.
  EXPECT_FALSE(cl::call<int32_t>(cl::Library::Bridge, "KrNoSuchExport").has_value());
  EXPECT_TRUE(cl::lastError().contains("KrNoSuchExport"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].icon, bw::ui::Icon::Exclamation);
  EXPECT_EQ(cl::call<int32_t>(cl::Library::Bridge, "KrShiftRight", int32_t(-1), int32_t(28)), 15);
  // A missing library.
  cl::reset();
  // The reset above makes the libraries be looked up afresh; one already loaded would otherwise
  // answer from the old folder.
  cl::setLibraryFolder("/nonexistent/folder", true);
  EXPECT_FALSE(cl::call<int32_t>(cl::Library::Adapter, "vbrmtcVersionNr").has_value());
  EXPECT_TRUE(cl::lastError().contains("zbkrmtc"));
  // One message for the missing export and one for the missing library.
  EXPECT_EQ(sink.messages.size(), 2u);
  cl::reset();
  cl::setLibraryFolder(QString());
  // sink is a local object, so the pointer to it must be withdrawn before the test returns.
  bw::ui::setMessageSink(nullptr);
}

}  // namespace
