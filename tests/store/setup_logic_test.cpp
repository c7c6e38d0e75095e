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

// Each row runs one typed text through both functions, whose ranges differ. A margin from 0.1 to
// 0.4 is rewritten with two decimals, so "0.1" becomes "0.10" and "0.333" becomes "0.33", while
// "0.5" stays. A speed up to 200 loses needless decimals, so "7.0" becomes "7", while the same
// text is no valid margin and stays "7.0".
TEST(SetupFields, MarginAndAutoScrollAreTidiedOnlyWhenTheyHoldANumberInRange) {
  // What lies beyond stays as typed: OK names it, nothing puts the stored value back unsaid.
  const struct {
    const char* typed;
    const char* margin;
    const char* speed;
  } cases[] = {{"0.05", "0.05", "0.05"}, {"0.5", "0.5", "0.5"},   {"0.1", "0.10", "0.1"}, {"0.4", "0.40", "0.4"},
               {"0.333", "0.33", "0.333"}, {"abc", "abc", "abc"}, {"7.0", "7.0", "7"},    {"201", "201", "201"},
               {"200", "200", "200"}, {"1e99", "1e99", "1e99"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CheckedMargin(QLatin1String(c.typed)), QLatin1String(c.margin)) << c.typed;
    EXPECT_EQ(CheckedAutoScrollSpeed(QLatin1String(c.typed)), QLatin1String(c.speed)) << c.typed;
  }
}

// The step is refused with an empty optional when it would lead beyond 12 hours either way: -12
// less 1 is -13. A fraction survives the step, so "3.5" gives "4.5", and text that is no number
// counts as 0, so "abc" plus 1 gives "1". Landing exactly on -12 is still allowed.
TEST(SetupFields, LocalTimeStepsStopAtTwelveHours) {
  EXPECT_FALSE(SteppedOffset(QStringLiteral("-12"), -1));
  EXPECT_FALSE(SteppedOffset(QStringLiteral("12"), 1));
  EXPECT_FALSE(SteppedOffset(QStringLiteral("-13"), -1));
  EXPECT_EQ(SteppedOffset(QStringLiteral("3.5"), 1).value(), QStringLiteral("4.5"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("abc"), 1).value(), QStringLiteral("1"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("-11"), -1).value(), QStringLiteral("-12"));
}

// A set of texts that passes CheckNavigation as it stands. Tests change single fields of it, so a
// refusal can be traced to the changed field; keep each value here within its range.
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
  t.margin = "0.25";
  return t;
}

// Names a field by its enum number, so an expected message shows which field CheckNavigation asked
// the label for, independent of the window's real captions.
QString labelOf(NavField f) { return QStringLiteral("F%1").arg(int(f)); }

