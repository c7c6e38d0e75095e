#include "geodesy/positionfields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "store/numbers.h"
#include "store/state.h"

namespace bw::posfields {

namespace {

QChar separator() { return shared().settings.DecimalSeparator; }

// A field's value: 0 for a text that is no number (callers replace such texts first).
double valueOf(const QString& text) { return ParseLocaleNumber(text); }

// Adds one to a string of decimal digits.
void incrementDigits(std::string& n) {
  for (int i = int(n.size()) - 1; i >= 0; --i) {
    if (n[i] == '9') {
      n[i] = '0';
    } else {
      ++n[i];
      return;
    }
  }
  n.insert(n.begin(), '1');
}

}  // namespace

QString FormatPattern(double value, int decimals, bool withSeparator) {
  if (!std::isfinite(value)) value = 0;
  decimals = std::clamp(decimals, 0, 15);
  if (!withSeparator) decimals = 0;
  const bool negative = value < 0;
  const double a = std::fabs(value);

  // The value's 15 significant digits, as a user would read it, then rounded half up.
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  const std::string sci(buf, res.ptr);
  std::string digits;
  for (char c : sci.substr(0, sci.find('e')))
    if (c != '.') digits.push_back(c);
  const int exponent = std::stoi(sci.substr(sci.find('e') + 1));

  // a x 10^decimals = 0.digits x 10^keep
  const int keep = exponent + 1 + decimals;
  std::string n;
  if (a == 0 || keep < 0) {
    n = "0";
  } else if (keep == 0) {
    n = digits[0] >= '5' ? "1" : "0";
  } else {
    n = digits.substr(0, std::min<size_t>(keep, digits.size()));
    if (keep > int(digits.size())) n.append(keep - digits.size(), '0');
    if (keep < int(digits.size()) && digits[keep] >= '5') incrementDigits(n);
  }
  const size_t minLength = size_t(decimals) + 2;
  if (n.size() < minLength) n.insert(0, minLength - n.size(), '0');

  QString out = QString::fromLatin1(n.substr(0, n.size() - decimals));
  if (withSeparator) out += separator() + QString::fromLatin1(n.substr(n.size() - decimals));
  const bool zero = n.find_first_not_of('0') == std::string::npos;
  if (negative && !zero) out.prepend(QLatin1Char('-'));
  return out;
}

DegreeTexts SplitDegrees(double value, int grid, int decimals) {
  // A value that is no angle has no texts (and must not reach the whole-number cast).
  if (!(value >= 0 && value < 1e6)) return DegreeTexts{};
  int d = int(std::trunc(value));
  double m = (value - d) * 60.0;
  double s = 0;
  if (grid == 1) {
    s = RoundDecimals(60.0 * (m - std::trunc(m)), decimals);
    m = std::trunc(m);
  } else {
    m = RoundDecimals(m, decimals);
  }
  if (s >= 60) {
    s = 0;
    m += 1;
  }
  if (m >= 60) {
    m = 0;
    d += 1;
  }
  DegreeTexts t;
  t.degrees = FormatPattern(d, 0, false);
  if (grid == 1) {
    t.minutes = FormatPattern(m, 0, false);
    t.seconds = FormatPattern(s, decimals, true);
  } else {
    t.minutes = FormatPattern(m, decimals, true);
    t.seconds = QStringLiteral("0");
  }
  return t;
}

DegreeFields FillDegrees(double latitude, double longitude, int grid, int decimals, const Hemispheres& h) {
  DegreeFields f;
  f.latns = latitude >= 0 ? h.North : h.South;
  const DegreeTexts lat = SplitDegrees(std::fabs(latitude), grid, decimals);
  f.latd = lat.degrees;
  f.latm = lat.minutes;
  f.lats = lat.seconds;
  f.lonew = longitude >= 0 ? h.East : h.West;
  const DegreeTexts lon = SplitDegrees(std::fabs(longitude), grid, decimals);
  f.lond = lon.degrees;
  f.lonm = lon.minutes;
  f.lons = lon.seconds;
  return f;
}

std::optional<Refusal> RefuseDegrees(const DegreeFields& f, int grid, const Hemispheres& h) {
  using Kind = Refusal::Kind;
  if (f.latns != h.North && f.latns != h.South) return Refusal{QStringLiteral("latns"), Kind::Letters};
  if (f.lonew != h.East && f.lonew != h.West) return Refusal{QStringLiteral("lonew"), Kind::Letters};
  struct Check {
    const char* field;
    const QString* text;
    double limit;
    bool limitIncluded;
  };
  // Whole degrees may reach the pole or the date line; minutes and seconds stay below 60.
  const Check checks[] = {{"latd", &f.latd, 90, true},  {"lond", &f.lond, 180, true}, {"latm", &f.latm, 60, false},
                          {"lats", &f.lats, 60, false}, {"lonm", &f.lonm, 60, false}, {"lons", &f.lons, 60, false}};
  for (const Check& c : checks) {
    const double v = IsNumeric(*c.text) ? valueOf(*c.text) : -1;
    if (!(v >= 0 && v <= c.limit) || (!c.limitIncluded && v == c.limit))
      return Refusal{QLatin1String(c.field), Kind::Range, 0, c.limit, c.limitIncluded};
  }
  // 90 or 180 degrees only with nothing after them; the field named is the first that
  // holds something.
  const auto beyond = [&](const char* m, const char* s, const QString& minutes, const QString& seconds, double degrees,
                          double limit) -> std::optional<Refusal> {
    const double secs = grid == 1 ? valueOf(seconds) : 0;
    if (degrees + valueOf(minutes) / 60.0 + secs / 3600.0 <= limit) return std::nullopt;
    return Refusal{QLatin1String(valueOf(minutes) > 0 ? m : s), Kind::WholeDegrees, 0, limit};
  };
  if (auto r = beyond("latm", "lats", f.latm, f.lats, valueOf(f.latd), 90)) return r;
  if (auto r = beyond("lonm", "lons", f.lonm, f.lons, valueOf(f.lond), 180)) return r;
  return std::nullopt;
}

std::optional<LatLon> ReadDegrees(const DegreeFields& f, int grid, const Hemispheres& h) {
  if (RefuseDegrees(f, grid, h)) return std::nullopt;
  const double latd = valueOf(f.latd), latm = valueOf(f.latm), lats = grid == 1 ? valueOf(f.lats) : 0;
  const double lond = valueOf(f.lond), lonm = valueOf(f.lonm), lons = grid == 1 ? valueOf(f.lons) : 0;
  double lat = latd + latm / 60.0 + lats / 3600.0;
  double lon = lond + lonm / 60.0 + lons / 3600.0;
  if (f.latns == h.South) lat = -lat;
  if (f.lonew == h.West) lon = -lon;
  return LatLon{lat, lon};
}

std::optional<QString> PositionText(int grid, const GridTexts& t) {
  const QString deg = QStringLiteral("\u00b0 ");
  switch (grid) {
    case 0:
      return t.deg.latd + deg + t.deg.latm + "' " + t.deg.latns + " / " + t.deg.lond + deg + t.deg.lonm + "' " +
             t.deg.lonew;
    case 1:
      return t.deg.latd + deg + t.deg.latm + "' " + t.deg.lats + "'' " + t.deg.latns + " / " + t.deg.lond + deg +
             t.deg.lonm + "' " + t.deg.lons + "'' " + t.deg.lonew;
    case 2:
      return t.zone + " " + t.zonedes + " " + t.utmx + " x " + t.utmy;
    case 3:
      return t.rdpx + " x " + t.rdpy;
    case 4:
      return t.ngrz + " " + t.ngrx + " x " + t.ngry;
    default:
      return std::nullopt;
  }
}

std::vector<GridTexts> WidestTextSamples(int grid, int decimals, const Hemispheres& h) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // UTM latitude bands, and the letters of the national grid's squares.
  static const QString kBands = QStringLiteral("CDEFGHJKLMNPQRSTUVWX");
  static const QString kSquareLetters = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ");
  std::vector<GridTexts> out;
  for (char16_t d = u'0'; d <= u'9'; ++d) {
    const auto digits = [d](int n) { return QString(n, QChar(d)); };
    const auto number = [&](int whole) { return digits(whole) + separator() + digits(decimals); };
    GridTexts t;
    switch (grid) {
      case 0:
      case 1:
        t.deg.latd = digits(2);
        t.deg.lond = digits(3);
        t.deg.latm = t.deg.lonm = grid == 0 ? number(2) : digits(2);
        t.deg.lats = t.deg.lons = grid == 1 ? number(2) : QStringLiteral("0");
        for (const QString& ns : {h.North, h.South}) {
          for (const QString& ew : {h.East, h.West}) {
            t.deg.latns = ns;
            t.deg.lonew = ew;
            out.push_back(t);
          }
        }
        break;
      case 2:
        t.zone = digits(2);
        t.utmx = number(6);
        t.utmy = number(8);
        for (const QChar band : kBands) {
          t.zonedes = band;
          out.push_back(t);
        }
        break;
      case 3:
        t.rdpx = t.rdpy = number(6);
        out.push_back(t);
        break;
      case 4:
        t.ngrx = t.ngry = digits(5);
        for (const QChar letter : kSquareLetters) {
          t.ngrz = QString(2, letter);
          out.push_back(t);
        }
        break;
      default:
        break;
    }
  }
  return out;
}

