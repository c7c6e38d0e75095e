// What the setup windows compute: field checks, stored numbers, toolbar lists, graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "store/settings/settingskeys.h"
#include "store/setup/setuplogic.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw::setup {
namespace {

TEST(SetupFields, MarginKeepsOnlyATenthToTwoFifths) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"0.05", "0.25"}, {"0.5", "0.25"}, {"0.1", "0.10"}, {"0.4", "0.40"}, {"0.333", "0.33"}, {"abc", "0.25"}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckedMargin(QLatin1String(c.typed), 0.25f), QLatin1String(c.shown)) << c.typed;
}

TEST(SetupFields, AutoScrollSpeedIsAWholeOneToTwoHundred) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"0", "50"}, {"201", "50"}, {"200.4", "200"}, {"0.5", "50"}, {"1.5", "2"}, {"1e99", "50"}, {"7", "7"}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckedAutoScrollSpeed(QLatin1String(c.typed), 50), QLatin1String(c.shown)) << c.typed;
  // A stored speed out of range is not put back either.
  EXPECT_EQ(CheckedAutoScrollSpeed(QStringLiteral("0"), 0), QStringLiteral("1"));
}

TEST(SetupFields, LocalTimeStepsStopAtTwelveHours) {
  EXPECT_FALSE(SteppedOffset(QStringLiteral("-12"), -1));
  EXPECT_FALSE(SteppedOffset(QStringLiteral("12"), 1));
  EXPECT_FALSE(SteppedOffset(QStringLiteral("-13"), -1));
  EXPECT_EQ(SteppedOffset(QStringLiteral("3.5"), 1).value(), QStringLiteral("4.5"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("abc"), 1).value(), QStringLiteral("1"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("-11"), -1).value(), QStringLiteral("-12"));
}

NavigationTexts goodTexts() {
  NavigationTexts t;
  t.griddist = "1.00";
  t.decimals = "3";
  t.accuracy = "100";
  t.offset = "1";
  t.testrate = "1";
  t.vspeed = "5.0";
  t.variation = "2";
  t.loginterval = "1800";
  t.interval = "60";
  t.autoscroll = "10";
  return t;
}