// Two kinds of refusal are told apart. Some faults have a text of their own, such as a zero grid
// distance; the others get a sentence built from the field's label and its range. The same field
// can yield either: a log interval of "0" or "" gives its own text, "abc" gives the range.
TEST(SetupNavigation, EveryFieldTakesTheNumberTypedOrIsRefusedByName) {
  const auto& m = shared().texts;
  const auto range = [](NavField f, const char* text) {
    // Builds the sentence the check is expected to produce, with the same label that labelOf
    // returns: a refused margin gives "F", its enum number, and "must be a number from 0.1 to
    // 0.4."
    return QStringLiteral("F%1 must be %2.").arg(int(f)).arg(QLatin1String(text));
  };
  struct Case {
    // A pointer to member lets one loop put the typed text into whichever field the case is about.
    QString NavigationTexts::*field;
    const char* typed;
    NavField refused;
    QString message;
  };
  const Case cases[] = {
      // The window's own words where they name the fault.
      {&NavigationTexts::griddist, "abc", NavField::griddist, m.MsgGridDistanceMutsBeNumeric},
      {&NavigationTexts::griddist, "", NavField::griddist, m.MsgGridDistanceMutsBeNumeric},
      {&NavigationTexts::griddist, "0", NavField::griddist, m.MsgGriddistanceCannotBeZero},
      {&NavigationTexts::testrate, "0", NavField::testrate, m.MsgTestintervalCannotBeZero},
      {&NavigationTexts::vspeed, "fast", NavField::vspeed, m.MsgSpeedNotNumeric},
      {&NavigationTexts::variation, "", NavField::variation, m.MsgVariationNotNumeric},
      {&NavigationTexts::loginterval, "", NavField::loginterval, m.MsgNoLogIntervalEntered},
      {&NavigationTexts::loginterval, "0", NavField::loginterval, m.MsgNoLogIntervalEntered},
      {&NavigationTexts::interval, "0", NavField::interval, TrackIntervalCannotBeZeroText()},
      // The field and its range otherwise.
      {&NavigationTexts::griddist, "-5", NavField::griddist, range(NavField::griddist, "a number from 0.01 to 9999")},
      {&NavigationTexts::griddist, "1e9", NavField::griddist, range(NavField::griddist, "a number from 0.01 to 9999")},
      {&NavigationTexts::decimals, "99", NavField::decimals, range(NavField::decimals, "a whole number from 0 to 8")},
      {&NavigationTexts::decimals, "40000", NavField::decimals, range(NavField::decimals, "a whole number from 0 to 8")},
      {&NavigationTexts::decimals, "-5", NavField::decimals, range(NavField::decimals, "a whole number from 0 to 8")},
      {&NavigationTexts::decimals, "x", NavField::decimals, range(NavField::decimals, "a whole number from 0 to 8")},
      {&NavigationTexts::decimals, "2.5", NavField::decimals, range(NavField::decimals, "a whole number from 0 to 8")},
      {&NavigationTexts::accuracy, "32768", NavField::accuracy,
       range(NavField::accuracy, "a whole number from 0 to 32767")},
      {&NavigationTexts::offset, "1e9", NavField::offset, range(NavField::offset, "a whole number from -12 to 14")},
      {&NavigationTexts::offset, "?", NavField::offset, range(NavField::offset, "a whole number from -12 to 14")},
      {&NavigationTexts::testrate, "-2", NavField::testrate, range(NavField::testrate, "a whole number from 1 to 100")},
      {&NavigationTexts::testrate, "40000", NavField::testrate,
       range(NavField::testrate, "a whole number from 1 to 100")},
      {&NavigationTexts::vspeed, "1000", NavField::vspeed, range(NavField::vspeed, "a number from 0 to 999")},
      {&NavigationTexts::variation, "181", NavField::variation, range(NavField::variation, "a number from -180 to 180")},
      {&NavigationTexts::loginterval, "abc", NavField::loginterval,
       range(NavField::loginterval, "a whole number from 1 to 32767")},
      {&NavigationTexts::interval, "99999", NavField::interval,
       range(NavField::interval, "a whole number from 1 to 32767")},
      {&NavigationTexts::interval, "3.5", NavField::interval, range(NavField::interval, "a whole number from 1 to 32767")},
      {&NavigationTexts::margin, "0.5", NavField::margin, range(NavField::margin, "a number from 0.1 to 0.4")},
      {&NavigationTexts::autoscroll, "0", NavField::autoscroll,
       range(NavField::autoscroll, "a whole number from 1 to 200")},
      {&NavigationTexts::autoscroll, "", NavField::autoscroll, range(NavField::autoscroll, "a whole number from 1 to 200")},
  };
  for (const Case& c : cases) {
    // Starts again from good texts for each case, so an earlier bad value cannot be the one
    // refused.
    NavigationTexts t = goodTexts();
    t.*c.field = QLatin1String(c.typed);
    const NavigationCheck r = CheckNavigation(t, labelOf);
    EXPECT_EQ(r.field, c.refused) << c.typed;
    EXPECT_EQ(r.message, c.message) << c.typed;
    // The typed text must survive the check, so that the user can correct it.
    EXPECT_EQ(t.*c.field, QLatin1String(c.typed)) << "nothing replaced";
  }
  NavigationTexts t = goodTexts();
  // The counterpart of the refusals above: with nothing changed the check passes, so those
  // refusals came from the one altered field.
  EXPECT_EQ(CheckNavigation(t, labelOf).field, NavField::None);
}

