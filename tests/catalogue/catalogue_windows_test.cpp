// The chart information window, the directory picker and the import progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "catalogue/formdirectory.h"
#include "catalogue/gpschinf.h"
#include "catalogue/gpsimpch.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {
namespace {

// The labels carry their index in the object name, from Label2(0) to Label2(6). The index has to
// exist, because the label found is used at once.
QString Value(QWidget& w, int i) { return w.findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(i))->text(); }

TEST(ChartInformation, ShowsTheChartOnScreen) {
  resetShared();
  auto& c = shared().chart;
  c.ChartName = QStringLiteral("Basswood Lake");
  c.ChartScale = QStringLiteral("42240");
  c.ChartDepth = QStringLiteral("Feet");
  c.ChartRevised = QStringLiteral("08/01/2003");
  c.ChartDatumName = QStringLiteral("NAD83");
  c.ChartCal.mercator = 0;
  // One decimal is shown, so 1.26 must appear as 1.3 and not be cut to 1.2.
  c.ChartCal.Angle = 1.26f;
  {
    // The window takes its texts from the shared chart while it is built, so the values are set
    // first and a new window is made for the second round.
    gpschinf w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Chart information"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1(3)"))->text(), QStringLiteral("Last revision"));
    // In label order; the sixth tells whether the chart is Mercator and the seventh is the skew
    // angle.
    const QString expected[] = {"Basswood Lake", "42240", "Feet", "08/01/2003", "NAD83", "No", "1.3\u00B0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Value(w, i), expected[i]) << i;
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  // -1 is the true value in this field, and 0 above gave \"No\".
  c.ChartCal.mercator = -1;
  c.ChartCal.Angle = 0;
  shared().settings.DecimalSeparator = QLatin1Char(',');
  {
    gpschinf w;
    EXPECT_EQ(Value(w, 5), QStringLiteral("Yes"));
    EXPECT_EQ(Value(w, 6), QStringLiteral("0,0\u00B0"));
  }
  // Rounding carries into the whole number, 12.96 to 13.0, and the comma set above is still in
  // force.
  EXPECT_EQ(SkewText(12.96f), QStringLiteral("13,0\u00B0"));
  resetShared();
}

class Directory : public ::testing::Test {
 protected:
  // Makes both levels at once; the tests rely on `charts` holding `harbours`.
  Directory() { QDir(tmp.path()).mkpath(QStringLiteral("charts/harbours")); }
  QString charts() const { return tmp.path() + QStringLiteral("/charts"); }
  QTemporaryDir tmp;
  ui::ScopedRecordingSink messages;
};

TEST_F(Directory, StartsWhereItIsToldAndReturnsTheFolderWithASlash) {
  struct Case {
    QString init, expected;
  };
  // What follows the last separator is dropped without asking whether it is a file or a folder. So
  // /charts opens its parent, and HARBOUR.KAP, which does not exist, still leads to charts.
  const Case cases[] = {
      {charts() + QStringLiteral("/"), charts() + QStringLiteral("/")},
      {charts(), tmp.path() + QStringLiteral("/")},  // no final separator: its parent
      {charts() + QStringLiteral("/HARBOUR.KAP"), charts() + QStringLiteral("/")},
      // Missing folders: the nearest existing parent.
      {charts() + QStringLiteral("/gone/deeper/"), charts() + QStringLiteral("/")},
      {QString(), QDir::homePath() + QStringLiteral("/")},
      {QStringLiteral("/"), QStringLiteral("/")},
  };
  for (const Case& c : cases) {
    FormDirectory w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select directory"));
    // Cancelled is the state from the start, and only the select button clears it. Any other way
    // out therefore counts as a cancel.
    EXPECT_TRUE(w.canceled());
    w.InitDir(c.init);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonSelect")), Qt::LeftButton);
    EXPECT_FALSE(w.canceled());
    EXPECT_EQ(w.GetPath(), c.expected) << c.init.toStdString();
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Directory, ClickChoosesAnEntryAndClosingCancels) {
  FormDirectory w;
  w.InitDir(charts() + QStringLiteral("/"));
  auto* list = w.findChild<QListWidget*>(QStringLiteral("Dir"));
  QListWidgetItem* harbours = nullptr;
  // The texts are trimmed before comparing, so blanks around an entry do not matter.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().trimmed() == QLatin1String("harbours")) harbours = list->item(i);
  ASSERT_NE(harbours, nullptr);
  // A click puts the entry into the path without a final slash, unlike the path returned by the
  // select button above. The double click then makes it the current folder.
  w.Dir_Click(harbours);
  EXPECT_EQ(w.GetPath(), charts() + QStringLiteral("/harbours"));
  w.Dir_DblClick(harbours);
  EXPECT_EQ(w.currentFolder(), charts() + QStringLiteral("/harbours"));
  w.show();
  w.close();
  EXPECT_TRUE(w.canceled());
}

TEST(ImportProgress, NamesEachChartAndGoesAwayOnEveryPathOut) {
  resetShared();
  // A QPointer turns null when its window is deleted, which lets the test ask about the window
  // after its owner is gone.
  QPointer<gpsimpch> seen;
  // Counted before any progress window exists, so that the last check can show none was left
  // behind.
  const auto before = QApplication::topLevelWidgets().size();
  {
    ImportProgress progress;
    seen = progress.window();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->windowTitle(), QStringLiteral("Import chart information"));
    EXPECT_EQ(seen->findChild<QLabel*>(QStringLiteral("LabelWorkingOn"))->text(), QStringLiteral("Working on"));
    progress.working(QStringLiteral("Basswood Lake"));
    EXPECT_EQ(seen->findChild<QLabel*>(QStringLiteral("LabelCurrentFile"))->text(), QStringLiteral("Basswood Lake"));
    // A close request has to be refused; only the end of the ImportProgress object takes the
    // window away.
    seen->close();
    EXPECT_TRUE(seen->isVisible()) << "the user cannot close it";
  }
  EXPECT_FALSE(seen);
  // Leaving the block by an exception destroys `progress` as well, and its destructor must remove
  // the window just as on the normal path.
  try {
    ImportProgress progress;
    seen = progress.window();
    throw std::runtime_error("broken file");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(seen) << "gone after a failing import too";
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

}  // namespace
}  // namespace bw
