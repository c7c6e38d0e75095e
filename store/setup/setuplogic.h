#pragma once
// What the setup windows compute, apart from their widgets: the field checks, the values
// they store, the toolbar lists, the status-bar flags and the history graphs.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "store/typednumber.h"

namespace bw::setup {

// ---- numbers ------------------------------------------------------------------------

// A number as a field shows it: up to `digits` significant digits, the locale's separator.
QString FieldNumber(double value, int digits = 7);
// A number with a fixed count of decimals ("#0.0", "#0.00"), the locale's separator.
QString FixedText(double value, int decimals);

// ---- navigation set-up --------------------------------------------------------------

// The vessel picture at `path` as the chart window reads it (a stored Windows path and the
// case of its name found). A null image when it cannot be used, with `reason` saying why
// (no such file, no permission, not a picture Qt reads).
QImage ReadVesselPicture(const QString& path, QString& reason);

// A field of a set-up window: the number typed when it lies within `range`; for an empty
// field the value the window gives it (`whenEmpty`), none when an empty field means nothing.
std::optional<double> SetupFieldNumber(const QString& text, const NumberRange& range,
                                       std::optional<double> whenEmpty = std::nullopt);

// What the navigation set-up's fields can hold, from the settings and columns they go to.
inline constexpr NumberRange kGridDistanceRange{0.01, 9999, false};  // shown with two decimals
inline constexpr NumberRange kDecimalsRange{0, 8, true};
inline constexpr NumberRange kAccuracyRange{0, 32767, true};  // pixels, a 16-bit setting
inline constexpr NumberRange kLocalTimeRange{-12, 14, true};  // the zones of the world, whole hours
inline constexpr NumberRange kTestRateRange{1, 100, true};    // lines a second of a test file
inline constexpr NumberRange kPlanSpeedRange{0, 999, false};
inline constexpr NumberRange kVariationRange{-180, 180, false};
inline constexpr NumberRange kSecondsRange{1, 32767, true};  // a 16-bit column of seconds
inline constexpr NumberRange kMarginRange{0.1, 0.4, false};
inline constexpr NumberRange kAutoScrollSpeedRange{1, 200, true};

// The margin field left: 0.1 to 0.4 is shown with two decimals; anything else stays as
// typed, for OK to refuse in words.
QString CheckedMargin(const QString& text);
// The auto-scroll speed field left: a whole 1 to 200 is shown as such; anything else
// stays as typed.
QString CheckedAutoScrollSpeed(const QString& text);
// "<" and ">" beside the local-time offset: the new text, or empty when the offset is
// already at -12 or 12.
std::optional<QString> SteppedOffset(const QString& text, int step);

// The texts of the set-up's checked fields.
struct NavigationTexts {
  QString griddist, decimals, accuracy, offset, testrate, vspeed, variation, loginterval, interval, autoscroll,
      margin;
};
enum class NavField {
  None,
  griddist,
  decimals,
  accuracy,
  offset,
  testrate,
  vspeed,
  variation,
  loginterval,
  interval,
  autoscroll,
  margin
};

// The numbers the set-up stores, read from the checked texts.
struct NavigationNumbers {
  float GridDistance = 0;
  int16_t TestInterval = 0, TrackInterval = 0, LocalTime = 0, LogInterval = 0;
  int16_t PositionDecimals = 0, ChartAccuracy = 0, AutoScrollSpeed = 0;
  float speed = 0;      // as typed, in the chosen unit
  float variation = 0;  // as typed, its sign from the E/W choice
  float margin = 0;
};

struct NavigationCheck {
  NavField field = NavField::None;  // the refused field; None when all passed
  QString message;
  NavigationNumbers numbers;
};

// Checks every field: each takes the number typed or is refused, the message naming it by
// `labelOf` with its range (or the window's own words where they name the fault: a grid
// distance that is no number or 0, a test rate or interval of 0, no log interval). An empty
// decimals, accuracy or offset field stands for its default (2, 100, 0). Nothing is changed
// in the texts.
NavigationCheck CheckNavigation(const NavigationTexts& t, const std::function<QString(NavField)>& labelOf);

// The unit chosen by the option buttons: factor from nautical miles and its word.
struct UnitChoice {
  float factor;
  QString units;
};
UnitChoice UnitFor(int option);  // 0 "Nm", 1 "M", 2 "Km"

// ---- deviation table ----------------------------------------------------------------

inline constexpr NumberRange kDeviationRange{-360, 360, false};
// Checks the sixteen texts in order; an empty one is 0. Returns the index of the first
// text that is no number within -360..360, or -1 when all passed and `out` is filled.
int CheckDeviation(const std::array<QString, 16>& texts, std::array<float, 16>& out);

// ---- colours and widths -------------------------------------------------------------

// A line width in pixels: the pens draw from 1 to 50 (the settings keep no 0).
inline constexpr int32_t kMaxLineWidth = 50;
inline constexpr NumberRange kLineWidthRange{1, kMaxLineWidth, true};

// ---- toolbar ------------------------------------------------------------------------

struct ListEntry {
  QString text;
  int data = 0;  // the button id plus 2: 0 separator, 1 chart list, 2..31 commands
  bool operator==(const ListEntry&) const = default;
};

// The 32 choices: "----", the chart-list word, the 30 command texts.
QStringList ChoiceTable(const QString& selectChart, const QStringList& commandTexts);
// The two lists of the toolbar set-up for the first `count` ids: what is left to choose,
// and the toolbar in order. Ids outside -3..29, and a command or the chart list standing a
// second time, are skipped.
void FillToolbarLists(const QStringList& choices, const QVector<int16_t>& ids, int count,
                      std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar);
// ">>": adds available[from] before toolbar[before] (at the end when before is -1);
// the separator at the top of the available list stays there.
void AddToToolbar(std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar, int from, int before);
// "<<": takes toolbar[index] off; a command or the chart list goes back to the end of
// the available list.
void TakeOffToolbar(std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar, int index);
// The ids of the composed toolbar, with the spare element at the end.
QVector<int16_t> ToolbarIds(const std::vector<ListEntry>& toolbar);
// The list of the "Default" button: 28 positions and the spare element.
QVector<int16_t> DefaultButtonList();

// ---- graphs -------------------------------------------------------------------------

struct GraphValues {
  int16_t interval = 0, min = 0, max = 0, period = 0;
};
struct GraphCheck {
  int graph = -1;  // the refused graph, -1 when all passed
  int field = -1;  // 0 interval, 1 minimum, 2 maximum, 3 period
  QString message;
  std::array<GraphValues, 3> values{};
};
// What the graph fields hold: the interval divides an hour's minutes into samples (at most
// a day apart), the period is hours of samples (at most a year), the axis ends are 16-bit.
inline constexpr NumberRange kGraphIntervalRange{1, 1440, true};
inline constexpr NumberRange kGraphAxisRange{-32768, 32767, true};
inline constexpr NumberRange kGraphPeriodRange{1, 8760, true};
// Checks all three graphs (interval, min, max, period texts of each); an empty text stands
// for its default (1, 0, 0, 24). A refusal names the field by `labelOf(graph, field)` and
// its range, or in the window's own words (an interval or period of 0, a minimum not below
// the maximum). Nothing is stored here.
GraphCheck CheckGraphs(const std::array<std::array<QString, 4>, 3>& texts,
                       const std::function<QString(int, int)>& labelOf);
// Samples shown for an interval (minutes) and a period (hours): 60 / interval x period,
// rounded; the history holds one element more.
int GraphPoints(int interval, int period);
// Resizes a history to `size` samples keeping the newest at the end: a longer one gets
// zeros before its oldest sample, a shorter one loses its oldest.
void ResizeHistory(std::vector<float>& history, size_t size);

}  // namespace bw::setup
