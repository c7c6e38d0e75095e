#include "exchange/garminrecords.h"

#include "exchange/garminframe.h"
#include "store/numbers.h"
#include "texts/garmin_texts.h"

namespace bw::exchange {

namespace {

using P = GarminProtocol;

constexpr P kWaypointOrder[] = {P::D100, P::D101, P::D102, P::D103, P::D104, P::D105, P::D106, P::D107,
                                P::D108, P::D109, P::D150, P::D151, P::D152, P::D154, P::D155};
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
                                    int recordNumber, GarminWaypointRecord& out) {
  out = GarminWaypointRecord{};
  const P f = GarminWaypointFormat(caps, kind);
  if (f == P::Count) return GarminReadResult::NoFormat;
  out.format = f;
  if (const auto l = fixedLayout(f)) {
    const int end = l->distance >= 0 ? l->distance + 4 : l->comment + 40;
    if (data.size() < end) return GarminReadResult::TooShort;
    out.identifier = bytesText(data, l->identifier, 6);
    out.latitude = SemicirclesToDegrees(BytesToLong(data, l->latitude));
    out.longitude = SemicirclesToDegrees(BytesToLong(data, l->longitude));
    out.comment = bytesText(data, l->comment, 40);
    if (l->distance >= 0) out.proximity = BytesToSingle(data, l->distance);
    return GarminReadResult::Ok;
  }
  const StringLayout l = *stringLayout(f);
  if (data.size() < l.strings) return GarminReadResult::TooShort;
  out.latitude = SemicirclesToDegrees(BytesToLong(data, l.latitude));
  out.longitude = SemicirclesToDegrees(BytesToLong(data, l.longitude));
  if (l.distance >= 0) out.proximity = BytesToSingle(data, l.distance);
  qsizetype next = -1;
  out.identifier = trimmedCut50(cString(data, l.strings, next));
  if (out.identifier.isEmpty()) out.identifier = TextGarminUnnamedWaypoint(recordNumber);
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
  if (f == P::D201) out.name = bytesText(data, 1, 20);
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
  out.newTrack = ByteAt(data, flag) != 0;
  return GarminReadResult::Ok;
}

namespace {

QByteArray blanks(int n) { return QByteArray(n, ' '); }
QByteArray zeros(int n) { return QByteArray(n, '\0'); }
QByteArray byte(int v) { return QByteArray(1, char(v)); }
QByteArray ident(QString& text, int width, int mode) { return FormatIdent(text, width, mode).toLatin1(); }
QByteArray identString(QString& text, int mode) {
  return trimBlanks(FormatIdent(text, 50, mode)).toLatin1() + zeros(1);
}

// The 58 bytes shared by D100 and the formats that extend it.
QByteArray core(QString& identifier, const QByteArray& lat, const QByteArray& lon, QString& comment) {
  return ident(identifier, 6, 0) + lat.left(4) + lon.left(4) + zeros(4) + ident(comment, 40, 2);
}

// D150 as sent: identifier, country, class 4, position, altitude, city, state, facility,
// comment.
QByteArray d150(QString& identifier, const QByteArray& lat, const QByteArray& lon, QString& comment) {
  return ident(identifier, 6, 0) + blanks(2) + byte(4) + lat.left(4) + lon.left(4) + IntegerToBytes(0) + blanks(24) +
         blanks(2) + blanks(30) + ident(comment, 40, 2);
}

// The airport tail of D151 and D152: facility, city, state, altitude, country, reserved,
// class.
QByteArray airportTail(int classValue) {
  return blanks(30) + blanks(24) + blanks(2) + IntegerToBytes(0) + blanks(2) + byte(0) + byte(classValue);
}

// Bytes 6 to 47 of D108 and D109: subclass, position, unknown altitude and depth,
// distance, state and country.
QByteArray d108Middle(const QByteArray& lat, const QByteArray& lon, float distance) {
  const float unknown = 1.0e25f;
  return zeros(6) + QByteArray(12, char(0xFF)) + lat.left(4) + lon.left(4) + SingleToBytes(unknown) +
         SingleToBytes(unknown) + SingleToBytes(distance) + blanks(2) + blanks(2);
}

}  // namespace

QByteArray GarminEncodeWaypoint(uint8_t packetId, QString& identifier, const QByteArray& latitude,
                                const QByteArray& longitude, QString& comment, float distance,
                                const GarminReceiver& receiver) {
  const GarminCapabilities& caps = receiver.caps;
  P f;
  if (packetId == receiver.pids.PidProximityWaypoint) {
    f = GarminWaypointFormat(caps, GarminWaypointKind::Proximity);
  } else {
    f = firstSet(caps, kWaypointOrder);
    if (f == P::Count) f = firstSet(caps, kProximityOrder);
  }
  // Short position texts are padded so every layout keeps its offsets.
  const QByteArray lat = latitude.left(4) + zeros(int(4 - qMin<qsizetype>(4, latitude.size())));
  const QByteArray lon = longitude.left(4) + zeros(int(4 - qMin<qsizetype>(4, longitude.size())));
  const QByteArray dist = SingleToBytes(distance);
  const QByteArray sym18 = IntegerToBytes(18);
  QByteArray d;
  switch (f) {
    case P::D100:
      d = core(identifier, lat, lon, comment);
      break;
    case P::D101:
      d = core(identifier, lat, lon, comment) + dist + byte(18);
      break;
    case P::D102:
      d = core(identifier, lat, lon, comment) + dist + sym18;
      break;
    case P::D103:
      d = core(identifier, lat, lon, comment) + byte(0) + byte(0);
      break;
    case P::D104:
      d = core(identifier, lat, lon, comment) + dist + sym18 + byte(3);
      break;
    case P::D107:
      d = core(identifier, lat, lon, comment) + byte(0) + byte(0) + dist + byte(0);
      break;
    case P::D400:
      d = core(identifier, lat, lon, comment) + dist;
      break;
    case P::D403:
      d = core(identifier, lat, lon, comment) + byte(0) + byte(0) + dist;
      break;
    case P::D151:
      d = core(identifier, lat, lon, comment) + dist + airportTail(2);
      break;
    case P::D152:
      d = core(identifier, lat, lon, comment) + dist + airportTail(4);
      break;
    case P::D154:
      d = core(identifier, lat, lon, comment) + dist + airportTail(4) + sym18;
      break;
    case P::D155:
      d = core(identifier, lat, lon, comment) + dist + airportTail(4) + sym18 + byte(3);
      break;
    case P::D150:
      d = d150(identifier, lat, lon, comment);
      break;
    case P::D450:
      d = IntegerToBytes(0) + d150(identifier, lat, lon, comment) + dist;
      break;
    case P::D105:
      d = lat + lon + sym18 + identString(identifier, 1);
      break;
    case P::D106:
      d = byte(0) + zeros(13) + lat + lon + sym18 + identString(identifier, 0) + zeros(1);
      break;
    case P::D108:
      d = byte(0) + byte(255) + byte(0) + byte(0x60) + sym18 + d108Middle(lat, lon, distance) +
          identString(identifier, 0) + identString(comment, 2) + zeros(4);
      break;
    case P::D109:
      d = byte(1) + byte(0) + byte(0x1F) + byte(0x70) + sym18 + d108Middle(lat, lon, distance) +
          QByteArray(4, char(0xFF)) + identString(identifier, 0) + identString(comment, 2) + zeros(4);
      break;
    default:
      break;
  }
  QByteArray packet;
  packet.append(char(packetId));
  packet.append(char(d.size()));
  packet.append(d);
  return packet;
}

}  // namespace bw::exchange