TEST(SetupNavigation, ChecksRefuseInTheirOrder) {
  const auto& m = shared().texts;
  struct Case {
    const char* name;
    QString NavigationTexts::*field;
    const char* typed;
    NavField refused;
    QString message;
  };
  const Case cases[] = {
      {"letters in grid distance", &NavigationTexts::griddist, "abc", NavField::griddist,
       m.MsgGridDistanceMutsBeNumeric},
      {"grid distance 0", &NavigationTexts::griddist, "0", NavField::griddist, m.MsgGriddistanceCannotBeZero},
      {"test rate 0", &NavigationTexts::testrate, "0", NavField::testrate, m.MsgTestintervalCannotBeZero},
      {"test rate negative", &NavigationTexts::testrate, "-2", NavField::testrate, m.MsgTestintervalCannotBeZero},
      {"test rate beyond 16 bits", &NavigationTexts::testrate, "40000", NavField::testrate, ValueOutOfRangeText()},
      {"speed", &NavigationTexts::vspeed, "fast", NavField::vspeed, m.MsgSpeedNotNumeric},
      {"variation", &NavigationTexts::variation, "", NavField::variation, m.MsgVariationNotNumeric},
      {"log interval empty", &NavigationTexts::loginterval, "", NavField::loginterval, m.MsgNoLogIntervalEntered},
      {"track interval 0", &NavigationTexts::interval, "0", NavField::interval, TrackIntervalCannotBeZeroText()},
      {"track interval huge", &NavigationTexts::interval, "99999", NavField::interval, ValueOutOfRangeText()},
      {"offset huge", &NavigationTexts::offset, "1e9", NavField::offset, ValueOutOfRangeText()},
      {"accuracy huge", &NavigationTexts::accuracy, "32768", NavField::accuracy, ValueOutOfRangeText()},
  };
  for (const Case& c : cases) {
    NavigationTexts t = goodTexts();
    t.*c.field = QLatin1String(c.typed);
    const NavigationCheck r = CheckNavigation(t);
    EXPECT_EQ(r.field, c.refused) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
  NavigationTexts t = goodTexts();
  EXPECT_EQ(CheckNavigation(t).field, NavField::None);
}

TEST(SetupNavigation, DefaultsReplaceOnlyWhatTheChecksReached) {
  // The first refusal comes before decimals, accuracy and offset are looked at.
  NavigationTexts t = goodTexts();
  t.griddist = "abc";
  t.decimals = "x";
  CheckNavigation(t);
  EXPECT_EQ(t.decimals, QStringLiteral("x"));
  // Grid distance 0: decimals has already become 2.
  t = goodTexts();
  t.griddist = "0";
  t.decimals = "x";
  t.accuracy = "";
  t.offset = "?";
  CheckNavigation(t);
  EXPECT_EQ(t.decimals, QStringLiteral("2"));
  EXPECT_EQ(t.accuracy, QStringLiteral("100"));
  EXPECT_EQ(t.offset, QStringLiteral("0"));
  // An empty log interval shows 0 when it is refused.
  t = goodTexts();
  t.loginterval = "";
  CheckNavigation(t);
  EXPECT_EQ(t.loginterval, QStringLiteral("0"));
}

TEST(SetupNavigation, NumbersAreReadAsTheSettingsHoldThem) {
  NavigationTexts t = goodTexts();
  t.decimals = "12";
  t.testrate = "2.5";
  t.interval = "3.5";
  t.offset = "-3";
  t.autoscroll = "500";
  const NavigationCheck r = CheckNavigation(t);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_EQ(r.numbers.PositionDecimals, 8);
  EXPECT_EQ(t.decimals, QStringLiteral("8"));
  EXPECT_EQ(r.numbers.TestInterval, 2);  // halves to even
  EXPECT_EQ(r.numbers.TrackInterval, 4);
  EXPECT_EQ(r.numbers.LocalTime, -3);
  EXPECT_EQ(r.numbers.LogInterval, 1800);
  EXPECT_FLOAT_EQ(r.numbers.GridDistance, 1.0f);
  // An auto-scroll speed OK met before its own check falls back to the stored one.
  EXPECT_EQ(t.autoscroll, QString::number(std::clamp<int>(shared().settings.AutoScrollSpeed, 1, 200)));
  t.decimals = "-1";
  EXPECT_EQ(CheckNavigation(t).numbers.PositionDecimals, 0);
}

TEST(SetupNavigation, CommaDecimalLocale) {
  shared().settings.DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(FixedText(9.26, 1), QStringLiteral("9,3"));
  EXPECT_EQ(CheckedMargin(QStringLiteral("0,333"), 0.25f), QStringLiteral("0,33"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("3"), 1).value(), QStringLiteral("4"));
  NavigationTexts t = goodTexts();
  t.griddist = "1,5";
  t.vspeed = "10,5";
  t.variation = "2.5x";
  NavigationCheck r = CheckNavigation(t);
  EXPECT_EQ(r.field, NavField::variation);
  t.variation = "2.5";  // the full stop is read as the decimal point too
  r = CheckNavigation(t);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_FLOAT_EQ(r.numbers.variation, 2.5f);
  t.variation = "2,5";
  r = CheckNavigation(t);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_FLOAT_EQ(r.numbers.GridDistance, 1.5f);
  EXPECT_FLOAT_EQ(r.numbers.speed, 10.5f);
  EXPECT_FLOAT_EQ(r.numbers.variation, 2.5f);
  // Line widths are read with a full stop whatever the locale.
  EXPECT_EQ(WidthFromText(QStringLiteral("3,5")), 3);
  std::array<QString, 16> dev;
  dev.fill(QStringLiteral("0"));
  dev[1] = "-1,5";
  std::array<float, 16> out{};
  ASSERT_EQ(CheckDeviation(dev, out), -1);
  EXPECT_FLOAT_EQ(out[1], -1.5f);
  shared().settings.DecimalSeparator = QLatin1Char('.');
}

TEST(SetupNavigation, UnitFactors) {
  EXPECT_FLOAT_EQ(UnitFor(0).factor, 1.0f);
  EXPECT_EQ(UnitFor(0).units, QStringLiteral("Nm"));
  EXPECT_FLOAT_EQ(UnitFor(1).factor, 1.15078f);
  EXPECT_EQ(UnitFor(1).units, QStringLiteral("M"));
  EXPECT_FLOAT_EQ(UnitFor(2).factor, 1.852f);
  EXPECT_EQ(UnitFor(2).units, QStringLiteral("Km"));
}

TEST(SetupDeviation, RangeIsPlusMinus360AndNoNumberIsZero) {
  std::array<QString, 16> texts;
  texts.fill(QStringLiteral("0"));
  texts[0] = "-360";
  texts[1] = "360";
  texts[2] = "";
  texts[3] = "1.234";
  std::array<float, 16> out{};
  ASSERT_EQ(CheckDeviation(texts, out), -1);
  EXPECT_FLOAT_EQ(out[0], -360);
  EXPECT_FLOAT_EQ(out[1], 360);
  EXPECT_FLOAT_EQ(out[2], 0);
  EXPECT_EQ(texts[2], QStringLiteral("0"));
  EXPECT_FLOAT_EQ(out[3], 1.234f);
  for (const char* refused : {"360.5", "-361"}) {
    texts[1] = QLatin1String(refused);
    EXPECT_EQ(CheckDeviation(texts, out), 1) << refused;
  }
  // The first refusal stops the checks; the boxes before it already hold their 0.
  texts.fill(QStringLiteral("1"));
  texts[2] = "abc";
  texts[5] = "400";
  texts[9] = "xyz";
  out.fill(7);
  EXPECT_EQ(CheckDeviation(texts, out), 5);
  EXPECT_EQ(texts[2], QStringLiteral("0"));
  EXPECT_EQ(texts[9], QStringLiteral("xyz"));
  EXPECT_FLOAT_EQ(out[0], 7);
}

TEST(SetupColours, WidthIsTheLeadingNumberRoundedAndHeld) {
  const struct {
    const char* typed;
    int32_t width;
  } cases[] = {{"3.5", 4}, {"2.5", 2}, {"abc", 0},   {"7px", 7},         {"", 0}, {"0", 0}, {"-3", 0},
               {"50", 50}, {"51", 50}, {"1e30", 50}, {"99999999999", 50}};
  for (const auto& c : cases) EXPECT_EQ(WidthFromText(QLatin1String(c.typed)), c.width) << c.typed;
}

QStringList commandTexts() {
  QStringList t;
  for (int i = 0; i < 30; ++i) t << QStringLiteral("command %1").arg(i);
  return t;
}

TEST(SetupToolbar, ListsOfTheStartUpDefault) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  ASSERT_EQ(choices.size(), 32);
  std::vector<ListEntry> available, toolbar;
  FillToolbarLists(choices, settings::defaultToolbarIds(), settings::kDefaultToolbarPositions, available, toolbar);
  ASSERT_EQ(toolbar.size(), 21u);
  EXPECT_EQ(toolbar[0], (ListEntry{QStringLiteral("Select chart"), 1}));
  int placed = 0;
  for (const ListEntry& e : toolbar) {
    if (e.data == 0) continue;
    ++placed;
    for (const ListEntry& a : available) EXPECT_NE(a.data, e.data) << e.text.toStdString();
  }
  EXPECT_EQ(available.front(), (ListEntry{QStringLiteral("----"), 0}));
  EXPECT_EQ(int(available.size()) + placed, 32);
  // The ids come back as they went in, with the spare element.
  QVector<int16_t> ids = settings::defaultToolbarIds().mid(0, settings::kDefaultToolbarPositions);
  ids << 0;
  EXPECT_EQ(ToolbarIds(toolbar), ids);
}

