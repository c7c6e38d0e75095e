// The log printed through the spool: the print window driven as a user would, the job
// read back page by page, and one run printed to PDF.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/navigationlog.h"
#include "fixclock.h"
#include "logbook/gpsplog.h"
#include "logbook/gpsvwpr.h"
#include "logbook/logselection.h"
#include "logbook/printmetrics.h"
#include "logbook/spoolrender.h"
#include "nmea/fixcurrency.h"
#include "platform/print/printers.h"
#include "printanswers.h"
#include "printfixture.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::ExpectNoOverrun;
using test::PdfWords;
using test::Word;

class LogPrinting : public test::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    shared().settings.Units = QStringLiteral("Km");
    shared().settings.UnitFactor = 1.852f;
    auto& n = shared().nav;
    Measured(n).CurrentLat = 51.5f;
    Measured(n).CurrentLon = 3.25f;
    Measured(n).Sog = 10;
    Measured(n).Cog = 245;
    Measured(n).SpeedWater = 6;
    Measured(n).HeadingMag = 250;
    n.LogDistance = 12.3f;
    Measured(n).Depth = 3.4f;
    Measured(n).WindDirection = 270;
    Measured(n).WindSpeed = 15;
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    PrintFixture::TearDown();
  }
  // The preview the print command shows: "Print log", Print pressed at once; the job's
  // page count kept.
  void printFromPreview(int& jobPages) {
    printing::Hooks().showPreview = [this, &jobPages] {
      ++previews_;
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      jobPages = printing::Spool().SpoolPages.PageCount();
      EXPECT_EQ(preview.windowTitle(), "Print log");
      preview.findChild<QPushButton*>(QStringLiteral("CommandPrint"))->click();
      preview.close();
    };
  }
  void row(const QString& type, const QTime& at, const QString& memo = QString(), const QString& position = QString()) {
    RecordFix(shared().nav, FixCurrencyNow());   // speed and course from a current fix
    shared().nav.MotionPace = shared().nav.Fix;  // its speed and course too
    test::InstrumentsReceivedNow();              // and the instruments' values
    const PendingLogRow raised{type, position, memo};
    ASSERT_TRUE(WriteLogRow(type, &raised, QDateTime(kDay, at)));
  }
  // Chooses the types and the days, then OK.
  void print(gpsplog& w, const QStringList& types, const QString& from = QStringLiteral("2/29/2024"),
             const QString& to = QStringLiteral("2/29/2024")) {
    auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(types.contains(list->item(i)->text()));
    w.from()->setText(from);
    w.tod()->setText(to);
    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  }
  // Every preview reads its job into pages_ and prints it whole on the printer set up.
  void printEveryPreview() {
    printing::Hooks().showPreview = [this] {
      ++previews_;
      pages_ = test::ReadJob();
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      preview.findChild<QPushButton*>(QStringLiteral("CommandPrint"))->click();
      preview.close();
    };
  }
  const QDate kDay{2024, 2, 29};
};

