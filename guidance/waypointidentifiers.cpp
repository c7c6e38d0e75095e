#include "guidance/waypointidentifiers.h"

#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/numbers.h"

namespace bw::guidance {

namespace {

// A peer's identifier holds six characters; a letter and five digits fill them.
constexpr int kWidth = 6;
constexpr long long kDecimalKeys = 99999;
constexpr long long kBase36Keys = 36LL * 36 * 36 * 36 * 36 - 1;
// A key written in base 36 may read as digits only ("10000" is 36^4): its letters are apart
// from those of the decimal numbers, so the two never meet.
constexpr char kDecimalLetters[] = "WXYZ";
constexpr char kBase36Letters[] = "ABCDEFGHIJKLMNOPQRSTUV";

QString base36(long long v) {
  QString out;
  do {
    const int d = int(v % 36);
    out.prepend(QChar(d < 10 ? '0' + d : 'A' + d - 10));
    v /= 36;
  } while (v > 0);
  return out;
}

// Of the shape of a number: a letter, then one to five letters or digits.
bool numberShaped(const QString& id) {
  return id.size() >= 2 && id.size() <= kWidth && id[0] >= QLatin1Char('A') && id[0] <= QLatin1Char('Z');
}

// The key whose choices hold `id`, or 0.
long long keyOfNumber(const QString& id) {
  if (!numberShaped(id)) return 0;
  const QString body = id.mid(1);
  const char letter = char(id[0].unicode());
  bool ok = false;
  if (QByteArray(kDecimalLetters).contains(letter)) {
    const long long k = body.toLongLong(&ok);
    return ok && !body.startsWith(QLatin1Char('0')) && k >= 1 && k <= kDecimalKeys ? k : 0;
  }
  if (QByteArray(kBase36Letters).contains(letter) && !body.startsWith(QLatin1Char('0'))) {
    const long long k = body.toLongLong(&ok, 36);
    return ok && k > kDecimalKeys && k <= kBase36Keys && base36(k) == body ? k : 0;
  }
  return 0;
}

// The key whose number ends an identifier that the user's numbering made ("HARBO5" -> 5):
// the digits at its end after at least one letter; 0 when it has no such end.
long long keyGluedTo(const QString& id) {
  qsizetype start = id.size();
  while (start > 0 && id[start - 1].isDigit()) --start;
  if (start == 0 || start == id.size() || id[start] == QLatin1Char('0')) return 0;
  bool ok = false;
  const long long k = id.mid(start).toLongLong(&ok);
  return ok ? k : 0;
}

// What a receiver keeps of a name, without the blanks around it.
QString receiverCompared(const QString& name) {
  const IdentifierRule rule = ReceiverRule();
  return rule.compared(rule.make(name));
}

// Two stored positions closer than this (metres) are one place to a receiver: what it
// rounds a position to (a thousandth of a minute, single-precision degrees), stored again
// through a datum conversion, moves it by less.
constexpr double kSamePlaceMetres = 5.0;

}  // namespace

bool InAnotherAlphabet(const QString& name) {
  int letters = 0, latin = 0;
  for (const char32_t c : name.toUcs4()) {
    if (!QChar::isLetter(c)) continue;
    ++letters;
    if (c < 128) ++latin;  // the letters below 128 are A-Z and a-z
  }
  return letters > 0 && 2 * latin < letters;
}

bool GoesByNumber(const QString& name, const QString& made) {
  return InAnotherAlphabet(name) || !HasIdentifierCharacters(made);
}

QString IdentifierRule::make(const QString& name) const {
  if (compact) {
    QString text = name;
    return FormatIdent(text, width, 0);
  }
  QString filler(fill);
  return FormatNmeaName(name, width, filler);
}

QString IdentifierRule::compared(const QString& identifier) const {
  QString t = identifier;
  while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == fill)) t.chop(1);
  while (!t.isEmpty() && t.front() == QLatin1Char(' ')) t.remove(0, 1);
  return t;
}

QString IdentifierRule::key() const {
  return QStringLiteral("%1|%2|%3").arg(width).arg(fill).arg(compact ? 1 : 0);
}

IdentifierRule ReceiverRule() { return {kWidth, QLatin1Char(' '), true}; }
IdentifierRule SentenceRule() { return {kWidth, QLatin1Char('-'), false}; }

