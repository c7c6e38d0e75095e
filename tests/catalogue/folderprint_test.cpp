// Folder printing: the chosen folders' charts and corners, through the spool and the
// preview, printed to a PDF that is read back with pdftotext.
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "catalogue/gpsprtfl.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printfixture.h"
#include "printanswers.h"

namespace bw {
namespace {

class FolderPrinting : public test::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    pdf_ = dir_.filePath(QStringLiteral("folders.pdf"));
    answers_.file = pdf_;
    printing::Hooks().showPreview = [this] {
      ++previews_;
      title_ = printing::Spool().SpoolPages.Title.trimmed();
      gpsvwpr preview;
      ASSERT_TRUE(preview.jobLoaded());
      QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("CommandPrint")), Qt::LeftButton);
      preview.close();
    };
  }
  void TearDown() override {
    scoped_.reset();
    PrintFixture::TearDown();
  }
  int addFolder(const QString& name) {
    exec(QStringLiteral("INSERT INTO Folders (description) VALUES (?1)"), {name});
    return lastId();
  }
  int addChart(const QString& name, double latmin, double lonmin, double latmax, double lonmax) {
    exec(QStringLiteral("INSERT INTO Charts (description, latmin, lonmin, latmax, lonmax) VALUES (?1, ?2, ?3, ?4, ?5)"),
         {name, latmin, lonmin, latmax, lonmax});
    return lastId();
  }
  void member(int folder, int chart) {
    exec(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart) VALUES (?1, ?2)"), {folder, chart});
  }
  void print(const QStringList& folders) {
    gpsprtfl w;
    for (int i = 0; i < w.findChild<QListWidget*>(QStringLiteral("List1"))->count(); ++i) {
      QListWidgetItem* item = w.findChild<QListWidget*>(QStringLiteral("List1"))->item(i);
      item->setSelected(folders.contains(item->text()));
    }
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  }

  QTemporaryDir dir_;
  test::PrintAnswers answers_;
  std::unique_ptr<test::ScopedPrintAnswers> scoped_ = std::make_unique<test::ScopedPrintAnswers>(answers_);
  QString pdf_;
};

TEST_F(FolderPrinting, NothingChosenPrintsNothing) {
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
  EXPECT_EQ(test::PdfPages(pdf_), 2);
  const QStringList pages = text.split(QChar(12));
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Folders"))) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Coast")));
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Page:\\s+1\\b")))) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Harbour approach")));
  // The corners in the configured grid: degrees and minutes with two decimals.
  EXPECT_TRUE(pages[0].contains(QString::fromUtf8("52° 30.00' N / 04° 15.00' E")));
  EXPECT_TRUE(pages[0].contains(QString::fromUtf8("53° 00.00' N / 04° 45.00' W")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Empty")));
  EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Page:\\s+2\\b"))));
  EXPECT_FALSE(pages[1].contains(QStringLiteral("Harbour")));
}

TEST_F(FolderPrinting, ALongFolderContinuesUnderARepeatedHeading) {
  const int coast = addFolder(QStringLiteral("Coast"));
  // 280 mm pages of 5 mm lines: about 50 lines, so 80 charts need a second page.
  for (int i = 0; i < 80; ++i)
    member(coast, addChart(QStringLiteral("Chart %1").arg(i, 2, 10, QLatin1Char('0')), 50, 1, 51, 2));
  printing::Hooks().showPreview = [this] {
    ++previews_;
    pages_ = test::ReadJob();
    printing::SpoolDeleteFile();
  };
  print({QStringLiteral("Coast")});
  ASSERT_EQ(pages_.size(), 2u);
  for (const test::JobPage& page : pages_) {
    ASSERT_GE(page.size(), 4u);
    EXPECT_TRUE(page[0].text.startsWith(QStringLiteral("Folders")));
    // The title line, two empty lines, then the folder's name.
    EXPECT_EQ(page[3].text, QStringLiteral("Description | Coast")) << test::PageText(page).toStdString();
    EXPECT_EQ(page[3].xs, (std::vector<int>{1, 30}));
    for (const test::JobLine& l : page) EXPECT_FLOAT_EQ(l.fontSize, 8);
  }
  EXPECT_TRUE(pages_[1][0].text.endsWith(QStringLiteral("Page:  2")));
}

}  // namespace
}  // namespace bw
