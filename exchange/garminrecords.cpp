#include "exchange/garminrecords.h"

#include "exchange/garminframe.h"
#include "store/numbers.h"
#include "texts/garmin_texts.h"

namespace bw::exchange {

namespace {

using P = GarminProtocol;

constexpr P kWaypointOrder[] = {P::D100, P::D101, P::D102, P::D103, P::D104, P::D105, P::D106, P::D107,
                                P::D108, P::D109, P::D110, P::D150, P::D151, P::D152, P::D154, P::D155};
constexpr P kProximityOrder[] = {P::D400, P::D403, P::D450};

template <size_t N>
P firstSet(const GarminCapabilities& caps, const P (&order)[N]) {
  for (P p : order)
    if (caps.has(p)) return p;
  return P::Count;
}

// Where a fixed-layout waypoint format keeps its fields; -1: no such field.
struct FixedLayout {
  int identifier, latitude, longitude, comment, distance;
};

std::optional<FixedLayout> fixedLayout(P f) {
  switch (f) {
    case P::D100:
    case P::D103:
      return FixedLayout{0, 6, 10, 18, -1};
    case P::D101:
    case P::D102:
    case P::D104:
    case P::D400:
    case P::D151:
    case P::D152:
    case P::D154:
    case P::D155:
      return FixedLayout{0, 6, 10, 18, 58};
    case P::D107:
    case P::D403:
      return FixedLayout{0, 6, 10, 18, 60};
    case P::D150:
      return FixedLayout{0, 9, 13, 75, -1};
    case P::D450:
      return FixedLayout{2, 11, 15, 77, 117};
    default:
      return std::nullopt;
  }
}

// Where a string waypoint format keeps its position, distance and first string.
struct StringLayout {
  int latitude, longitude, distance, strings;
};

std::optional<StringLayout> stringLayout(P f) {
  switch (f) {
    case P::D105:
      return StringLayout{0, 4, -1, 10};
    case P::D106:
      return StringLayout{14, 18, -1, 24};
    case P::D108:
      return StringLayout{24, 28, 40, 48};
    case P::D109:
      return StringLayout{24, 28, 40, 52};
    case P::D110:
      return StringLayout{24, 28, 40, 62};
    default:
      return std::nullopt;
  }
}

QString bytesText(const QByteArray& data, qsizetype offset, qsizetype count) {
  return QString::fromLatin1(data.mid(offset, count));
}

// Trimmed of blanks at both ends (blanks only, as the receivers pad with them).
QString trimBlanks(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

// The string from `offset` to the next 0 byte or the end; `next` is the offset after its 0
// byte, or -1 when the string reached the end of the data.
QString cString(const QByteArray& data, qsizetype offset, qsizetype& next) {
  if (offset < 0 || offset >= data.size()) {
    next = -1;
    return {};
  }
  const qsizetype zero = data.indexOf('\0', offset);
  if (zero < 0) {
    next = -1;
    return bytesText(data, offset, data.size() - offset);
  }
  next = zero + 1;
  return bytesText(data, offset, zero - offset);
}

QString trimmedCut50(const QString& s) { return trimBlanks(s).left(50); }

// A text field ends at its first 0 byte: receivers leave whatever their memory held after
// it. The field keeps its width, padded with blanks as receivers pad.
QString fixedText(const QByteArray& data, qsizetype offset, qsizetype width) {
  QByteArray field = data.mid(offset, width);
  const qsizetype zero = field.indexOf('\0');
  if (zero >= 0) field.truncate(zero);
  return QString::fromLatin1(field).leftJustified(width, QLatin1Char(' '));
}

}  // namespace

double SemicirclesToDegrees(int32_t semicircles) { return double(semicircles) * 180.0 / 2147483648.0; }

GarminProtocol GarminWaypointFormat(const GarminCapabilities& caps, GarminWaypointKind kind) {
  if (kind == GarminWaypointKind::Proximity) {
    const P p = firstSet(caps, kProximityOrder);
    if (p != P::Count) return p;
  }
  return firstSet(caps, kWaypointOrder);
}

GarminProtocol GarminRouteHeaderFormat(const GarminCapabilities& caps) {
  constexpr P order[] = {P::D200, P::D201, P::D202};
  return firstSet(caps, order);
}

GarminProtocol GarminTrackPointFormat(const GarminCapabilities& caps) {
  constexpr P order[] = {P::D300, P::D301};
  return firstSet(caps, order);
}

GarminReadResult ReadGarminWaypoint(const GarminCapabilities& caps, GarminWaypointKind kind, const QByteArray& data,
                                    GarminWaypointRecord& out) {
  out = GarminWaypointRecord{};
  const P f = GarminWaypointFormat(caps, kind);
  if (f == P::Count) return GarminReadResult::NoFormat;
  out.format = f;
  if (const auto l = fixedLayout(f)) {
    const int end = l->distance >= 0 ? l->distance + 4 : l->comment + 40;
    if (data.size() < end) return GarminReadResult::TooShort;
    // An identifier ends at its first 0 byte, as a comment does.
    out.identifier = fixedText(data, l->identifier, 6);
    out.latitude = SemicirclesToDegrees(BytesToLong(data, l->latitude));
    out.longitude = SemicirclesToDegrees(BytesToLong(data, l->longitude));
    out.comment = fixedText(data, l->comment, 40);
    if (l->distance >= 0) out.proximity = BytesToSingle(data, l->distance);
    return GarminReadResult::Ok;
  }
  const StringLayout l = *stringLayout(f);
  if (data.size() < l.strings) return GarminReadResult::TooShort;
  out.latitude = SemicirclesToDegrees(BytesToLong(data, l.latitude));
  out.longitude = SemicirclesToDegrees(BytesToLong(data, l.longitude));
  if (l.distance >= 0) out.proximity = BytesToSingle(data, l.distance);
  qsizetype next = -1;
  // Left empty when the receiver gave none: the storing routine names it with a name no
  // waypoint has, so it overwrites none.
  out.identifier = trimmedCut50(cString(data, l.strings, next));
  if (f == P::D105) return GarminReadResult::Ok;
  qsizetype after = -1;
  const QString second = next >= 0 ? cString(data, next, after) : QString();
  out.comment = trimmedCut50(second);
  if (f == P::D106) {
    if (kind == GarminWaypointKind::Waypoint && second.isEmpty()) out.comment = QStringLiteral(" ");
  } else if (out.comment.isEmpty()) {
    out.comment = QStringLiteral(" ");
  }
  return GarminReadResult::Ok;
}

GarminReadResult ReadGarminRouteHeader(const GarminCapabilities& caps, const QByteArray& data,
                                       GarminRouteHeaderRecord& out) {
  out = GarminRouteHeaderRecord{};
  const P f = GarminRouteHeaderFormat(caps);
  if (f == P::Count) return GarminReadResult::NoFormat;
  out.format = f;
  if (f == P::D202) {
    qsizetype next = -1;
    out.name = trimmedCut50(cString(data, 0, next));
    return GarminReadResult::Ok;
  }
  if (data.size() < (f == P::D200 ? 1 : 21)) return GarminReadResult::TooShort;
  out.number = ByteAt(data, 0);
  if (f == P::D201) out.name = fixedText(data, 1, 20);
  return GarminReadResult::Ok;
}

GarminReadResult ReadGarminTrackPoint(const GarminCapabilities& caps, const QByteArray& data,
                                      GarminTrackPointRecord& out) {
  out = GarminTrackPointRecord{};
  const P f = GarminTrackPointFormat(caps);
  if (f == P::Count) return GarminReadResult::NoFormat;
  out.format = f;
  const int flag = f == P::D300 ? 12 : 20;
  if (data.size() < flag + 1) return GarminReadResult::TooShort;
  out.latitude = SemicirclesToDegrees(BytesToLong(data, 0));
  out.longitude = SemicirclesToDegrees(BytesToLong(data, 4));
  out.time = uint32_t(BytesToLong(data, 8));
  out.hasTime = out.time != kGarminNoTime;
  out.newTrack = ByteAt(data, flag) != 0;
  return GarminReadResult::Ok;
}

namespace {

// Builds one record in place, field by field.
class Record {
 public:
  Record() { d_.reserve(160); }
  Record& blanks(int n) { return fill(n, ' '); }
  Record& zeros(int n) { return fill(n, '\0'); }
  Record& fill(int n, char c) {
    d_.append(qsizetype(n), c);
    return *this;
  }
  Record& u8(int v) {
    d_.append(char(v));
    return *this;
  }
  Record& i16(int v) {
    d_.append(char(v & 0xFF));
    d_.append(char((v >> 8) & 0xFF));
    return *this;
  }
  Record& f32(float v) {
    d_.append(SingleToBytes(v));
    return *this;
  }
  Record& bytes(const QByteArray& b) {
    d_.append(b);
    return *this;
  }
  // FormatIdent of the text at a fixed width.
  Record& ident(QString& text, int width, int mode) { return bytes(FormatIdent(text, width, mode).toLatin1()); }
  // FormatIdent at 50 characters, trimmed, closed by a 0 byte.
  Record& identString(QString& text, int mode) {
    bytes(trimBlanks(FormatIdent(text, 50, mode)).toLatin1());
    return u8(0);
  }
  QByteArray take() { return std::move(d_); }