// The first half puts most fields exactly on a limit, for instance 8 decimals, a track interval of
// 32767 and an offset of -12, to show that the limits themselves are accepted.
TEST(SetupNavigation, NumbersAreTakenAsTypedAndEmptyOnesAsTheirDefault) {
  NavigationTexts t = goodTexts();
  t.decimals = "8";
  t.testrate = "100";
  t.interval = "32767";
  t.offset = "-12";
  t.autoscroll = "200";
  t.margin = "0.1";
  NavigationCheck r = CheckNavigation(t, labelOf);
  // The numbers mean something only when no field was refused, so the test stops here otherwise
  // and prints the message.
  ASSERT_EQ(r.field, NavField::None) << r.message.toStdString();
  EXPECT_EQ(r.numbers.PositionDecimals, 8);
  EXPECT_EQ(r.numbers.TestInterval, 100);
  EXPECT_EQ(r.numbers.TrackInterval, 32767);
  EXPECT_EQ(r.numbers.LocalTime, -12);
  EXPECT_EQ(r.numbers.LogInterval, 1800);
  EXPECT_EQ(r.numbers.AutoScrollSpeed, 200);
  EXPECT_FLOAT_EQ(r.numbers.margin, 0.1f);
  EXPECT_FLOAT_EQ(r.numbers.GridDistance, 1.0f);
  // Empty decimals, accuracy and offset stand for their defaults.
  t = goodTexts();
  // Emptiness is judged after trimming, as the single blank in accuracy shows. Decimals come out
  // as 2 and the offset as 0, though goodTexts has 3 and 1, so these are real defaults and not
  // values left over.
  t.decimals = "";
  t.accuracy = " ";
  t.offset = "";
  r = CheckNavigation(t, labelOf);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_EQ(r.numbers.PositionDecimals, 2);
  EXPECT_EQ(r.numbers.ChartAccuracy, 100);
  EXPECT_EQ(r.numbers.LocalTime, 0);
}

// The separator drives both directions: 9.26 is written as "9,3", and "0,333" is read and tidied
// to "0,33".
TEST(SetupNavigation, CommaDecimalLocale) {
  shared().settings.DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(FixedText(9.26, 1), QStringLiteral("9,3"));
  EXPECT_EQ(CheckedMargin(QStringLiteral("0,333")), QStringLiteral("0,33"));
  EXPECT_EQ(SteppedOffset(QStringLiteral("3"), 1).value(), QStringLiteral("4"));
  NavigationTexts t = goodTexts();
  t.griddist = "1,5";
  t.vspeed = "10,5";
  // The trailing letter is what gets this refused. The same text without it passes just below, so
  // a number followed by other characters is not cut short and accepted.
  t.variation = "2.5x";
  NavigationCheck r = CheckNavigation(t, labelOf);
  EXPECT_EQ(r.field, NavField::variation);
  t.variation = "2.5";  // the full stop is read as the decimal point too
  r = CheckNavigation(t, labelOf);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_FLOAT_EQ(r.numbers.variation, 2.5f);
  t.variation = "2,5";
  t.margin = "0,3";
  r = CheckNavigation(t, labelOf);
  ASSERT_EQ(r.field, NavField::None);
  EXPECT_FLOAT_EQ(r.numbers.GridDistance, 1.5f);
  EXPECT_FLOAT_EQ(r.numbers.speed, 10.5f);
  EXPECT_FLOAT_EQ(r.numbers.variation, 2.5f);
  EXPECT_FLOAT_EQ(r.numbers.margin, 0.3f);
  // The deviation table follows the same decimal rule as the navigation fields.
  std::array<QString, 16> dev;
  dev.fill(QStringLiteral("0"));
  dev[1] = "-1,5";
  std::array<float, 16> out{};
  // -1 means that no box was refused; any other result is the index of the refused box.
  ASSERT_EQ(CheckDeviation(dev, out), -1);
  EXPECT_FLOAT_EQ(out[1], -1.5f);
  // The separator is shared state and no fixture resets it here, so it is put back for the tests
  // that follow, which type a full stop.
  shared().settings.DecimalSeparator = QLatin1Char('.');
}

