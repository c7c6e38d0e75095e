/*
 * Holds the rules behind the set-up windows, apart from any widget: typed texts go in, and checked
 * numbers, lists or a refusal come out. The navigation and graph checks stop at the first bad
 * field and report which one it is with a message for the user. The toolbar functions work on a
 * pair of lists, available and placed, whose entries carry an index into the choice table; a
 * stored id is that index minus 2. The rest sizes the graph histories and reads the vessel
 * picture.
 */
#include "store/setup/setuplogic.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/paths/winpath.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw::setup {

QString FieldNumber(double value, int digits) { return WithLocaleSeparator(QString::number(value, 'g', digits)); }

QString FixedText(double value, int decimals) { return FixedNumberText(value, decimals); }

// ---- navigation set-up ----------------------------------------------------------------

std::optional<double> SetupFieldNumber(const QString& text, const NumberRange& range, std::optional<double> whenEmpty) {
  if (text.trimmed().isEmpty()) return whenEmpty;
  return TypedNumberIn(text, range);
}

// Tidies a usable margin to two decimals. Unusable text comes back as typed, so the user can
// correct it and CheckNavigation still gets to refuse it.
QString CheckedMargin(const QString& text) {
  if (const auto v = TypedNumberIn(text, kMarginRange)) return FixedText(*v, 2);
  return text;
}

QString CheckedAutoScrollSpeed(const QString& text) {
  // int() cuts a fraction off rather than rounding it.
  if (const auto v = TypedNumberIn(text, kAutoScrollSpeedRange)) return QString::number(int(*v));
  return text;
}

// Returns nullopt when the offset already stands at the limit in the direction of the step: 12
// cannot go up but can go down to 11. The limit is tested on the value before the step.
std::optional<QString> SteppedOffset(const QString& text, int step) {
  const double v = Val(text);
  if (step < 0 && !(v > -12)) return std::nullopt;
  if (step > 0 && !(v < 12)) return std::nullopt;
  return NumberToFieldText(v + step);
}

// Takes the fields in a fixed order and returns at the first refusal, so the user gets one message
// at a time. The numbers are filled in only after the last check; after a refusal they still have
// their initial values and must not be used.
NavigationCheck CheckNavigation(const NavigationTexts& t, const std::function<QString(NavField)>& labelOf) {
  const auto& m = shared().texts;
  NavigationCheck r;
  NavigationNumbers& n = r.numbers;
  // Returns a copy of r with field and message set, which lets each check refuse in a single
  // return statement.
  auto refuse = [&](NavField f, const QString& message) {
    r.field = f;
    r.message = message;
    return r;
  };
  auto outOfRange = [&](NavField f, const NumberRange& range) {
    return refuse(f, TypedNumberRefusalText(labelOf ? labelOf(f) : QString(), range));
  };

  // The window's own words where they name the fault; the field and its range otherwise.
  if (!IsNumeric(t.griddist)) return refuse(NavField::griddist, m.MsgGridDistanceMutsBeNumeric);
  // Zero is tested before the range so that it gets its own message instead of the general one
  // about the range.
  if (TypedNumberIsZero(t.griddist)) return refuse(NavField::griddist, m.MsgGriddistanceCannotBeZero);
  const auto grid = TypedNumberIn(t.griddist, kGridDistanceRange);
  if (!grid) return outOfRange(NavField::griddist, kGridDistanceRange);
  // A blank field is accepted here and stands for 2 decimals; likewise accuracy falls back to 100
  // and offset to 0.
  const auto decimals = SetupFieldNumber(t.decimals, kDecimalsRange, 2);
  if (!decimals) return outOfRange(NavField::decimals, kDecimalsRange);
  const auto accuracy = SetupFieldNumber(t.accuracy, kAccuracyRange, 100);
  if (!accuracy) return outOfRange(NavField::accuracy, kAccuracyRange);
  const auto offset = SetupFieldNumber(t.offset, kLocalTimeRange, 0);
  if (!offset) return outOfRange(NavField::offset, kLocalTimeRange);
  if (TypedNumberIsZero(t.testrate)) return refuse(NavField::testrate, m.MsgTestintervalCannotBeZero);
  const auto testrate = TypedNumberIn(t.testrate, kTestRateRange);
  if (!testrate) return outOfRange(NavField::testrate, kTestRateRange);
  if (!IsNumeric(t.vspeed)) return refuse(NavField::vspeed, m.MsgSpeedNotNumeric);
  const auto speed = TypedNumberIn(t.vspeed, kPlanSpeedRange);
  if (!speed) return outOfRange(NavField::vspeed, kPlanSpeedRange);
  if (!IsNumeric(t.variation)) return refuse(NavField::variation, m.MsgVariationNotNumeric);
  const auto variation = TypedNumberIn(t.variation, kVariationRange);
  if (!variation) return outOfRange(NavField::variation, kVariationRange);
  if (t.loginterval.trimmed().isEmpty() || TypedNumberIsZero(t.loginterval))
    return refuse(NavField::loginterval, m.MsgNoLogIntervalEntered);
  const auto loginterval = TypedNumberIn(t.loginterval, kSecondsRange);
  if (!loginterval) return outOfRange(NavField::loginterval, kSecondsRange);
  if (TypedNumberIsZero(t.interval)) return refuse(NavField::interval, TrackIntervalCannotBeZeroText());
  const auto interval = TypedNumberIn(t.interval, kSecondsRange);
  if (!interval) return outOfRange(NavField::interval, kSecondsRange);
  const auto margin = TypedNumberIn(t.margin, kMarginRange);
  if (!margin) return outOfRange(NavField::margin, kMarginRange);
  const auto autoscroll = TypedNumberIn(t.autoscroll, kAutoScrollSpeedRange);
  if (!autoscroll) return outOfRange(NavField::autoscroll, kAutoScrollSpeedRange);

  // Every range above lies within what these hold.
  n.GridDistance = float(*grid);
  n.PositionDecimals = int16_t(*decimals);
  n.ChartAccuracy = int16_t(*accuracy);
  n.LocalTime = int16_t(*offset);
  n.TestInterval = int16_t(*testrate);
  n.speed = float(*speed);
  n.variation = float(*variation);
  n.LogInterval = int16_t(*loginterval);
  n.TrackInterval = int16_t(*interval);
  n.margin = float(*margin);
  n.AutoScrollSpeed = int16_t(*autoscroll);
  return r;
}

