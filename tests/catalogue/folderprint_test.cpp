// Folder printing: the chosen folders' charts and corners, through the spool and the
// preview, printed to a PDF that is read back with pdftotext.
#include "catalogue/folderprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "catalogue/gpsprtfl.h"
#include "chartimport/bsbchartimport.h"
#include "chartview/chartlibs.h"
#include "logbook/columnlayout.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printfixture.h"
#include "logbook/spoolrender.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "platform/print/printers.h"
#include "printanswers.h"

namespace bw {
namespace {

class FolderPrinting : public test::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    // dir_ made its folder when the fixture was constructed, so the path is usable here; the PDF
    // goes away with the folder when dir_ is destroyed.
    pdf_ = dir_.filePath(QStringLiteral("folders.pdf"));
    answers_.file = pdf_;
    printing::Hooks().showPreview = [this] {
      // Counted before the ASSERT below: a failing ASSERT leaves just this lambda, and the test
      // body still runs on and sees the count.
      ++previews_;
      // Job and title are read before the preview opens, so they hold what the form wrote,
      // whatever printing or closing does to the spool.
      pages_ = test::ReadJob();
      title_ = printing::Spool().SpoolPages.Title.trimmed();
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("CommandPrint")), Qt::LeftButton);
      preview.close();
    };
  }
  void TearDown() override {
    chartlibs::reset();
    // Released by hand so that it ends before the base class tears down; left to the destructor,
    // it would outlive that call.
    scoped_.reset();
    PrintFixture::TearDown();
  }
  // Returns the new row's id for member(). The id is read straight after the insert, before
  // another insert can change it.
  int addFolder(const QString& name) {
    exec(QStringLiteral("INSERT INTO Folders (description) VALUES (?1)"), {name});
    return lastId();
  }
  // Corners are decimal degrees, north and east positive: a longitude of 4.25 prints as 04° 15.00'
  // E and -4.75 as 04° 45.00' W. The values go in as given, with no check that a minimum lies
  // below its maximum.
  int addChart(const QString& name, double latmin, double lonmin, double latmax, double lonmax) {
    exec(QStringLiteral("INSERT INTO Charts (description, latmin, lonmin, latmax, lonmax) VALUES (?1, ?2, ?3, ?4, ?5)"),
         {name, latmin, lonmin, latmax, lonmax});
    return lastId();
  }
  // Neither id is looked up first, which lets a test link a folder to a chart that does not exist.
  void member(int folder, int chart) {
    exec(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart) VALUES (?1, ?2)"), {folder, chart});
  }
  // Goes through the real form. Folders are matched by their text, so a name missing from the list
  // selects nothing and raises no error here. The tests read previews_ as soon as this returns, so
  // the preview hook has to run within the click.
  void print(const QStringList& folders) {
    gpsprtfl w;
    for (int i = 0; i < w.findChild<QListWidget*>(QStringLiteral("List1"))->count(); ++i) {
      QListWidgetItem* item = w.findChild<QListWidget*>(QStringLiteral("List1"))->item(i);
      // Set to true or false for every item, so a selection the form starts with does not leak
      // into the job.
      item->setSelected(folders.contains(item->text()));
    }
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  }

  QTemporaryDir dir_;
  test::PrintAnswers answers_;
  // Must stay declared after answers_, which its initialiser uses: members are built in the order
  // of declaration.
  std::unique_ptr<test::ScopedPrintAnswers> scoped_ = std::make_unique<test::ScopedPrintAnswers>(answers_);
  QString pdf_;
};

TEST_F(FolderPrinting, NothingChosenPrintsNothing) {
  // A folder exists, so the message comes from the empty selection and not from an empty list.
  addFolder(QStringLiteral("Coast"));
  print({});
  EXPECT_EQ(messages_.lastText(), QStringLiteral("No folder selected"));
  EXPECT_EQ(previews_, 0);
}

