// The spool file: record layout, padding, page table, page bookkeeping and limits.
#include "logbook/printspool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <QtEndian>

#include "logbook/spoolrender.h"
#include "printfixture.h"

namespace bw {
namespace {

using printing::Spool;

class PrintSpool : public test::PrintFixture {
 protected:
  // A job of `records` ended lines, kept on disk (the preview is not shown).
  QByteArray writeJob(int records, bool breakAtEnd = false) {
    QByteArray bytes;
    printing::Hooks().showPreview = [&bytes] {
      QFile f(Spool().SpoolFileName);
      if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    };
    EXPECT_TRUE(printing::SpoolStartJob());
    for (int i = 0; i < records; ++i) {
      Spool().SpoolLine.EndOfLine = true;
      Spool().SpoolLine.PageBreak = breakAtEnd && i == records - 1;
      printing::SpoolPrintLine(QStringLiteral("line %1").arg(i + 1));
    }
    printing::SpoolEndJob(QStringLiteral("Title"));
    return bytes;
  }
};

TEST_F(PrintSpool, LinesArePaddedToWholeTablesAndTheTableFollows) {
  struct Case {
    int records;
    int fileSize;
    int tableOffset;
  };
  // 3 records get 5 skip records; 8 records get none; 9 get 7.
  for (const Case& c : {Case{3, 2720, 1360}, Case{8, 2720, 1360}, Case{9, 4080, 2720}}) {
    SCOPED_TRACE(c.records);
    const QByteArray bytes = writeJob(c.records);
    ASSERT_EQ(bytes.size(), c.fileSize);
    for (int n = c.records + 1; n * 170 <= c.tableOffset; ++n)
      EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + (n - 1) * 170), -1) << "skip record " << n;
    const auto t = printing::SpoolPageTable::decode(bytes.mid(c.tableOffset));
    ASSERT_EQ(t.PageCount(), 1);
    EXPECT_EQ(t.Pages[0].FirstRecord, 1);
    EXPECT_EQ(t.Pages[0].LastRecord, c.records);
    EXPECT_EQ(t.Pages[0].Height, 280);
    EXPECT_EQ(t.PageWidth, 190);
    EXPECT_EQ(t.Title, QStringLiteral("Title").leftJustified(48));
  }
}

TEST_F(PrintSpool, LineRecordFieldsSitAtTheirOffsets) {
  printing::SpoolLineRecord r;
  r.CurrentY = 12;
  r.CurrentX = 150;
  r.FontSize = 8;
  r.Bold = true;
  r.EndOfLine = true;
  r.Text = QString(140, QLatin1Char('x'));
  const QByteArray b = r.encode();
  ASSERT_EQ(b.size(), 170);
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData()), 12);
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 2), 150);
  EXPECT_EQ(b.mid(4, 20), QByteArray(20, ' '));
  EXPECT_EQ(qFromLittleEndian<float>(b.constData() + 24), 8.0f);
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 28), -1);  // bold
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 30), 0);   // underline
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 34), 0);   // page break
  EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 36), -1);  // end of line
  EXPECT_EQ(b.mid(38), QByteArray(132, 'x'));                     // 140 characters keep their first 132
  const auto back = printing::SpoolLineRecord::decode(b);
  EXPECT_EQ(back.CurrentX, 150);
  EXPECT_TRUE(back.Bold);
  EXPECT_EQ(back.Text.size(), 132);
}

