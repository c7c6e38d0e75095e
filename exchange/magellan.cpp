#include "exchange/magellan.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <exception>
#include <utility>

#include "exchange/exchangefile.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"
#include "store/numbers.h"
#include "store/receiveryear.h"
#include "texts/commontexts.h"
#include "texts/magellan_texts.h"

namespace bw::magellan {

namespace {

constexpr int kMax16 = 32767;

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

unsigned XorOf(QStringView text) {
  unsigned sum = 0;
  for (QChar c : text) sum ^= c.unicode() & 0xFFu;
  return sum;
}

// The first `width` characters of a field, blank-padded to `width`.
QString Padded(QStringView field, qsizetype width) {
  QString out;
  out.reserve(width);
  out += field.left(width);
  out.resize(width, QLatin1Char(' '));
  return out;
}

QString TwoHex(unsigned value) {
  static constexpr char16_t digits[] = u"0123456789ABCDEF";
  const QChar pair[2] = {QChar(digits[(value >> 4) & 0xFu]), QChar(digits[value & 0xFu])};
  return QString(pair, 2);
}

// Characters that would end a field or the sentence on the receiver's side.
QString CleanField(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || u > 0xFF || u == u',' || u == u'*' || u == u'$') c = QLatin1Char(' ');
  }
  return out;
}

QString WithoutTrailingBlanks(QStringView field) {
  qsizetype end = field.size();
  while (end > 0 && field[end - 1] == QLatin1Char(' ')) --end;
  return field.left(end).toString();
}

// A whole decimal number of 1 to 5 digits, 0 to 32767, blanks around it allowed.
std::optional<int> Small(QStringView field) {
  const QStringView t = field.trimmed();
  if (t.isEmpty() || t.size() > 5) return std::nullopt;
  int v = 0;
  for (QChar c : t) {
    if (!c.isDigit() || c.unicode() > u'9') return std::nullopt;
    v = v * 10 + (c.unicode() - u'0');
  }
  if (v > kMax16) return std::nullopt;
  return v;
}

// Degrees whole and minutes with three decimals, C form; minutes that round to 60 go into
// the degrees, so the receiver never sees 60.000 minutes.
QString DegreesMinutes(double value, int degreeDigits) {
  const float single = static_cast<float>(std::fabs(value));
  int degrees = static_cast<int>(single);
  double minutes = (static_cast<double>(single) - degrees) * 60.0;
  QString text = QString::asprintf("%06.3f", minutes);
  if (text.startsWith(QLatin1String("60."))) {
    ++degrees;
    text = QStringLiteral("00.000");
  }
  return QString::asprintf("%0*d", degreeDigits, degrees) + text;
}

// hhmmss[.ss] and ddmmyy as one UTC time; invalid when either does not read.
bool SixDigits(QStringView t) {
  if (t.size() < 6) return false;
  for (int i = 0; i < 6; ++i)
    if (t[i].unicode() < u'0' || t[i].unicode() > u'9') return false;
  return true;
}

int Two(QStringView t, int at) { return (t[at].unicode() - u'0') * 10 + (t[at + 1].unicode() - u'0'); }

// hhmmss with optional decimals; invalid when malformed.
QTime ClockTime(QStringView clock) {
  if (!SixDigits(clock)) return {};
  int ms = 0;
  if (clock.size() > 6) {
    if (clock[6] != QLatin1Char('.')) return {};
    int scale = 100;
    for (int i = 7; i < clock.size(); ++i) {
      const char16_t u = clock[i].unicode();
      if (u < u'0' || u > u'9') return {};
      ms += (u - u'0') * scale;
      scale /= 10;
    }
  }
  return QTime(Two(clock, 0), Two(clock, 2), Two(clock, 4), ms);
}

QDateTime TrackTime(QStringView clock, QStringView date) {
  if (date.size() != 6 || !SixDigits(date)) return {};
  const QTime time = ClockTime(clock);
  auto two = Two;
  const QDate day(ReceiverYear(date.mid(4, 2)), two(date, 2), two(date, 0));
  if (!time.isValid() || !day.isValid()) return {};
  return QDateTime(day, time, Qt::UTC);
}

