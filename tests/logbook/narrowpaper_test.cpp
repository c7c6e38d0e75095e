// The printed lists on the paper set up under File > Setup > Printer...: A4 and A5, with
// positions in degrees and minutes and in the widest grid, with seconds. Read back from
// the PDF: every column's text whole (a long description or type at most ended with
// "..."), nothing beyond the printable area and no word over another.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <tuple>

#include "app/navigationlog.h"
#include "fixclock.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "logbook/gpsplog.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printlistwindows.h"
#include "logbook/printspool.h"
#include "nmea/fixcurrency.h"
#include "platform/print/printers.h"
#include "printanswers.h"
#include "printfixture.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// One column's text in a printed line: whole, or (cuttable) whole or its start ended
// with "...", or (pattern) a regular expression.
struct Cell {
  QString text;
  enum Kind { Whole, Cuttable, Pattern } kind = Whole;
};

// Whether one of `lines` is made of exactly these cells, in order, one blank apart.
bool HasLine(const QStringList& lines, const std::vector<Cell>& cells) {
  QStringList parts;
  for (const Cell& c : cells)
    parts << (c.kind == Cell::Whole     ? QRegularExpression::escape(c.text)
              : c.kind == Cell::Pattern ? c.text
                                        : QStringLiteral("(.+?)"));
  const QRegularExpression re(QStringLiteral("^") + parts.join(QLatin1Char(' ')) + QStringLiteral("$"));
  for (const QString& line : lines) {
    const auto m = re.match(line);
    if (!m.hasMatch()) continue;
    bool whole = true;
    int capture = 1;
    for (const Cell& c : cells) {
      if (c.kind != Cell::Cuttable) continue;
      const QString printed = m.captured(capture++);
      const bool cut =
          printed.endsWith(QStringLiteral("...")) && printed.size() > 3 && c.text.startsWith(printed.chopped(3));
      whole = whole && (printed == c.text || cut);
    }
    if (whole) return true;
  }
  return false;
}

using Paper = std::tuple<const char*, int>;  // the paper's name, the position grid

class NarrowPaper : public test::PrintFixture, public ::testing::WithParamInterface<Paper> {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    paperBefore_ = print::ProgramPrinter().pageLayout();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    answers_.file = pdf_;
    answers_.paper = QString::fromLatin1(std::get<0>(GetParam()));
    answers_.orientation = 0;
    // As File > Setup > Printer... does: the paper is set up and measured.
    ASSERT_TRUE(printing::ShowPrinterSetup());
    answers_.paper.clear();
    printable_ = print::ProgramPrinter().pageLayout().paintRect(QPageLayout::Millimeter);
    shared().settings.PositionGrid = std::get<1>(GetParam());
    shared().settings.PositionDecimals = 2;
    printing::Hooks().showPreview = [this] {
      ++previews_;
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      tooWide_ = preview.findChild<QLabel*>(QStringLiteral("TooWide"))->text();
      QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("CommandPrint")), Qt::LeftButton);
      preview.close();
    };
  }
  void TearDown() override {
    print::ProgramPrinter().setPageLayout(paperBefore_);
    QLocale::setDefault(QLocale::system());
    scoped_.reset();
    PrintFixture::TearDown();
  }
  QString pos(double lat, double lon) {
    position p;
    SetupPositionControl(p, 0);
    p.setLatitude(lat);
    p.setLongitude(lon);
    p.InitGrid();
    return p.positionText();
  }
  // Chooses every row of the window's lists and prints; the lines of every printed page.
  QStringList print(QWidget& w) {
    for (auto* list : w.findChildren<QListWidget*>()) list->selectAll();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(previews_, 1) << messages_.lastText().toStdString();
    EXPECT_EQ(tooWide_, QString()) << "the list should fit";
    QStringList lines;
    for (int p = 1; p <= test::PdfPages(pdf_); ++p) lines << test::PdfLines(pdf_, p, printable_);
    return lines;
  }
  static bool isA4() { return QString::fromLatin1(std::get<0>(GetParam())) == QStringLiteral("A4"); }
  static std::string shown(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

  QTemporaryDir dir_;
  QString pdf_ = dir_.filePath(QStringLiteral("list.pdf"));
  test::PrintAnswers answers_;
  std::unique_ptr<test::ScopedPrintAnswers> scoped_ = std::make_unique<test::ScopedPrintAnswers>(answers_);
  QPageLayout paperBefore_;
  QRectF printable_;
  QString tooWide_;
};