QString FieldTextOf(const GridTexts& t, const QString& field) {
  const std::pair<const char*, const QString*> fields[] = {
      {"latd", &t.deg.latd}, {"latm", &t.deg.latm},   {"lats", &t.deg.lats}, {"latns", &t.deg.latns},
      {"lond", &t.deg.lond}, {"lonm", &t.deg.lonm},   {"lons", &t.deg.lons}, {"lonew", &t.deg.lonew},
      {"zone", &t.zone},     {"zonedes", &t.zonedes}, {"utmx", &t.utmx},     {"utmy", &t.utmy},
      {"rdpx", &t.rdpx},     {"rdpy", &t.rdpy},       {"ngrz", &t.ngrz},     {"ngrx", &t.ngrx},
      {"ngry", &t.ngry}};
  for (const auto& [name, text] : fields)
    if (field == QLatin1String(name)) return *text;
  return QString();
}

LeaveResult LeaveField(const QString& field, const QString& text, int grid, int decimals, const Hemispheres& h) {
  // A number field keeps what was typed, a slip included: replaced by "0" or held to its
  // limit it would become a position the user never typed. The read that takes the fields
  // names a field it refuses, with its range.
  LeaveResult r{text, false};
  if (field == u"latns") {
    if (text != h.South && text != h.North) r.text = h.North;
  } else if (field == u"lonew") {
    if (text != h.West && text != h.East) r.text = h.East;
  } else if (field == u"utmx" || field == u"utmy") {
    if (grid == 2) {
      const bool number = IsNumeric(text);
      r.refuse = !number || (field == u"utmx" ? !UtmEastingInRange(valueOf(text)) : !UtmNorthingInRange(valueOf(text)));
    }
  } else if (field == u"zone") {
    if (grid == 2) r.refuse = !(IsNumeric(text) && valueOf(text) >= 1 && valueOf(text) <= 60);
  } else if (field == u"zonedes") {
    if (grid == 2) r.refuse = text.size() != 1 || text < u"C" || text > u"X";
  }
  Q_UNUSED(decimals);
  return r;
}

