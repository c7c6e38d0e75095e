// The number a waypoint goes by at every peer when its name gives no identifier: which
// waypoints go by it, the numbers a key may take, and that no other waypoint of the database
// gets the one it takes.
#include "guidance/waypointidentifiers.h"

#include <gtest/gtest.h>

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
      {"Ærø harbour", 6, false},  // "R" is kept
      {"Σ 1", 6, false},          // the digit is within the six characters
      {"Σημαδούρα", 6, true},
      {"Σημαδούρα 4000", 6, true},   // the digits lie beyond the six characters every peer takes
      {"Σημαδούρα 4000", 47, true},  // however wide the peer's field
      {"Жёлтый буй", 6, true},
      {"-- . -", 6, true},
      {"", 6, true},
      {"  Σημ AB", 6, true},  // "AB" comes after the sixth character
      {"ΣΣAB", 2, true},      // the width the user set leaves nothing of the name
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    QString fill = QStringLiteral("-");
    EXPECT_EQ(GoesByNumber(name, FormatNmeaName(name, c.width, fill)), c.byNumber) << c.name << " " << c.width;
  }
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
// whose name gives none takes its next choice. Names too are looked at as the route upload
// makes them (the first six characters it keeps of the whole name).
TEST(WaypointNumbers, NoOtherWaypointGetsTheNumber) {
  test::NavDatabase d;
  const auto add = [&](const QString& name) {
    d.addWaypoint(name, 52.5, 4.25);
    return d.count(QStringLiteral("SELECT max(Waypoint) FROM Waypoints"));
  };
  const long long a = add(QString::fromUtf8("Σημαδούρα"));
  const long long b = add(QString::fromUtf8("Φάρος"));
  const long long c = add(QString::fromUtf8("Λιμάνι"));
  const long long e = add(QString::fromUtf8("Ξέρα"));
  const long long f = add(QString::fromUtf8("Όρμος"));
  const auto k = [](long long key) { return QString::number(key); };
  add(QStringLiteral("w") + k(a) + QStringLiteral("!"));                  // W<a> by its first six
  add(QStringLiteral("W") + k(b));                                        // W<b> ...
  add(QStringLiteral("x-") + k(b));                                       // ... and X<b>
  add(QString::fromUtf8("Σημ W") + k(c) + QString::fromUtf8(" βόρεια"));  // W<c> as the route upload makes it
  add(QString::fromUtf8("Σημαδούρα W") + k(e));                           // gives no identifier itself: makes none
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
    QString first = name.left(6);
    QString asNumber;
    const QString sent = numbers.identifier(row[0].toLong(), name, FormatIdent(first, 6, 0), 6, u' ', &asNumber);
    const QString rmb = numbers.identifier(row[0].toLong(), name, guidance::WaypointIdentifier(name), 6, u'-');
    if (asNumber.isEmpty()) {
      named << sent.trimmed();
      EXPECT_EQ(rmb, guidance::WaypointIdentifier(name));
    } else {
      EXPECT_FALSE(numbered.contains(asNumber)) << asNumber.toStdString();
      numbered << asNumber;
      EXPECT_EQ(sent, asNumber.leftJustified(6, u' '));
      EXPECT_EQ(rmb, asNumber.leftJustified(6, u'-'));
    }
  }
  EXPECT_EQ(numbered.size(), 5);
  EXPECT_TRUE((numbered & named).isEmpty());
}

TEST(WaypointNumbers, TheNumberIsPaddedAsANameNeverCut) {
  WaypointNumbers numbers;
  QString as = QStringLiteral("stale");
  EXPECT_EQ(numbers.identifier(17, QStringLiteral("Buoy 7"), QStringLiteral("BUOY-7"), 6, u'-', &as), "BUOY-7");
  EXPECT_TRUE(as.isEmpty());
  const QString greek = QString::fromUtf8("Σημαδούρα");
  EXPECT_EQ(numbers.identifier(17, greek, QStringLiteral("------"), 6, u'-', &as), "W17---");
  EXPECT_EQ(as, "W17");
  EXPECT_EQ(numbers.identifier(123456, greek, QString(), 0, u' ', &as), "A2N9C");
  EXPECT_EQ(numbers.identifier(17, greek, QStringLiteral("--"), 2, u'-'), "W17");
  // A key without a number leaves what the peer's rule made.
  EXPECT_EQ(numbers.identifier(0, greek, QStringLiteral("------"), 6, u'-', &as), "------");
  EXPECT_TRUE(as.isEmpty());
}

}  // namespace
}  // namespace bw
