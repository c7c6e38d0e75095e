#include "exchange/garmincapabilities.h"

#include <initializer_list>

#include "exchange/garminframe.h"

namespace bw::exchange {

namespace {

using P = GarminProtocol;

struct NumberedProtocol {
  char tag;
  int number;
  P protocol;
};

// Every tag and number a protocol array may name that this program knows.
constexpr NumberedProtocol kKnown[] = {
    {'L', 1, P::L001},   {'L', 2, P::L002},   {'A', 10, P::A010},  {'A', 11, P::A011},  {'A', 100, P::A100},
    {'A', 200, P::A200}, {'A', 201, P::A201}, {'A', 300, P::A300}, {'A', 301, P::A301}, {'A', 400, P::A400},
    {'D', 100, P::D100}, {'D', 101, P::D101}, {'D', 102, P::D102}, {'D', 103, P::D103}, {'D', 104, P::D104},
    {'D', 105, P::D105}, {'D', 106, P::D106}, {'D', 107, P::D107}, {'D', 108, P::D108}, {'D', 109, P::D109},
    {'D', 150, P::D150}, {'D', 151, P::D151}, {'D', 152, P::D152}, {'D', 154, P::D154}, {'D', 155, P::D155},
    {'D', 200, P::D200}, {'D', 201, P::D201}, {'D', 202, P::D202}, {'D', 210, P::D210}, {'D', 300, P::D300},
    {'D', 301, P::D301}, {'D', 310, P::D310}, {'D', 400, P::D400}, {'D', 403, P::D403}, {'D', 450, P::D450},
};

void setA010(GarminCommandIds& c) { c = {7, 3, 4, 6}; }
void setA011(GarminCommandIds& c, uint8_t tracks) { c = {21, 0, 8, tracks}; }

void setL001(GarminPacketIds& p) { p = {10, 12, 14, 17, 19, 27, 29, 30, 31, 34, 35, 51, 98, 99}; }
void setL002(GarminPacketIds& p, uint8_t trackHeader) { p = {11, 12, 20, 24, 0, 35, 37, 39, 4, 0, 43, 0, 0, trackHeader}; }

// One row of the product table: versions in hundredths, `below` exclusive (0: no limit).
struct ProductRow {
  std::initializer_list<int> products;
  int from, below;
  bool l002;  // L002 and A011, else L001 and A010
  std::initializer_list<P> flags;
};

const ProductRow kProducts[] = {
    {{7}, 0, 0, false, {P::A100, P::A200, P::D100, P::D200}},
    {{13, 18, 23, 24, 35, 42}, 0, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D100, P::D200, P::D300, P::D400}},
    {{14}, 0, 0, false, {P::A100, P::A200, P::A400, P::D100, P::D200, P::D400}},
    {{15}, 0, 0, false, {P::A100, P::A200, P::A400, P::D151, P::D200}},
    {{20, 33, 34, 52, 64, 98}, 0, 0, true, {P::A100, P::A200, P::A400, P::D150, P::D201, P::D450}},
    {{22}, 0, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D152, P::D200, P::D300}},
    {{29}, 0, 400, false, {P::A100, P::A200, P::A300, P::A400, P::D101, P::D201, P::D300}},
    {{29}, 400, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D102, P::D201, P::D300}},
    {{31, 41, 47, 55, 56, 59, 61, 62, 74}, 0, 0, false, {P::A100, P::A200, P::A300, P::D100, P::D201, P::D300}},
    {{36}, 0, 300, false, {P::A100, P::A200, P::A300, P::A400, P::D152, P::D200, P::D300}},
    {{36}, 300, 0, false, {P::A100, P::A200, P::A300, P::D152, P::D200, P::D300}},
    {{39}, 0, 0, false, {P::A100, P::A200, P::A300, P::D151, P::D201, P::D300}},
    {{44}, 0, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D101, P::D201, P::D300}},
    {{45, 50, 53, 112}, 0, 0, false, {P::A100, P::A200, P::A300, P::D152, P::D201, P::D300}},
    {{48}, 0, 0, false, {P::A100, P::A200, P::A300, P::D154, P::D201, P::D300}},
    {{49, 76, 88}, 0, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D102, P::D201, P::D300}},
    {{71}, 0, 0, false, {P::A100, P::A200, P::A300, P::D155, P::D201, P::D300}},
    {{72}, 0, 0, false, {P::A100, P::A200, P::A300, P::D104, P::D201, P::D300}},
    {{73, 97}, 0, 0, false, {P::A100, P::A200, P::A300, P::D103, P::D201, P::D300}},
    {{77}, 0, 301, false, {P::A100, P::A200, P::A300, P::A400, P::D100, P::D201, P::D300, P::D400}},
    {{77}, 301, 350, false, {P::A100, P::A200, P::A300, P::A400, P::D103, P::D201, P::D300, P::D403}},
    {{77}, 350, 361, false, {P::A100, P::A200, P::A300, P::D103, P::D201, P::D300}},
    {{77}, 361, 0, false, {P::A100, P::A200, P::A300, P::A400, P::D103, P::D201, P::D300, P::D403}},
    {{87, 95, 96, 100, 105, 106}, 0, 0, false,
     {P::A100, P::A200, P::A300, P::A400, P::D103, P::D201, P::D300, P::D403}},
};

// The version text as a number; text that is not a whole number counts as 0.
int versionNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

bool GarminCapabilities::any() const {
  for (bool f : flags)
    if (f) return true;
  return false;
}

void GarminApplyProtocols(GarminReceiver& r, const QByteArray& data, int count) {
  r.caps.clear();
  const int whole = int(data.size() / 3);
  const int n = count < whole ? count : whole;
  for (int i = 0; i < n; ++i) {
    const char tag = data[3 * i];
    const int number = uint16_t(BytesToInteger(data, 3 * i + 1));
    for (const NumberedProtocol& k : kKnown) {
      if (k.tag == tag && k.number == number) {
        r.caps.set(k.protocol);
        break;
      }
    }
  }
  if (r.caps.has(P::A010))
    setA010(r.cmds);
  else if (r.caps.has(P::A011))
    setA011(r.cmds, 0);
  if (r.caps.has(P::L001))
    setL001(r.pids);
  else if (r.caps.has(P::L002))
    setL002(r.pids, 0);
  r.ProtocolsPending = false;
}

void GarminDefaultProtocols(GarminReceiver& r) {
  r.caps.clear();
  r.ProtocolsPending = true;
  const int version = versionNumber(r.ReceiverSoftwareVersion);
  for (const ProductRow& row : kProducts) {
    bool product = false;
    for (int id : row.products) product = product || id == r.ReceiverProductId;
    if (!product || version < row.from || (row.below && version >= row.below)) continue;
    for (P f : row.flags) r.caps.set(f);
    r.caps.set(row.l002 ? P::L002 : P::L001);
    r.caps.set(row.l002 ? P::A011 : P::A010);
    r.ProtocolsPending = false;
    if (row.l002) {
      setA011(r.cmds, 6);
      setL002(r.pids, r.pids.PidTrackHeader);
    } else {
      setA010(r.cmds);
      setL001(r.pids);
    }
    return;
  }
}

QByteArray GarminCommandPacket(const GarminReceiver& r, uint8_t command) {
  QByteArray p;
  p.append(char(r.pids.PidCommandData));
  p.append(char(2));
  p.append(IntegerToBytes(int16_t(command)));
  return p;
}

}  // namespace bw::exchange
