// Two waypoints never reach a peer under one identifier, and a waypoint reaches it under the
// same one in every upload and every go-to, whatever goes with it and in whatever order:
// a table of names (Latin, Greek, Cyrillic, digits, signs, names equal but for case or
// accents, the names the program makes for the points of a route) taken two by two, for
// every peer's format: Garmin receivers of the captured record formats, Magellan, the WPL
// layouts, and the go-to's RMB, APB, BOD, BWC and AAM.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <functional>

#include "exchange/garmincapabilities.h"
#include "exchange/garminrecords.h"
#include "exchange/magellan.h"
#include "exchange/uploadlogic.h"
#include "guidance/gotologic.h"
#include "guidance/guidancesentences.h"
#include "guidance/waypointidentifiers.h"
#include "guidance/waypointsentences.h"
#include "navobjects/drawnsave.h"
#include "navobjects/selections.h"
#include "navobjects/tracktoroute.h"
#include "tests/guidance/nmeacheck.h"
#include "tests/navobjects/navdb.h"
#include "testsupport.h"

namespace bw {
namespace {

QStringList Names() {
  QStringList out;
  for (const char* n :
       {"Harbour entrance", "Harbour master", "HARBOUR MASTER", "Buoy 1", "Buoy 10", "buoy 1", "Café", "Cafe", "Ærø",
        "Aero", "......Marina", "Marina", "N-2 buoy", "1", "12", "-- . --", "W1", "Ίος 1", "Κέα 1", "Ω1", "Σημαδούρα",
        "Σημαδούρα 4000", "Λιμάνι Pylos", "Буй 1", "Мыс 1", "Ж1", "Жёлтый буй"})
    out << QString::fromUtf8(n);
  // The names a route from a track and a drawn route give their points.
  out << navobjects::RouteWaypointName(QString::fromUtf8("Κέα"), 1)
      << navobjects::RouteWaypointName(QString::fromUtf8("Κέα"), 2)
      << navobjects::DrawnRouteWaypointName(QString::fromUtf8("Ίος"), 1)
      << navobjects::DrawnRouteWaypointName(QStringLiteral("Texel"), 1);
  return out;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The receiver of a capture, as its protocol array describes it.
exchange::GarminReceiver CapturedReceiver(const QString& capture) {
  exchange::GarminReceiver r;
  r.pids.PidWaypointData = 35;
  r.pids.PidRouteWaypoint = 30;
  const QString path = test::realData(QStringLiteral("receivers/garmin/captures/%1.log.jsonl").arg(capture));
  for (const QByteArray& line : ReadAll(path).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.value("dir").toString() != "dev->host" || o.value("pid").toInt() != exchange::PidProtocolArray) continue;
    const QByteArray data = QByteArray::fromHex(o.value("data").toString().toLatin1());
    exchange::GarminApplyProtocols(r, data, int(data.size() / 3));
  }
  return r;
}

// What a Garmin receiver keeps of the identifier the upload hands to the record encoder.
QString KeptByGarmin(const exchange::GarminReceiver& r, bool route, const QString& identifier) {
  QString id = identifier, comment;
  const uint8_t pid = route ? r.pids.PidRouteWaypoint : r.pids.PidWaypointData;
  const QByteArray packet =
      exchange::GarminEncodeWaypoint(pid, id, QByteArray(4, '\0'), QByteArray(4, '\0'), comment, 0, r);
  exchange::GarminWaypointRecord got;
  const auto kind = route ? exchange::GarminWaypointKind::RouteWaypoint : exchange::GarminWaypointKind::Waypoint;
  EXPECT_EQ(exchange::ReadGarminWaypoint(r.caps, kind, packet.mid(2), got), exchange::GarminReadResult::Ok);
  return got.identifier.trimmed();
}

// What a Magellan receiver keeps of a $PMGNWPL.
QString KeptByMagellan(const QString& identifier) {
  const QString sentence = magellan::WaypointSentence(52.5, 4.25, identifier, QString());
  const auto w = magellan::ParseWaypoint(sentence.section(QLatin1Char('*'), 0, 0));
  EXPECT_TRUE(w) << sentence.toStdString();
  return w ? w->name.trimmed() : QString();
}

struct Waypoint {
  long long key;
  QString name;
};

// One peer: what it gets for the waypoints of one upload or one go-to, in their order.
struct Peer {
  QString name;
  std::function<QStringList(jet::Database*, const QList<Waypoint>&)> identifiers;
  bool stable = true;  // false: the user chose running numbers (WPL), which follow the order
};

QList<Peer> Peers() {
  QList<Peer> out;
  const auto receiverUpload = [](bool autoNumber, std::function<QString(const QString&)> kept) {
    return [=](jet::Database* db, const QList<Waypoint>& wps) {
      guidance::WaypointNumbers numbers(db);
      QStringList ids;
      for (const Waypoint& w : wps)
        ids << kept(exchange::ReceiverUploadIdentifier(numbers, w.key, w.name, std::nullopt, autoNumber).text);
      return ids;
    };
  };
  for (const char* capture :
       {"wpt_up_D100", "wpt_up_D103", "wpt_up_D105", "wpt_up_D106", "wpt_up_D108", "wpt_up_D110"}) {
    const exchange::GarminReceiver r = CapturedReceiver(QLatin1String(capture));
    const auto kept = [r](const QString& id) { return KeptByGarmin(r, false, id); };
    out << Peer{QLatin1String(capture), receiverUpload(false, kept)}
        << Peer{QLatin1String(capture) + QStringLiteral(" numbered"), receiverUpload(true, kept)};
  }
  for (const char* capture : {"rte_up_D200_D100", "rte_up_D201_D108", "rte_up_D202_D109_A201"}) {
    const exchange::GarminReceiver r = CapturedReceiver(QLatin1String(capture));
    const auto kept = [r](const QString& id) { return KeptByGarmin(r, true, id); };
    out << Peer{QLatin1String(capture), receiverUpload(false, kept)}
        << Peer{QLatin1String(capture) + QStringLiteral(" numbered"), receiverUpload(true, kept)};
  }
  out << Peer{QStringLiteral("Magellan"), receiverUpload(false, KeptByMagellan)}
      << Peer{QStringLiteral("Magellan numbered"), receiverUpload(true, KeptByMagellan)};

  struct Layout {
    const char* name;
    int format, number, name_;
    const char* fill;
    int width;
  } layouts[] = {
      {"WPL default", kWplFormatCustom, -1, -1, "", 47}, {"WPL name", kWplFormatCustom, 0, -1, "", 47},
      {"WPL name 6 -", kWplFormatCustom, 0, -1, "-", 6}, {"WPL number", kWplFormatCustom, -1, 0, "", 47},
      {"MLR", kWplFormatMlr, 0, -1, "", 8},               {"Furuno", kWplFormatFuruno, 0, -1, "", 6},
  };
  for (const Layout& l : layouts) {
    WaypointSentenceSettings s;
    s.WPLFormat = int16_t(l.format);
    s.WPLNumber = int16_t(l.number);
    s.WPLName = int16_t(l.name_);
    s.WPLFillchar = QLatin1String(l.fill);
    s.WPLMaxname = int16_t(l.width);
    s.WPLMaxnumber = 99;
    // The identifier fields as a plotter reads them: everything after the position.
    const bool furuno = l.format == kWplFormatFuruno;
    out << Peer{QLatin1String(l.name),
                [s, furuno](jet::Database* db, const QList<Waypoint>& wps) {
                  guidance::WaypointNumbers numbers(db);
                  QStringList ids;
                  int n = 0;
                  for (const Waypoint& w : wps) {
                    const auto line = BuildWaypointSentence(s, ++n, 52.5, 4.25, w.name, std::nullopt, nullptr,
                                                            &numbers, w.key);
                    const QStringList f = line->trimmed().section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
                    ids << (furuno ? f.value(6).trimmed() : f.mid(5).join(QLatin1Char(',')).trimmed());
                  }
                  return ids;
                },
                l.number == 0};
  }
  return out;
}

struct IdentifierInvariant : ::testing::Test {
  test::NavDatabase d;

