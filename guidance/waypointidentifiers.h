#pragma once
// The identifier a receiver, a chart plotter or an autopilot knows a waypoint by. Each peer
// makes it of the waypoint's name by its own rule (six characters A-Z and 0-9 for a receiver,
// "-" for the others in the guidance sentences, the configured width and fill in WPL). Two
// waypoints must never reach a peer under one identifier: it keeps one of them, or steers
// from a waypoint to itself. So a waypoint goes by a number of its own instead of its name,
// made from its key in the database ("W17"), when its name gives the peer no identifier of
// its own: a name in another alphabet (of which a peer keeps a stray digit or letter at best),
// a name without a letter A-Z or digit, or a name that makes the same identifier as another
// waypoint's name. That depends only on the waypoint and on the names of the database, so a
// waypoint keeps its identifier in every upload and sentence, whatever else goes with it.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace bw::jet {
class Database;
}

namespace bw::guidance {

// Whether a name is written mostly in another alphabet than A-Z (Greek, Cyrillic, ...):
// fewer than half of its letters are A-Z. What a peer keeps of it is a fragment ("Буй 1"
// gives "1", "Σημαδούρα A" gives "A") that other such names give too.
bool InAnotherAlphabet(const QString& name);

// Whether a waypoint named `name` goes by its number rather than by `made`, what a peer's
// rule made of the name: the name is in another alphabet, or `made` holds no letter A-Z or
// digit (signs only, or a width the user set that leaves nothing).
bool GoesByNumber(const QString& name, const QString& made);

// How a peer makes an identifier of a name.
struct IdentifierRule {
  int width = 6;
  QChar fill = QLatin1Char(' ');
  // A receiver (Garmin, Magellan) keeps the letters A-Z and digits of the whole name in
  // their order, cut to the width and padded with blanks ("N-2 buoy" gives "N2BUOY",
  // "......Marina" "MARINA"); the NMEA sentences put the fill in place of every other
  // character ("N-2-BU").
  bool compact = false;

  QString make(const QString& name) const;
  // What the peer compares: the identifier without the blanks and fill around it.
  QString compared(const QString& identifier) const;
  QString key() const;
};
// Waypoint and route uploads to a Garmin or Magellan receiver.
IdentifierRule ReceiverRule();
// The guidance sentences of a go-to (RMB, APB, BOD, BWC, AAM, APA).
IdentifierRule SentenceRule();

// The numbers waypoint `key` may go by, in the order they are tried: a letter and the key,
// "W17", "X17", "Y17", "Z17" for keys up to 99999; beyond them a letter A to V and the key in
// base 36 ("A255S" for 100000). Never more than six characters; empty for a key below 1 or
// beyond 36^5 - 1, which no counter of a waypoint table reaches.
QStringList WaypointNumberChoices(long long key);

// Why a waypoint went by its number.
enum class NumberedBecause {
  No,            // it went by its name, or by the identifier the user's numbering made
  NoIdentifier,  // its name gives none: another alphabet, or no letter A-Z or digit
  SameAsAnother  // its name, or the user's numbering, makes another waypoint's identifier
};

struct PeerIdentifier {
  QString text;    // what the peer gets: the width, padded with the fill (a number never cut)
  QString number;  // the number it went by; empty when it went by its name
  NumberedBecause because = NumberedBecause::No;
};

// The identifiers of the waypoints of one upload or one go-to session.
class WaypointNumbers {
 public:
  // `db`: the database whose waypoint names an identifier must not meet; none, only the
  // waypoints of this upload or session are kept apart.
  explicit WaypointNumbers(jet::Database* db = nullptr) : db_(db) {}

  // The number waypoint `key` goes by: its first choice that no waypoint's name makes (as
  // the receiver uploads make identifiers) and no other waypoint of this upload went by;
  // when every choice is taken, the first. Empty when the key has no choice.
  QString of(long long key);

  // What a peer with `rule` gets for waypoint `key` named `name`: what the rule makes of the
  // name, unless the waypoint goes by its number (GoesByNumber, or another waypoint's name
  // makes the same, or another waypoint of this upload went by it). The rule's own made
  // identifier when the key has no number.
  PeerIdentifier identifier(long long key, const QString& name, const IdentifierRule& rule);

  // An identifier the user's numbering made for waypoint `key` (automatic numbering, a
  // custom base), `chosen` as the rule formats it: kept unless another waypoint's name makes
  // it, it is one of another waypoint's numbers, or another waypoint of this upload went by
  // it; then the waypoint's number.
  PeerIdentifier numbered(long long key, const QString& chosen, const IdentifierRule& rule);

 private:
  struct Made {
    QHash<QString, long long> owner;  // identifier a name makes -> the key of its waypoint
    QSet<QString> shared;             // identifiers more than one waypoint's name makes
  };
  void load();
  const Made& made(const IdentifierRule& rule);
  bool madeByAnother(long long key, const QString& compared, const IdentifierRule& rule);
  bool isAnothersNumber(long long key, const QString& compared, const IdentifierRule& rule);
  // Another waypoint of this upload or session went by it.
  bool usedByAnother(long long key, const QString& compared) const;
  PeerIdentifier byNumber(long long key, const QString& made, const IdentifierRule& rule, NumberedBecause why);
  PeerIdentifier use(long long key, const QString& text, const IdentifierRule& rule);

  jet::Database* db_;
  bool loaded_ = false;
  QHash<long long, QString> names_;  // every waypoint's name, by key
  QSet<QString> taken_;              // identifiers names make that a number could be
  QHash<QString, Made> madeByRule_;  // by IdentifierRule::key()
  QHash<long long, QString> given_;  // numbers already given, by key
  QHash<QString, long long> used_;   // identifier as compared -> the key that went by it
};

}  // namespace bw::guidance
