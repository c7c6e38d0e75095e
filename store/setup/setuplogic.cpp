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

namespace {

template <typename T>
std::optional<T> WholeOf(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Checked before rounding, so that no huge value reaches the conversion.
  if (value < double(std::numeric_limits<T>::min()) - 0.5 || value > double(std::numeric_limits<T>::max()) + 0.5)
    return std::nullopt;
  const long long w = RoundToWhole(value);
  if (w < std::numeric_limits<T>::min() || w > std::numeric_limits<T>::max()) return std::nullopt;
  return T(w);
}

bool FitsSingle(double v) { return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max()); }

}  // namespace

std::optional<int16_t> Whole16(double value) { return WholeOf<int16_t>(value); }
std::optional<int32_t> Whole32(double value) { return WholeOf<int32_t>(value); }

QString FieldNumber(double value, int digits) { return WithLocaleSeparator(QString::number(value, 'g', digits)); }

QString FixedText(double value, int decimals) { return FixedNumberText(value, decimals); }

// ---- navigation set-up ----------------------------------------------------------------

QString CheckedMargin(const QString& text, float stored) {
  const double v = ParseLocaleNumber(text);
  if (v >= 0.1 && v <= 0.4) return FixedText(v, 2);
  return FixedText(stored, 2);
}

QString CheckedAutoScrollSpeed(const QString& text, int16_t stored) {
  const auto v = Whole32(ParseLocaleNumber(text));
  if (v && *v >= 1 && *v <= 200) return QString::number(*v);
  // The stored speed is checked the same way, so the field never keeps a bad value.
  return QString::number(std::clamp<int>(stored, 1, 200));
}

std::optional<QString> SteppedOffset(const QString& text, int step) {
  const double v = Val(text);
  if (step < 0 && !(v > -12)) return std::nullopt;
  if (step > 0 && !(v < 12)) return std::nullopt;
  return NumberToFieldText(v + step);
}

NavigationCheck CheckNavigation(NavigationTexts& t) {
  const auto& m = shared().texts;
  NavigationCheck r;
  NavigationNumbers& n = r.numbers;
  auto refuse = [&](NavField f, const QString& message) {
    r.field = f;
    r.message = message;
    return r;
  };
  // A whole number of 16 bits from a reading of the field.
  auto whole = [&](double v, int16_t& out) {
    const auto w = Whole16(v);
    if (w) out = *w;
    return w.has_value();
  };

  if (!IsNumeric(t.griddist)) return refuse(NavField::griddist, m.MsgGridDistanceMutsBeNumeric);
  if (!IsNumeric(t.decimals)) t.decimals = QStringLiteral("2");
  if (!IsNumeric(t.accuracy)) t.accuracy = QStringLiteral("100");
  if (!IsNumeric(t.offset)) t.offset = QStringLiteral("0");
  const double grid = ParseLocaleNumber(t.griddist);
  if (grid == 0) return refuse(NavField::griddist, m.MsgGriddistanceCannotBeZero);
  if (!FitsSingle(grid)) return refuse(NavField::griddist, ValueOutOfRangeText());
  n.GridDistance = float(grid);
  if (!whole(Val(t.testrate), n.TestInterval)) return refuse(NavField::testrate, ValueOutOfRangeText());
  // The test reader divides by it: below 1 is as good as none.
  if (n.TestInterval < 1) return refuse(NavField::testrate, m.MsgTestintervalCannotBeZero);
  if (!IsNumeric(t.vspeed)) return refuse(NavField::vspeed, m.MsgSpeedNotNumeric);
  if (!FitsSingle(ParseLocaleNumber(t.vspeed))) return refuse(NavField::vspeed, ValueOutOfRangeText());
  if (!IsNumeric(t.variation)) return refuse(NavField::variation, m.MsgVariationNotNumeric);
  if (!FitsSingle(ParseLocaleNumber(t.variation))) return refuse(NavField::variation, ValueOutOfRangeText());
  if (!IsNumeric(t.loginterval)) t.loginterval = QStringLiteral("0");
  if (!whole(Val(t.loginterval), n.LogInterval)) return refuse(NavField::loginterval, ValueOutOfRangeText());
  if (n.LogInterval < 1) return refuse(NavField::loginterval, m.MsgNoLogIntervalEntered);

  // The fields the checks above leave alone must still fit their settings.
  if (!whole(Val(t.interval), n.TrackInterval)) return refuse(NavField::interval, ValueOutOfRangeText());
  if (n.TrackInterval < 1) return refuse(NavField::interval, TrackIntervalCannotBeZeroText());
  if (!whole(Val(t.offset), n.LocalTime)) return refuse(NavField::offset, ValueOutOfRangeText());
  if (!whole(ParseLocaleNumber(t.accuracy), n.ChartAccuracy)) return refuse(NavField::accuracy, ValueOutOfRangeText());
  // Positions are shown with at most eight decimals.
  const double decimals = ParseLocaleNumber(t.decimals);
  const int16_t held = decimals < 0 ? 0 : decimals > 8 ? 8 : Whole16(decimals).value_or(0);
  if (QString::number(held) != t.decimals.trimmed()) t.decimals = QString::number(held);
  n.PositionDecimals = held;
  // The speed field is checked when it is left; OK may come first.
  t.autoscroll = CheckedAutoScrollSpeed(t.autoscroll, shared().settings.AutoScrollSpeed);
  n.AutoScrollSpeed = int16_t(t.autoscroll.toInt());
  n.speed = float(ParseLocaleNumber(t.vspeed));
  n.variation = float(ParseLocaleNumber(t.variation));
  return r;
}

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

