#pragma once
// The identifier a receiver, a chart plotter or an autopilot knows a waypoint by. Each peer
// makes it of the waypoint's name by its own rule (six characters A-Z and 0-9 for a receiver,
// "-" for the others in the guidance sentences, the configured width and fill in WPL). Two
// waypoints must never reach a peer under one identifier: it keeps one of them, or steers
// from a waypoint to itself. So a waypoint goes by a number of its own instead of its name,
// made from its key in the database ("W17"), when its name gives the peer no identifier of
// its own: a name in another alphabet (of which a peer keeps a stray digit or letter at best),
// a name without a letter A-Z or digit, or a name that makes the same identifier as another
// waypoint's name. With automatic numbering or a custom base a receiver gets the waypoint's
// number glued to the base ("HARBO5"), never its place in one upload, which another
// waypoint has in the next. That depends only on the waypoint and on the waypoints of the
// database, so a waypoint keeps its identifier in every upload and sentence, whatever else
// goes with it, and no other waypoint ever gets it.
//
// A receiver keeps one waypoint per identifier, and a download stores what it holds as rows
// named by those identifiers. A waypoint at the same place as another whose name makes the
// same identifier, or makes one of the other's numbers, is that waypoint: it goes as the
// other (the one of the lower key) does, so that an upload after a download leaves the
// receiver as it was.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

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

  // What a receiver gets for waypoint `key` named `name` with automatic numbering: the
  // identifier its name makes (or `base`, a custom base, when given), cut to leave room for
  // the waypoint's number, then the number ("Red 4" as waypoint 14 gives "RED14"). Digits
  // at the end of the cut base are left out, so that the number read at the end is always
  // the waypoint's own. The waypoint goes by its number ("W14") instead when the name or the
  // base gives no identifier of its own, when nothing but digits is left before the number,
  // or when another waypoint's name makes the result or it is another waypoint's number.
  PeerIdentifier numbered(long long key, const QString& name, const std::optional<QString>& base,
                          const IdentifierRule& rule);

 private:
  struct Made {
    QHash<QString, long long> owner;  // identifier a name makes -> the waypoint it stands for
    QSet<QString> shared;             // identifiers the names of more than one waypoint make
  };
  struct Place {
    double latitude = 0, longitude = 0;
    int datum = 0;
  };
  void load();
  void joinSamePlaces();
  bool samePlace(long long a, long long b) const;
  // The waypoint `key` stands for: the lowest key of those at its place that a receiver
  // knows under one identifier; `key` itself when there is none.
  long long standsFor(long long key) const;
  // The name waypoint `key`, named `given`, goes by: that of the waypoint it stands for.
  QString nameOf(long long key, const QString& given) const;
  const Made& made(const IdentifierRule& rule);
  bool madeByAnother(long long key, const QString& compared, const IdentifierRule& rule);
  bool isAnothersNumber(long long key, const QString& compared);
  // Another waypoint of this upload or session went by it.
  bool usedByAnother(long long key, const QString& compared) const;
  PeerIdentifier byNumber(long long key, const QString& made, const IdentifierRule& rule, NumberedBecause why);
  PeerIdentifier use(long long key, const QString& text, const IdentifierRule& rule);

  jet::Database* db_;
  bool loaded_ = false;
  QHash<long long, QString> names_;               // every waypoint's name, by key
  QHash<long long, Place> places_;                // every waypoint's position that can be read
  QHash<long long, long long> standsFor_;         // key -> the waypoint it stands for, when another
  QHash<QString, QSet<long long>> taken_;         // identifiers names make that a number could be
  QHash<QString, Made> madeByRule_;               // by IdentifierRule::key()
  QHash<long long, QString> given_;               // numbers already given, by key
  QHash<QString, long long> used_;                // identifier as compared -> the key that went by it
};

}  // namespace bw::guidance