TEST(SetupToolbar, HandEditedListsLoseUnknownAndRepeatedIds) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  std::vector<ListEntry> available, toolbar;
  FillToolbarLists(choices, {5, 5, 40, -7, -1, -1, -3, -2, -2, 0}, 9, available, toolbar);
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{5, -1, -2, -2, 0}));
  EXPECT_EQ(available.size(), 30u);
  // A count beyond the list stops at its end.
  FillToolbarLists(choices, {3}, 50, available, toolbar);
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{3, 0}));
}

TEST(SetupToolbar, AddingAndTakingOff) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  std::vector<ListEntry> available, toolbar;
  FillToolbarLists(choices, {0}, 0, available, toolbar);
  // The separator can be added again and again.
  AddToToolbar(available, toolbar, 0, -1);
  AddToToolbar(available, toolbar, 0, -1);
  EXPECT_EQ(available.size(), 32u);
  // A command leaves the available list; inserted before the chosen entry.
  AddToToolbar(available, toolbar, 5, 1);  // command 3
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{-2, 3, -2, 0}));
  EXPECT_EQ(available.size(), 31u);
  // Taken off, it goes back at the end; a separator just goes.
  TakeOffToolbar(available, toolbar, 1);
  EXPECT_EQ(available.back().data, 5);
  TakeOffToolbar(available, toolbar, 0);
  EXPECT_EQ(available.size(), 32u);
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{-2, 0}));
  // Nothing chosen: nothing happens.
  AddToToolbar(available, toolbar, -1, -1);
  TakeOffToolbar(available, toolbar, 7);
  EXPECT_EQ(toolbar.size(), 1u);
}