TEST_P(NarrowPaper, WaypointsKeepPositionAndType) {
  // A type of 50 capitals: whole on A4, where the columns move left for it.
  const QString longType = QStringLiteral("NORTH CARDINAL BUOY WITH TOPMARK AND RACON MORSE X");
  ASSERT_EQ(longType.size(), 50);
  const int coast = addGroup(QStringLiteral("Coast"));
  addWaypoint(QStringLiteral("Mark00"), 52.5, 4.25, addType(QStringLiteral("Cardinal mark")), coast);
  addWaypoint(QStringLiteral("Terschelling West approach"), -53.36, -5.2, addType(longType), coast);
  gpspwps w;
  const QStringList lines = print(w);
  EXPECT_TRUE(HasLine(lines, {{"Description"}, {"Position"}, {"Types"}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Group: Coast"}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Mark00"}, {pos(52.5, 4.25)}, {"Cardinal mark"}})) << shown(lines);
  const Cell type{longType, isA4() ? Cell::Whole : Cell::Cuttable};
  EXPECT_TRUE(HasLine(lines, {{"Terschelling West approach"}, {pos(-53.36, -5.2)}, type})) << shown(lines);
}

TEST_P(NarrowPaper, RoutesKeepDistanceAndCourseOfEveryLeg) {
  const int t = addType(QStringLiteral("Buoy")), g = addGroup(QStringLiteral("Coast"));
  const int a = addWaypoint(QStringLiteral("Hoek van Holland"), 51.98, 4.05, t, g);
  const int b = addWaypoint(QStringLiteral("Maas Center"), -52.02, -3.88, t, g);
  const int c = addWaypoint(QStringLiteral("Noord Hinder"), 52.0, 2.5, t, g);
  addRoute(QStringLiteral("Across"), {a, b, c});
  gpsprt w;
  const QStringList lines = print(w);
  EXPECT_TRUE(HasLine(lines, {{"Description"}, {"Position"}, {"Distance"}, {"Course"}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Route: Across"}})) << shown(lines);
  const Cell distance{QStringLiteral("\\d+\\.\\dNm"), Cell::Pattern};
  const Cell course{QString::fromUtf8("\\d+\\.\\d°"), Cell::Pattern};
  EXPECT_TRUE(HasLine(lines, {{"Hoek van Holland"}, {pos(51.98, 4.05)}, {"0.0Nm"}, {QString::fromUtf8("0.0°")}}))
      << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Maas Center"}, {pos(-52.02, -3.88)}, distance, course})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Noord Hinder"}, {pos(52.0, 2.5)}, distance, course})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Total"}, distance})) << shown(lines);
}

TEST_P(NarrowPaper, AZoneNameAndItsFirstPointStandApart) {
  const QString name = QStringLiteral("Verkehrstrennungsgebiet Terschelling-Dt. Bucht");
  addZone(name, {{53.6, 6.0}, {53.7, 6.2}, {-53.65, -6.5}});
  gpspzn w;
  const QStringList lines = print(w);
  EXPECT_TRUE(HasLine(lines, {{"Zone: " + name}, {pos(53.6, 6.0)}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{pos(53.7, 6.2)}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{pos(-53.65, -6.5)}})) << shown(lines);
}