// The factor is the number of units in one nautical mile, so 10 nautical miles are 18.52 Km. Any
// option other than 1 or 2 gives nautical miles.
UnitChoice UnitFor(int option) {
  switch (option) {
    case 1:
      return {1.15078f, QStringLiteral("M")};
    case 2:
      return {1.852f, QStringLiteral("Km")};
    default:
      return {1.0f, QStringLiteral("Nm")};
  }
}

// ---- deviation table --------------------------------------------------------------------

int CheckDeviation(const std::array<QString, 16>& texts, std::array<float, 16>& out) {
  // Values are gathered in a local array so that `out` stays untouched when a text is refused. The
  // result is the index of the first bad text, or -1 when all 16 pass; a blank text counts as 0.
  std::array<float, 16> values{};
  for (int i = 0; i < 16; ++i) {
    const auto v = SetupFieldNumber(texts[size_t(i)], kDeviationRange, 0);
    if (!v) return i;
    values[size_t(i)] = float(*v);
  }
  out = values;
  return -1;
}

// ---- toolbar ----------------------------------------------------------------------------

QStringList ChoiceTable(const QString& selectChart, const QStringList& commandTexts) {
  // Position in this table is id + 2: the separator (-2) stands at 0, the chart list (-1) at 1,
  // and commands 0 to 29 at 2 to 31.
  QStringList t{QStringLiteral("----"), selectChart};
  // value(i) gives an empty string past the end, so the table has 32 entries even if fewer texts
  // are passed.
  for (int i = 0; i < 30; ++i) t << commandTexts.value(i);
  return t;
}

void FillToolbarLists(const QStringList& choices, const QVector<int16_t>& ids, int count,
                      std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar) {
  available.clear();
  toolbar.clear();
  // Everything starts as available, and the loop below takes out what the toolbar uses. With ids
  // {-1, 1, -2, 1} and count 4, the toolbar gets entries 1, 3 and 0; the second 1 is dropped, and
  // available lacks 1 and 3.
  for (int i = 0; i < choices.size(); ++i) available.push_back({choices[i], i});
  // The stored count may disagree with the stored ids, so it is held to what can be read.
  count = std::clamp<int>(count, 0, int(ids.size()));
  std::vector<bool> placed(size_t(choices.size()), false);
  for (int p = 0; p < count; ++p) {
    const int id = ids[p];
    if (id < -2 || id > 29) continue;  // nothing here, or an id of no command
    const int data = id + 2;
    if (data >= choices.size()) continue;
    // The separator, entry 0, skips this block: it may be placed many times and stays available.
    if (data > 0) {
      // A command or the chart list stands once; a repeat from a hand-edited store is dropped.
      if (placed[size_t(data)]) continue;
      placed[size_t(data)] = true;
      const auto it =
          std::find_if(available.begin(), available.end(), [data](const ListEntry& e) { return e.data == data; });
      if (it != available.end()) available.erase(it);
    }
    toolbar.push_back({choices[data], data});
  }
}

// An index outside `available` changes nothing, while a `before` outside the toolbar means the
// end. Row 0 of `available` is never removed because it is the separator: FillToolbarLists puts it
// first, and TakeOffToolbar only adds at the end.
void AddToToolbar(std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar, int from, int before) {
  if (from < 0 || from >= int(available.size())) return;
  const ListEntry e = available[size_t(from)];
  if (before < 0 || before >= int(toolbar.size()))
    toolbar.push_back(e);
  else
    toolbar.insert(toolbar.begin() + before, e);
  if (from != 0) available.erase(available.begin() + from);
}