TEST(SetupToolbar, DefaultButtonHasTwentyEightPositions) {
  const QVector<int16_t> ids = DefaultButtonList();
  ASSERT_EQ(ids.size(), 29);
  EXPECT_EQ(ids.mid(0, 9), (QVector<int16_t>{-1, 1, 14, 15, 16, 17, 26, 12, 27}));
  EXPECT_EQ(ids.mid(9, 8), (QVector<int16_t>{-2, 11, 25, -2, 13, 18, 0, 4}));
  EXPECT_EQ(ids.mid(17, 11), (QVector<int16_t>{-2, 20, 21, -2, 5, 6, -2, 7, 3, -2, 29}));
}

using GraphTexts = std::array<std::array<QString, 4>, 3>;

GraphTexts graphs(std::array<QString, 4> g0, std::array<QString, 4> g1 = {"1", "0", "10", "1"},
                  std::array<QString, 4> g2 = {"1", "0", "10", "1"}) {
  return {g0, g1, g2};
}

TEST(SetupGraphs, PointsOfIntervalAndPeriod) {
  EXPECT_EQ(GraphPoints(1, 1), 60);
  EXPECT_EQ(GraphPoints(7, 1), 9);  // 8.57
  EXPECT_EQ(GraphPoints(8, 1), 8);  // 7.5, halves to even
  EXPECT_EQ(GraphPoints(5, 24), 288);
}

TEST(SetupGraphs, ChecksOfEachGraph) {
  const auto& m = shared().texts;
  struct Case {
    const char* name;
    std::array<QString, 4> g1;
    int field;
    QString message;
  };
  const Case cases[] = {
      {"blank interval becomes 1", {"", "0", "10", "1"}, -1, {}},
      {"blank maximum becomes 0", {"1", "0", "", "1"}, 1, m.MsgMinimumHasToBeLess},
      {"blank maximum under a negative minimum", {"1", "-5", "", "1"}, -1, {}},
      {"minimum equal to maximum", {"1", "3", "3", "1"}, 1, m.MsgMinimumHasToBeLess},
      {"interval 0", {"0", "0", "10", "1"}, 0, m.MsgIntervalCannotBeZero},
      {"negative interval", {"-5", "0", "10", "1"}, 0, m.MsgIntervalCannotBeZero},
      {"period 0", {"1", "0", "10", "0"}, 3, m.MsgPeriodeCannotBeZero},
      {"negative period", {"1", "0", "10", "-24"}, 3, m.MsgPeriodeCannotBeZero},
      {"maximum beyond 16 bits", {"1", "0", "40000", "1"}, 2, ValueOutOfRangeText()},
  };
  for (const Case& c : cases) {
    GraphTexts t = graphs({"1", "0", "10", "1"}, c.g1);
    const GraphCheck r = CheckGraphs(t);
    EXPECT_EQ(r.graph, c.field < 0 ? -1 : 1) << c.name;
    EXPECT_EQ(r.field, c.field) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
  GraphTexts t = graphs({"2.5", "-5", "0", "3.5"});
  const GraphCheck r = CheckGraphs(t);
  ASSERT_EQ(r.graph, -1);
  EXPECT_EQ(r.values[0].interval, 2);
  EXPECT_EQ(r.values[0].min, -5);
  EXPECT_EQ(r.values[0].max, 0);
  EXPECT_EQ(r.values[0].period, 4);
  // A blank box shows its default afterwards.
  t = graphs({"", "", "x", ""});
  CheckGraphs(t);
  EXPECT_EQ(t[0], (std::array<QString, 4>{"1", "0", "0", "24"}));
}

TEST(SetupGraphs, ResizedHistoryKeepsItsNewestSamplesAtTheEnd) {
  std::vector<float> h{1, 2, 3};
  ResizeHistory(h, 5);
  EXPECT_EQ(h, (std::vector<float>{0, 0, 1, 2, 3}));
  ResizeHistory(h, 2);
  EXPECT_EQ(h, (std::vector<float>{2, 3}));
  ResizeHistory(h, 2);
  EXPECT_EQ(h, (std::vector<float>{2, 3}));
}

}  // namespace
}  // namespace bw::setup