TEST_F(FolderPrinting, EachFolderOnItsOwnPagesWithItsChartsAndCorners) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  const int coast = addFolder(QStringLiteral("Coast")), empty = addFolder(QStringLiteral("Empty"));
  member(coast, addChart(QStringLiteral("Harbour approach"), 52.5, 4.25, 53, -4.75));
  member(coast, 999);  // a membership whose chart is gone prints nothing
  Q_UNUSED(empty);
  print({QStringLiteral("Coast"), QStringLiteral("Empty")});
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(title_, QStringLiteral("Print folders"));
  const QString text = test::PdfText(pdf_);
  // One page for each folder, the one without charts included.
  EXPECT_EQ(test::PdfPages(pdf_), 2);
  // pdftotext ends a page with a form feed, character 12, so two pages split into three parts with
  // the last one empty. Hence the check below asks for at least two.
  const QStringList pages = text.split(QChar(12));
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Folders"))) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Coast")));
  // The word boundary keeps "Page: 10" from passing as page 1, and \s+ allows for whatever spacing
  // pdftotext makes of the gap.
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Page:\\s+1\\b")))) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Harbour approach")));
  // The corners in the configured grid: degrees and minutes with two decimals.
  EXPECT_TRUE(pages[0].contains(QString::fromUtf8("52° 30.00' N / 04° 15.00' E")));
  // The sign becomes the letter and the fraction becomes minutes: -4.75 is 4 degrees and 0.75 × 60
  // = 45 minutes west.
  EXPECT_TRUE(pages[0].contains(QString::fromUtf8("53° 00.00' N / 04° 45.00' W")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Empty")));
  EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Page:\\s+2\\b"))));
  EXPECT_FALSE(pages[1].contains(QStringLiteral("Harbour")));
}

// Folder and chart names in other alphabets print as typed, read back from the PDF.
TEST_F(FolderPrinting, NamesInOtherAlphabetsPrintAsTyped) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  const QString folder = QString::fromUtf8("Κυκλάδες Åland"), greek = QString::fromUtf8("Σίφνος 00001");
  const QString cyrillic = QString::fromUtf8("Жемчуг 00000");
  const int f = addFolder(folder);
  member(f, addChart(greek, 36.9, 24.6, 37.05, 24.8));
  member(f, addChart(cyrillic, 36.9, 24.6, 37.05, 24.8));
  print({folder});
  ASSERT_EQ(previews_, 1);
  // Accented letters can come back from a PDF as a letter plus a separate mark. Both sides are
  // brought to the composed form, so that such a difference in encoding does not count as a wrong
  // name.
  const QString text = test::PdfText(pdf_).normalized(QString::NormalizationForm_C);
  for (const QString& e : {folder, greek, cyrillic})
    EXPECT_TRUE(text.contains(e.normalized(QString::NormalizationForm_C))) << e.toStdString() << "\n"
                                                                           << text.toStdString();
  // None of the three names holds U+00A4, so one found in the text did not come from them.
  EXPECT_FALSE(text.contains(QChar(0xA4))) << text.toStdString();
}

TEST_F(FolderPrinting, ALongFolderContinuesUnderARepeatedHeading) {
  const int coast = addFolder(QStringLiteral("Coast"));
  // 280 mm pages of 5 mm lines: about 50 lines, so 80 charts need a second page.
  for (int i = 0; i < 80; ++i)
    member(coast, addChart(QStringLiteral("Chart %1").arg(i, 2, 10, QLatin1Char('0')), 50, 1, 51, 2));
  // Takes the place of the hook from SetUp: the job is read and then deleted without opening a
  // preview. No PDF is made, so this test does not need pdftotext.
  printing::Hooks().showPreview = [this] {
    ++previews_;
    pages_ = test::ReadJob();
    printing::SpoolDeleteFile();
  };
  print({QStringLiteral("Coast")});
  // 80 lines of 5 mm take 400 mm: more than one page of 280 mm, and less than two even with a
  // heading on both.
  ASSERT_EQ(pages_.size(), 2u);
  for (const test::JobPage& page : pages_) {
    ASSERT_GE(page.size(), 4u);
    EXPECT_TRUE(page[0].text.startsWith(QStringLiteral("Folders")));
    // The title line, two empty lines, then the folder's name.
    EXPECT_EQ(page[3].text, QStringLiteral("Description | Coast")) << test::PageText(page).toStdString();
    // The " | " in the text separates columns, and xs holds their positions: the label at 1, the
    // folder's name at 30, where short chart descriptions start too.
    EXPECT_EQ(page[3].xs, (std::vector<int>{1, 30}));
    for (const test::JobLine& l : page) EXPECT_FLOAT_EQ(l.fontSize, 8);
  }
  // The spooled text keeps its two blanks exactly, unlike the text read back from a PDF, which is
  // matched with \s+.
  EXPECT_TRUE(pages_[1][0].text.endsWith(QStringLiteral("Page:  2")));
}