int CheckDeviation(std::array<QString, 16>& texts, std::array<float, 16>& out) {
  std::array<float, 16> values{};
  for (int i = 0; i < 16; ++i) {
    if (!IsNumeric(texts[size_t(i)])) texts[size_t(i)] = QStringLiteral("0");
    const double v = ParseLocaleNumber(texts[size_t(i)]);
    if (!(v >= -360 && v <= 360)) return i;
    values[size_t(i)] = float(v);
  }
  out = values;
  return -1;
}

// ---- colours and widths -----------------------------------------------------------------

int32_t WidthFromText(const QString& text) {
  const double v = Val(text);
  if (!std::isfinite(v) || v <= 0) return 0;
  if (v >= kMaxLineWidth) return kMaxLineWidth;
  return int32_t(RoundToWhole(v));
}

// ---- toolbar ----------------------------------------------------------------------------

QStringList ChoiceTable(const QString& selectChart, const QStringList& commandTexts) {
  QStringList t{QStringLiteral("----"), selectChart};
  for (int i = 0; i < 30; ++i) t << commandTexts.value(i);
  return t;
}

void FillToolbarLists(const QStringList& choices, const QVector<int16_t>& ids, int count,
                      std::vector<ListEntry>& available, std::vector<ListEntry>& toolbar) {
  available.clear();
  toolbar.clear();
  for (int i = 0; i < choices.size(); ++i) available.push_back({choices[i], i});
  count = std::clamp<int>(count, 0, int(ids.size()));
  std::vector<bool> placed(size_t(choices.size()), false);
  for (int p = 0; p < count; ++p) {
    const int id = ids[p];
    if (id < -2 || id > 29) continue;  // nothing here, or an id of no command
    const int data = id + 2;
    if (data >= choices.size()) continue;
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
  if (e.data != 0) available.push_back(e);
  toolbar.erase(toolbar.begin() + index);
}

QVector<int16_t> ToolbarIds(const std::vector<ListEntry>& toolbar) {
  QVector<int16_t> ids(int(toolbar.size()) + 1, 0);
  for (size_t p = 0; p < toolbar.size(); ++p) ids[int(p)] = int16_t(toolbar[p].data - 2);
  return ids;
}

QVector<int16_t> DefaultButtonList() {
  return {-1, 1, 14, 15, 16, 17, 26, 12, 27, -2, 11, 25, -2, 13, 18, 0, 4, -2, 20, 21, -2, 5, 6, -2, 7, 3, -2, 29, 0};
}

// ---- graphs -----------------------------------------------------------------------------

GraphCheck CheckGraphs(std::array<std::array<QString, 4>, 3>& texts) {
  const auto& m = shared().texts;
  static const char* const kDefaults[4] = {"1", "0", "0", "24"};
  GraphCheck r;
  for (int g = 0; g < 3; ++g) {
    auto& t = texts[size_t(g)];
    for (int f = 0; f < 4; ++f)
      if (!IsNumeric(t[size_t(f)])) t[size_t(f)] = QLatin1String(kDefaults[f]);
    int16_t v[4] = {};
    for (int f = 0; f < 4; ++f) {
      const auto w = Whole16(ParseLocaleNumber(t[size_t(f)]));
      if (!w) {
        r.graph = g;
        r.field = f;
        r.message = ValueOutOfRangeText();
        return r;
      }
      v[f] = *w;
    }
    auto refuse = [&](int field, const QString& message) {
      r.graph = g;
      r.field = field;
      r.message = message;
      return r;
    };
    // The history is sized from both: neither may be below 1.
    if (v[0] < 1) return refuse(0, m.MsgIntervalCannotBeZero);
    if (v[3] < 1) return refuse(3, m.MsgPeriodeCannotBeZero);
    if (v[1] >= v[2]) return refuse(1, m.MsgMinimumHasToBeLess);
    r.values[size_t(g)] = {v[0], v[1], v[2], v[3]};
  }
  return r;
}

int GraphPoints(int interval, int period) {
  if (interval < 1) interval = 1;
  if (period < 0) period = 0;
  return int(RoundToWhole(60.0 / interval * period));
}

void ResizeHistory(std::vector<float>& history, size_t size) {
  if (history.size() == size) return;
  if (history.size() > size) {
    history.erase(history.begin(), history.begin() + std::ptrdiff_t(history.size() - size));
  } else {
    history.insert(history.begin(), size - history.size(), 0.0f);
  }
}

QImage ReadVesselPicture(const QString& path, QString& reason) {
  const QString named = path.trimmed();
  const QString found = paths::resolveExisting(named);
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