// The error box's wording of a failure to store a record.
QString FailureText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const jet::Error*>(&e)) return ErrorMessageText(db->number, db->description);
  return ErrorMessageText(jet::err::Reserved, QString::fromUtf8(e.what()));
}

}  // namespace

// ---- sentences ----

QString Checksum(QStringView sentence) {
  if (sentence.startsWith(QLatin1Char('$'))) sentence = sentence.mid(1);
  const qsizetype star = sentence.indexOf(QLatin1Char('*'));
  if (star >= 0) sentence = sentence.left(star);
  return TwoHex(XorOf(sentence));
}

QString CloseSentence(const QString& sentence) {
  const qsizetype star = sentence.indexOf(QLatin1Char('*'));
  const QString body = star >= 0 ? sentence.left(star) : sentence;
  return body + QLatin1Char('*') + Checksum(body);
}

QByteArray WireBytes(const QString& sentence) { return (CloseSentence(sentence) + QStringLiteral("\r\n")).toLatin1(); }

QString CommandSentence(Command command) {
  switch (command) {
    case Command::Version:
      return QStringLiteral("$PMGNCMD,VERSION");
    case Command::Waypoint:
      return QStringLiteral("$PMGNCMD,WAYPOINT");
    case Command::Route:
      return QStringLiteral("$PMGNCMD,ROUTE");
    case Command::Track:
      return QStringLiteral("$PMGNCMD,TRACK");
  }
  return {};
}

QString WaypointSentence(double latitude, double longitude, const QString& ident, const QString& comment) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0 ||
      std::fabs(longitude) > 180.0)
    return {};
  QString s = QStringLiteral("$PMGNWPL,");
  s += DegreesMinutes(latitude, 2);
  s += latitude >= 0 ? QStringLiteral(",N,") : QStringLiteral(",S,");
  s += DegreesMinutes(longitude, 3);
  s += longitude >= 0 ? QStringLiteral(",E,") : QStringLiteral(",W,");
  s += QStringLiteral("0,M,");
  s += CleanField(ident.left(6));
  s += QLatin1Char(',');
  s += CleanField(comment.left(40));
  s += QStringLiteral(",,0");
  return s;
}

namespace {
QString RouteHead(int total, int number, char kind, int route) {
  return QString::asprintf("$PMGNRTE,%d,%d,%c,%d FOO,", total, number, kind, route);
}
}  // namespace

QString RoutePointsSentence(int total, int number, int route, const QString& first, const QString& second) {
  if (total < 0 || number < 0 || route < 0) return {};
  return RouteHead(total, number, 'c', route) + CleanField(first) + QStringLiteral(",a,") + CleanField(second) +
         QStringLiteral(",a,");
}

QString RouteMessageSentence(int total, int number, int route, const QString& message) {
  if (total < 0 || number < 0 || route < 0) return {};
  return RouteHead(total, number, 'm', route) + CleanField(message);
}

// ---- received records ----

bool SplitLine(QStringView line, QString& body, QString& checksum) {
  if (!line.startsWith(QLatin1String("$PMGN"))) return false;
  const qsizetype star = line.lastIndexOf(QLatin1Char('*'));
  if (star < 0 || line.size() - star != 3) return false;
  const int hi = HexDigit(line[star + 1]);
  const int lo = HexDigit(line[star + 2]);
  if (hi < 0 || lo < 0) return false;
  const QStringView text = line.left(star);
  if (XorOf(text.mid(1)) != unsigned(hi * 16 + lo)) return false;
  body = text.toString();
  checksum = TwoHex(unsigned(hi * 16 + lo));
  return true;
}

std::optional<Identity> ParseVersion(const QString& body) {
  // $PMGNVER,27,1.10,TEST UNIT
  //   1 product id, decimal; 2 software version; 3 description (may hold commas)
  const qsizetype c1 = body.indexOf(QLatin1Char(','));
  const qsizetype c2 = c1 < 0 ? -1 : body.indexOf(QLatin1Char(','), c1 + 1);
  const qsizetype c3 = c2 < 0 ? -1 : body.indexOf(QLatin1Char(','), c2 + 1);
  if (c3 < 0) return std::nullopt;
  Identity id;
  id.productText = body.mid(c1 + 1, c2 - c1 - 1);
  const auto product = Small(id.productText);
  if (!product) return std::nullopt;
  id.productId = *product;
  id.software = body.mid(c2 + 1, c3 - c2 - 1);
  id.description = body.mid(c3 + 1);
  return id;
}