// A text cut to a width is whole when it fits, else its longest start with "..." that
// fits; nothing when not even the dots fit.
TEST(FolderPrintFitting, TextsAreWholeOrCutWithDots) {
  const QString longText = QStringLiteral("MISSISSIPPI RIVER REMY TO BRINGIER POIN [11370_2]");
  const double full = printing::TextWidthMm(longText, 8);
  // The widths sit on the edges of the rule: a hair more and a hair less than the full text, a
  // plain cut, a cut that falls on a blank, too little for the dots, and an empty text in no width
  // at all.
  struct Case {
    QString text;
    double width;
  } cases[] = {
      {longText, full + 0.01}, {longText, full - 0.01},
      {longText, 30},          {QStringLiteral("AB CD"), printing::TextWidthMm(QStringLiteral("AB ..."), 8) + 0.01},
      {longText, 0.5},         {QString(), 0},
  };
  for (const Case& c : cases) {
    const QString fitted = printing::FitTextMm(c.text, c.width, 8);
    SCOPED_TRACE(fitted.toStdString());
    EXPECT_LE(printing::TextWidthMm(fitted, 8), c.width);
    // A whole text needs no further check. The empty text in zero width stops here as well, before
    // the branch for results that came out empty.
    if (fitted == c.text) continue;
    if (fitted.isEmpty()) {
      // An empty result is accepted solely when the dots alone are too wide.
      EXPECT_GT(printing::TextWidthMm(QStringLiteral("..."), 8), c.width);
      continue;
    }
    ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
    const QString start = fitted.chopped(3);
    EXPECT_TRUE(c.text.startsWith(start));
    EXPECT_FALSE(start.endsWith(QLatin1Char(' ')));
    // One more character (after the blanks dropped in front of the dots) would not have fitted.
    qsizetype next = start.size();
    while (next < c.text.size() && c.text.at(next).isSpace()) ++next;
    // For "AB CD" cut to "AB...", start is "AB" and next moves from 2 over the blank to 3, so "AB
    // C..." is what has to be too wide.
    EXPECT_GT(printing::TextWidthMm(c.text.left(next + 1) + QStringLiteral("..."), 8), c.width);
  }
  EXPECT_EQ(printing::FitTextMm(longText, full + 0.01, 8), longText);
  // The width has room for "AB ..." with its blank, yet the blank before the dots is dropped.
  EXPECT_EQ(printing::FitTextMm(QStringLiteral("AB CD"), printing::TextWidthMm(QStringLiteral("AB ..."), 8) + 0.01, 8),
            QStringLiteral("AB..."));
}

// Short descriptions keep the columns where they are; a long one moves the corners right
// as far as the page lets them, and what still does not fit is cut at the next column.
TEST(FolderPrintFitting, ColumnsMakeRoomAndNothingRunsIntoTheNext) {
  const QString sw = QString::fromUtf8("29° 56.906' N / 90° 58.522' W"),
                ne = QString::fromUtf8("30° 10.000' N / 90° 40.000' W");
  const catalogue::ChartLines shortOnes = catalogue::FitChartLines({{QStringLiteral("Harbour"), sw, ne}}, 190);
  // The resting layout on a 190 mm page: 60 mm for the description, then 50 mm for each corner.
  EXPECT_EQ(shortOnes.x, (std::vector<int>{30, 90, 140}));
  EXPECT_EQ(shortOnes.lines[0], (QStringList{QStringLiteral("Harbour"), sw, ne}));

  const QString mid = QStringLiteral("MISSISSIPPI RIVER REMY TO BRINGIER");
  const catalogue::ChartLines midOnes = catalogue::FitChartLines({{mid, sw, ne}}, 190);
  // The corner columns may shift for this longer description, so just the start of the description
  // column is pinned.
  EXPECT_EQ(midOnes.x[0], 30);
  EXPECT_EQ(midOnes.lines[0], (QStringList{mid, sw, ne}));
  const QString huge =
      QStringLiteral("MISSISSIPPI RIVER REMY TO BRINGIER POINT AND ON TO THE SEA, THE WHOLE WAY [11370_2]");
  for (const double pageWidth : {190.0, 200.0}) {
    // The three rows share one set of columns, so the huge description decides the layout for the
    // others too. The last row has no corners and must come back padded to three cells.
    const catalogue::ChartLines fitted =
        catalogue::FitChartLines({{mid, sw, ne}, {huge, sw, ne}, {QStringLiteral("Short")}}, pageWidth);
    ASSERT_EQ(fitted.lines.size(), 3u);
    // Before a description is cut, the descriptions take the empty margin under the heading.
    EXPECT_EQ(fitted.x[0], 1);
    EXPECT_GT(fitted.x[1], 90);
    EXPECT_EQ(fitted.lines[0], (QStringList{mid, sw, ne}));
    EXPECT_TRUE(fitted.lines[1][0].endsWith(QStringLiteral("..."))) << fitted.lines[1][0].toStdString();
    EXPECT_EQ(fitted.lines[2], (QStringList{QStringLiteral("Short"), QString(), QString()}));
    for (const QStringList& l : fitted.lines) {
      for (int i = 0; i < 3; ++i) {
        const double end = fitted.x[size_t(i)] + printing::TextWidthMm(l[i], 8);
        // A cell may reach up to the start of the next column; the last one is bounded by the page
        // width.
        EXPECT_LE(end, i < 2 ? fitted.x[size_t(i) + 1] : pageWidth) << l[i].toStdString();
      }
    }
  }
}

