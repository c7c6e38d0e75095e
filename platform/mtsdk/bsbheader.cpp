#include "platform/mtsdk/bsbheader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <list>

namespace bw::mtsdk {

namespace {

std::string_view trimView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

std::string trim(std::string_view s) { return std::string(trimView(s)); }

// Locale-independent: the program may run with "," as the decimal separator.
bool toDouble(std::string_view s, double& v) {
  std::string_view sv = trimView(s);
  if (!sv.empty() && sv.front() == '+') sv.remove_prefix(1);
  if (sv.empty()) return false;
  auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), v);
  return ec == std::errc() && std::isfinite(v);
}

double numberOr(std::string_view s, double fallback) {
  double v;
  return toDouble(s, v) ? v : fallback;
}

int intOr(std::string_view s, int fallback) {
  double v;
  if (!toDouble(s, v) || v < -2147483648.0 || v > 2147483647.0) return fallback;
  return int(v);
}

// Splits a record's value at "," and at the joins of continuation lines. The pieces are
// views into the value: a header has thousands of them, and copying each costs more than
// the whole parse.
std::vector<std::string_view> tokens(std::string_view value) {
  std::vector<std::string_view> out;
  out.reserve(8);
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ',' || value[i] == '\n') {
      out.push_back(trimView(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(trimView(value.substr(start)));
  return out;
}

// "NA=name,NU=1,RA=10517,6966,DU=254": a token without "=" belongs to the field before it.
// Values are views into the record, or into `joined` where pieces were put back together.
struct Fields {
  std::vector<std::pair<std::string_view, std::string_view>> list;
  std::list<std::string> joined;  // allocates only when a value was split
  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }
};

Fields fields(std::string_view value) {
  Fields out;
  for (std::string_view t : tokens(value)) {
    size_t eq = t.find('=');
    if (eq != std::string_view::npos && eq > 0 && eq <= 3) {
      out.list.emplace_back(t.substr(0, eq), t.substr(eq + 1));
    } else if (!out.list.empty()) {
      auto& last = out.list.back().second;
      std::string joined(last);
      joined += ',';
      joined += t;
      out.joined.push_back(std::move(joined));
      last = out.joined.back();
    }
  }
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Whether a record can hold an "FN=" field at all, before it is split into fields.
bool mayHoldFileName(std::string_view value) {
  for (size_t i = value.find('='); i != std::string_view::npos; i = value.find('=', i + 1))
    if (i >= 2 && (value[i - 1] == 'N' || value[i - 1] == 'n') && (value[i - 2] == 'F' || value[i - 2] == 'f'))
      return true;
  return false;
}

void readPolynomial(const std::string& value, Polynomial& p) {
  auto t = tokens(value);
  if (t.empty()) return;
  p.order = intOr(t[0], 0);
  p.c.clear();
  for (size_t i = 1; i < t.size(); ++i) {
    double v;
    if (!t[i].empty() && toDouble(t[i], v)) p.c.push_back(v);
  }
}

}  // namespace

const char* paletteName(PaletteKind k) {
  static const char* names[] = {"RGB", "DAY", "DSK", "NGT", "NGR", "GRY", "PRC", "PRG"};
  return names[int(k)];
}

bool Polynomial::valid() const {
  static const size_t need[] = {0, 3, 6, 10};
  return order >= 1 && order <= 3 && c.size() >= need[order];
}

double Polynomial::eval(double a, double b) const {
  double r = c[0] + c[1] * a + c[2] * b;
  if (order >= 2) r += c[3] * a * a + c[4] * a * b + c[5] * b * b;
  if (order >= 3) r += c[6] * a * a * a + c[7] * a * a * b + c[8] * a * b * b + c[9] * b * b * b;
  return r;
}

std::optional<std::string> BsbHeader::field(const std::string& key, const std::string& name) const {
  for (const auto& [k, v] : records) {
    if (!iequals(k, key)) continue;
    for (const auto& [fk, fv] : fields(v)) {
      if (iequals(fk, name)) return std::string(fv);
    }
  }
  return std::nullopt;
}

std::string parseBsbHeader(std::span<const uint8_t> data, BsbHeader& h, size_t* endOut) {
  h = BsbHeader();
  const uint8_t* sub = static_cast<const uint8_t*>(std::memchr(data.data(), 0x1A, data.size()));
  size_t end = sub ? size_t(sub - data.data()) : data.size();
  if (endOut) *endOut = end;

  // Physical lines; CR, LF and CR LF all end a line.
  std::vector<std::string_view> lines;
  const char* text = reinterpret_cast<const char*>(data.data());
  size_t i = 0;
  while (i < end) {
    size_t j = i;
    while (j < end && text[j] != '\r' && text[j] != '\n') ++j;
    lines.emplace_back(text + i, j - i);
    if (j < end && text[j] == '\r') ++j;
    if (j < end && text[j] == '\n') ++j;
    i = j;
  }

  for (std::string_view line : lines) {
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') {
      if (!h.records.empty()) {
        h.records.back().second += '\n';
        h.records.back().second += trim(line);
      }
      continue;
    }
    size_t slash = line.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash > 8) {
      h.records.emplace_back(std::string(), std::string(line));  // comment ("!") or stray text
      continue;
    }
    h.records.emplace_back(std::string(line.substr(0, slash)), std::string(line.substr(slash + 1)));
  }

  bool sawBsb = false;
  for (const auto& [key, value] : h.records) {
    std::string k3 = key.substr(0, std::min<size_t>(3, key.size()));
    for (char& c : k3) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (key.size() == 3 && (k3 == "BSB" || k3 == "NOS")) {
      sawBsb = true;
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "NA"))
          h.name = v;
        else if (iequals(f, "NU"))
          h.number = v;
        else if (iequals(f, "DU"))
          h.drawingUnits = intOr(v, 0);
        else if (iequals(f, "RA")) {
          auto t = tokens(v);
          // NOS files give four numbers, the size in the last two.
          size_t base = t.size() >= 4 ? 2 : 0;
          if (t.size() >= base + 2) {
            h.width = intOr(t[base], 0);
            h.height = intOr(t[base + 1], 0);
          }
        } else if (iequals(f, "FN"))
          h.fileNameField = v;
      }
    } else if (k3 == "KNP" && key.size() == 3) {
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "SC"))
          h.scale = intOr(v, 0);
        else if (iequals(f, "GD"))
          h.datum = v;
        else if (iequals(f, "PR"))
          h.projection = v;
        else if (iequals(f, "PP"))
          h.projectionParameter = numberOr(v, 0);
        else if (iequals(f, "PI"))
          h.projectionInterval = numberOr(v, 0);
        else if (iequals(f, "SK"))
          h.skew = numberOr(v, 0);
        else if (iequals(f, "TA"))
          h.textAngle = numberOr(v, 0);
        else if (iequals(f, "UN"))
          h.depthUnits = v;
        else if (iequals(f, "SD"))
          h.soundingDatum = v;
      }
    } else if (k3 == "KNQ" && key.size() == 3) {
      double p2 = 0, p3 = 0;
      bool has2 = false, has3 = false;
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "VC"))
          h.verticalDatum = v;
        else if (iequals(f, "SC") && h.soundingDatum.empty())
          h.soundingDatum = v;
        else if (iequals(f, "P2"))
          has2 = toDouble(v, p2);
        else if (iequals(f, "P3"))
          has3 = toDouble(v, p3);
      }
      if (has2 && has3) {
        h.stdParallel1 = p2;
        h.stdParallel2 = p3;
        h.hasStdParallels = true;
      }
    } else if (k3 == "CED" && key.size() == 3) {
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "SE"))
          h.editionNumber = v;
        else if (iequals(f, "ED"))
          h.editionDate = v;
      }
    } else if (k3 == "NTM" && key.size() == 3) {
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "NE"))
          h.ntmEdition = v;
        else if (iequals(f, "ND"))
          h.ntmDate = v;
      }
    } else if (k3 == "VER" && key.size() == 3) {
      h.version = trim(value);
    } else if (k3 == "CRR" && key.size() == 3) {
      std::string c = value;
      std::replace(c.begin(), c.end(), '\n', ' ');
      h.copyright = trim(c);
    } else if (k3 == "ORG" && key.size() == 3) {
      h.agency = trim(value);
    } else if (k3 == "MFR" && key.size() == 3) {
      h.vendor = trim(value);
    } else if (k3 == "IFM" && key.size() == 3) {
      h.colourBits = intOr(value, 0);
    } else if (k3 == "OST" && key.size() == 3) {
      h.ost = intOr(value, 0);
    } else if (k3 == "DTM" && key.size() == 3) {
      auto t = tokens(value);
      if (t.size() >= 2) {
        h.dtmLat = numberOr(t[0], 0);
        h.dtmLon = numberOr(t[1], 0);
      }
    } else if (k3 == "REF" && key.size() == 3) {
      auto t = tokens(value);
      RefPoint r;
      if (t.size() >= 5 && toDouble(t[1], r.x) && toDouble(t[2], r.y) && toDouble(t[3], r.lat) && toDouble(t[4], r.lon))
        h.refs.push_back(r);
    } else if (k3 == "PLY" && key.size() == 3) {
      auto t = tokens(value);
      LatLon p;
      if (t.size() >= 3 && toDouble(t[1], p.lat) && toDouble(t[2], p.lon)) h.border.push_back(p);
    } else if (k3 == "ERR" && key.size() == 3) {
      auto t = tokens(value);
      std::array<double, 4> e{};
      if (t.size() >= 5) {
        for (int n = 0; n < 4; ++n) e[n] = numberOr(t[n + 1], 0);
        h.residuals.push_back(e);
      }
    } else if (key.size() == 3 && (k3 == "WPX" || k3 == "WPY" || k3 == "PWX" || k3 == "PWY")) {
      Polynomial& p = k3 == "WPX" ? h.wpx : k3 == "WPY" ? h.wpy : k3 == "PWX" ? h.pwx : h.pwy;
      readPolynomial(value, p);
    } else if (key.size() == 3) {
      for (int k = 0; k < kPaletteKinds; ++k) {
        if (k3 != paletteName(PaletteKind(k))) continue;
        auto t = tokens(value);
        if (t.size() < 4) break;
        int index = intOr(t[0], -1);
        // Colour numbers are 7 bits at most; anything else is a broken line, skipped.
        if (index < 1 || index > 255) break;
        Palette& pal = h.palettes[k];
        if (int(pal.entries.size()) <= index) {
          pal.entries.resize(index + 1);
          pal.present.resize(index + 1, false);
        }
        auto channel = [&](std::string_view s) { return uint8_t(std::clamp(intOr(s, 0), 0, 255)); };
        pal.entries[index] = {channel(t[1]), channel(t[2]), channel(t[3])};
        pal.present[index] = true;
        break;
      }
    }
    // FN= may stand in other records too (K01/ lines of a chart-level file).
    if (h.fileNameField.empty() && key.size() >= 3 && mayHoldFileName(value)) {
      for (const auto& [f, v] : fields(value)) {
        if (iequals(f, "FN")) {
          h.fileNameField = v;
          break;
        }
      }
    }
  }
  if (!sawBsb) return "This is not a BSB chart: no BSB/ record";
  return std::string();
}

}  // namespace bw::mtsdk
