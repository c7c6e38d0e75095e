// The number a waypoint goes by at every peer when its name gives no identifier: which
// waypoints go by it, the numbers a key may take, and that no other waypoint of the database
// gets the one it takes.
#include "guidance/waypointidentifiers.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "guidance/guidancesentences.h"
#include "store/numbers.h"
#include "tests/navobjects/navdb.h"

namespace bw {
namespace {

using guidance::GoesByNumber;
using guidance::WaypointNumberChoices;
using guidance::WaypointNumbers;

TEST(WaypointNumbers, WhoGoesByItsNumber) {
  struct Case {
    const char* name;
    int width;  // of what the peer's rule makes of the name
    bool byNumber;
  } cases[] = {
      {"Buoy 7", 6, false},
      {"Ærø harbour", 6, false},  // most of its letters are A-Z
      {"Café", 6, false},
      {"12", 6, false},          // digits only: no letter is lost
      {"......Marina", 47, false},
      {"Αγία Marina", 6, false},  // more Latin letters than Greek
      {"Σ 1", 6, true},           // a stray digit of a Greek name
      {"Ω1", 6, true},
      {"Ж1", 6, true},
      {"Буй 1", 6, true},
      {"Ίος 1", 6, true},
      {"Ærø", 6, true},            // "R" is all a peer keeps
      {"Λιμάνι Pylos", 6, true},   // mostly Greek
      {"Σημαδούρα A", 6, true},
      {"Σημαδούρα", 6, true},
      {"Σημαδούρα 4000", 47, true},  // however wide the peer's field
      {"Жёлтый буй", 6, true},
      {"-- . -", 6, true},
      {"", 6, true},
      {"  Σημ AB", 6, true},
      {"ABΣΣ", 2, false},
      {"ΣΣAB", 2, true},  // the width the user set leaves nothing of the name
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    QString fill = QStringLiteral("-");
    EXPECT_EQ(GoesByNumber(name, FormatNmeaName(name, c.width, fill)), c.byNumber) << c.name << " " << c.width;
  }
  // A receiver keeps the letters and digits of the whole name; the sentences keep places.
  EXPECT_EQ(guidance::ReceiverRule().make(QStringLiteral("......Marina")), "MARINA");
  EXPECT_EQ(guidance::ReceiverRule().make(QStringLiteral("N-2 buoy")), "N2BUOY");
  EXPECT_EQ(guidance::ReceiverRule().make(QStringLiteral("Buoy")), "BUOY  ");
  EXPECT_EQ(guidance::SentenceRule().make(QStringLiteral("N-2 buoy")), "N-2-BU");
  EXPECT_EQ(guidance::SentenceRule().make(QStringLiteral("Buoy 7/A")), "BUOY-7");
}

TEST(WaypointNumbers, ChoicesFitSixCharactersAndNoTwoKeysShareOne) {
  const long long top = 36LL * 36 * 36 * 36 * 36 - 1;
  struct Case {
    long long key;
    const char* first;
  } cases[] = {
      {1, "W1"},           {17, "W17"}, {99999, "W99999"}, {100000, "A255S"},
      {1679616, "A10000"},  // 36^4 reads as digits, yet apart from key 10000's "W10000"
      {top, "AZZZZZ"},     {0, ""},     {-3, ""},          {top + 1, ""},
  };
  for (const Case& c : cases) {
    const QStringList choices = WaypointNumberChoices(c.key);
    EXPECT_EQ(choices.value(0), QLatin1String(c.first)) << c.key;
    if (!choices.isEmpty()) {
      EXPECT_GE(choices.size(), 4) << c.key;
    }
  }
  // Keys on both sides of each change of form: every choice is six characters at most,
  // letters A-Z and digits only (a receiver keeps them as they are), and belongs to one key.
  QHash<QString, long long> owner;
  const auto look = [&](long long from, long long to) {
    for (long long k = from; k <= to; ++k) {
      for (const QString& c : WaypointNumberChoices(k)) {
        EXPECT_LE(c.size(), 6) << k;
        QString copy = c;
        EXPECT_EQ(FormatIdent(copy, 6, 0).trimmed(), c) << k;
        EXPECT_FALSE(owner.contains(c)) << c.toStdString() << " of " << k << " and " << owner.value(c);
        owner.insert(c, k);
      }
    }
  };
  look(1, 12000);
  look(99990, 100100);
  look(1679600, 1679630);
  look(top - 10, top);
}

// Latin names of the database that make a number's first choices keep them; the waypoint
// whose name gives none takes its next choice. Names too are looked at as the waypoint
// upload once made them (the first six characters).
TEST(WaypointNumbers, NoOtherWaypointGetsTheNumber) {
  test::NavDatabase d;
  // Each at a place of its own: a waypoint at another's place named by its number is that one.
  double lat = 52.5;
  const auto add = [&](const QString& name) {
    d.addWaypoint(name, lat += 0.01, 4.25);
    return d.count(QStringLiteral("SELECT max(Waypoint) FROM Waypoints"));
  };
  const long long a = add(QString::fromUtf8("Σημαδούρα"));
  const long long b = add(QString::fromUtf8("Φάρος"));
  const long long c = add(QString::fromUtf8("Λιμάνι"));
  const long long e = add(QString::fromUtf8("Ξέρα"));
  const long long f = add(QString::fromUtf8("Όρμος"));
  const auto k = [](long long key) { return QString::number(key); };
  add(QStringLiteral("w") + k(a) + QStringLiteral("!"));                   // W<a> by its first six
  add(QStringLiteral("W") + k(b));                                         // W<b> ...
  add(QStringLiteral("x-") + k(b));                                        // ... and X<b>
  add(QStringLiteral("-- W") + k(c) + QStringLiteral(" --"));             // W<c> by its letters and digits
  add(QString::fromUtf8("Σημαδούρα W") + k(e));                            // in another alphabet: makes none
  for (const char* letter : {"W", "X", "Y", "Z"}) add(QLatin1String(letter) + k(f));

  WaypointNumbers numbers(d.db.get());
  EXPECT_EQ(numbers.of(a), QStringLiteral("X") + k(a));
  EXPECT_EQ(numbers.of(b), QStringLiteral("Y") + k(b));
  EXPECT_EQ(numbers.of(c), QStringLiteral("X") + k(c));
  EXPECT_EQ(numbers.of(e), QStringLiteral("W") + k(e));
  EXPECT_EQ(numbers.of(f), QStringLiteral("W") + k(f)) << "every choice taken: the first";
  // Without a database nothing is looked at.
  EXPECT_EQ(WaypointNumbers().of(a), QStringLiteral("W") + k(a));

  // Every waypoint as a receiver and as an autopilot know it: the numbered ones apart from
  // each other and from every name's identifier.
  QSet<QString> numbered, named;
  for (const QList<jet::Value>& row :
       d.db->QueryNative(QStringLiteral("SELECT Waypoint, description FROM Waypoints WHERE Waypoint <> ?1"), {f})) {
    const QString name = row[1].toString();
    const guidance::PeerIdentifier sent = numbers.identifier(row[0].toLong(), name, guidance::ReceiverRule());
    const guidance::PeerIdentifier rmb = numbers.identifier(row[0].toLong(), name, guidance::SentenceRule());
    if (sent.number.isEmpty()) {
      named << sent.text.trimmed();
      EXPECT_EQ(rmb.text, guidance::WaypointIdentifier(name));
    } else {
      EXPECT_FALSE(numbered.contains(sent.number)) << sent.number.toStdString();
      numbered << sent.number;
      EXPECT_EQ(sent.text, sent.number.leftJustified(6, u' '));
      EXPECT_EQ(rmb.text, sent.number.leftJustified(6, u'-'));
    }
  }
  EXPECT_EQ(numbered.size(), 5);
  EXPECT_TRUE((numbered & named).isEmpty());
}

TEST(WaypointNumbers, TheNumberIsPaddedAsANameNeverCut) {
  WaypointNumbers numbers;
  const guidance::IdentifierRule dashes = guidance::SentenceRule();
  guidance::PeerIdentifier id = numbers.identifier(16, QStringLiteral("Buoy 7"), dashes);
  EXPECT_EQ(id.text, "BUOY-7");
  EXPECT_TRUE(id.number.isEmpty());
  const QString greek = QString::fromUtf8("Σημαδούρα");
  id = numbers.identifier(17, greek, dashes);
  EXPECT_EQ(id.text, "W17---");
  EXPECT_EQ(id.number, "W17");
  EXPECT_EQ(id.because, guidance::NumberedBecause::NoIdentifier);
  EXPECT_EQ(numbers.identifier(123456, greek, {0, u' ', false}).text, "A2N9C");
  EXPECT_EQ(numbers.identifier(17, greek, {2, u'-', false}).text, "W17");
  // A key without a number leaves what the peer's rule made.
  id = numbers.identifier(0, greek, dashes);
  EXPECT_EQ(id.text, "------");
  EXPECT_TRUE(id.number.isEmpty());
}

// Without the database the waypoints of one session are still kept apart: the second name
// that makes an identifier already sent goes by its number, and so does an identifier the
// user's numbering made that another waypoint went by.
TEST(WaypointNumbers, OneSessionNeverSendsAnIdentifierTwice) {
  WaypointNumbers numbers;
  const guidance::IdentifierRule receiver = guidance::ReceiverRule();
  EXPECT_EQ(numbers.identifier(1, QStringLiteral("Harbour A"), receiver).text, "HARBOU");
  EXPECT_EQ(numbers.identifier(1, QStringLiteral("Harbour A"), receiver).text, "HARBOU") << "the same waypoint";
  const guidance::PeerIdentifier second = numbers.identifier(2, QStringLiteral("Harbour B"), receiver);
  EXPECT_EQ(second.text, "W2    ");
  EXPECT_EQ(second.because, guidance::NumberedBecause::SameAsAnother);
  EXPECT_EQ(numbers.identifier(9, QStringLiteral("Buoy 3"), receiver).text, "BUOY3 ");
  const guidance::PeerIdentifier third = numbers.numbered(3, QStringLiteral("Buoy"), std::nullopt, receiver);
  EXPECT_EQ(third.text, "W3    ") << "waypoint 9 went as BUOY3";
  EXPECT_EQ(third.because, guidance::NumberedBecause::SameAsAnother);
  EXPECT_EQ(numbers.numbered(4, QStringLiteral("Buoy"), std::nullopt, receiver).text, "BUOY4 ");
  EXPECT_EQ(numbers.numbered(5, {}, QStringLiteral("w"), receiver).text, "W5    ") << "its own number";
  EXPECT_EQ(numbers.numbered(6, {}, QStringLiteral("   "), receiver).text, "W6    ") << "nothing left";
}

// A download stores what a receiver holds under the identifiers the waypoints went by, where
// its rounding put them: such a copy is the waypoint it came from, with and without
// numbering, so neither goes by its number for the other. Waypoints apart (291 m, 50 m) stay
// two, whatever their names make.
TEST(WaypointNumbers, ADownloadedCopyIsTheWaypointItCameFrom) {
  test::NavDatabase d;
  const auto add = [&](const QString& name, double lat, double lon) {
    d.addWaypoint(name, lat, lon);
    return d.count(QStringLiteral("SELECT max(Waypoint) FROM Waypoints"));
  };
  const double metre = 1 / (1852.0 * 60);
  const QList<long long> originals = {
      add(QStringLiteral("Dock A"), 52.5, 4.25), add(QString::fromUtf8("Σημαδούρα"), 52.6, 4.25),
      add(QStringLiteral("Harbour entrance"), 52.7, 4.25), add(QStringLiteral("Harbour east"), 52.7 + 291 * metre, 4.25)};
  const guidance::IdentifierRule receiver = guidance::ReceiverRule();
  const auto sent = [&](WaypointNumbers& numbers, long long key, bool numbered) {
    const QString name = d.row(QStringLiteral("SELECT description FROM Waypoints WHERE Waypoint = %1").arg(key))[0]
                             .toString();
    return (numbered ? numbers.numbered(key, name, std::nullopt, receiver) : numbers.identifier(key, name, receiver))
        .text;
  };
  QMap<long long, QStringList> before;
  WaypointNumbers first(d.db.get());
  for (long long k : originals) before[k] << sent(first, k, false) << sent(first, k, true);
  EXPECT_EQ(before[originals[0]][0], "DOCKA ");
  EXPECT_EQ(before[originals[2]][0], QStringLiteral("W%1").arg(originals[2]).leftJustified(6));

  QMap<long long, long long> copyOf;
  for (long long k : originals) {
    const auto at = d.row(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = %1").arg(k));
    for (const QString& id : before[k])
      if (!d.count(QStringLiteral("SELECT count(*) FROM Waypoints WHERE description = '%1'").arg(id.trimmed())))
        copyOf[add(id.trimmed(), at[0].toDouble() + 2 * metre, at[1].toDouble() - metre)] = k;
  }
  ASSERT_EQ(copyOf.size(), 7);  // the Greek name goes by its number with and without numbering
  WaypointNumbers after(d.db.get());
  for (long long k : originals)
    EXPECT_EQ(QStringList({sent(after, k, false), sent(after, k, true)}), before[k]) << k;
  for (auto it = copyOf.constBegin(); it != copyOf.constEnd(); ++it)
    EXPECT_EQ(QStringList({sent(after, it.key(), false), sent(after, it.key(), true)}), before[it.value()])
        << it.key();

  // Another waypoint 50 m off whose name makes the same identifier is another waypoint.
  const long long other = add(QStringLiteral("Dock-A"), 52.5 + 50 * metre, 4.25);
  WaypointNumbers third(d.db.get());
  EXPECT_EQ(sent(third, originals[0], false), QStringLiteral("W%1").arg(originals[0]).leftJustified(6));
  EXPECT_EQ(sent(third, other, false), QStringLiteral("W%1").arg(other).leftJustified(6));
}

}  // namespace
}  // namespace bw
