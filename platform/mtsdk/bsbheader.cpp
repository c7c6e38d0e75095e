/*
 * Turns the text of a chart header into a BsbHeader in two passes. parseBsbHeader first cuts the
 * bytes before 0x1A into key and value records, with continuation lines attached, then interprets
 * the records in file order. Comma lists go through forEachToken and NAME=value lists through
 * forEachField, which is built on it. Both hand out views into the record text or a temporary
 * buffer, so a callback has to copy or convert what it keeps before it returns. Malformed numbers
 * fall back to a default or are dropped; the one error reported is a header without a BSB or NOS
 * record.
 */
#include "platform/mtsdk/bsbheader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace bw::mtsdk {

namespace {

// Strips blanks and tabs but not line breaks. A string of blanks alone gives an empty view, since
// both indices meet at its end.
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
  // from_chars does not accept a leading "+", so it is removed first.
  if (!sv.empty() && sv.front() == '+') sv.remove_prefix(1);
  if (sv.empty()) return false;
  auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), v);
  // Text after the number is tolerated: "80.5m" gives 80.5. The finite test is needed because
  // from_chars also reads "inf" and "nan".
  return ec == std::errc() && std::isfinite(v);
}

double numberOr(std::string_view s, double fallback) {
  double v;
  return toDouble(s, v) ? v : fallback;
}

int intOr(std::string_view s, int fallback) {
  double v;
  // The range is checked before the cast because converting a double that does not fit an int is
  // undefined. A fraction is cut off, so "254.9" gives 254.
  if (!toDouble(s, v) || v < -2147483648.0 || v > 2147483647.0) return fallback;
  return int(v);
}

// Gives `end` rather than null when c is absent, so that callers can take the smaller of two
// results without a test.
const char* find(const char* from, const char* end, char c) {
  const void* p = std::memchr(from, c, size_t(end - from));
  return p ? static_cast<const char*>(p) : end;
}

// Calls fn(token) for each piece of a record's value split at "," and at the joins of
// continuation lines, trimmed. The pieces are views into the value, found with memchr:
// a header has thousands of them, and neither a copy nor a byte-wise loop is needed.
template <class Fn>
void forEachToken(std::string_view value, Fn&& fn) {
  const char* p = value.data();
  const char* end = p + value.size();
  const char* nl = find(p, end, '\n');
  for (;;) {
    // The next line break is remembered and searched again only once p has passed it, so a long
    // line with many commas is not scanned to its end for each token.
    if (nl < p) nl = find(p, end, '\n');
    const char* stop = std::min(find(p, nl, ','), nl);
    fn(trimView(std::string_view(p, size_t(stop - p))));
    // The test comes after the call, so an empty value still yields one empty token, and "a,"
    // yields "a" and an empty one.
    if (stop == end) return;
    p = stop + 1;
  }
}

// The first N tokens of a value and how many there are in all.
template <size_t N>
struct Tokens {
  std::array<std::string_view, N> t{};
  size_t count = 0;
  explicit Tokens(std::string_view value) {
    forEachToken(value, [this](std::string_view s) {
      // Tokens past N are counted but not kept, so size() may exceed N while indices must stay
      // below N. The kept views need the value to outlive this object.
      if (count < N) t[count] = s;
      ++count;
    });
  }
  size_t size() const { return count; }
  std::string_view operator[](size_t i) const { return t[i]; }
};