TEST_P(NarrowPaper, ChartListKeepsBothCornersOfTheRegion) {
  exec(
      QStringLiteral("INSERT INTO Charts (description, bitmap, latmin, lonmin, latmax, lonmax) VALUES "
                     "('Rainy Lake', '/charts/rainy.kap', 48.0, -93.0, 48.13155, -91.5803)"));
  gpsprtch w;
  const QStringList lines = print(w);
  EXPECT_TRUE(HasLine(lines, {{"Description"}, {"Rainy Lake"}})) << shown(lines);
  EXPECT_TRUE(HasLine(lines, {{"Region"}, {pos(48.0, -93.0)}, {pos(48.13155, -91.5803)}})) << shown(lines);
}

TEST_P(NarrowPaper, LogKeepsEveryColumn) {
  shared().settings.Units = QStringLiteral("Nm");
  auto& n = shared().nav;
  Measured(n).CurrentLat = -51.5f;
  Measured(n).CurrentLon = -123.25f;
  Measured(n).Sog = 10;
  Measured(n).Cog = 245;
  Measured(n).SpeedWater = 6;
  Measured(n).HeadingMag = 250;
  n.LogDistance = 100;
  Measured(n).Depth = 3.4f;
  Measured(n).WindDirection = 270;
  Measured(n).WindSpeed = 15;
  RecordFix(shared().nav, FixCurrencyNow());   // speed and course from a current fix
  shared().nav.MotionPace = shared().nav.Fix;  // its speed and course too
  test::InstrumentsReceivedNow();              // and the instruments' values
  const PendingLogRow raised{QStringLiteral("Anchored")};
  ASSERT_TRUE(WriteLogRow(raised.type, &raised, QDateTime(QDate(2024, 2, 29), QTime(9, 0))));
  gpsplog w;
  auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(list->item(i)->text() == "Anchored");
  w.from()->setText(QStringLiteral("2/29/2024"));
  w.tod()->setText(QStringLiteral("2/29/2024"));
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_EQ(previews_, 1) << messages_.lastText().toStdString();
  if (!tooWide_.isEmpty()) {
    // Twelve columns of 6-point type with seconds need about 141 mm in a wide sans font
    // (DejaVu standing in for Arial): A5 has 141 mm, and the whole-millimetre columns
    // lose a few. The preview then says so before anything is printed.
    EXPECT_FALSE(isA4());
    EXPECT_TRUE(tooWide_.startsWith(QStringLiteral("Not every column of this list fits the width of A5")))
        << tooWide_.toStdString();
    return;
  }
  const QStringList lines = test::PdfLines(pdf_, 1, printable_);
  EXPECT_TRUE(HasLine(lines, {{"Entry"},
                              {"Date time"},
                              {"Position"},
                              {"SOG"},
                              {"COG"},
                              {"Speed"},
                              {"Course"},
                              {"Distance"},
                              {"Depth"},
                              {"Wind"},
                              {"Wind"}}))
      << shown(lines);
  const QString deg = QString::fromUtf8("°");
  // On A5 the entry type is the one column that gives room: whole, or ended with "...".
  const Cell entry{QStringLiteral("Anchored"), isA4() ? Cell::Whole : Cell::Cuttable};
  EXPECT_TRUE(HasLine(lines, {entry,
                              {"2/29/2024"},
                              {"9:00:00 AM"},
                              {pos(-51.5, -123.25)},
                              {"10.0Kts"},
                              {"245.0" + deg},
                              {"6.0Kts"},
                              {"250.0" + deg},
                              {"100.0Nm"},
                              {"3.4m"},
                              {"270.0" + deg},
                              {"15.0Kts"}}))
      << shown(lines);
}

INSTANTIATE_TEST_SUITE_P(Papers, NarrowPaper,
                         ::testing::Values(Paper{"A4", 0}, Paper{"A4", 1}, Paper{"A5", 0}, Paper{"A5", 1}),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == 1 ? "Seconds" : "Minutes");
                         });

}  // namespace
}  // namespace bw