std::optional<Position> ParsePosition(const QList<QStringView>& fields) {
  // 1 latitude ddmm.mmm, 2 N/S, 3 longitude dddmm.mmm, 4 E/W
  if (fields.size() < 5 || fields[1].isEmpty() || fields[3].isEmpty()) return std::nullopt;
  const double latDeg = Val(fields[1].left(2).toString());
  const double latMin = Val(fields[1].mid(2, 6).toString());
  const double lonDeg = Val(fields[3].left(3).toString());
  const double lonMin = Val(fields[3].mid(3, 6).toString());
  if (!(latDeg >= 0) || !(latMin >= 0) || !(lonDeg >= 0) || !(lonMin >= 0)) return std::nullopt;
  Position p;
  p.latitude = latDeg + latMin / 60.0;
  p.longitude = lonDeg + lonMin / 60.0;
  if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude) || p.latitude > 90.0 || p.longitude > 180.0)
    return std::nullopt;
  if (fields[2].startsWith(QLatin1Char('S'))) p.latitude = -p.latitude;
  if (fields[4].startsWith(QLatin1Char('W'))) p.longitude = -p.longitude;
  return p;
}

std::optional<WaypointRecord> ParseWaypoint(const QString& body) {
  // $PMGNWPL,4917.1645,N,12310.1910,W,0000000,M,CAMP01,Base camp,a
  //   1-4 position; 5, 6 altitude and unit (not read); 7 name; 8 comment; 9 symbol
  const QList<QStringView> f = QStringView(body).split(QLatin1Char(','));
  if (f.size() < 8) return std::nullopt;
  const auto position = ParsePosition(f);
  if (!position) return std::nullopt;
  WaypointRecord w;
  w.position = *position;
  w.name = WithoutTrailingBlanks(f[7]);
  w.ident = Padded(f[7], 6);
  // The comment counts only when a comma closes it; a cut-off line has none.
  w.hasComment = f.size() >= 10;
  w.comment = Padded(w.hasComment ? f[8] : QStringView(), 40);
  return w;
}

std::optional<TrackRecord> ParseTrackPoint(const QString& body) {
  // $PMGNTRK,4122.991,N,08244.336,W,00190,M,030730.19,A,,170804
  //   1-4 position; 5, 6 altitude and unit (not read); 7 UTC hhmmss.ss; 8 validity;
  //   9 track name; 10 UTC date ddmmyy
  const QList<QStringView> f = QStringView(body).split(QLatin1Char(','));
  if (f.size() < 8) return std::nullopt;
  const auto position = ParsePosition(f);
  if (!position) return std::nullopt;
  TrackRecord t;
  t.position = *position;
  const bool dated = f.size() >= 11 && !f[10].isEmpty();
  if (dated)
    t.time = TrackTime(f[7], f[10]);
  else
    t.timeOfDay = ClockTime(f[7]);
  return t;
}

std::optional<RouteRecord> ParseRoute(const QString& body) {
  // $PMGNRTE,2,1,c,3,WPT001,a,WPT002,a
  //   1 sentences of the route; 2 this sentence; 3 "c" points or "m" message;
  //   4 route number (its leading digits); 5 on: names each followed by its symbol
  const QList<QStringView> f = QStringView(body).split(QLatin1Char(','));
  if (f.size() < 5) return std::nullopt;
  const auto total = Small(f[1]);
  const auto number = Small(f[2]);
  if (!total || !number) return std::nullopt;
  const QStringView routeField = f[4].trimmed();
  qsizetype digits = 0;
  while (digits < routeField.size() && routeField[digits].unicode() >= u'0' && routeField[digits].unicode() <= u'9')
    ++digits;
  const auto route = Small(routeField.left(digits));
  if (!route) return std::nullopt;
  RouteRecord r;
  r.total = *total;
  r.number = *number;
  r.message = f[3] == QLatin1String("m");
  r.route = *route;
  if (r.message) return r;
  // The point list is pairs of a name and its symbol; only the names are points (a symbol
  // such as "a" names no waypoint). Empty fields at the end (a closing comma, an odd last
  // point) carry nothing; a list still odd begins with the route's own name (eXplorist).
  qsizetype end = f.size();
  while (end > 5 && f[end - 1].isEmpty()) --end;
  const qsizetype first = (end - 5) % 2 == 1 ? 6 : 5;
  for (qsizetype i = first; i < end; i += 2)
    // "<<>>" stands in for the missing partner of an odd last point.
    if (!f[i].isEmpty() && f[i] != QLatin1String("<<>>")) {
      r.names << Padded(f[i], 6);
      r.received << WithoutTrailingBlanks(f[i]);
    }
  return r;
}