TEST_F(LogPrinting, OneRowGivesOnePageWithHeaderHeadingsAndItsBlock) {
  row("Anchored", QTime(9, 0), QStringLiteral("Anchored in\n\n4 m\n"), QStringLiteral("Off the pier"));
  gpsplog w;
  EXPECT_EQ(w.windowTitle(), "Print log");
  EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "Until time");
  print(w, {"Anchored"});
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(title_, "Print log");
  ASSERT_EQ(pages_.size(), 1u);
  const test::JobPage& p = pages_[0];
  ASSERT_EQ(p.size(), 9u) << test::PageText(p).toStdString();
  EXPECT_EQ(p[0].text, QStringLiteral("Log (2/29/2024 - 2/29/2024) | ") +
                           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
                           QStringLiteral("  Page:  1"));
  EXPECT_EQ(p[0].xs, (std::vector<int>{1, 150}));
  EXPECT_TRUE(p[0].bold);
  EXPECT_EQ(p[0].fontSize, 8);
  EXPECT_EQ(p[1].text, "");
  EXPECT_EQ(p[2].text, "Entry | Date time | Position | SOG | COG | Speed | Course | Distance | Depth | Wind | Wind");
  EXPECT_TRUE(p[2].bold);
  EXPECT_EQ(p[2].fontSize, 6);
  const QStringList block = p[4].text.split(QStringLiteral(" | "));
  ASSERT_EQ(block.size(), 12) << p[4].text.toStdString();
  // The layout's columns where their texts fit; a column makes room only where the one
  // before it would run into it, and the last stays on the page.
  const std::vector<int> xs = p[4].xs;
  ASSERT_EQ(xs.size(), 12u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(xs[1], 20);
  EXPECT_EQ(xs[2], 33);
  const std::vector<int> layout{0, 20, 33, 45, 80, 95, 108, 123, 137, 154, 169, 184};
  for (size_t i = 4; i <= 10; ++i) EXPECT_EQ(xs[i], layout[i]) << i;
  EXPECT_GE(xs[3], 45);
  EXPECT_LE(xs[11], 184);
  EXPECT_EQ(p[2].xs, (std::vector<int>{xs[0], xs[1], xs[3], xs[4], xs[5], xs[6], xs[7], xs[8], xs[9], xs[10], xs[11]}));
  ExpectNoOverrun(p[2], 190);
  ExpectNoOverrun(p[4], 190);
  EXPECT_FALSE(p[4].bold);
  EXPECT_EQ(p[4].fontSize, 6);
  EXPECT_EQ(block[0], "Anchored");
  EXPECT_EQ(block[1], "2/29/2024");
  EXPECT_EQ(block[2], "9:00:00 AM");
  EXPECT_TRUE(block[3].startsWith("51")) << block[3].toStdString();
  EXPECT_EQ(block.mid(4),
            (QStringList{"18.5Km/h", QStringLiteral("245.0\u00B0"), "11.1Km/h", QStringLiteral("250.0\u00B0"), "22.8Km",
                         "3.4m", QStringLiteral("270.0\u00B0"), "15.0Kts"}));
  EXPECT_EQ(p[5].text, "Position: Off the pier");
  EXPECT_EQ(p[5].xs, std::vector<int>{20});
  // The remark: an empty line between its parts, none after its last line feed.
  EXPECT_EQ(p[6].text, "Anchored in");
  EXPECT_EQ(p[7].text, "");
  EXPECT_EQ(p[8].text, "4 m");
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(LogPrinting, RowsWithoutSogAndCogLeaveThoseColumnsEmpty) {
  row("Anchored", QTime(9, 0));
  exec(QStringLiteral("UPDATE Log SET SOG = NULL, COG = NULL"));
  gpsplog w;
  print(w, {"Anchored"});
  ASSERT_EQ(pages_.size(), 1u);
  ASSERT_GE(pages_[0].size(), 5u);
  // After the position comes the speed, under its heading.
  ASSERT_EQ(pages_[0][4].xs.size(), 10u);
  EXPECT_EQ(pages_[0][4].xs[4], pages_[0][2].xs[5]);
}

// A boat with a GPS and a depth sounder only: the speed through water, the heading and the
// wind it never received print as nothing, not "0.0Kts 0.0°".
TEST_F(LogPrinting, InstrumentsTheBoatHasNotPrintNothing) {
  auto& n = shared().nav;
  RecordFix(n, FixCurrencyNow());
  n.MotionPace = n.Fix;  // its speed and course too
  RecordValue(n, n.DepthPace, FixCurrencyNow());
  const PendingLogRow raised{QStringLiteral("Anchored")};
  ASSERT_TRUE(WriteLogRow(raised.type, &raised, QDateTime(kDay, QTime(9, 0))));
  gpsplog w;
  print(w, {"Anchored"});
  ASSERT_EQ(pages_.size(), 1u);
  ASSERT_GE(pages_[0].size(), 5u);
  const QStringList block = pages_[0][4].text.split(QStringLiteral(" | "));
  ASSERT_EQ(block.size(), 12) << pages_[0][4].text.toStdString();
  EXPECT_EQ(block.mid(4), (QStringList{"18.5Km/h", QStringLiteral("245.0\u00B0"), "", "", "22.8Km", "3.4m", "", ""}));
}

TEST_F(LogPrinting, PagesBreakOnlyBeforeABlock) {
  const QString remark =
      QString(100, QLatin1Char('a')) + QString(100, QLatin1Char('b')) + QString(50, QLatin1Char('c'));
  for (int i = 0; i < 40; ++i) row("Reefed", QTime(8, 0).addSecs(60 * i), remark);
  gpsplog w;
  print(w, {"Reefed"});
  ASSERT_EQ(previews_, 1);
  ASSERT_GE(pages_.size(), 2u);
  EXPECT_TRUE(pages_[1][0].text.endsWith("Page:  2")) << pages_[1][0].text.toStdString();
  int blocks = 0;
  for (const test::JobPage& p : pages_) {
    // After the four header lines every row is a block of four lines on one page.
    ASSERT_EQ((p.size() - 4) % 4, 0u) << test::PageText(p).toStdString();
    for (size_t i = 4; i < p.size(); i += 4) {
      EXPECT_TRUE(p[i].text.startsWith("Reefed | "));
      EXPECT_EQ(p[i + 1].text, QString(100, QLatin1Char('a')));
      EXPECT_EQ(p[i + 2].text, QString(100, QLatin1Char('b')));
      EXPECT_EQ(p[i + 3].text, QString(50, QLatin1Char('c')));
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, 40);
}

TEST_F(LogPrinting, AnEmptySelectionClosesWithoutAJobAndMissingChoicesSaySo) {
  row("Anchored", QTime(9, 0));
  gpsplog w;
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(messages_.lastText(), "No log entry type selected");
  w.from()->setText(QStringLiteral("2/30/2024"));
  auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
  list->item(0)->setSelected(true);
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(messages_.lastText(), "Date/time not correct");
  EXPECT_EQ(w.result(), 0);
  messages_.clear();
  w.from()->setText(QStringLiteral("3/1/2024"));
  w.tod()->setText(QStringLiteral("3/1/2024"));
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(previews_, 0);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(LogPrinting, CancelWhileSpoolingShowsTheRowsWrittenSoFar) {
  for (int i = 0; i < 30; ++i) row("Reefed", QTime(8, 0).addSecs(60 * i));
  gpsplog w;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, &w, [&] {
    if (printing::Spool().SpoolRecordCount > 60) {
      watch.stop();
      w.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    }
  });
  watch.start();
  print(w, {"Reefed"});
  ASSERT_EQ(previews_, 1);
  EXPECT_TRUE(w.cancelled());
  size_t rows = 0;
  for (const test::JobPage& p : pages_) rows += p.size() - 4;
  EXPECT_GT(rows, 0u);
  EXPECT_LT(rows, 30u);
}

TEST_F(LogPrinting, PrintsToPdfWithItsTexts) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("log.pdf"));
  test::ScopedPrintAnswers noSystemPrinter(answers);
  int jobPages = 0;
  printFromPreview(jobPages);
  row("Anchored", QTime(9, 0), QStringLiteral("Swell from the west"));
  for (int i = 1; i <= 130; ++i) row("Anchored", QTime(10, 0).addSecs(60 * i));
  gpsplog w;
  print(w, {"Anchored"});
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(answers.printersOffered, QStringList{"PDF file"});
  const QString text = test::PdfText(answers.file);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) is missing: scripts/setup installs it";
  ASSERT_GE(jobPages, 2);
  EXPECT_EQ(test::PdfPages(answers.file), jobPages);
  for (const char* expected :
       {"Date time", "Distance", "Anchored", "18.5Km/h", "22.8Km", "15.0Kts", "Swell from the west"})
    EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
  // Every page opens with its header and number; every row is printed once.
  const QStringList pages = text.split(QChar(12), Qt::SkipEmptyParts);
  for (int p = 1; p <= jobPages; ++p) {
    const QString page = pages.value(p - 1).trimmed();
    EXPECT_TRUE(page.startsWith(QStringLiteral("Log (2/29/2024 - 2/29/2024)"))) << page.toStdString();
    EXPECT_TRUE(
        page.section(QLatin1Char('\n'), 0, 0).contains(QRegularExpression(QStringLiteral("Page:\\s+%1$").arg(p))))
        << page.section(QLatin1Char('\n'), 0, 0).toStdString();
  }
  EXPECT_EQ(text.count(QStringLiteral("9:00:00 AM")), 1);
  for (int i = 1; i <= 130; ++i)
    EXPECT_EQ(text.count(QLocale().toString(QTime(10, 0).addSecs(60 * i), QStringLiteral("h:mm:ss AP"))), 1) << i;
}