// The argument is the position of the unit choice. The texts must match the ones
// LoadSystemSettings compares letter for letter, since "km" instead of "Km" would load with factor
// 1.
TEST(SetupNavigation, UnitFactors) {
  EXPECT_FLOAT_EQ(UnitFor(0).factor, 1.0f);
  EXPECT_EQ(UnitFor(0).units, QStringLiteral("Nm"));
  EXPECT_FLOAT_EQ(UnitFor(1).factor, 1.15078f);
  EXPECT_EQ(UnitFor(1).units, QStringLiteral("M"));
  EXPECT_FLOAT_EQ(UnitFor(2).factor, 1.852f);
  EXPECT_EQ(UnitFor(2).units, QStringLiteral("Km"));
}

// Both ends of the range, an empty box and a fraction are placed in the first four boxes, and all
// must pass together. Later only box 1 is spoiled, so the expected result is always its index, 1.
TEST(SetupDeviation, RangeIsPlusMinus360AndOnlyAnEmptyBoxIsZero) {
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
  EXPECT_FLOAT_EQ(out[3], 1.234f);
  for (const char* refused : {"360.5", "-361", "abc", "1e99", "3x"}) {
    texts[1] = QLatin1String(refused);
    // 7 is a marker that no box contains. If it is still in box 0 after a refusal, the results
    // were not written, even though box 0 itself was valid and comes before the refused one.
    out.fill(7);
    EXPECT_EQ(CheckDeviation(texts, out), 1) << refused;
    EXPECT_FLOAT_EQ(out[0], 7) << "nothing filled";
  }
}

// Thirty commands, numbered 0 to 29; with the separator and the chart choice they make the 32
// choices that the toolbar tests count on.
QStringList commandTexts() {
  QStringList t;
  for (int i = 0; i < 30; ++i) t << QStringLiteral("command %1").arg(i);
  return t;
}

// An entry's data is its position in the choice table: 0 is the separator, 1 the chart choice, and
// command n sits at n + 2. Stored ids are two lower, so the separator is -2, the chart choice -1
// and command 3 is 3.
TEST(SetupToolbar, ListsOfTheStartUpDefault) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  ASSERT_EQ(choices.size(), 32);
  std::vector<ListEntry> available, toolbar;
  FillToolbarLists(choices, settings::defaultToolbarIds(), settings::kDefaultToolbarPositions, available, toolbar);
  ASSERT_EQ(toolbar.size(), 21u);
  EXPECT_EQ(toolbar[0], (ListEntry{QStringLiteral("Select chart"), 1}));
  int placed = 0;
  for (const ListEntry& e : toolbar) {
    // Separators are skipped because they may appear on the toolbar and still stay available;
    // anything else must be in one list only.
    if (e.data == 0) continue;
    ++placed;
    for (const ListEntry& a : available) EXPECT_NE(a.data, e.data) << e.text.toStdString();
  }
  EXPECT_EQ(available.front(), (ListEntry{QStringLiteral("----"), 0}));
  // Each choice is either on the toolbar or available, and the separator counts once, as
  // available. A lost or doubled entry would break the sum of 32.
  EXPECT_EQ(int(available.size()) + placed, 32);
  // The ids come back as they went in, with the spare element.
  QVector<int16_t> ids = settings::defaultToolbarIds().mid(0, settings::kDefaultToolbarPositions);
  // ToolbarIds ends its list with an extra 0. Since 0 is also the id of the first command, that
  // last element is known by its position, not its value.
  ids << 0;
  EXPECT_EQ(ToolbarIds(toolbar), ids);
}

