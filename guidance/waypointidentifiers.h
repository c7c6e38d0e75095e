#pragma once
// The identifier a receiver, a chart plotter or an autopilot knows a waypoint by. Each peer
// makes it of the waypoint's name by its own rule (six characters A-Z and 0-9 for a receiver,
// "-" for the others in the guidance sentences, the configured width and fill in WPL). A name
// whose first six characters hold no letter A-Z or digit (Greek, Cyrillic, signs only) would
// reach every peer as blanks or fill characters, the same for all such waypoints: such a
// waypoint goes by a number of its own instead, made from its key in the database ("W17"),
// so it is the same in every upload and sentence and no other waypoint gets it.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace bw::jet {
class Database;
}

namespace bw::guidance {

// Whether a waypoint named `name` goes by its number rather than by `made`, what a peer's
// rule made of the name: the name's first six characters (all a peer's identifier is made
// of) hold no letter A-Z or digit, or `made` holds none (a width the user set shorter).
bool GoesByNumber(const QString& name, const QString& made);

// The numbers waypoint `key` may go by, in the order they are tried: a letter and the key,
// "W17", "X17", "Y17", "Z17" for keys up to 99999; beyond them a letter A to V and the key in
// base 36 ("A255S" for 100000). Never more than six characters; empty for a key below 1 or
// beyond 36^5 - 1, which no counter of a waypoint table reaches.
QStringList WaypointNumberChoices(long long key);

// The numbers of the waypoints of one upload or one go-to session.
class WaypointNumbers {
 public:
  // `db`: the database whose waypoint names a number must not meet; none, no name is looked
  // at.
  explicit WaypointNumbers(jet::Database* db = nullptr) : db_(db) {}

  // The number waypoint `key` goes by: its first choice that no other waypoint's name makes
  // (as the upload of waypoints or of routes makes an identifier of it); when every choice
  // is made by some name, the first. Empty when the key has no choice.
  QString of(long long key);

  // What a peer gets for waypoint `key` named `name`: `made`, the peer's own rule applied to
  // the name, unless the waypoint goes by its number; then the number, left-aligned and
  // padded with `fill` to `width` (never cut, so that it stays the waypoint's own), and
  // `numberedAs` (when given) receives it, else it is cleared. `made` when the key has no
  // number.
  QString identifier(long long key, const QString& name, const QString& made, int width, QChar fill,
                     QString* numberedAs = nullptr);

 private:
  void loadNamesTaken();

  jet::Database* db_;
  bool loaded_ = false;
  QSet<QString> taken_;              // identifiers names make that a number could be
  QHash<long long, QString> given_;  // numbers already given, by key
};

}  // namespace bw::guidance