  QList<Waypoint> store(const QStringList& names) {
    d.db->ExecuteNative(QStringLiteral("DELETE FROM \"Route points\""));
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Routes"));
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints"));
    QList<Waypoint> out;
    double lat = 50;
    for (const QString& n : names) {
      // The table holds no two names equal but for case: the second is refused as a duplicate.
      bool twice = false;
      for (const Waypoint& w : out) twice = twice || w.name.compare(n, Qt::CaseInsensitive) == 0;
      if (twice) continue;
      d.addWaypoint(n, lat += 0.01, 0);
      out << Waypoint{d.count(QStringLiteral("SELECT max(Waypoint) FROM Waypoints")), n};
    }
    return out;
  }

  // The destination and origin of every go-to sentence on the leg to the second point of a
  // route through `wps`, by the identifiers the go-to gives its entries.
  QMap<QString, QString> gotoLeg(const QList<Waypoint>& wps) {
    d.db->ExecuteNative(QStringLiteral("DELETE FROM \"Route points\""));
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Routes"));
    d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Leg')"));
    const long long route = d.count(QStringLiteral("SELECT max(Route) FROM Routes"));
    for (const Waypoint& w : wps)
      d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"),
                          {route, w.key});
    shared().db.RouteSql = ActiveRouteSql(int32_t(route), RouteDirection::Forwards);
    const std::vector<guidance::GotoEntry> entries = guidance::LoadGotoEntries();
    shared().db.RouteSql.clear();
    EXPECT_EQ(entries.size(), size_t(wps.size()));
    QMap<QString, QString> heard;
    if (entries.size() < 2) return heard;
    guidance::GuidanceFigures f;
    f.dest = entries[1].identifier;
    f.origin = entries[0].identifier;
    f.routeActive = true;
    f.utc = QTime(12, 0);
    for (const QString& line : {guidance::BuildRMB(f), guidance::BuildAPB(f), guidance::BuildBOD(f),
                                guidance::BuildBWC(f), guidance::BuildAAM(f)}) {
      const test::NmeaLine p = test::ParseNmea(line);
      EXPECT_TRUE(p.ok) << line.toStdString();
      const std::map<QString, std::pair<int, int>> fields{
          {"RMB", {5, 4}}, {"APB", {10, 0}}, {"BOD", {5, 6}}, {"BWC", {12, 0}}, {"AAM", {5, 0}}};
      const auto at = fields.at(p.name);
      heard[p.name + QStringLiteral(" dest")] = p.field(at.first);
      if (at.second) heard[p.name + QStringLiteral(" origin")] = p.field(at.second);
    }
    return heard;
  }
};

TEST_F(IdentifierInvariant, EveryPairOfNamesReachesEveryPeerApartAndAlike) {
  const QStringList names = Names();
  const QList<Peer> peers = Peers();
  for (qsizetype i = 0; i < names.size(); ++i) {
    for (qsizetype j = i + 1; j < names.size(); ++j) {
      if (names[i].compare(names[j], Qt::CaseInsensitive) == 0) continue;  // never both in one table
      SCOPED_TRACE((names[i] + QStringLiteral(" / ") + names[j]).toStdString());
      const QList<Waypoint> wps = store({names[i], names[j]});
      const QList<Waypoint> reversed = {wps[1], wps[0]};
      for (const Peer& peer : peers) {
        SCOPED_TRACE(peer.name.toStdString());
        const QStringList ab = peer.identifiers(d.db.get(), wps);
        const QStringList ba = peer.identifiers(d.db.get(), reversed);
        ASSERT_EQ(ab.size(), 2);
        ASSERT_EQ(ba.size(), 2);
        EXPECT_NE(ab[0], ab[1]);
        EXPECT_NE(ba[0], ba[1]);
        EXPECT_FALSE(ab[0].isEmpty() || ab[1].isEmpty());
        if (peer.stable) {
          EXPECT_EQ(ab[0], ba[1]);
          EXPECT_EQ(ab[1], ba[0]);
          // Alone in its upload, a waypoint goes by the same identifier.
          EXPECT_EQ(peer.identifiers(d.db.get(), {wps[1]}), QStringList{ab[1]});
        }
      }
      // The go-to: origin and destination apart in every sentence, each waypoint the same in
      // both directions of the route.
      const QMap<QString, QString> forth = gotoLeg(wps), back = gotoLeg(reversed);
      for (const char* s : {"RMB", "BOD"}) {
        const QString dest = QLatin1String(s) + QStringLiteral(" dest"), origin = QLatin1String(s) + " origin";
        EXPECT_NE(forth.value(dest), forth.value(origin)) << s;
        EXPECT_EQ(forth.value(dest), back.value(origin)) << s;
        EXPECT_EQ(forth.value(origin), back.value(dest)) << s;
      }
      for (const char* s : {"APB", "BWC", "AAM"})
        EXPECT_EQ(forth.value(QLatin1String(s) + QStringLiteral(" dest")), forth.value(QStringLiteral("RMB dest")))
            << s;
    }
  }
}

// All the names in one database: one upload of every waypoint gives every peer as many
// identifiers as waypoints, and a receiver's route upload names each point as its waypoint
// upload does.
TEST_F(IdentifierInvariant, OneUploadOfTheWholeTableHasNoTwoAlike) {
  const QList<Waypoint> wps = store(Names());
  for (const Peer& peer : Peers()) {
    SCOPED_TRACE(peer.name.toStdString());
    const QStringList ids = peer.identifiers(d.db.get(), wps);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), wps.size()) << ids.join(QLatin1Char('|')).toStdString();
  }
  for (const bool autoNumber : {false, true}) {
    guidance::WaypointNumbers wpt(d.db.get()), rte(d.db.get());
    for (const Waypoint& w : wps) {
      EXPECT_EQ(exchange::ReceiverUploadIdentifier(rte, w.key, w.name, std::nullopt, autoNumber).text,
                exchange::ReceiverUploadIdentifier(wpt, w.key, w.name, std::nullopt, autoNumber).text)
          << w.name.toStdString() << (autoNumber ? " numbered" : "");
    }
  }
}