TEST(SetupToolbar, HandEditedListsLoseUnknownAndRepeatedIds) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  std::vector<ListEntry> available, toolbar;
  // Nine positions are read, so the final 0 is not taken as a command. The second 5 and the second
  // -1 are repeats, 40 lies past command 29, and -7 and -3 are below the separator's -2; both
  // separators stay. Two choices leave the available list, which takes it from 32 to 30.
  FillToolbarLists(choices, {5, 5, 40, -7, -1, -1, -3, -2, -2, 0}, 9, available, toolbar);
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{5, -1, -2, -2, 0}));
  EXPECT_EQ(available.size(), 30u);
  // A count beyond the list stops at its end.
  FillToolbarLists(choices, {3}, 50, available, toolbar);
  // Fifty positions are claimed but one id is there, so only command 3 is placed, followed by the
  // spare 0.
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{3, 0}));
}

TEST(SetupToolbar, AddingAndTakingOff) {
  const QStringList choices = ChoiceTable(QStringLiteral("Select chart"), commandTexts());
  std::vector<ListEntry> available, toolbar;
  // A count of 0 gives an empty toolbar, although the list holds its spare element.
  FillToolbarLists(choices, {0}, 0, available, toolbar);
  // The separator can be added again and again.
  AddToToolbar(available, toolbar, 0, -1);
  // The first number is the position in the available list, the second the chosen toolbar entry;
  // -1 there means none, and the entry goes to the end.
  AddToToolbar(available, toolbar, 0, -1);
  EXPECT_EQ(available.size(), 32u);
  // A command leaves the available list; inserted before the chosen entry.
  AddToToolbar(available, toolbar, 5, 1);  // command 3
  // The available list was still complete, so position 5 held data 5, which is id 3. It went in
  // before toolbar position 1, between the two separators.
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{-2, 3, -2, 0}));
  EXPECT_EQ(available.size(), 31u);
  // Taken off, it goes back at the end; a separator just goes.
  TakeOffToolbar(available, toolbar, 1);
  // Because returned entries are appended, position and data in the available list no longer match
  // after this.
  EXPECT_EQ(available.back().data, 5);
  TakeOffToolbar(available, toolbar, 0);
  EXPECT_EQ(available.size(), 32u);
  EXPECT_EQ(ToolbarIds(toolbar), (QVector<int16_t>{-2, 0}));
  // Nothing chosen: nothing happens.
  AddToToolbar(available, toolbar, -1, -1);
  // Position 7 is past the end of a toolbar with one entry and must be ignored like -1.
  TakeOffToolbar(available, toolbar, 7);
  EXPECT_EQ(toolbar.size(), 1u);
}

// 29 elements are the 28 positions and the spare one. The slices cover 9, 8 and 11 positions, 28
// together; the 0 in the second slice is a real command and not the spare.
TEST(SetupToolbar, DefaultButtonHasTwentyEightPositions) {
  const QVector<int16_t> ids = DefaultButtonList();
  ASSERT_EQ(ids.size(), 29);
  EXPECT_EQ(ids.mid(0, 9), (QVector<int16_t>{-1, 1, 14, 15, 16, 17, 26, 12, 27}));
  EXPECT_EQ(ids.mid(9, 8), (QVector<int16_t>{-2, 11, 25, -2, 13, 18, 0, 4}));
  EXPECT_EQ(ids.mid(17, 11), (QVector<int16_t>{-2, 20, 21, -2, 5, 6, -2, 7, 3, -2, 29}));
}

using GraphTexts = std::array<std::array<QString, 4>, 3>;

// The four texts of a graph are interval, minimum, maximum and period, in that order. The defaults
// for the second and third graph are valid, so a test needs to spell out only the graph it is
// about.
GraphTexts graphs(std::array<QString, 4> g0, std::array<QString, 4> g1 = {"1", "0", "10", "1"},
                  std::array<QString, 4> g2 = {"1", "0", "10", "1"}) {
  return {g0, g1, g2};
}

// The count is the period in hours times 60, divided by the interval in minutes and rounded: 24
// hours at 5 minutes is 1440 / 5 = 288, and 60 / 7 = 8.57 gives 9.
TEST(SetupGraphs, PointsOfIntervalAndPeriod) {
  EXPECT_EQ(GraphPoints(1, 1), 60);
  EXPECT_EQ(GraphPoints(7, 1), 9);  // 8.57
  EXPECT_EQ(GraphPoints(8, 1), 8);  // 7.5, halves to even
  EXPECT_EQ(GraphPoints(5, 24), 288);
}

