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

}  // namespace

bool GoesByNumber(const QString& name, const QString& made) {
  return !HasIdentifierCharacters(name.left(kWidth)) || !HasIdentifierCharacters(made);
}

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
  loadNamesTaken();
  QString chosen = choices.first();
  for (const QString& c : choices) {
    if (!taken_.contains(c)) {
      chosen = c;
      break;
    }
  }
  given_.insert(key, chosen);
  return chosen;
}

QString WaypointNumbers::identifier(long long key, const QString& name, const QString& made, int width, QChar fill,
                                    QString* numberedAs) {
  if (numberedAs) numberedAs->clear();
  if (!GoesByNumber(name, made)) return made;
  const QString number = of(key);
  if (number.isEmpty()) return made;
  if (numberedAs) *numberedAs = number;
  return number.leftJustified(width, fill);
}

// Once, and only when a number is asked for: one pass over the names.
void WaypointNumbers::loadNamesTaken() {
  if (loaded_ || !db_) return;
  loaded_ = true;
  try {
    for (const QList<jet::Value>& row : db_->QueryNative(QStringLiteral("SELECT description FROM Waypoints"))) {
      const QString name = row.value(0).toString();
      // A name without identifier characters goes by its own number and makes none.
      if (!HasIdentifierCharacters(name.left(kWidth))) continue;
      // The waypoint upload takes the first six characters, the route upload the first six
      // it keeps of the whole name.
      QString first = name.left(kWidth), whole = name;
      for (const QString& id : {FormatIdent(first, kWidth, 0).trimmed(), FormatIdent(whole, kWidth, 0).trimmed()})
        if (numberShaped(id)) taken_.insert(id);
    }
  } catch (const jet::Error&) {
    // Names that cannot be read take no number; the key alone keeps the waypoints apart.
  }
}

}  // namespace bw::guidance
