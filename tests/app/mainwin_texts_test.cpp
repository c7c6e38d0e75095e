// Texts of the main window, the tip window and the zoom dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/gps.h"
#include "texts/textbinding.h"

namespace bw {
namespace {

// Runs each SetTexts function on a window and reads the captions, labels and tool tips back from
// the widgets. The main window is a real one, while the tip window and zoom dialog are bare
// widgets whose children carry just the object names the texts are looked up by. Names must
// therefore be set before the SetTexts call, and the checks come after it.
TEST(MainWindowTexts, CaptionAndEveryPanelToolTip) {
  gps w;
  // Created before SetTexts_gps so that it is in place while the texts are being set; an empty
  // list afterwards means nothing was recorded as missing.
  texts::MissingTextRecorder missing;
  SetTexts_gps(&w);
  EXPECT_TRUE(missing.missing.empty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Brimwave Pro 3.3"));
  const char* tips[] = {"Type of input",
                        "Current position",
                        "Date",
                        "Time",
                        "Course over ground",
                        "Speed over ground",
                        "Depth",
                        "Water temperature",
                        "Wind direction",
                        "Wind speed",
                        "Barometric pressure",
                        "Magnetic course",
                        "Speed through water",
                        "Logging status",
                        "Selected folder"};
  // Panels count from 1 and the array from 0, so panel 3 is checked against tips[2], "Date".
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(w.panel(i)->toolTip(), QString::fromLatin1(tips[i - 1])) << i;
  EXPECT_EQ(w.panel(3)->objectName(), QStringLiteral("datum"));
}

TEST(MainWindowTexts, TipTextHasOneCarriageReturnAndIsBuiltAfresh) {
  QWidget tip;
  auto* label = new QLabel(&tip);
  label->setObjectName(QStringLiteral("LabelTip"));
  auto* check = new QCheckBox(&tip);
  check->setObjectName(QStringLiteral("CheckShowTip"));
  auto* ok = new QPushButton(&tip);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  SetTexts_FormTip(&tip);
  const QString first = label->text();
  // A second call on the same label must give the same text; text appended to what the label
  // already held would come out longer.
  SetTexts_FormTip(&tip);
  EXPECT_EQ(label->text(), first);
  EXPECT_EQ(tip.windowTitle(), QStringLiteral("Brimwave Pro Tip!"));
  EXPECT_TRUE(
      first.startsWith(QStringLiteral("To speed up Brimwave Pro you should set your display settings to 256 "
                                      "colors when using charts ")));
  EXPECT_TRUE(
      first.endsWith(QStringLiteral("When you are using charts with more than 256 colors (i.e. .jpg images or "
                                    "BSB-charts), you should set your display settings to 16-bit color.")));
  // Counts every character below 32, so a line feed beside the carriage return would make 2 and
  // fail.
  int controls = 0;
  for (QChar c : first) controls += c.unicode() < 32;
  EXPECT_EQ(controls, 1);
  // The break sits directly between the two sentences: a full stop just before it, "When" just
  // after, with no space on either side.
  const qsizetype cr = first.indexOf(QChar(13));
  EXPECT_EQ(first.at(cr - 1), QLatin1Char('.'));
  EXPECT_EQ(first.mid(cr + 1, 4), QStringLiteral("When"));
  EXPECT_EQ(check->text(), QStringLiteral("Show tip at startup"));
  EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
}

TEST(MainWindowTexts, ZoomDialog) {
  QWidget zoom;
  const char* names[] = {"Label2", "ok", "cancel", "Label3"};
  for (const char* n : names) {
    // Plain labels stand in for the buttons too, so "ok" and "cancel" are later found as QLabel.
    auto* l = new QLabel(&zoom);
    l->setObjectName(QLatin1String(n));
  }
  // Set before the call because the last check expects the percent sign to be there still
  // afterwards.
  zoom.findChild<QLabel*>(QStringLiteral("Label3"))->setText(QStringLiteral("%"));
  SetTexts_gpszoom(&zoom);
  EXPECT_EQ(zoom.windowTitle(), QStringLiteral("Zoomfactor"));
  EXPECT_EQ(zoom.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Factor"));
  EXPECT_EQ(zoom.findChild<QLabel*>(QStringLiteral("ok"))->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(zoom.findChild<QLabel*>(QStringLiteral("cancel"))->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(zoom.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("%"));
}

}  // namespace
}  // namespace bw