double StepFor(bool shift, bool alt, bool ctrl) {
  if (shift) return 0.1;
  if (alt) return 0.001;
  if (ctrl) return 0.01;
  return 1;
}

std::optional<QString> StepField(const QString& focusField, const QString& text, double step, bool up,
                                 const Hemispheres& h) {
  if (focusField == u"LATNS") return text == h.North ? h.South : h.North;
  if (focusField == u"LONEW") return text == h.East ? h.West : h.East;
  if (focusField == u"ZONEDES") {
    if (text.isEmpty()) return std::nullopt;
    const char16_t c = text.at(0).unicode();
    if (up && c < u'X') return QString(QChar(c + 1));
    if (!up && c > u'C') return QString(QChar(c - 1));
    return std::nullopt;
  }
  if (focusField == u"ZONE") {
    // The zone always steps by one; a text that is no number is left alone.
    if (!IsNumeric(text)) return std::nullopt;
    const double v = valueOf(text);
    if (up && v < 60) return NumberToFieldText(v + 1);
    if (!up && v > 1) return NumberToFieldText(v - 1);
    return std::nullopt;
  }

  struct Rule {
    const char16_t* name;
    double upBelow;    // Up acts while the value is below this (infinite: always)
    double downAbove;  // Down acts while the value is above this plus the step
  };
  static constexpr double kAlways = HUGE_VAL;
  static const Rule rules[] = {
      {u"LATD", 90, 0},
      {u"LATM", 60, 0},
      {u"LATS", 60, 0},
      {u"LOND", 180, 0},
      {u"LONM", 60, 0},
      {u"LONS", 60, 0},
      {u"UTMX", kAlways, -kAlways},
      {u"UTMY", kAlways, -kAlways},
      {u"NGRX", kAlways, -kAlways},
      {u"NGRY", kAlways, -kAlways},
      {u"RDPX", 225000, 80000},
      {u"RDPY", 610000, 500000},
  };
  const Rule* rule = nullptr;
  for (const Rule& r : rules)
    if (focusField == r.name) rule = &r;
  if (!rule) return std::nullopt;

  const bool replaced = !IsNumeric(text);
  const QString current = replaced ? QStringLiteral("0") : text;
  const double v = valueOf(current);
  if (up && v < rule->upBelow) return NumberToFieldText(v + step);
  if (!up && v > rule->downAbove + step) return NumberToFieldText(v - step);
  if (replaced) return current;
  return std::nullopt;
}