// The real NOAA charts, imported as the BSB wizard imports them, printed to PDF: every
// description whole or cut with "...", and on paper each line reads as it was written,
// no word over the next.
TEST_F(FolderPrinting, RealChartsPrintWithoutOverprint) {
  const QString noaa = test::realData(QStringLiteral("charts/noaa"));
  BW_REQUIRE_REALDATA(noaa);
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  // A third decimal makes the corners wider, leaving less room for the descriptions to grow into.
  shared().settings.PositionDecimals = 3;
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  const int folder = addFolder(QStringLiteral("NOAA"));
  bsbimport::WizardRun run;
  run.searchFolder = noaa + QLatin1Char('/');
  run.targetFolder = folder;
  // Sorted by name, so the import order does not depend on the file system.
  const QStringList files = QDir(noaa).entryList({QStringLiteral("*.KAP")}, QDir::Files, QDir::Name);
  ASSERT_GE(files.size(), 8);
  for (const QString& f : files) {
    const bsbimport::ImportResult r = bsbimport::ImportBSBChart(*db_, f, 1, run);
    ASSERT_TRUE(r.ok) << f.toStdString() << ": " << r.statusText.toStdString();
  }
  QStringList descriptions;
  for (const auto& r : db_->QueryNative(QStringLiteral("SELECT description FROM Charts")))
    descriptions << r[0].toString();
  // The longest title, as the chart spells it: wider than the 60 mm before the corner.
  const QString mississippi = QStringLiteral("MISSISSIPPI RIVER  REMY TO BRINGIER POIN [11370_2]");
  ASSERT_TRUE(descriptions.contains(mississippi)) << descriptions.join(QLatin1Char('\n')).toStdString();
  // 60 mm is the gap between the columns at 30 and 90, so this title cannot stay whole in the
  // resting layout.
  EXPECT_GT(printing::TextWidthMm(mississippi, 8), 60);

  print({QStringLiteral("NOAA")});
  ASSERT_EQ(previews_, 1);
  ASSERT_EQ(pages_.size(), 1u);
  QStringList written;
  for (const test::JobLine& l : pages_[0]) {
    if (l.xs.empty()) continue;  // an empty line
    test::ExpectNoOverrun(l, 190);
    // Three columns mark a chart's row: description and two corners. Other rows, such as the
    // folder heading with its two, are checked for overrun and then left out.
    if (l.xs.size() != 3) continue;
    const QString d = l.text.section(QStringLiteral(" | "), 0, 0);
    const bool whole = descriptions.contains(d);
    const bool cut = d.endsWith(QStringLiteral("...")) &&
                     std::any_of(descriptions.begin(), descriptions.end(),
                                 [&](const QString& full) { return full.startsWith(d.chopped(3)); });
    EXPECT_TRUE(whole || cut) << d.toStdString();
    // Blanks are collapsed to match the rows rebuilt from PDF words below: "RIVER  REMY" with two
    // blanks becomes "RIVER REMY".
    written << QString(l.text).replace(QStringLiteral(" | "), QStringLiteral(" ")).simplified();
  }
  EXPECT_EQ(written.size(), files.size());

  double pageWidth = 0;
  std::vector<test::Word> words = test::PdfWords(pdf_, &pageWidth);
  ASSERT_GT(pageWidth, 0);
  // Words whose tops differ by less than 1 count as one line and are ordered from left to right;
  // otherwise the higher one comes first.
  std::sort(words.begin(), words.end(), [](const test::Word& a, const test::Word& b) {
    return std::abs(a.yMin - b.yMin) >= 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  QStringList onPaper;
  // Gathers one printed line per pass. The tops are compared with the first word of the line, and
  // j stops at the first word of the next line, where the following pass begins.
  for (size_t i = 0; i < words.size();) {
    QStringList row{words[i].text};
    size_t j = i + 1;
    for (; j < words.size() && std::abs(words[j].yMin - words[i].yMin) < 1; ++j) {
      // Compares the right edge of a word with the left edge of its neighbour, so words that
      // overlap or even touch fail.
      EXPECT_LT(words[j - 1].xMax, words[j].xMin)
          << words[j - 1].text.toStdString() << " over " << words[j].text.toStdString();
      row << words[j].text;
    }
    onPaper << row.join(QLatin1Char(' '));
    i = j;
  }
  // The list compares whole entries, so a printed line with an extra or missing word does not
  // match.
  for (const QString& l : written)
    EXPECT_TRUE(onPaper.contains(l)) << l.toStdString() << "\n" << onPaper.join("\n").toStdString();
}

// On A5 with positions in seconds: both corners whole, the descriptions moved left into
// the margin under the heading rather than cut to a few characters; nothing beyond the
// printable area or over another word.
TEST_F(FolderPrinting, OnA5TheCornersStayWholeAndDescriptionsUseTheMargin) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  QPrinter& printer = print::ProgramPrinter();
  // The printer is shared by the program, so its layout is kept here to be put back after
  // printing.
  const QPageLayout before = printer.pageLayout();
  answers_.paper = QStringLiteral("A5");
  answers_.orientation = 0;
  ASSERT_TRUE(printing::ShowPrinterSetup());
  // The A5 answer was meant for the setup dialog alone and is cleared before the job is printed.
  answers_.paper.clear();
  // Taken while A5 is in force; the lines read from the PDF are later held against this area.
  const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  shared().settings.PositionGrid = 1;  // seconds: the widest corners
  shared().settings.PositionDecimals = 2;
  const QString rainy = QStringLiteral("Rainy Lake, Brule Narrows to Kettle Falls");
  const int folder = addFolder(QStringLiteral("Lakes"));
  member(folder, addChart(rainy, 48.0, -93.0, 48.13155, -91.5803));
  member(folder, addChart(QStringLiteral("Kettle"), -48.5, -92.5, -48.25, -92.25));
  QString tooWide;
  printing::Hooks().showPreview = [&] {
    ++previews_;
    gpsvwpr preview;
    ASSERT_TRUE(preview.jobLoaded());
    // The label belongs to the preview, so its text is copied out before the window closes. The
    // test expects it to be empty.
    tooWide = preview.findChild<QLabel*>(QStringLiteral("TooWide"))->text();
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("CommandPrint")), Qt::LeftButton);
    preview.close();
  };
  print({QStringLiteral("Lakes")});
  // Restored ahead of the assertions below, because a failing ASSERT returns at once and would
  // leave A5 set for later tests.
  printer.setPageLayout(before);
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(tooWide, QString());
  position p;
  SetupPositionControl(p, 0);
  // Builds the expected text with the position control, set up after the grid and decimals were
  // changed, so the test spells out no seconds of its own. InitGrid comes after both coordinates
  // are set and before the text is read.
  auto corner = [&p](double lat, double lon) {
    p.setLatitude(lat);
    p.setLongitude(lon);
    p.InitGrid();
    return p.positionText();
  };
  const QStringList lines = test::PdfLines(pdf_, 1, printable);
  const QString text = lines.join(QLatin1Char('\n'));
  // The leading blank is part of the string, so chopping its length off the line leaves the
  // description without a trailing space.
  const QString corners = " " + corner(48.0, -93.0) + " " + corner(48.13155, -91.5803);
  const auto rainyLine =
      std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(corners); });
  ASSERT_NE(rainyLine, lines.end()) << text.toStdString();
  // Whole, or cut with "..." after far more than the dozen characters of an unused margin.
  const QString description = rainyLine->chopped(corners.size());
  EXPECT_TRUE(description == rainy ||
              (description.endsWith(QStringLiteral("...")) && rainy.startsWith(description.chopped(3)) &&
               description.size() >= 25))
      << description.toStdString();
  // A chart with southern latitudes and a short name: the entire line has to match, so nothing may
  // be cut or added.
  EXPECT_TRUE(lines.contains("Kettle " + corner(-48.5, -92.5) + " " + corner(-48.25, -92.25))) << text.toStdString();
}

}  // namespace
}  // namespace bw