// A receiver as it keeps what it is sent: one waypoint per identifier (the last one sent
// under it) and routes by number as lists of identifiers. Positions are kept as a Magellan
// rounds them, to a thousandth of a minute.
struct ModelReceiver {
  struct Kept {
    double latitude = 0, longitude = 0;
  };
  QMap<QString, Kept> waypoints;
  QMap<int, QStringList> routes;
  QMap<QString, QList<Kept>> sentUnder;  // every position each identifier was sent with

  void keep(const QString& identifier, double latitude, double longitude) {
    const Kept k{std::round(latitude * 60000) / 60000, std::round(longitude * 60000) / 60000};
    waypoints[identifier] = k;
    sentUnder[identifier] << k;
  }
};

// The upload windows' options.
struct UploadOptions {
  const char* name;
  bool routeNumbering, waypointNumbering;
  const char* base;  // a custom base, or nullptr
};
constexpr UploadOptions kOptions[] = {
    {"the windows' defaults", true, false, nullptr},
    {"numbering on", true, true, nullptr},
    {"numbering off", false, false, nullptr},
    {"custom base WAYPT", true, true, "WAYPT"},
    {"custom base Κυκλά", true, true, "Κυκλά"},
};

// The names of two skippers' routes, place by place: pairs that meet when a place in a
// route is glued to them, or that are equal in their first five or six letters, names in
// further alphabets, then the table's.
QStringList RouteNames() {
  QStringList out;
  for (const char* n : {"Point A", "Point B", "Île 1", "Le 1", "Harbour entrance", "Harbour east", "Red 4", "Red 1",
                        "Buoy 7", "Buoy 72", "Dock A", "Dock B", "港口", "灯台",
                        "נמל", "מזח", "ميناء",
                        "منارة"})
    out << QString::fromUtf8(n);
  return out + Names();
}

