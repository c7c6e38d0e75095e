// Colours by night: panels and ink turn into reds of their level, and a cue keeps standing
// out from the panel it lies on, in a red.
#include "store/nightcues.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "screencontrast.h"

namespace bw {
namespace {

struct NightShown {
  explicit NightShown(bool on) { SetNightColoursShown(on); }
  ~NightShown() { SetNightColoursShown(false); }
};

TEST(CueColours, ByDayEveryColourIsAsDesigned) {
  NightShown day(false);
  for (const QColor c : {QColor(Qt::red), QColor(0, 160, 0), QColor(170, 210, 240), QColor(Qt::white)}) {
    EXPECT_EQ(ShownColour(c), c);
    EXPECT_EQ(CueColour(c, QColor(239, 239, 239)), c);
  }
}

TEST(CueColours, ByNightAColourIsARedOfItsLevel) {
  NightShown night(true);
  const struct {
    QColor day;
    int red;
  } cases[] = {{Qt::white, 255}, {QColor(0, 0, 255), 18}, {Qt::black, 0}, {QColor(100, 100, 100), 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShownColour(c.day), QColor(c.red, 0, 0)) << c.day.name().toStdString();
  }
  QColor half(255, 255, 255, 128);
  EXPECT_EQ(ShownColour(half).alpha(), 128);
}

// Each cue over each panel of the night screen: a red that a glance finds, and its own level
// when that already stands out as far as the helper asks.
TEST(CueColours, ByNightACueStandsOutFromItsPanel) {
  NightShown night(true);
  const QColor cues[] = {Qt::red, QColor(0, 160, 0), Qt::darkGray, QColor(200, 30, 30), QColor(20, 80, 180)};
  const int panels[] = {255, 239, 183, 60, 20, 0};
  for (const QColor& cue : cues) {
    for (int level : panels) {
      SCOPED_TRACE(cue.name().toStdString() + " over red " + std::to_string(level));
      const QColor panel(level, 0, 0);
      const QColor shown = CueColour(cue, panel);
      EXPECT_EQ(shown.green(), 0);
      EXPECT_EQ(shown.blue(), 0);
      EXPECT_GE(test::ScreenContrast(shown.rgb(), panel.rgb()), test::kCueSeen);
      const QColor own = ShownColour(cue);
      if (test::ScreenContrast(own.rgb(), panel.rgb()) >= kCueContrast) EXPECT_EQ(shown, own);
    }
  }
  // A panel between, where no red stands out that far: the red that stands out most.
  const QColor middle(150, 0, 0);
  const QColor shown = CueColour(Qt::red, middle);
  for (int red : {0, 255})
    EXPECT_GE(test::ScreenContrast(shown.rgb(), middle.rgb()), test::ScreenContrast(qRgb(red, 0, 0), middle.rgb()));
}

// A label whose text is a cue and a frame of a colour of its own, through a switch to night
// and back.
TEST(CueColours, KeptColoursFollowEverySwitch) {
  const QPalette day = QApplication::palette();
  QWidget window;
  window.show();  // a palette change reaches the windows on screen
  auto* warning = new QLabel(QStringLiteral("Use with caution"), &window);
  auto* line = new QLabel(&window);
  line->setAutoFillBackground(true);
  KeepCueColour(warning, Qt::red);
  KeepShownColour(line, Qt::white);
  EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(line->palette().color(QPalette::Window), QColor(Qt::white));

  QPalette red = day;
  red.setColor(QPalette::Window, QColor(239, 0, 0));
  red.setColor(QPalette::WindowText, QColor(0, 0, 0));
  {
    NightShown night(true);
    QApplication::setPalette(red);
    QApplication::processEvents();
    const QColor text = warning->palette().color(QPalette::WindowText);
    EXPECT_EQ(text.green() + text.blue(), 0);
    EXPECT_GE(test::ScreenContrast(text.rgb(), qRgb(239, 0, 0)), test::kCueSeen);
    EXPECT_EQ(line->palette().color(QPalette::Window), QColor(255, 0, 0));
  }
  QApplication::setPalette(day);
  QApplication::processEvents();
  EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(line->palette().color(QPalette::Window), QColor(Qt::white));
}

}  // namespace
}  // namespace bw