QString RouteDescription(int route) {
  return QStringLiteral("Magellan ") + QStringLiteral("%1").arg(route, 2, 10, QLatin1Char('0'));
}

// ---- the line reader ----

void MagellanReceiver::gpstimer_Timer(QString& receiverBuffer, MagellanTarget& target) {
  if (receiverBuffer.isEmpty() || running_) return;
  running_ = true;
  while (!receiverBuffer.isEmpty()) {
    const qsizetype cr = receiverBuffer.indexOf(QLatin1Char('\r'));
    const QStringView chunk = cr < 0 ? QStringView(receiverBuffer) : QStringView(receiverBuffer).left(cr);
    const bool hasLineFeed = chunk.contains(QLatin1Char('\n'));
    QString line;
    if (cr >= 0 && !overlong_ && MagellanLine.isEmpty() && !hasLineFeed && chunk.size() <= kMaxLineLength) {
      // The usual case: a whole line within the received text.
      line = chunk.toString();
    } else if (!overlong_) {
      // Never more than one character beyond the limit, whatever arrived.
      const QStringView taken = chunk.left(kMaxLineLength + 1 - MagellanLine.size());
      if (hasLineFeed) {
        for (QChar c : taken)
          if (c != QLatin1Char('\n')) MagellanLine += c;
      } else {
        MagellanLine += taken;
      }
      if (MagellanLine.size() > kMaxLineLength || taken.size() < chunk.size()) {
        overlong_ = true;
        MagellanLine.clear();
      }
      if (cr >= 0) {
        line = std::move(MagellanLine);
        MagellanLine.clear();
      }
    }
    if (cr < 0) {
      receiverBuffer.clear();
      break;
    }
    receiverBuffer.remove(0, cr + 1);
    if (overlong_) {
      overlong_ = false;
      ++droppedLines;
      continue;
    }
    // A failure of one record (the database refused it) must not end the transfer.
    try {
      HandleLine(line, target);
    } catch (const std::exception& e) {
      target.storeFailed(FailureText(e));
    }
  }
  running_ = false;
}

void MagellanReceiver::HandleLine(const QString& line, MagellanTarget& target) {
  if (!line.startsWith(QLatin1String("$PMGN"))) return;
  QString body, checksum;
  if (!SplitLine(line, body, checksum)) {
    ++droppedLines;
    return;
  }
  ++goodLines;
  const QStringView type = QStringView(body).mid(5, 3);

  using Handler = void (MagellanReceiver::*)(const QString&, MagellanTarget&);
  struct Entry {
    const char* type;
    Handler handler;
  };
  static const Entry table[] = {
      {"VER", &MagellanReceiver::MagellanHandleVersion},
      {"WPL", &MagellanReceiver::MagellanHandleWaypoint},
      {"TRK", &MagellanReceiver::MagellanHandleTrackPoint},
      {"RTE", &MagellanReceiver::MagellanHandleRoute},
  };
  for (const Entry& e : table)
    if (type == QLatin1String(e.type)) {
      (this->*e.handler)(body, target);
      return;
    }
  if (type == QLatin1String("CMD") && QStringView(body).mid(9, 3) == QLatin1String("END")) {
    // $PMGNCMD,END: the requested list is complete. What is still being received is
    // written; a failure of that is counted before the window ends the transfer, so that
    // the window tells it.
    try {
      target.listComplete();
    } catch (const std::exception& e) {
      target.storeFailed(FailureText(e));
    }
    if (target.hasWindow()) target.transferComplete();
  }
}