// What the user typed goes through the job as typed, in any script. A text whose UTF-8
// is longer than its 132-byte field takes carry records (skip records) just before its
// own record; the record with the page break still ends its page.
TEST_F(PrintSpool, TextsInAnyScriptComeBackAsTyped) {
  auto repeat = [](const QString& unit, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
  };
  const QString greek132 = repeat(QStringLiteral("\u03a3\u03af\u03c6\u03bd\u03bf\u03c2"), 22);  // Σίφνος, 2 bytes each
  const QString combining = QStringLiteral("a") + repeat(QStringLiteral("e\u0301"), 70);        // 141 code points
  struct Case {
    QString typed;
    QString kept;  // after the cut to 132 characters
    int records;
  };
  const Case cases[] = {
      {QStringLiteral("\u03a3\u03af\u03c6\u03bd\u03bf\u03c2 00001"), {}, 1},
      {QStringLiteral("Group: \u03a3\u03c7\u03ae\u03bc\u03b1 \u00c5land"), {}, 1},
      {repeat(QStringLiteral("\u0416\u0435\u043c\u0447\u0443\u0433 "), 14) + QStringLiteral("\u0416\u0416"), {}, 2},
      {greek132, {}, 3},
      {repeat(QStringLiteral("\u6d77"), 132), {}, 4},      // 3 bytes each
      {repeat(QStringLiteral("\U0001F6A2"), 132), {}, 5},  // a surrogate pair, 4 bytes each
      {QString(132, QLatin1Char('x')), {}, 1},
      {greek132 + QStringLiteral("\u03b1\u03b2\u03b3"), greek132, 3},  // 135 characters keep their first 132
      {combining, QStringLiteral("a") + repeat(QStringLiteral("e\u0301"), 65), 2},  // no accent without its letter
  };
  QByteArray bytes;
  printing::Hooks().showPreview = [&] {
    QFile f(Spool().SpoolFileName);
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    ++previews_;
    pages_ = test::ReadJob();
    title_ = Spool().SpoolPages.Title.trimmed();
  };
  ASSERT_TRUE(printing::SpoolStartJob());
  auto& l = Spool().SpoolLine;
  std::vector<int> own;  // the number of each case's own record
  for (const Case& c : cases) {
    const int before = Spool().SpoolRecordCount;
    l.EndOfLine = true;
    l.CurrentX = 20;
    l.PageBreak = &c == &cases[3];
    ASSERT_TRUE(printing::SpoolPrintLine(c.typed));
    EXPECT_EQ(Spool().SpoolRecordCount - before, c.records) << c.typed.toStdString();
    own.push_back(Spool().SpoolRecordCount);
  }
  // A title of 30 Greek letters (60 bytes) keeps the 24 that fit its 48 bytes.
  printing::SpoolEndJob(repeat(QStringLiteral("\u03a9"), 30));
  ASSERT_EQ(previews_, 1);
  EXPECT_EQ(title_, repeat(QStringLiteral("\u03a9"), 24));
  ASSERT_EQ(pages_.size(), 2u);
  std::vector<test::JobLine> lines = pages_[0];
  lines.insert(lines.end(), pages_[1].begin(), pages_[1].end());
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString expected = cases[i].kept.isNull() ? cases[i].typed : cases[i].kept;
    EXPECT_EQ(lines[i].text, expected) << i;
    EXPECT_EQ(lines[i].xs, std::vector<int>{20}) << i;
  }
  // The carry records are skip records outside the drawing; the break ends page 1 on the
  // record that carries it.
  const printing::SpoolPageTable& t = Spool().SpoolPages;
  ASSERT_EQ(t.PageCount(), 2);
  EXPECT_EQ(t.Pages[0].LastRecord, own[3]);
  EXPECT_EQ(t.Pages[1].FirstRecord, own[3] + 1);
  for (int n = own[5] - 4; n < own[5]; ++n)
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + (n - 1) * 170), -1) << "carry record " << n;
  EXPECT_TRUE(printing::SpoolLineRecord::decode(bytes.mid((own[3] - 1) * 170, 170)).PageBreak);
  EXPECT_EQ(bytes.size() % 1360, 0);
}