struct IdentifierSequences : IdentifierInvariant {
  QList<Waypoint> wps;
  QList<Waypoint> alpha, beta;  // the two routes: the names at even and at odd places

  void SetUp() override {
    wps = store(RouteNames());
    for (qsizetype i = 0; i < wps.size(); ++i) (i % 2 ? beta : alpha) << wps[i];
  }

  QList<Waypoint> everyWaypoint() {
    QList<Waypoint> out;
    for (const QList<jet::Value>& row :
         d.db->QueryNative(QStringLiteral("SELECT Waypoint, description FROM Waypoints ORDER BY description")))
      out << Waypoint{row[0].toLong(), row[1].toString()};
    return out;
  }

  ModelReceiver::Kept placeOf(long long key) {
    const auto rows =
        d.db->QueryNative(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = ?1"), {key});
    return rows.isEmpty() ? ModelReceiver::Kept{} : ModelReceiver::Kept{rows[0][0].toDouble(), rows[0][1].toDouble()};
  }

  // One upload as the windows make it: the identifiers of one upload window's opening.
  QStringList upload(ModelReceiver& r, const QList<Waypoint>& points, const UploadOptions& o, int route = -1) {
    guidance::WaypointNumbers numbers(d.db.get());
    const std::optional<QString> base =
        o.base ? std::optional<QString>(QString::fromUtf8(o.base)) : std::optional<QString>();
    QStringList ids;
    for (const Waypoint& w : points) {
      const QString id =
          exchange::ReceiverUploadIdentifier(numbers, w.key, w.name, base,
                                             route >= 0 ? o.routeNumbering : o.waypointNumbering)
              .text.trimmed();
      const ModelReceiver::Kept at = placeOf(w.key);
      r.keep(id, at.latitude, at.longitude);
      ids << id;
    }
    if (route >= 0) r.routes[route] = ids;
    return ids;
  }

  // A waypoint download: each waypoint the receiver holds is stored under its identifier;
  // a row of that description takes its position, else a row is added.
  void download(const ModelReceiver& r) {
    for (auto it = r.waypoints.constBegin(); it != r.waypoints.constEnd(); ++it) {
      const long long key = d.count(
          QStringLiteral("SELECT count(*) FROM Waypoints WHERE description = '%1' COLLATE NOCASE").arg(it.key()));
      if (key > 0)
        d.db->ExecuteNative(
            QStringLiteral("UPDATE Waypoints SET latitude = ?1, longitude = ?2 WHERE description = ?3 COLLATE NOCASE"),
            {it->latitude, it->longitude, it.key()});
      else
        d.addWaypoint(it.key(), it->latitude, it->longitude);
    }
  }

  // Every identifier on the receiver stood for one place all along, and every route on it
  // leads through the points the user uploaded.
  void expectSound(const ModelReceiver& r, const QMap<int, QList<Waypoint>>& routes) {
    for (auto it = r.sentUnder.constBegin(); it != r.sentUnder.constEnd(); ++it)
      for (const ModelReceiver::Kept& k : *it)
        EXPECT_TRUE(std::fabs(k.latitude - it->first().latitude) < 1e-4 &&
                    std::fabs(k.longitude - it->first().longitude) < 1e-4)
            << it.key().toStdString() << " stands for two waypoints";
    for (auto it = routes.constBegin(); it != routes.constEnd(); ++it) {
      const QStringList ids = r.routes.value(it.key());
      ASSERT_EQ(ids.size(), it->size());
      for (qsizetype i = 0; i < ids.size(); ++i) {
        const ModelReceiver::Kept at = r.waypoints.value(ids[i]), want = placeOf(it->at(i).key);
        EXPECT_TRUE(std::fabs(at.latitude - want.latitude) < 1e-4 && std::fabs(at.longitude - want.longitude) < 1e-4)
            << "route " << it.key() << " point " << i + 1 << " " << it->at(i).name.toStdString() << " as "
            << ids[i].toStdString();
      }
    }
  }
};

TEST_F(IdentifierSequences, TwoRoutesOneAfterTheOther) {
  for (const UploadOptions& o : kOptions) {
    SCOPED_TRACE(o.name);
    ModelReceiver r;
    const QStringList a = upload(r, alpha, o, 1), b = upload(r, beta, o, 2);
    expectSound(r, {{1, alpha}, {2, beta}});
    EXPECT_EQ(r.waypoints.size(), wps.size()) << "one identifier per waypoint";
    // Again, the other way round: each point goes as it went.
    ModelReceiver again;
    EXPECT_EQ(upload(again, beta, o, 2), b);
    EXPECT_EQ(upload(again, alpha, o, 1), a);
  }
}

TEST_F(IdentifierSequences, ARouteThenTheWaypoints) {
  for (const UploadOptions& o : kOptions) {
    SCOPED_TRACE(o.name);
    ModelReceiver r;
    upload(r, alpha, o, 1);
    const QStringList all = upload(r, wps, o);
    expectSound(r, {{1, alpha}});
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), wps.size());
  }
}