// A record or field name of up to four letters as one number, upper case; 0 for other
// lengths. Names are compared as numbers so that each record costs one switch.
constexpr uint32_t code(std::string_view s) {
  if (s.empty() || s.size() > 4) return 0;
  uint32_t c = 0;
  // Each letter shifts the earlier ones up by a byte: "NA" and "na" both give 0x4E41. Being
  // constexpr, the result can serve as a case label.
  for (char ch : s) c = c << 8 | uint8_t(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  return c;
}

// "NA=name,NU=1,RA=10517,6966,DU=254": fn(name, value) per field; a token without "="
// belongs to the field before it, joined with ",". Values are views that live until fn
// returns.
template <class Fn>
void forEachField(std::string_view value, Fn&& fn) {
  // A field of one token stays a view in `first`; `joined` is filled only when a further token
  // follows. "RA=10517,6966" arrives as "RA=10517" and "6966" and is passed on as "10517,6966".
  std::string_view name, first;
  std::string joined;
  bool open = false, isJoined = false;
  auto flush = [&] {
    if (open) fn(name, isJoined ? std::string_view(joined) : first);
  };
  forEachToken(value, [&](std::string_view t) {
    size_t eq = t.find('=');
    // Only one to three characters before "=" make a field name. With a longer prefix the token
    // counts as text of the field before it, so a title containing "=" is not cut apart.
    if (eq != std::string_view::npos && eq > 0 && eq <= 3) {
      flush();
      name = t.substr(0, eq);
      first = t.substr(eq + 1);
      open = true;
      isJoined = false;
    } else if (open) {
      // `joined` is reused from field to field, which is why the view passed to fn ends with the
      // call. Tokens before the first field are dropped.
      if (!isJoined) joined.assign(first);
      joined += ',';
      joined += t;
      isJoined = true;
    }
  });
  // A field is passed on when the next one starts, so the last one needs this extra call.
  flush();
}

// Used by BsbHeader::field, whose caller may ask for names of any length; code() would turn all
// those over four letters into the same 0.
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

// The first token is the order and the rest are coefficients. Clearing first makes a repeated
// record replace the earlier one instead of adding to it. An unreadable order becomes 0, which
// Polynomial::valid rejects.
void readPolynomial(std::string_view value, Polynomial& p) {
  p.c.clear();
  bool first = true;
  forEachToken(value, [&](std::string_view t) {
    double v;
    if (first)
      p.order = intOr(t, 0);
    else if (!t.empty() && toDouble(t, v))
      p.c.push_back(v);
    first = false;
  });
}

}  // namespace

const char* paletteName(PaletteKind k) {
  // The order has to match PaletteKind, as the enum value is the index here and parseBsbHeader
  // finds a palette's number by comparing these names.
  static const char* names[] = {"RGB", "DAY", "DSK", "NGT", "NGR", "GRY", "PRC", "PRG"};
  return names[int(k)];
}

bool Polynomial::valid() const {
  // Coefficients needed for orders 1 to 3; a full polynomial in two variables has 3, 6 or 10
  // terms. The order is range-checked before it is used as an index.
  static const size_t need[] = {0, 3, 6, 10};
  return order >= 1 && order <= 3 && c.size() >= need[order];
}

// Call only when valid() holds, as the coefficients are read without a check. Those beyond the
// order are ignored: order 1 with 1, 2, 3 at (10, 100) gives 1 + 20 + 300 = 321.
double Polynomial::eval(double a, double b) const {
  double r = c[0] + c[1] * a + c[2] * b;
  if (order >= 2) r += c[3] * a * a + c[4] * a * b + c[5] * b * b;
  if (order >= 3) r += c[6] * a * a * a + c[7] * a * a * b + c[8] * a * b * b + c[9] * b * b * b;
  return r;
}

// Searches every record with this key in file order, so a field may stand in a later record of the
// same name. The first match wins, whereas the parsed members mostly keep the last.
std::optional<std::string> BsbHeader::field(const std::string& key, const std::string& name) const {
  for (const auto& [k, v] : records) {
    if (!iequals(k, key)) continue;
    std::optional<std::string> found;
    forEachField(v, [&](std::string_view f, std::string_view fv) {
      // forEachField cannot be stopped early, so `found` guards the first match. The value is
      // copied because its view ends with the callback.
      if (!found && iequals(f, name)) found = std::string(fv);
    });
    if (found) return found;
  }
  return std::nullopt;
}