// Two weeks of a row every 5 minutes, 4000 rows, printed to PDF: every row of the Log
// table is on paper once, in the table's order, and no page is missing.
TEST_F(LogPrinting, FourThousandRowsPrintWhole) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("log.pdf"));
  test::ScopedPrintAnswers scoped(answers);
  int jobPages = 0;
  printFromPreview(jobPages);
  exec(QStringLiteral("INSERT INTO \"Log entry types\" (description) VALUES ('Watch')"));
  const int type = lastId();
  // From midnight on 1 February 2024 (no summer time begins or ends in the period), each
  // row with its own depth.
  const double start = jet::DayNumberFromDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
  exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3999) "
                      "INSERT INTO Log (\"Entry type\", date, depth) SELECT ?1, ?2 + i * 5 / 1440.0, "
                      "(i % 1000) / 10.0 FROM n"),
       {type, start});
  QStringList expected;
  for (const QList<jet::Value>& r : db_->QueryNative(QStringLiteral("SELECT date, depth FROM Log ORDER BY date")))
    expected << QStringLiteral("Watch ") + r[0].toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP ")) +
                    QString::number(r[1].toDouble(), 'f', 1) + QStringLiteral("m");
  ASSERT_EQ(expected.size(), 4000);
  ASSERT_EQ(expected.back(), QStringLiteral("Watch 2/14/2024 9:15:00 PM 99.9m"));

  gpsplog w;
  print(w, {"Watch"}, QStringLiteral("2/1/2024"), QStringLiteral("2/14/2024"));
  ASSERT_EQ(previews_, 1);
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  const QString text = test::PdfText(answers.file);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) is missing: scripts/setup installs it";
  EXPECT_EQ(test::PdfPages(answers.file), jobPages);
  QStringList printed;
  for (const QString& l : text.split(QLatin1Char('\n')))
    if (l.simplified().startsWith(QStringLiteral("Watch "))) printed << l.simplified();
  ASSERT_EQ(printed.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) ASSERT_EQ(printed[i], expected[i]) << "row " << i + 1;
}

