#include "nmea/sentences.h"

#include <cmath>
#include <exception>
#include <limits>

#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "store/numbers.h"
#include "store/state/navwriter.h"

namespace bw::nmea {

const std::array<SentenceEntry, 25>& SentenceTable() {
  // GSV needs only its three header fields: the last message of a cycle carries fewer
  // than four satellites, and each group present is read.
  static const std::array<SentenceEntry, 25> table = {{
      {"DBS", SlotDBS, 4, processdbs},  {"DBK", SlotDBS, 4, processdbs},  {"DBT", SlotDBT, 4, processdbt},
      {"GGA", SlotGGA, 7, processgga},  {"GLL", SlotGLL, 5, processgll},  {"GSA", SlotGSA, 18, processgsa},
      {"GSV", SlotGSV, 5, processgsv},  {"HDM", SlotHDM, 2, processhdm},  {"HDT", SlotHDT, 2, processhdt},
      {"HSC", SlotHSC, 4, processhsc},  {"MMB", SlotMMB, 4, processmmb},  {"MTW", SlotMTW, 2, processmtw},
      {"RMA", SlotRMA, 12, processrma}, {"RMB", SlotRMB, 14, processrmb}, {"RMC", SlotRMC, 12, processrmc},
      {"RSD", SlotRSD, 15, processrsd}, {"TLL", SlotTLL, 10, processtll}, {"TTM", SlotTTM, 15, processttm},
      {"VHW", SlotVHW, 6, processvhw},  {"VLW", SlotVLW, 5, processvlw},  {"VTG", SlotVTG, 6, processvtg},
      {"VWR", SlotVWR, 4, processvwr},  {"ZDA", SlotZDA, 5, processzda},  {"DPT", SlotDPT, 4, processdpt},
      {"MWV", SlotVWR, 6, processmwv},
  }};
  return table;
}

const SentenceEntry* FindSentence(QStringView id) {
  if (id.size() != 3) return nullptr;
  for (const SentenceEntry& e : SentenceTable())
    if (id == QLatin1StringView(e.id)) return &e;
  return nullptr;
}

QStringList SplitSentenceFields(const QString& line) {
  const qsizetype star = line.indexOf(QLatin1Char('*'));
  QString body = line;
  body.replace(QLatin1Char('*'), QLatin1Char(','));
  QStringList fields = body.split(QLatin1Char(','));
  if (star < 0) fields.append(QString());
  return fields;
}

Checksum CheckSentenceChecksum(QStringView line) {
  const qsizetype star = line.lastIndexOf(QLatin1Char('*'));
  if (star < 0) return Checksum::Absent;
  const QStringView digits = line.mid(star + 1).trimmed();
  if (digits.size() != 2) return Checksum::Bad;
  bool ok = false;
  const int stated = digits.toInt(&ok, 16);
  if (!ok) return Checksum::Bad;
  qsizetype i = 0;
  while (i < star && (line[i] == QLatin1Char('$') || line[i] == QLatin1Char('!'))) ++i;
  int sum = 0;
  for (; i < star; ++i) sum ^= line[i].unicode() & 0xFF;
  return sum == stated ? Checksum::Good : Checksum::Bad;
}

void CallHandler(const SentenceEntry& entry) {
  NavigationState& n = nav();
  ++n.SentenceCount[entry.slot];
  bool ok = false;
  if (n.SentenceFields.size() >= entry.minParts) {
    try {
      ok = entry.handler();
    } catch (const BadSentence&) {
      ok = false;
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (!ok) ++n.SentenceErrors[entry.slot];
}

// ---- Handler support -------------------------------------------------------------

const QString& Field(int n) {
  const QStringList& f = nav().SentenceFields;
  if (n < 0 || n >= f.size()) throw BadSentence{};
  return f[n];
}

double Num(int n) {
  const double v = Val(Field(n));
  // Beyond the range of float no field means anything, and storing it would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) throw BadSentence{};
  return v;
}

double NumIn(int n, double lo, double hi) {
  const double v = Num(n);
  if (v < lo || v > hi) throw BadSentence{};
  return v;
}

float Course(int n) { return float(NormaliseDegrees(Num(n))); }

namespace {
// Far above any vessel, but a bound: a speed of 1e20 would poison the distance run.
constexpr double kMaxSpeed = 10000;
}  // namespace

float Speed(int n) { return float(NumIn(n, 0, kMaxSpeed)); }

int16_t Whole16(double v) {
  const long long w = RoundToWhole(v);
  if (!std::isfinite(v) || w < std::numeric_limits<int16_t>::min() || w > std::numeric_limits<int16_t>::max())
    throw BadSentence{};
  return int16_t(w);
}

int32_t Whole32(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) throw BadSentence{};
  return int32_t(RoundToWhole(v));
}

QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

QString SpeedUnitWord() {
  const QString& units = shared().settings.Units;
  const TextTables& t = shared().texts;
  if (units == QLatin1String("Nm")) return t.WordKts;
  if (units == QLatin1String("M")) return t.WordMH;
  if (units == QLatin1String("Km")) return t.WordKmH;
  return QString();
}

void RefreshInstrumentPanels() {
  const Readings now;
  MainWindowState& w = shared().mainwin;
  const QString& units = shared().settings.Units;
  const bool speedUnits = units == QLatin1String("Nm") || units == QLatin1String("M") || units == QLatin1String("Km");
  // Every figure the user reads follows the locale; a value that is not current shows none.
  const auto shown = [](const std::optional<float>& value, int decimals, const QString& unit) {
    return value ? FixedNumberText(*value, decimals) + unit : QString();
  };
  const auto speed = [&](const std::optional<float>& knots, const QString& separator) {
    if (!knots) return QString();
    const QString number = FixedNumberText(double(*knots) * shared().settings.UnitFactor, 1);
    return speedUnits ? number + separator + SpeedUnitWord() : number;
  };
  w.PanelSpeed = speed(now.Sog(), QStringLiteral(" "));
  w.PanelCourse = shown(now.Cog(), 1, QStringLiteral("° T"));
  if (const auto feet = now.DepthFeet())
    w.PanelDepth = units == QLatin1String("Nm") ? FixedNumberText(*feet, 1) + QStringLiteral("Ft")
                                                : FixedNumberText(double(*feet) * 0.3048, 1) + QStringLiteral("m");
  else
    w.PanelDepth.clear();
  w.PanelCourseWater = shown(now.HeadingMag(), 1, QStringLiteral("°"));
  w.PanelSpeedWater = speed(now.SpeedWater(), QString());
  w.PanelPressure = shown(now.Pressure(), 0, QStringLiteral("Mb"));
  w.PanelTemp = shown(now.WaterTemp(), 1, QStringLiteral("°C"));
  w.PanelWind = shown(now.WindSpeed(), 1, QStringLiteral("Kts"));
  w.PanelWindDir = shown(now.WindDirection(), 0, QStringLiteral("°"));
}

void ClearStaleFixPanels() {
  NavigationState& n = nav();
  // The port may go on with the instruments long after its GPS stopped: what a value's
  // instrument said last is not shown as if it were now.
  RefreshInstrumentPanels();
  // A receiver's time that is no longer told gives way to the PC clock, as when the input
  // stops; its date goes with it, and goes alone once no sentence tells it (RMC stopped while
  // GGA goes on): a date of before would stand past midnight.
  if ((!n.UsePcTime || !n.UsePcDate) && !ValueIsCurrent(n.ReceiverTimePace)) {
    n.UsePcTime = true;
    n.UsePcDate = true;
  }
  if (!n.UsePcDate && !ValueIsCurrent(n.ReceiverDatePace)) n.UsePcDate = true;
}

bool ReadUtcTime(const QString& field, UtcTime& out) {
  // Val would skip a blank and read " 222519" as 2 h 22 min: every character counts here.
  if (field.size() < 6) return false;
  int d[6];
  for (int i = 0; i < 6; ++i) {
    const QChar c = field[i];
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    d[i] = c.unicode() - '0';
  }
  int millis = 0;
  if (field.size() > 6) {
    if (field[6] != QLatin1Char('.')) return false;
    int scale = 100;
    for (qsizetype i = 7; i < field.size(); ++i) {
      if (field[i] < QLatin1Char('0') || field[i] > QLatin1Char('9')) return false;
      millis += (field[i].unicode() - '0') * scale;
      scale /= 10;
    }
  }
  UtcTime t{d[0] * 10 + d[1], d[2] * 10 + d[3], d[4] * 10 + d[5], millis};
  if (t.hours > 23 || t.minutes > 59 || t.seconds > 60) return false;
  out = t;
  return true;
}

UtcTime UtcTimeField(int n) {
  UtcTime t;
  if (!ReadUtcTime(Field(n), t)) throw BadSentence{};
  return t;
}

QString FormatLongTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

void SetReceiverTime(const UtcTime& utc) {
  const int shift = shared().settings.LocalTime;
  long s = (long(utc.hours) + shift) * 3600 + long(utc.minutes) * 60 + utc.seconds;
  s %= 86400;
  if (s < 0) s += 86400;
  Measured(nav()).ReceiverTime = QTime(0, 0).addSecs(int(s));
  RecordValue(nav(), nav().ReceiverTimePace, FixCurrencyNow());
  shared().mainwin.PanelTime = FormatLongTime(Measured(nav()).ReceiverTime);
}

QDate LocalDate(int day, int month, int year, int utcHours) {
  QDate d(year, month, day);
  if (!d.isValid()) return d;
  const int local = utcHours + shared().settings.LocalTime;
  if (local >= 24)
    d = d.addDays(1);
  else if (local < 0)
    d = d.addDays(-1);
  return d;
}

QString FormatReceiverDate(const QDate& d) { return d.toString(QStringLiteral("MM-dd-yyyy")); }

bool ReadPositionFields(QString lat, const QString& ns, QString lon, const QString& ew, double& latOut,
                        double& lonOut) {
  return ReadNmeaPositionFields(std::move(lat), ns, std::move(lon), ew, latOut, lonOut);
}

}  // namespace bw::nmea