void MagellanReceiver::MagellanHandleVersion(const QString& body, MagellanTarget& target) {
  const auto id = ParseVersion(body);
  if (!id) {
    ++droppedLines;
    return;
  }
  target.setIdentity(*id);
  if (target.hasWindow())
    target.setReceiverCaption(magellantexts::ReceiverCaption(id->productText, id->software, id->description));
}

void MagellanReceiver::AdvanceProgress(MagellanTarget& target) {
  // The download window sets the maximum to 10, so the bar cycles while records arrive.
  MagellanTarget::Progress p = target.progress();
  p.value = p.maximum > 0 ? (p.value + 1) % p.maximum : 0;
  target.setProgress(p);
}

void MagellanReceiver::MagellanHandleWaypoint(const QString& body, MagellanTarget& target) {
  const auto w = ParseWaypoint(body);
  if (!w) {
    ++droppedLines;
    return;
  }
  ++MagellanWaypointCount;
  if (MagellanWaypointCount == 1) {
    storedIdents.clear();
    takenIdents.clear();
  }
  QString ident = TransferIdent(*w);
  if (target.hasWindow()) {
    AdvanceProgress(target);
    target.setRecordCaption(magellantexts::WaypointProgress(MagellanWaypointCount, ident));
  }
  target.yield();
  QString comment = w->comment;
  target.storeWaypoint(w->position, w->name, ident, comment);
  if (!w->name.isEmpty()) {
    storedIdents.insert(w->name, ident);
    takenIdents.insert(ident.toUpper());
  }
}

QString MagellanReceiver::TransferIdent(const WaypointRecord& w) const {
  // A waypoint without a name gets one of its own where it is stored.
  if (w.name.isEmpty()) return w.ident;
  if (const auto it = storedIdents.constFind(w.name); it != storedIdents.cend()) return *it;
  // The database matches descriptions without regard to case.
  const auto unique = exchange::UniqueFittedName(
      w.name, 6, [this](const QString& ident) { return !takenIdents.contains(Padded(ident, 6).toUpper()); });
  return unique ? Padded(*unique, 6) : w.ident;
}

void MagellanReceiver::MagellanHandleTrackPoint(const QString& body, MagellanTarget& target) {
  const auto t = ParseTrackPoint(body);
  if (!t) {
    ++droppedLines;
    return;
  }
  ++MagellanTrackPointCount;
  if (MagellanTrackPointCount == 1) trackDate = QDate();
  TrackRecord point = *t;
  if (point.time.isValid()) {
    trackDate = point.time.date();
  } else if (point.timeOfDay.isValid()) {
    // Without its date a time of day would be stored as a day of 1899.
    const QDate date = trackDate.isValid() ? trackDate : QDateTime::currentDateTimeUtc().date();
    point.time = QDateTime(date, point.timeOfDay, Qt::UTC);
    point.timeOfDay = QTime();
  }
  if (target.hasWindow()) {
    AdvanceProgress(target);
    target.setRecordCaption(magellantexts::TrackPointProgress(MagellanTrackPointCount));
  }
  target.yield();
  target.storeTrackPoint(point);
  target.clearNewTrack();
}

void MagellanReceiver::MagellanHandleRoute(const QString& body, MagellanTarget& target) {
  const auto r = ParseRoute(body);
  if (!r) {
    ++droppedLines;
    return;
  }
  // Every sentence of one route goes to one row; the same route downloaded again replaces
  // its points.
  target.beginRoute(RouteDescription(r->route), r->number, r->total);
  if (r->message) {
    target.endRouteSentence();
    return;
  }
  for (qsizetype i = 0; i < r->names.size(); ++i) {
    if (target.hasWindow()) {
      MagellanTarget::Progress p = target.progress();
      p.minimum = 0;
      p.maximum = r->total;
      p.value = r->number;
      target.setProgress(p);
      target.setRecordCaption(magellantexts::RoutePointProgress(r->number));
    }
    target.yield();
    // The waypoint as this transfer stored it, under its cut or its unique ident.
    const QString& received = r->received[i];
    QString ident = storedIdents.value(received, received.size() <= 6 ? r->names[i] : QString());
    if (!ident.isEmpty()) target.storeRoutePoint(ident);
  }
  target.endRouteSentence();
}

MagellanReceiver& receiver() {
  static MagellanReceiver r;
  return r;
}

}  // namespace bw::magellan