std::string parseBsbHeader(std::span<const uint8_t> data, BsbHeader& h, size_t* endOut) {
  h = BsbHeader();
  const uint8_t* sub = static_cast<const uint8_t*>(std::memchr(data.data(), 0x1A, data.size()));
  size_t end = sub ? size_t(sub - data.data()) : data.size();
  if (endOut) *endOut = end;

  // Physical lines; CR, LF and CR LF all end a line. A line that starts with blanks
  // continues the record before it.
  const char* text = reinterpret_cast<const char*>(data.data());
  const char* const stop = text + end;
  const char* cr = nullptr;
  const char* lf = nullptr;
  h.records.reserve(64);
  for (const char* p = text; p < stop;) {
    // The next CR and LF are remembered and searched again only when passed. In a file with LF
    // alone the CR search runs to the end once and then stays at `stop`, instead of being repeated
    // for every line.
    if (cr < p) cr = find(p, stop, '\r');
    if (lf < p) lf = find(p, stop, '\n');
    const char* e = std::min(cr, lf);
    std::string_view line(p, size_t(e - p));
    p = e;
    if (p < stop && *p == '\r') ++p;
    if (p < stop && *p == '\n') ++p;
    // Blank lines are skipped without ending the record, so a continuation after one still joins
    // the record before it.
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') {
      // A continuation with no record before it has nothing to join and is dropped.
      if (!h.records.empty()) {
        std::string& v = h.records.back().second;
        // The line break is kept as the joint: forEachToken splits on it like a comma, while free
        // text such as CRR can turn it into a space.
        v += '\n';
        v += trimView(line);
      }
      continue;
    }
    size_t slash = line.find('/');
    // A key has one to eight characters. Other lines are kept under an empty key, so that their
    // own continuation lines do not end up on the record before them.
    if (slash == std::string_view::npos || slash == 0 || slash > 8) {
      h.records.emplace_back(std::string(), std::string(line));  // comment ("!") or stray text
      continue;
    }
    h.records.emplace_back(std::string(line.substr(0, slash)), std::string(line.substr(slash + 1)));
  }

  bool sawBsb = false;
  for (const auto& [key, value] : h.records) {
    // Keys that are not three letters long map to 0, which matches no case. Repeated records are
    // applied in file order, so a later value replaces an earlier one in most single fields.
    switch (key.size() == 3 ? code(key) : 0) {
      case code("BSB"):
      case code("NOS"):
        sawBsb = true;
        forEachField(value, [&](std::string_view f, std::string_view v) {
          switch (code(f)) {
            case code("NA"):
              h.name = v;
              break;
            case code("NU"):
              h.number = v;
              break;
            case code("DU"):
              h.drawingUnits = intOr(v, 0);
              break;
            case code("RA"): {
              Tokens<4> t(v);
              // NOS files give four numbers, the size in the last two.
              size_t base = t.size() >= 4 ? 2 : 0;
              // "10517,6966" is read from index 0 and "0,0,10517,6966" from index 2; both give
              // width 10517 and height 6966. A single number leaves the size as it was.
              if (t.size() >= base + 2) {
                h.width = intOr(t[base], 0);
                h.height = intOr(t[base + 1], 0);
              }
              break;
            }
            case code("FN"):
              h.fileNameField = v;
              break;
          }
        });
        break;
      case code("KNP"):
        forEachField(value, [&](std::string_view f, std::string_view v) {
          switch (code(f)) {
            case code("SC"):
              h.scale = intOr(v, 0);
              break;
            case code("GD"):
              h.datum = v;
              break;
            case code("PR"):
              h.projection = v;
              break;
            case code("PP"):
              h.projectionParameter = numberOr(v, 0);
              break;
            case code("PI"):
              h.projectionInterval = numberOr(v, 0);
              break;
            case code("SK"):
              h.skew = numberOr(v, 0);
              break;
            case code("TA"):
              h.textAngle = numberOr(v, 0);
              break;
            case code("UN"):
              h.depthUnits = v;
              break;
            case code("SD"):
              h.soundingDatum = v;
              break;
          }
        });
        break;
      case code("KNQ"): {
        double p2 = 0, p3 = 0;
        bool has2 = false, has3 = false;
        forEachField(value, [&](std::string_view f, std::string_view v) {
          switch (code(f)) {
            case code("VC"):
              h.verticalDatum = v;
              break;
            case code("SC"):
              if (h.soundingDatum.empty()) h.soundingDatum = v;
              break;
            case code("P2"):
              has2 = toDouble(v, p2);
              break;
            case code("P3"):
              has3 = toDouble(v, p3);
              break;
          }
        });
        // The parallels count only as a pair; with one missing or unreadable neither is stored.
        if (has2 && has3) {
          h.stdParallel1 = p2;
          h.stdParallel2 = p3;
          h.hasStdParallels = true;
        }
        break;
      }
      case code("CED"):
        forEachField(value, [&](std::string_view f, std::string_view v) {
          if (code(f) == code("SE"))
            h.editionNumber = v;
          else if (code(f) == code("ED"))
            h.editionDate = v;
        });
        break;
      case code("NTM"):
        forEachField(value, [&](std::string_view f, std::string_view v) {
          if (code(f) == code("NE"))
            h.ntmEdition = v;
          else if (code(f) == code("ND"))
            h.ntmDate = v;
        });
        break;
      case code("VER"):
        h.version = trim(value);
        break;
      case code("CRR"): {
        std::string c = value;
        std::replace(c.begin(), c.end(), '\n', ' ');
        h.copyright = trim(c);
        break;
      }
      case code("ORG"):
        h.agency = trim(value);
        break;
      case code("MFR"):
        h.vendor = trim(value);
        break;
      case code("IFM"):
        h.colourBits = intOr(value, 0);
        break;
      case code("OST"):
        h.ost = intOr(value, 0);
        break;
      case code("DTM"): {
        Tokens<2> t(value);
        if (t.size() >= 2) {
          h.dtmLat = numberOr(t[0], 0);
          h.dtmLon = numberOr(t[1], 0);
        }
        break;
      }
      case code("REF"): {
        Tokens<5> t(value);
        RefPoint r;
        // Token 0, before the coordinates, is not used. A point is stored only when all four
        // numbers can be read, as a zero put in for a bad one would look like a real position.
        if (t.size() >= 5 && toDouble(t[1], r.x) && toDouble(t[2], r.y) && toDouble(t[3], r.lat) &&
            toDouble(t[4], r.lon))
          h.refs.push_back(r);
        break;
      }
      case code("PLY"): {
        Tokens<3> t(value);
        LatLon p;
        if (t.size() >= 3 && toDouble(t[1], p.lat) && toDouble(t[2], p.lon)) h.border.push_back(p);
        break;
      }
      case code("ERR"): {
        Tokens<5> t(value);
        std::array<double, 4> e{};
        if (t.size() >= 5) {
          // Starts at token 1, since token 0 is not a residual. Unlike a REF point, an unreadable
          // number becomes 0 and the record is kept.
          for (int n = 0; n < 4; ++n) e[n] = numberOr(t[n + 1], 0);
          h.residuals.push_back(e);
        }
        break;
      }
      case code("WPX"):
        readPolynomial(value, h.wpx);
        break;
      case code("WPY"):
        readPolynomial(value, h.wpy);
        break;
      case code("PWX"):
        readPolynomial(value, h.pwx);
        break;
      case code("PWY"):
        readPolynomial(value, h.pwy);
        break;
      case code("RGB"):
      case code("DAY"):
      case code("DSK"):
      case code("NGT"):
      case code("NGR"):
      case code("GRY"):
      case code("PRC"):
      case code("PRG"): {
        // The search needs no bound because the case labels above admit only the eight names in
        // paletteName.
        int k = 0;
        while (code(paletteName(PaletteKind(k))) != code(key)) ++k;
        Tokens<4> t(value);
        if (t.size() < 4) break;
        int index = intOr(t[0], -1);
        // Colour numbers are 7 bits at most; anything else is a broken line, skipped.
        if (index < 1 || index > 255) break;
        Palette& pal = h.palettes[k];
        // Colours may come in any order. "RGB/3,255,0,0" as the first line makes four entries and
        // marks only index 3 as present; the gaps stay black and not present.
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
      // Here the first FN= wins and an existing one is kept, whereas a BSB or NOS record assigns
      // it regardless of what was found before.
      forEachField(value, [&](std::string_view f, std::string_view v) {
        if (h.fileNameField.empty() && code(f) == code("FN")) h.fileNameField = v;
      });
    }
  }
  // Checked last, so the header keeps whatever was read even when the error is returned.
  if (!sawBsb) return "This is not a BSB chart: no BSB/ record";
  return std::string();
}

}  // namespace bw::mtsdk