bool UtmEastingInRange(double easting) { return easting >= 100000 && easting <= 900000; }

bool UtmNorthingInRange(double northing) { return northing >= 0 && northing <= 10000000; }

std::optional<Refusal> RefuseUtm(const QString& zone, const QString& zonedes, const QString& utmx,
                                 const QString& utmy) {
  using Kind = Refusal::Kind;
  // "5x" is no zone: only a number counts, not the digits it starts with.
  const double z = IsNumeric(zone) ? valueOf(zone) : 0;
  if (!(z >= 1 && z <= 60)) return Refusal{QStringLiteral("zone"), Kind::Range, 1, 60, true};
  if (!IsNumeric(utmx) || !UtmEastingInRange(valueOf(utmx)))
    return Refusal{QStringLiteral("utmx"), Kind::Range, 100000, 900000, true};
  if (!IsNumeric(utmy) || !UtmNorthingInRange(valueOf(utmy)))
    return Refusal{QStringLiteral("utmy"), Kind::Range, 0, 10000000, true};
  if (zonedes.size() != 1 || zonedes < u"C" || zonedes > u"X") return Refusal{QStringLiteral("zonedes"), Kind::Band};
  return std::nullopt;
}

std::optional<UtmInput> CheckUtm(const QString& zone, const QString& zonedes, const QString& utmx,
                                 const QString& utmy) {
  if (RefuseUtm(zone, zonedes, utmx, utmy)) return std::nullopt;
  UtmInput in;
  in.zone = int(RoundToWhole(valueOf(zone)));
  in.band = zonedes;
  in.easting = float(valueOf(utmx));
  in.northing = float(valueOf(utmy));
  return in;
}

std::optional<Refusal> RefuseRd(const QString& rdpx, const QString& rdpy) {
  using Kind = Refusal::Kind;
  const auto in = [](const QString& t, double from, double to) {
    const double v = IsNumeric(t) ? valueOf(t) : HUGE_VAL;
    return std::isfinite(v) && v >= from && v <= to;
  };
  if (!in(rdpx, 0, 280000)) return Refusal{QStringLiteral("rdpx"), Kind::Range, 0, 280000, true};
  if (!in(rdpy, 300000, 625000)) return Refusal{QStringLiteral("rdpy"), Kind::Range, 300000, 625000, true};
  return std::nullopt;
}

std::optional<RdInput> CheckRd(const QString& rdpx, const QString& rdpy) {
  if (RefuseRd(rdpx, rdpy)) return std::nullopt;
  return RdInput{float(valueOf(rdpx)), float(valueOf(rdpy))};
}

std::optional<Refusal> RefuseNgr(const QString& ngrz, const QString& ngrx, const QString& ngry) {
  using Kind = Refusal::Kind;
  const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z' && c != u'I'; };
  if (ngrz.size() < 2 || !letter(ngrz[0]) || !letter(ngrz[1])) return Refusal{QStringLiteral("ngrz"), Kind::Square};
  // Easting and northing lie inside the 100 km square.
  const auto inSquare = [](const QString& t) {
    const double v = IsNumeric(t) ? valueOf(t) : -1;
    return v >= 0 && v < 100000;
  };
  if (!inSquare(ngrx)) return Refusal{QStringLiteral("ngrx"), Kind::Range, 0, 100000, false};
  if (!inSquare(ngry)) return Refusal{QStringLiteral("ngry"), Kind::Range, 0, 100000, false};
  return std::nullopt;
}

}  // namespace bw::posfields