// What a download stored of the receiver is the receiver's own waypoints: the next upload
// of everything, copies and all, leaves the receiver as it was.
TEST_F(IdentifierSequences, UploadDownloadUploadLeavesTheReceiverAsItWas) {
  for (const UploadOptions& o : kOptions) {
    SCOPED_TRACE(o.name);
    wps = store(RouteNames());
    alpha.clear();
    for (qsizetype i = 0; i < wps.size(); i += 2) alpha << wps[i];
    ModelReceiver r;
    const QStringList route = upload(r, alpha, o, 1);
    const QStringList first = upload(r, wps, o);
    const QMap<QString, ModelReceiver::Kept> before = r.waypoints;
    download(r);
    EXPECT_EQ(upload(r, alpha, o, 1), route);
    EXPECT_EQ(upload(r, wps, o), first) << "every waypoint keeps its identifier";
    upload(r, everyWaypoint(), o);
    EXPECT_EQ(r.waypoints.keys(), before.keys());
    expectSound(r, {{1, alpha}});
    // A second round changes nothing either.
    download(r);
    upload(r, everyWaypoint(), o);
    EXPECT_EQ(r.waypoints.keys(), before.keys());
    expectSound(r, {{1, alpha}});
  }
}

}  // namespace
}  // namespace bw