QStringList WaypointNumberChoices(long long key) {
  QStringList out;
  if (key >= 1 && key <= kDecimalKeys) {
    for (const char* c = kDecimalLetters; *c; ++c) out << QLatin1Char(*c) + QString::number(key);
  } else if (key > kDecimalKeys && key <= kBase36Keys) {
    const QString body = base36(key);
    for (const char* c = kBase36Letters; *c; ++c) out << QLatin1Char(*c) + body;
  }
  return out;
}

QString WaypointNumbers::of(long long key) {
  load();
  key = standsFor(key);
  if (const auto it = given_.constFind(key); it != given_.constEnd()) return *it;
  const QStringList choices = WaypointNumberChoices(key);
  if (choices.isEmpty()) return {};
  QString chosen = choices.first();
  for (const QString& c : choices) {
    const QSet<long long> by = taken_.value(c);
    if ((by.isEmpty() || by == QSet<long long>{key}) && !usedByAnother(key, c)) {
      chosen = c;
      break;
    }
  }
  given_.insert(key, chosen);
  return chosen;
}

PeerIdentifier WaypointNumbers::identifier(long long key, const QString& name, const IdentifierRule& rule) {
  load();
  const QString own = nameOf(key, name);
  key = standsFor(key);
  const QString made = rule.make(own);
  if (GoesByNumber(own, made)) return byNumber(key, made, rule, NumberedBecause::NoIdentifier);
  const QString c = rule.compared(made);
  if (madeByAnother(key, c, rule) || usedByAnother(key, c))
    return byNumber(key, made, rule, NumberedBecause::SameAsAnother);
  return use(key, made, rule);
}

PeerIdentifier WaypointNumbers::numbered(long long key, const QString& name, const std::optional<QString>& base,
                                         const IdentifierRule& rule) {
  load();
  const QString source = base ? *base : nameOf(key, name);
  key = standsFor(key);
  const QString made = rule.make(source);
  if (GoesByNumber(source, made)) return byNumber(key, made, rule, NumberedBecause::NoIdentifier);
  const QString d = QString::number(key);
  QString prefix = rule.compared(made).left(std::max<qsizetype>(rule.width - d.size(), 0));
  while (!prefix.isEmpty() && !prefix.back().isLetter()) prefix.chop(1);
  if (key < 1 || prefix.isEmpty()) return byNumber(key, made, rule, NumberedBecause::NoIdentifier);
  const QString text = (prefix + d).leftJustified(rule.width, rule.fill);
  const QString c = rule.compared(text);
  if (madeByAnother(key, c, rule) || isAnothersNumber(key, c) || usedByAnother(key, c))
    return byNumber(key, text, rule, NumberedBecause::SameAsAnother);
  return use(key, text, rule);
}

PeerIdentifier WaypointNumbers::byNumber(long long key, const QString& made, const IdentifierRule& rule,
                                         NumberedBecause why) {
  const QString number = of(key);
  if (number.isEmpty()) return use(key, made, rule);
  used_.insert(number, key);
  return {number.leftJustified(rule.width, rule.fill), number, why};
}

PeerIdentifier WaypointNumbers::use(long long key, const QString& text, const IdentifierRule& rule) {
  const QString c = rule.compared(text);
  if (!used_.contains(c)) used_.insert(c, key);
  return {text, {}, NumberedBecause::No};
}

bool WaypointNumbers::usedByAnother(long long key, const QString& compared) const {
  const auto it = used_.constFind(compared);
  return it != used_.constEnd() && *it != key;
}

bool WaypointNumbers::madeByAnother(long long key, const QString& compared, const IdentifierRule& rule) {
  const Made& m = made(rule);
  if (m.shared.contains(compared)) return true;
  const auto it = m.owner.constFind(compared);
  return it != m.owner.constEnd() && *it != key;
}

bool WaypointNumbers::isAnothersNumber(long long key, const QString& compared) {
  const long long other = keyOfNumber(compared);
  if (other == 0 || standsFor(other) == key) return false;
  // Without the database, the numbers given in this upload are all that is known. With it,
  // the number of every waypoint is its own, whether it goes by it today or not.
  if (!names_.contains(other)) return given_.value(other) == compared;
  return true;
}

const WaypointNumbers::Made& WaypointNumbers::made(const IdentifierRule& rule) {
  const QString k = rule.key();
  if (const auto it = madeByRule_.constFind(k); it != madeByRule_.constEnd()) return *it;
  load();
  Made m;
  for (auto it = names_.constBegin(); it != names_.constEnd(); ++it) {
    const QString made = rule.make(it.value());
    // A name that goes by its number leaves its made identifier to others.
    if (GoesByNumber(it.value(), made)) continue;
    const QString c = rule.compared(made);
    const long long waypoint = standsFor(it.key());
    const auto owner = m.owner.constFind(c);
    if (owner == m.owner.constEnd())
      m.owner.insert(c, waypoint);
    else if (*owner != waypoint)
      m.shared.insert(c);
  }
  return *madeByRule_.insert(k, std::move(m));
}