// Where the short date is long ("29 Feb 2024" in C), the time still stands clear of it,
// and the wind speed, the last column, stays on the page.
TEST_F(LogPrinting, ALongShortDateAndTheLastColumnFitThePage) {
  QLocale::setDefault(QLocale::c());
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("log.pdf"));
  test::ScopedPrintAnswers scoped(answers);
  printEveryPreview();
  const std::vector<test::JobPage>& job = pages_;
  row("Anchored", QTime(23, 15, 54));
  gpsplog w;
  auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(list->item(i)->text() == "Anchored");
  w.from()->setText(logbook::ShortDateText(kDay));
  w.tod()->setText(logbook::ShortDateText(kDay));
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_EQ(previews_, 1) << messages_.lastText().toStdString();
  ASSERT_EQ(job.size(), 1u);
  ASSERT_GE(job[0].size(), 5u);
  const test::JobLine& block = job[0][4];
  EXPECT_TRUE(block.text.startsWith(QStringLiteral("Anchored | 29 Feb 2024 | 23:15:54 | ")))
      << block.text.toStdString();
  ExpectNoOverrun(job[0][2], 190);
  ExpectNoOverrun(block, 190);

  // On paper: the words of the row, left to right, none over the next, the last inside
  // the printable width.
  double pageWidth = 0;
  const std::vector<Word> words = PdfWords(answers.file, &pageWidth);
  ASSERT_GT(pageWidth, 0);
  const auto anchored = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Anchored"; });
  ASSERT_NE(anchored, words.end());
  std::vector<Word> row;
  for (const Word& w : words)
    if (std::abs(w.yMin - anchored->yMin) < 1) row.push_back(w);
  std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
  QStringList texts;
  for (const Word& w : row) texts << w.text;
  EXPECT_EQ(texts.join(QLatin1Char(' ')).toStdString(),
            (QStringLiteral("Anchored 29 Feb 2024 23:15:54 ") + block.text.section(" | ", 3, 3) +
             QStringLiteral(" 18.5Km/h 245.0\u00B0 11.1Km/h 250.0\u00B0 22.8Km 3.4m 270.0\u00B0 15.0Kts"))
                .toStdString());
  for (size_t i = 1; i < row.size(); ++i) EXPECT_LT(row[i - 1].xMax, row[i].xMin) << row[i].text.toStdString();
  const QRectF paint = print::ProgramPrinter().pageLayout().paintRect(QPageLayout::Millimeter);
  EXPECT_LE(row.back().xMax, (paint.left() + 190) * 72 / 25.4) << row.back().text.toStdString();
}