TEST_F(PrintSpool, PageBookkeepingFollowsLineHeightsAndBreaks) {
  ASSERT_TRUE(printing::SpoolStartJob());
  auto& l = Spool().SpoolLine;
  EXPECT_EQ(l.CurrentY, 1);  // the first text stands 1 mm below the top
  l.FontSize = 8;
  l.Bold = false;
  l.EndOfLine = true;
  printing::SpoolPrintLine(QStringLiteral("a"));
  // A line moves down by its own font's height, as the page is drawn.
  const float first = float(1 + printing::LineHeightMm(8));
  EXPECT_FLOAT_EQ(Spool().SpoolLinePos, first);
  printing::SpoolPrintLine(QStringLiteral("piece without end of line"));
  EXPECT_FLOAT_EQ(Spool().SpoolLinePos, first);  // records without EndOfLine don't move it
  l.PageBreak = true;
  printing::SpoolEmitLine();
  EXPECT_EQ(Spool().SpoolLinePos, 0);
  ASSERT_EQ(Spool().SpoolPages.PageCount(), 2);
  EXPECT_EQ(Spool().SpoolPages.Pages[0].LastRecord, 3);
  EXPECT_EQ(Spool().SpoolPages.Pages[1].FirstRecord, 4);
  // Every field but the font is reset after a record.
  l.FontSize = 6;
  l.Bold = true;
  l.CurrentX = 20;
  l.EndOfLine = true;
  printing::SpoolPrintLine(QStringLiteral("b"));
  EXPECT_EQ(l.CurrentX, 0);
  EXPECT_FALSE(l.EndOfLine);
  EXPECT_TRUE(l.Bold);
  EXPECT_EQ(l.FontSize, 6.0f);
  // A final break opens a page with no ended line: it is dropped at the end.
  l.PageBreak = true;
  printing::SpoolEmitLine();
  printing::SpoolPrintLine(QStringLiteral("bare piece"));
  printing::SpoolEndJob(QStringLiteral("Job"));
  ASSERT_EQ(previews_, 1);
  ASSERT_EQ(pages_.size(), 2u);
  EXPECT_EQ(title_, QStringLiteral("Job"));
  // The font of the last record stays for the next job.
  EXPECT_TRUE(Spool().SpoolLine.Bold);
  EXPECT_EQ(Spool().SpoolLine.FontSize, 6.0f);
}

