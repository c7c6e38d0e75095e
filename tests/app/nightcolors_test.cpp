// Night colours: a red as bright as the weighted level, only in the program's palette.
#include "app/nightcolors.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "store/nightcues.h"

namespace bw {
namespace {

TEST(NightColors, WeightedLevelBecomesRed) {
  struct Case {
    int r, g, b;
    int night;
  };
  const Case cases[] = {
      {255, 255, 255, 255},                                         // white: 183 + 54 + 18 = 255
      {0, 0, 255, 18},                                              // pure blue
      {0, 0, 0, 0},                                                 // black stays black
      {255, 0, 0, 183},     {0, 255, 0, 54}, {100, 100, 100, 100},  // grey keeps its level
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const int32_t color = c.r | (c.g << 8) | (c.b << 16);
    EXPECT_EQ(NightColor(color), c.night) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(NightColors, SwitchesOnlyTheProgramsPaletteAndRestoresIt) {
  const QPalette day = QApplication::palette();
  ScreenColors colors;
  colors.setNight(true);  // before saving nothing changes
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), day.color(QPalette::Window));

  colors.save();
  colors.setNight(true);
  EXPECT_TRUE(NightColoursShown());  // the windows' own colours follow
  const QColor window = QApplication::palette().color(QPalette::Window);
  EXPECT_EQ(window.green(), 0);
  EXPECT_EQ(window.blue(), 0);
  EXPECT_EQ(window.red(), NightColor(ColorNumber(day.color(QPalette::Window))));

  colors.restore();
  EXPECT_FALSE(NightColoursShown());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), day.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::Text), day.color(QPalette::Text));
}

}  // namespace
}  // namespace bw
