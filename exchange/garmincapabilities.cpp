/*
 * Works out which link, command, transfer and record protocols a receiver speaks, and the packet
 * and command ids that go with them. Two routes fill the same GarminReceiver: a product table
 * matched on product id and software version, and a protocol array decoded entry by entry, whose
 * flags replace those found before. Command packets take their first byte from the ids stored
 * there, so one of the two routes has to have set them first.
 */
#include "exchange/garmincapabilities.h"

#include <initializer_list>

#include "exchange/garminframe.h"

namespace bw::exchange {

namespace {

using P = GarminProtocol;

// The protocol a protocol-array entry names, or Count for one this program does not know.
// Tags are compared exactly: a lower-case tag names nothing.
P protocolOf(char tag, int number) {
  switch (tag) {
    case 'L':
      return number == 1 ? P::L001 : number == 2 ? P::L002 : P::Count;
    case 'A':
      switch (number) {
        case 10:
          return P::A010;
        case 11:
          return P::A011;
        case 100:
          return P::A100;
        case 200:
          return P::A200;
        case 201:
          return P::A201;
        case 300:
          return P::A300;
        case 301:
          return P::A301;
        case 400:
          return P::A400;
        default:
          return P::Count;
      }
    case 'D':
      // Relies on D100 to D109 standing side by side in the enum: 104 gives D100 + 4, which is
      // D104. An enumerator inserted among them would shift the results without a compile error.
      if (number >= 100 && number <= 109) return P(int(P::D100) + number - 100);
      switch (number) {
        case 110:
          return P::D110;
        case 150:
          return P::D150;
        case 151:
          return P::D151;
        case 152:
          return P::D152;
        case 154:
          return P::D154;
        case 155:
          return P::D155;
        case 200:
          return P::D200;
        case 201:
          return P::D201;
        case 202:
          return P::D202;
        case 210:
          return P::D210;
        case 300:
          return P::D300;
        case 301:
          return P::D301;
        case 310:
          return P::D310;
        case 400:
          return P::D400;
        case 403:
          return P::D403;
        case 450:
          return P::D450;
        default:
          return P::Count;
      }
    default:
      return P::Count;
  }
}

// The values follow the field order of GarminCommandIds: waypoints 7, proximity 3, routes 4,
// tracks 6. Reordering the fields would silently swap commands.
void setA010(GarminCommandIds& c) { c = {7, 3, 4, 6}; }
// The 0 marks proximity as not offered.
void setA011(GarminCommandIds& c, uint8_t tracks) { c = {21, 0, 8, tracks}; }

// Positional as well: fourteen values in the field order of GarminPacketIds, from PidCommandData
// 10 to PidTrackHeader 99.
void setL001(GarminPacketIds& p) { p = {10, 12, 14, 17, 19, 27, 29, 30, 31, 34, 35, 51, 98, 99}; }
void setL002(GarminPacketIds& p, uint8_t trackHeader) {
  p = {11, 12, 20, 24, 0, 35, 37, 39, 4, 0, 43, 0, 0, trackHeader};
}

// One row of the product table: versions in hundredths, `below` exclusive (0: no limit).
struct ProductRow {
  // An initializer_list does not own its elements. The arrays live as long as the table because
  // the braces are written directly in it.
  std::initializer_list<int> products;
  int from, below;
  bool l002;  // L002 and A011, else L001 and A010
  std::initializer_list<P> flags;
};

// Rows that share a product split its versions into ranges that do not overlap, so at most one row
// fits. Product 77 at version 350 falls in the row from 350 to 360, which lacks A400 and D403.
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
    {{87, 95, 96, 100, 105, 106},
     0,
     0,
     false,
     {P::A100, P::A200, P::A300, P::A400, P::D103, P::D201, P::D300, P::D403}},
};

// The version text as a number; text that is not a whole number counts as 0.
int versionNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // With 0, an unreadable version falls in the product's lowest range: "3.50" is no whole number,
  // so product 36 would get its row below 300.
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
  // The smaller of the two limits holds: a count of 5 with 14 bytes reads 4 entries, and a count
  // of 0 or less reads none.
  const int n = count < whole ? count : whole;
  for (int i = 0; i < n; ++i) {
    // The tag is at 3 * i and its number in the two bytes after it; the cast keeps that number
    // from being negative.
    const P p = protocolOf(data[3 * i], uint16_t(BytesToInteger(data, 3 * i + 1)));
    if (p != P::Count) r.caps.set(p);
  }
  // A010 wins when the array names both. Command and link ids are chosen independently of each
  // other.
  if (r.caps.has(P::A010))
    setA010(r.cmds);
  else if (r.caps.has(P::A011))
    setA011(r.cmds, 0);
  if (r.caps.has(P::L001))
    setL001(r.pids);
  else if (r.caps.has(P::L002))
    setL002(r.pids, 0);
  // Cleared even when no entry was recognised, which leaves every flag off.
  r.ProtocolsPending = false;
}

void GarminDefaultProtocols(GarminReceiver& r) {
  // A receiver that has just identified itself is served with its own ids only, never
  // with those of the receiver before it.
  r.caps.clear();
  r.pids = GarminPacketIds{};
  r.cmds = GarminCommandIds{};
  // Stays set unless a row below matches.
  r.ProtocolsPending = true;
  const int version = versionNumber(r.ReceiverSoftwareVersion);
  for (const ProductRow& row : kProducts) {
    bool product = false;
    for (int id : row.products) product = product || id == r.ReceiverProductId;
    // `from` is inclusive: product 77 at version 301 fails the first row (301 >= 301) and matches
    // the second.
    if (!product || version < row.from || (row.below && version >= row.below)) continue;
    for (P f : row.flags) r.caps.set(f);
    // The rows' flag lists leave out the link and command protocols, so both are added here from
    // `l002`.
    r.caps.set(row.l002 ? P::L002 : P::L001);
    r.caps.set(row.l002 ? P::A011 : P::A010);
    r.ProtocolsPending = false;
    if (row.l002) {
      setA011(r.cmds, 6);
      setL002(r.pids, 0);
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
  // The length of what follows: the command as a 16-bit number. With L001 ids, command 7 gives the
  // bytes 10, 2, 7, 0.
  p.append(char(2));
  p.append(IntegerToBytes(int16_t(command)));
  return p;
}

}  // namespace bw::exchange