// Puts graph and field numbers into the message, so the expected texts show that both were passed
// on correctly.
QString graphLabel(int g, int f) { return QStringLiteral("G%1F%2").arg(g).arg(f); }

// A field of -1 marks a case that must pass. When the minimum is not below the maximum, the
// minimum, field 1, is the one refused. A blank maximum counts as 0, so it fails against a minimum
// of 0 but passes against -5.
TEST(SetupGraphs, ChecksOfEachGraph) {
  const auto& m = shared().texts;
  struct Case {
    const char* name;
    std::array<QString, 4> g1;
    int field;
    QString message;
  };
  const Case cases[] = {
      {"blank interval stands for 1", {"", "0", "10", "1"}, -1, {}},
      {"blank maximum stands for 0", {"1", "0", "", "1"}, 1, m.MsgMinimumHasToBeLess},
      {"blank maximum under a negative minimum", {"1", "-5", "", "1"}, -1, {}},
      {"minimum equal to maximum", {"1", "3", "3", "1"}, 1, m.MsgMinimumHasToBeLess},
      {"interval 0", {"0", "0", "10", "1"}, 0, m.MsgIntervalCannotBeZero},
      {"negative interval", {"-5", "0", "10", "1"}, 0, "G1F0 must be a whole number from 1 to 1440."},
      {"interval of letters", {"x", "0", "10", "1"}, 0, "G1F0 must be a whole number from 1 to 1440."},
      {"half an interval", {"2.5", "0", "10", "1"}, 0, "G1F0 must be a whole number from 1 to 1440."},
      {"period 0", {"1", "0", "10", "0"}, 3, m.MsgPeriodeCannotBeZero},
      {"negative period", {"1", "0", "10", "-24"}, 3, "G1F3 must be a whole number from 1 to 8760."},
      {"period beyond a year", {"1", "0", "10", "8761"}, 3, "G1F3 must be a whole number from 1 to 8760."},
      {"maximum beyond 16 bits", {"1", "0", "40000", "1"}, 2, "G1F2 must be a whole number from -32768 to 32767."},
  };
  for (const Case& c : cases) {
    // The case goes into the middle graph, with good ones on both sides, so the check has to get
    // past graph 0 and report index 1 rather than a fixed one.
    GraphTexts t = graphs({"1", "0", "10", "1"}, c.g1);
    const GraphCheck r = CheckGraphs(t, graphLabel);
    EXPECT_EQ(r.graph, c.field < 0 ? -1 : 1) << c.name;
    EXPECT_EQ(r.field, c.field) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
  // "4,0" is accepted as the whole number 4: the comma is read as a decimal point, and decimals
  // that are zero do no harm, unlike the "2.5" refused above.
  GraphTexts t = graphs({"2", "-5", "0", "4,0"});
  GraphCheck r = CheckGraphs(t, graphLabel);
  ASSERT_EQ(r.graph, -1);
  EXPECT_EQ(r.values[0].interval, 2);
  EXPECT_EQ(r.values[0].min, -5);
  EXPECT_EQ(r.values[0].max, 0);
  EXPECT_EQ(r.values[0].period, 4);
  // Blank boxes stand for their defaults.
  t = graphs({"", "-1", "", ""});
  // The minimum has to be -1 here, because the blank maximum becomes 0 and must stay above it. The
  // blank period becomes 24 hours, not 1.
  r = CheckGraphs(t, graphLabel);
  ASSERT_EQ(r.graph, -1);
  EXPECT_EQ(r.values[0].interval, 1);
  EXPECT_EQ(r.values[0].max, 0);
  EXPECT_EQ(r.values[0].period, 24);
}

// Samples run from oldest to newest. Growing from 3 to 5 puts two zeros in front, so the newest
// stays last; shrinking to 2 drops from the front, which removes the zeros and the 1. Resizing to
// the present length changes nothing.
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