// A remark longer than a page is printed whole: what does not fit goes on under the next
// page's header, and no line lies below the printable area.
TEST_F(LogPrinting, ALongRemarkContinuesOnTheNextPage) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("log.pdf"));
  test::ScopedPrintAnswers scoped(answers);
  QPrinter& printer = print::ProgramPrinter();
  const QPageLayout before = printer.pageLayout();
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  ASSERT_TRUE(printing::MeasurePrinterMetrics(printer));  // the real page and line heights
  const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  printEveryPreview();
  QStringList remark;
  for (int i = 1; i <= 150; ++i) remark << QStringLiteral("Remark line %1").arg(i, 3, 10, QLatin1Char('0'));
  for (int i = 0; i < 20; ++i) row("Anchored", QTime(8, 0).addSecs(60 * i));
  row("Reefed", QTime(9, 0), remark.join(QLatin1Char('\n')));
  row("Anchored", QTime(10, 0));
  gpsplog w;
  print(w, {"Anchored", "Reefed"});
  printer.setPageLayout(before);
  ASSERT_EQ(previews_, 1);
  const int pages = test::PdfPages(answers.file);
  if (pages == 0) GTEST_SKIP() << "pdftotext is missing";
  EXPECT_GE(pages, 2);
  QStringList lines;
  for (int p = 1; p <= pages; ++p) {
    const QStringList page = test::PdfLines(answers.file, p, printable);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page[0].startsWith(QStringLiteral("Log (2/29/2024 - 2/29/2024)"))) << page[0].toStdString();
    lines << page;
  }
  for (const QString& l : remark) EXPECT_EQ(lines.count(l), 1) << l.toStdString();
  // The row after the remark follows it.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("Anchored 2/29/2024 10:00:00 AM"));
  })) << lines.join("\n").toStdString();
}

// Entry types, positions and remarks in other alphabets print as typed: the type column,
// the position line and a remark of 250 Greek letters in lines of 100, 100 and 50, in the
// job the preview shows and in the PDF printed from it.
TEST_F(LogPrinting, OtherAlphabetsPrintAsTyped) {
  QTemporaryDir dir;
  test::PrintAnswers answers;
  answers.file = dir.filePath(QStringLiteral("log.pdf"));
  test::ScopedPrintAnswers scoped(answers);
  printEveryPreview();
  QString remark;
  for (int i = 0; i < 25; ++i) remark += QString::fromUtf8("αβγδεζηθικ");
  const QString type = QString::fromUtf8("Жемчуг"), place = QString::fromUtf8("Σίφνος, όρμος Βαθύ");
  row(type, QTime(9, 0), remark, place);
  row(QString::fromUtf8("Übergabe"), QTime(9, 30));
  gpsplog w;
  print(w, {type, QString::fromUtf8("Übergabe")});
  ASSERT_EQ(previews_, 1);
  ASSERT_EQ(pages_.size(), 1u);
  const QStringList expected{type,
                             QStringLiteral("Position: ") + place,
                             remark.left(100),
                             remark.mid(100, 100),
                             remark.mid(200),
                             QString::fromUtf8("Übergabe")};
  const QString job = test::PageText(pages_[0]);
  for (const QString& e : expected) EXPECT_TRUE(job.contains(e)) << e.toStdString() << "\n" << job.toStdString();
  const QString text = test::PdfText(answers.file).normalized(QString::NormalizationForm_C);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  for (const QString& e : expected) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QChar(0xA4))) << text.toStdString();
}

// A list that cannot be laid out on its paper is printed as far as it goes, and the
// preview says so before it is printed.
TEST_F(LogPrinting, AListTooWideForItsPaperIsToldInThePreview) {
  shared().mainwin.PrintPageWidth = 90;
  QString told;
  bool shown = false;
  printing::Hooks().showPreview = [&] {
    ++previews_;
    gpsvwpr preview;
    ASSERT_TRUE(preview.jobLoaded());
    auto* label = preview.findChild<QLabel*>(QStringLiteral("TooWide"));
    ASSERT_NE(label, nullptr);
    told = label->text();
    shown = label->isVisibleTo(&preview);
    preview.close();
  };
  row("Anchored", QTime(9, 0));
  gpsplog w;
  print(w, {"Anchored"});
  ASSERT_EQ(previews_, 1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(told.startsWith(QStringLiteral("Not every column of this list fits the width of ")))
      << told.toStdString();

  // Laid out for paper wide enough, the next job says nothing.
  shared().mainwin.PrintPageWidth = 190;
  gpsplog again;
  print(again, {"Anchored"});
  ASSERT_EQ(previews_, 2);
  EXPECT_FALSE(shown);
  EXPECT_EQ(told, QString());
}

}  // namespace
}  // namespace bw