// Once, when an identifier is first asked for: one pass over the names.
void WaypointNumbers::load() {
  if (loaded_ || !db_) return;
  loaded_ = true;
  try {
    for (const QList<jet::Value>& row : db_->QueryNative(
             QStringLiteral("SELECT Waypoint, description, latitude, longitude, datum FROM Waypoints"))) {
      const long long key = row.value(0).toLong();
      names_.insert(key, row.value(1).toString());
      const auto lat = row.value(2).toFiniteDouble(), lon = row.value(3).toFiniteDouble();
      if (lat && lon && std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180)
        places_.insert(key, {*lat, *lon, int(row.value(4).toLong())});
    }
  } catch (const jet::Error&) {
    // Names that cannot be read are not looked at; the waypoints of this upload are still
    // kept apart from each other.
  }
  joinSamePlaces();
  for (auto it = names_.constBegin(); it != names_.constEnd(); ++it) {
    const QString& name = it.value();
    // A name in another alphabet goes by its own number and makes none.
    if (InAnotherAlphabet(name)) continue;
    // A number must not be what any peer's rule makes of a name: the compacted first six
    // characters and the compacted whole name cover every rule of six characters.
    QString first = name.left(kWidth), whole = name;
    for (const QString& id : {FormatIdent(first, kWidth, 0).trimmed(), FormatIdent(whole, kWidth, 0).trimmed()})
      if (numberShaped(id)) taken_[id].insert(standsFor(it.key()));
  }
}

// The waypoints a receiver cannot tell apart: at one place, and named by one identifier or
// one named by the other's number. A download stores each waypoint a receiver holds under
// the identifier it went by, so the copy lies beside the waypoint it came from.
void WaypointNumbers::joinSamePlaces() {
  QHash<long long, long long> parent;
  const auto root = [&](long long k) {
    while (parent.contains(k)) k = parent.value(k);
    return k;
  };
  const auto join = [&](long long a, long long b) {
    a = root(a), b = root(b);
    if (a != b) parent.insert(std::max(a, b), std::min(a, b));
  };
  QHash<QString, QList<long long>> byIdentifier;
  for (auto it = names_.constBegin(); it != names_.constEnd(); ++it) {
    if (!places_.contains(it.key())) continue;
    const QString c = receiverCompared(it.value());
    if (c.isEmpty()) continue;
    QList<long long>& alike = byIdentifier[c];
    for (long long other : alike)
      if (samePlace(it.key(), other)) join(it.key(), other);
    alike << it.key();
    for (const long long other : {keyOfNumber(c), keyGluedTo(c)})
      if (other != 0 && other != it.key() && places_.contains(other) && samePlace(it.key(), other))
        join(it.key(), other);
  }
  for (auto it = parent.constBegin(); it != parent.constEnd(); ++it) standsFor_.insert(it.key(), root(it.key()));
}

bool WaypointNumbers::samePlace(long long a, long long b) const {
  const Place p = places_.value(a);
  Place q = places_.value(b);
  // Farther apart than any datum shifts a position: no conversion needed to tell.
  constexpr double kFarApart = 0.05;
  if (std::fabs(p.latitude - q.latitude) > kFarApart ||
      std::fabs(std::remainder(p.longitude - q.longitude, 360.0)) > kFarApart)
    return false;
  if (p.datum != q.datum) {
    NavCalcRecord nc{.FromLat = q.latitude, .FromLon = q.longitude, .FromDatum = q.datum, .ToDatum = p.datum};
    ConvertDatum(nc);
    q.latitude = nc.ToLat;
    q.longitude = nc.ToLon;
  }
  NavCalcRecord leg{.FromLat = p.latitude, .FromLon = p.longitude, .ToLat = q.latitude, .ToLon = q.longitude};
  return RhumbLineCourseDistance(leg) && leg.Distance * 1852.0 < kSamePlaceMetres;
}

long long WaypointNumbers::standsFor(long long key) const { return standsFor_.value(key, key); }

QString WaypointNumbers::nameOf(long long key, const QString& given) const {
  const long long waypoint = standsFor(key);
  return waypoint == key ? given : names_.value(waypoint, given);
}

}  // namespace bw::guidance