// The spool counts where the drawn page stands: after lines of 8, 6 and 12 points (and a
// size no printer can set, which keeps the one before), on a screen and on a printer.
TEST_F(PrintSpool, TheLinePositionIsWhereThePageIsDrawn) {
  ASSERT_TRUE(printing::SpoolStartJob());
  auto& l = Spool().SpoolLine;
  std::vector<printing::SpoolLineRecord> written;
  std::vector<float> positions;
  // The first line is two pieces, as every list's header line: the first piece carries
  // the page's first position.
  for (const float size : {8.0f, 8.0f, 6.0f, 6.0f, 0.0f, 12.0f, 6.0f}) {
    l.FontSize = size;
    l.Bold = size == 12;
    l.EndOfLine = !written.empty();
    l.Text = QStringLiteral("Line");
    written.push_back(l);
    printing::SpoolEmitLine();
    positions.push_back(Spool().SpoolLinePos);
  }
  printing::SpoolAbandonJob();
  for (const int dpi : {96, 1200}) {
    QImage page(10, 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QPainter painter(&page);
    printing::SpoolSurface surface(painter);
    for (size_t i = 0; i < written.size(); ++i) {
      surface.draw(written[i]);
      if (written[i].EndOfLine) {
        EXPECT_NEAR(surface.y(), positions[i], 1e-3) << "line " << i << " at " << dpi << " dpi";
      }
    }
  }
  EXPECT_NEAR(positions[1], 1 + printing::LineHeightMm(8), 1e-4);
  // Six-point lines are not counted as lines of the printer font.
  EXPECT_NEAR(positions[3] - positions[2], printing::LineHeightMm(6), 1e-4);
  EXPECT_LT(positions[3] - positions[2], 3);
}

TEST_F(PrintSpool, AnEmptyJobShowsNoPreviewAndLeavesNoFile) {
  ASSERT_TRUE(printing::SpoolStartJob());
  const QString file = Spool().SpoolFileName;
  EXPECT_TRUE(QFile::exists(file));
  printing::SpoolEndJob(QStringLiteral("Nothing"));
  EXPECT_EQ(previews_, 0);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(messages_.messages.empty());
}

// A list of any length is kept whole: 450 pages of 100 lines, 45000 records, more than
// 16-bit record numbers and a table of 218 pages could hold.
TEST_F(PrintSpool, AJobOfAnyLengthKeepsEveryPageAndRecord) {
  constexpr int kPages = 450, kLines = 100;
  qint64 fileSize = 0;
  QByteArray table;
  printing::Hooks().showPreview = [&] {
    ++previews_;
    QFile f(Spool().SpoolFileName);
    fileSize = f.size();
    if (f.open(QIODevice::ReadOnly) && f.seek(fileSize - 4 * 1360)) table = f.read(4 * 1360);
    pages_ = test::ReadJob();
  };
  ASSERT_TRUE(printing::SpoolStartJob());
  auto& l = Spool().SpoolLine;
  for (int p = 1; p <= kPages; ++p)
    for (int i = 1; i <= kLines; ++i) {
      l.EndOfLine = true;
      l.PageBreak = i == kLines;
      ASSERT_TRUE(printing::SpoolPrintLine(QStringLiteral("%1.%2").arg(p).arg(i)));
    }
  printing::SpoolEndJob(QStringLiteral("Long"));
  ASSERT_EQ(previews_, 1);
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  // 45000 records (a multiple of 8: no padding), then 450 page entries of 10 bytes and
  // the head of 54 bytes, 4554 bytes in four blocks of 1360 bytes.
  EXPECT_EQ(fileSize, 45000 * 170 + 4 * 1360);
  const auto t = printing::SpoolPageTable::decode(table);
  ASSERT_EQ(t.PageCount(), kPages);
  EXPECT_EQ(t.Title, QStringLiteral("Long").leftJustified(48));
  EXPECT_EQ(t.Pages[327].FirstRecord, 32701);
  EXPECT_EQ(t.Pages[327].LastRecord, 32800);
  EXPECT_EQ(t.Pages.back().LastRecord, 45000);
  ASSERT_EQ(pages_.size(), size_t(kPages));
  for (int p = 1; p <= kPages; ++p) {
    const test::JobPage& page = pages_[size_t(p - 1)];
    ASSERT_EQ(page.size(), size_t(kLines)) << "page " << p;
    for (int i = 1; i <= kLines; ++i)
      ASSERT_EQ(page[size_t(i - 1)].text, QStringLiteral("%1.%2").arg(p).arg(i)) << "page " << p;
  }
}

TEST_F(PrintSpool, AFailedStartIsReportedAndTheJobStaysEmpty) {
  const QString impossible = QDir(home_.path()).filePath(QStringLiteral("no/such/folder/job.tmp"));
  EXPECT_FALSE(printing::SpoolStartJob(impossible));
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_FALSE(printing::SpoolPrintLine(QStringLiteral("lost")));
  printing::SpoolEndJob(QStringLiteral("Never"));
  EXPECT_EQ(previews_, 0);
  EXPECT_EQ(messages_.messages.size(), 1u);
}

TEST_F(PrintSpool, ReopenOfAMissingOrForeignFileFailsAndKeepsThePageTable) {
  writeJob(3);
  const printing::SpoolPageTable before = Spool().SpoolPages;
  QFile::remove(Spool().SpoolFileName);
  EXPECT_FALSE(printing::SpoolReopen());
  EXPECT_FALSE(printing::SpoolFileOpen());
  EXPECT_EQ(Spool().SpoolPages.PageCount(), before.PageCount());
  // A file that is no job (its last 1360 bytes are no page table) is not read either.
  QFile junk(Spool().SpoolFileName);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(2720, '\x7f'));
  junk.close();
  EXPECT_FALSE(printing::SpoolReopen());
  // Nor is a job whose page count asks for a longer table than the file has room for.
  const QByteArray job = writeJob(3);
  ASSERT_TRUE(printing::SpoolReopen());
  printing::SpoolClose();
  QByteArray tooMany = job;
  qToLittleEndian<int32_t>(200, tooMany.data() + tooMany.size() - 54);
  QFile changed(Spool().SpoolFileName);
  ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
  changed.write(tooMany);
  changed.close();
  EXPECT_FALSE(printing::SpoolReopen());
  QFile::remove(Spool().SpoolFileName);
}

}  // namespace
}  // namespace bw