 private:
  QByteArray d_;
};

// The 58 bytes shared by D100 and the formats that extend it.
void core(Record& r, QString& identifier, const QByteArray& lat, const QByteArray& lon, QString& comment) {
  r.ident(identifier, 6, 0).bytes(lat).bytes(lon).zeros(4).ident(comment, 40, 2);
}

// D150 as sent: identifier, country, class 4, position, altitude, city, state, facility,
// comment.
void d150(Record& r, QString& identifier, const QByteArray& lat, const QByteArray& lon, QString& comment) {
  r.ident(identifier, 6, 0).blanks(2).u8(4).bytes(lat).bytes(lon).i16(0).blanks(24).blanks(2).blanks(30);
  r.ident(comment, 40, 2);
}

// The airport tail of D151 and D152: facility, city, state, altitude, country, reserved,
// class.
void airportTail(Record& r, int classValue) { r.blanks(30).blanks(24).blanks(2).i16(0).blanks(2).u8(0).u8(classValue); }

// Bytes 6 to 47 of D108 and D109: subclass, position, unknown altitude and depth,
// distance, state and country.
void d108Middle(Record& r, const QByteArray& lat, const QByteArray& lon, float distance) {
  const float unknown = 1.0e25f;
  r.zeros(6).fill(12, char(0xFF)).bytes(lat).bytes(lon).f32(unknown).f32(unknown).f32(distance).blanks(2).blanks(2);
}

// Four bytes of a position field; a shorter text is padded with 0 so offsets hold.
QByteArray position4(const QByteArray& b) {
  QByteArray out = b.left(4);
  out.append(4 - out.size(), '\0');
  return out;
}

}  // namespace

GarminProtocol GarminEncodeFormat(uint8_t packetId, const GarminReceiver& receiver) {
  const GarminCapabilities& caps = receiver.caps;
  if (packetId == receiver.pids.PidProximityWaypoint) return GarminWaypointFormat(caps, GarminWaypointKind::Proximity);
  const P f = firstSet(caps, kWaypointOrder);
  return f != P::Count ? f : firstSet(caps, kProximityOrder);
}

QByteArray GarminEncodeWaypoint(uint8_t packetId, QString& identifier, const QByteArray& latitude,
                                const QByteArray& longitude, QString& comment, float distance,
                                const GarminReceiver& receiver) {
  const P f = GarminEncodeFormat(packetId, receiver);
  const QByteArray lat = position4(latitude), lon = position4(longitude);
  Record r;
  r.u8(packetId).u8(0);  // the size byte is set at the end
  switch (f) {
    case P::D100:
      core(r, identifier, lat, lon, comment);
      break;
    case P::D101:
      core(r, identifier, lat, lon, comment);
      r.f32(distance).u8(18);
      break;
    case P::D102:
      core(r, identifier, lat, lon, comment);
      r.f32(distance).i16(18);
      break;
    case P::D103:
      core(r, identifier, lat, lon, comment);
      r.u8(0).u8(0);
      break;
    case P::D104:
      core(r, identifier, lat, lon, comment);
      r.f32(distance).i16(18).u8(3);
      break;
    case P::D107:
      core(r, identifier, lat, lon, comment);
      r.u8(0).u8(0).f32(distance).u8(0);
      break;
    case P::D400:
      core(r, identifier, lat, lon, comment);
      r.f32(distance);
      break;
    case P::D403:
      core(r, identifier, lat, lon, comment);
      r.u8(0).u8(0).f32(distance);
      break;
    case P::D151:
    case P::D152:
    case P::D154:
    case P::D155:
      core(r, identifier, lat, lon, comment);
      r.f32(distance);
      airportTail(r, f == P::D151 ? 2 : 4);
      if (f == P::D154 || f == P::D155) r.i16(18);
      if (f == P::D155) r.u8(3);
      break;
    case P::D150:
      d150(r, identifier, lat, lon, comment);
      break;
    case P::D450:
      r.i16(0);
      d150(r, identifier, lat, lon, comment);
      r.f32(distance);
      break;
    case P::D105:
      r.bytes(lat).bytes(lon).i16(18).identString(identifier, 1);
      break;
    case P::D106:
      r.u8(0).zeros(13).bytes(lat).bytes(lon).i16(18).identString(identifier, 0).u8(0);
      break;
    case P::D108:
      r.u8(0).u8(255).u8(0).u8(0x60).i16(18);
      d108Middle(r, lat, lon, distance);
      r.identString(identifier, 0).identString(comment, 2).zeros(4);
      break;
    case P::D109:
      r.u8(1).u8(0).u8(0x1F).u8(0x70).i16(18);
      d108Middle(r, lat, lon, distance);
      r.fill(4, char(0xFF)).identString(identifier, 0).identString(comment, 2).zeros(4);
      break;
    case P::D110:
      // As D109, then unknown temperature, no time and no category before the strings.
      r.u8(1).u8(0).u8(0x1F).u8(0x80).i16(18);
      d108Middle(r, lat, lon, distance);
      r.fill(4, char(0xFF)).f32(1.0e25f).fill(4, char(0xFF)).i16(0);
      r.identString(identifier, 0).identString(comment, 2).zeros(4);
      break;
    default:
      break;
  }
  QByteArray packet = r.take();
  packet[1] = char(packet.size() - 2);
  return packet;
}

}  // namespace bw::exchange