void TakeOffToolbar(std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar, int index) {
  if (index < 0 || index >= int(toolbar.size())) return;
  const ListEntry e = toolbar[size_t(index)];
  // A separator never left `available`, so returning it would double it. Other entries go to the
  // end of the list, not back to their place in the table.
  if (e.data != 0) available.push_back(e);
  toolbar.erase(toolbar.begin() + index);
}

QVector<int16_t> ToolbarIds(const std::vector<ListEntry>& toolbar) {
  // One extra element stays 0 behind the ids, the same closing 0 that DefaultButtonList has.
  // Readers need the count of real entries beside it.
  QVector<int16_t> ids(int(toolbar.size()) + 1, 0);
  for (size_t p = 0; p < toolbar.size(); ++p) ids[int(p)] = int16_t(toolbar[p].data - 2);
  return ids;
}

QVector<int16_t> DefaultButtonList() {
  // -2 stands for a separator and -1 for the chart list. The final 0 closes the list, while the 0
  // before the 4 is a real command.
  return {-1, 1, 14, 15, 16, 17, 26, 12, 27, -2, 11, 25, -2, 13, 18, 0, 4, -2, 20, 21, -2, 5, 6, -2, 7, 3, -2, 29, 0};
}

// ---- graphs -----------------------------------------------------------------------------

GraphCheck CheckGraphs(const std::array<std::array<QString, 4>, 3>& texts,
                       const std::function<QString(int, int)>& labelOf) {
  const auto& m = shared().texts;
  // The four fields are interval, minimum, maximum and period, in that order here, in kRanges and
  // in the texts.
  static constexpr double kDefaults[4] = {1, 0, 0, 24};
  static constexpr NumberRange kRanges[4] = {kGraphIntervalRange, kGraphAxisRange, kGraphAxisRange,
                                             kGraphPeriodRange};
  GraphCheck r;
  // Each graph is stored as soon as it passes, so a refusal of the third leaves the first two
  // filled in; the values are complete only if nothing was refused.
  for (int g = 0; g < 3; ++g) {
    const auto& t = texts[size_t(g)];
    auto refuse = [&](int field, const QString& message) {
      r.graph = g;
      r.field = field;
      r.message = message;
      return r;
    };
    int16_t v[4] = {};
    for (int f = 0; f < 4; ++f) {
      const QString& text = t[size_t(f)];
      // The history is sized from the interval and the period: 0 of either is said as such.
      if ((f == 0 || f == 3) && TypedNumberIsZero(text))
        return refuse(f, f == 0 ? m.MsgIntervalCannotBeZero : m.MsgPeriodeCannotBeZero);
      const auto n = SetupFieldNumber(text, kRanges[f], kDefaults[f]);
      if (!n) return refuse(f, TypedNumberRefusalText(labelOf ? labelOf(g, f) : QString(), kRanges[f]));
      v[f] = int16_t(*n);
    }
    // The whole numbers are compared, after the cast. Equal limits are refused too, so leaving
    // both blank fails as 0 and 0.
    if (v[1] >= v[2]) return refuse(1, m.MsgMinimumHasToBeLess);
    r.values[size_t(g)] = {v[0], v[1], v[2], v[3]};
  }
  return r;
}

// With the interval in minutes and the period in hours, 5 and 24 give 60 / 5 * 24 = 288 points.
// Raising the interval to at least 1 prevents a division by zero. The 60.0 matters: in whole
// numbers an interval of 7 would give 8 * 24 = 192 instead of about 205.7.
int GraphPoints(int interval, int period) {
  if (interval < 1) interval = 1;
  if (period < 0) period = 0;
  return int(RoundToWhole(60.0 / interval * period));
}

// Changes the length at the front so that the values at the end stay: {1, 2, 3} becomes {2, 3} at
// size 2 and {0, 0, 1, 2, 3} at size 5.
void ResizeHistory(std::vector<float>& history, size_t size) {
  if (history.size() == size) return;
  if (history.size() > size) {
    history.erase(history.begin(), history.begin() + std::ptrdiff_t(history.size() - size));
  } else {
    history.insert(history.begin(), size - history.size(), 0.0f);
  }
}

// Returns a null image on failure and only then writes `reason`, so callers should test the image
// and not the text.
QImage ReadVesselPicture(const QString& path, QString& reason) {
  const QString named = path.trimmed();
  const QString found = paths::resolveExisting(named);
  // If no existing file is found, the name is opened as given, so that the failure supplies an
  // error text for the user.
  QFile file(found.isEmpty() ? named : found);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
    return {};
  }
  QImageReader reader(&file);
  QImage picture = reader.read();
  if (picture.isNull()) reason = reader.errorString();
  return picture;
}

}  // namespace bw::setup
