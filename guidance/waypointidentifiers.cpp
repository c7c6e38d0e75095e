#include "guidance/waypointidentifiers.h"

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
  if (const auto it = given_.constFind(key); it != given_.constEnd()) return *it;
  const QStringList choices = WaypointNumberChoices(key);
  if (choices.isEmpty()) return {};
  load();
  QString chosen = choices.first();
  for (const QString& c : choices) {
    if (!taken_.contains(c) && !usedByAnother(key, c)) {
      chosen = c;
      break;
    }
  }
  given_.insert(key, chosen);
  return chosen;
}

PeerIdentifier WaypointNumbers::identifier(long long key, const QString& name, const IdentifierRule& rule) {
  const QString made = rule.make(name);
  if (GoesByNumber(name, made)) return byNumber(key, made, rule, NumberedBecause::NoIdentifier);
  const QString c = rule.compared(made);
  if (madeByAnother(key, c, rule) || usedByAnother(key, c))
    return byNumber(key, made, rule, NumberedBecause::SameAsAnother);
  return use(key, made, rule);
}

PeerIdentifier WaypointNumbers::numbered(long long key, const QString& chosen, const IdentifierRule& rule) {
  QString text = chosen;
  if (rule.compact) text = FormatIdent(text, rule.width, 0);
  const QString c = rule.compared(text);
  if (c.isEmpty() || madeByAnother(key, c, rule) || isAnothersNumber(key, c, rule) || usedByAnother(key, c))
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

bool WaypointNumbers::isAnothersNumber(long long key, const QString& compared, const IdentifierRule& rule) {
  const long long other = keyOfNumber(compared);
  if (other == 0 || other == key) return false;
  load();
  const auto name = names_.constFind(other);
  // Without the database, the numbers given in this upload are all that is known.
  if (name == names_.constEnd()) return given_.value(other) == compared;
  const QString made = rule.make(*name);
  const bool byNumber = GoesByNumber(*name, made) || madeByAnother(other, rule.compared(made), rule);
  return byNumber && of(other) == compared;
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
    const auto owner = m.owner.constFind(c);
    if (owner == m.owner.constEnd())
      m.owner.insert(c, it.key());
    else if (*owner != it.key())
      m.shared.insert(c);
  }
  return *madeByRule_.insert(k, std::move(m));
}

// Once, when an identifier is first asked for: one pass over the names.
void WaypointNumbers::load() {
  if (loaded_ || !db_) return;
  loaded_ = true;
  try {
    for (const QList<jet::Value>& row :
         db_->QueryNative(QStringLiteral("SELECT Waypoint, description FROM Waypoints"))) {
      const long long key = row.value(0).toLong();
      const QString name = row.value(1).toString();
      names_.insert(key, name);
      // A name in another alphabet goes by its own number and makes none.
      if (InAnotherAlphabet(name)) continue;
      // A number must not be what any peer's rule makes of a name: the compacted first six
      // characters and the compacted whole name cover every rule of six characters.
      QString first = name.left(kWidth), whole = name;
      for (const QString& id : {FormatIdent(first, kWidth, 0).trimmed(), FormatIdent(whole, kWidth, 0).trimmed()})
        if (numberShaped(id)) taken_.insert(id);
    }
  } catch (const jet::Error&) {
    // Names that cannot be read are not looked at; the waypoints of this upload are still
    // kept apart from each other.
  }
}

}  // namespace bw::guidance
