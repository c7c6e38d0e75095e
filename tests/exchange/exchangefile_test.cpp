#include "exchange/exchangefile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "../navobjects/navdb.h"
#include "databasedump.h"
#include "fulldatabase.h"
#include "exchange/exchangefileimport.h"
#include "platform/jet/database.h"
#include "store/state.h"
#include "testsupport.h"

using namespace bw;
using namespace bw::exchange;

namespace {

// One 34-byte record as another program writes it: kind, 25 blank-padded ANSI bytes, two
// little-endian singles.
QByteArray Record(char kind, const QByteArray& text, float v1, float v2) {
  QByteArray r(1, kind);
  r += text.leftJustified(kTextSize, ' ', true);
  for (float v : {v1, v2}) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) r += char((bits >> (8 * i)) & 0xFF);
  }
  return r;
}

struct ImportFixture : ::testing::Test {
  test::NavDatabase d;
  QString folder;

  void SetUp() override {
    shared().settings.ReceiverDatum = 7;
    folder = d.home.programFolder() + QStringLiteral("/ROUTES/");
    QDir().mkpath(folder);
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(folder + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return folder + name;
  }
  QList<jet::Value> waypoint(const QString& name) {
    return d.row(QStringLiteral("SELECT latitude, longitude, proximity, approachable, memo, Datum, "
                                "(SELECT description FROM \"Waypoint types\" t WHERE t.Type = w.Type), "
                                "(SELECT description FROM \"Waypoint groups\" g WHERE g.\"Group\" = w.\"Group\") "
                                "FROM Waypoints w WHERE description = '") +
                 name + "'");
  }
};

}  // namespace

TEST(ExchangeFileRecords, DecodesFieldsAndIgnoresAShortTail) {
  QByteArray bytes = Record('A', "BUOY 3", 52.5f, 4.25f) + Record('1', "Caf\xE9 \x80uro", -1.5f, 0);
  bytes += QByteArray(10, 'x');
  int tail = -1;
  const auto records = ReadExchangeRecords(bytes, &tail);
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(tail, 10);
  EXPECT_EQ(records[0].kind, QLatin1Char('A'));
  EXPECT_EQ(TrimmedText(records[0].text), "BUOY 3");
  EXPECT_EQ(records[0].value1, 52.5f);
  EXPECT_EQ(records[0].value2, 4.25f);
  EXPECT_EQ(TrimmedText(records[1].text), QString::fromUtf8("Café €uro"));  // Windows-1252
  EXPECT_EQ(records[1].value1, -1.5f);
  EXPECT_TRUE(ReadExchangeRecords(QByteArray(33, 'A')).isEmpty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(IsPosition(ExchangeRecord{QChar('A'), {}, nan, 0}));
  EXPECT_FALSE(IsPosition(ExchangeRecord{QChar('A'), {}, 90.5f, 0}));
  EXPECT_FALSE(IsPosition(ExchangeRecord{QChar('A'), {}, 0, -180.5f}));
  EXPECT_TRUE(IsPosition(ExchangeRecord{QChar('A'), {}, -90, 180}));
  EXPECT_FALSE(IsProximity(ExchangeRecord{QChar('P'), {}, -0.1f, 0}));
}

TEST_F(ImportFixture, WaypointFile) {
  const QString path = write("BUOYS.WP", Record('A', "BUOY 3", 52.5f, 4.25f) + Record('1', "Red light", 0, 0) +
                                             Record('2', "Flashing", 0, 0) + Record('A', "POST", 1, 2) +
                                             Record('P', "", 0.2f, 0) + Record('X', "skipped", 0, 0));
  ASSERT_TRUE(ImportWaypointFile(path));
  auto w = waypoint("BUOY 3");
  ASSERT_FALSE(w.isEmpty());
  EXPECT_DOUBLE_EQ(w[0].toDouble(), 52.5);
  EXPECT_DOUBLE_EQ(w[1].toDouble(), 4.25);
  EXPECT_EQ(w[2].toDouble(), 0);
  EXPECT_TRUE(w[3].toBool());
  EXPECT_EQ(w[4].toString(), " Red light\r\nFlashing");
  EXPECT_EQ(w[5].toLong(), 7);
  EXPECT_EQ(w[6].toString(), "Imported");
  EXPECT_EQ(w[7].toString(), folder);
  auto p = waypoint("POST");
  EXPECT_NEAR(p[2].toDouble(), 0.2, 1e-6);
  EXPECT_FALSE(p[3].toBool());
  EXPECT_TRUE(d.sink.messages.empty());

  // Again: no position changes, the memo lines are appended once more, nothing is doubled.
  d.db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = 10 WHERE description = 'BUOY 3'"));
  ASSERT_TRUE(ImportWaypointFile(path));
  w = waypoint("BUOY 3");
  EXPECT_DOUBLE_EQ(w[0].toDouble(), 10);
  EXPECT_EQ(w[4].toString(), " Red light\r\nFlashingRed light\r\nFlashing");
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description IN ('BUOY 3', 'POST')"), 2);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint types\" WHERE description = 'Imported'"), 1);
}

TEST_F(ImportFixture, WaypointFileFailuresNameTheFileAndTheRecordAndStoreNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"A.WP", Record('1', "memo", 0, 0) + Record('A', "LATER", 1, 1),
       "its record 1 is a proximity or memo line before any waypoint; it is not a waypoint file."},
      {"B.WP", Record('A', "GOOD", 1, 1) + Record('A', "OPEN", 2, 2) + Record('P', "", inf, 0) + Record('A', "BAD", 95, 0),
       "its record 3 holds a position or value outside the valid range."},
      {"C.WP", Record('A', "GOOD", 1, 1) + Record('A', "", 2, 2),
       "its record 2 is a waypoint without a name."},
      {"D.WP", Record('X', "", 1, 1) + Record('\0', "", 0, 0), "it holds no waypoint; it is not a waypoint file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.sink.clear();
    const QString path = write(c.name, c.bytes);
    ASSERT_FALSE(ImportWaypointFile(path));
    ASSERT_EQ(d.sink.messages.size(), 1u);
    EXPECT_EQ(d.sink.lastText(), QStringLiteral("Nothing of %1 was imported: %2").arg(path, QLatin1String(c.reason)));
    EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description IN ('GOOD', 'OPEN', 'LATER', 'BAD')"), 0);
    EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint types\" WHERE description = 'Imported'"), 0);
  }
}

QStringList RouteWaypoints(test::NavDatabase& d, const QString& route) {
  QStringList names;
  for (const auto& r : d.db->QueryNative(
           QStringLiteral("SELECT w.description FROM \"Route points\" p JOIN Waypoints w ON w.Waypoint = p.Waypoint "
                          "JOIN Routes r ON r.route = p.route WHERE r.description = ?1 ORDER BY p.Sequence"),
           {route}))
    names << r[0].toString();
  return names;
}

TEST_F(ImportFixture, RouteFile) {
  // The route is named after the folder and the file, its waypoints after the file.
  write("TRIP.RT", Record('A', "", 50, 1) + Record(' ', "", 50.5f, 1.5f) + Record('x', "", 51, 2));
  const bool done = ImportRouteFile(QStringLiteral("ROUTES/TRIP.RT"));
  ASSERT_TRUE(done) << d.sink.lastText().toStdString();
  const QString route = QStringLiteral("ROUTES/ TRIP");
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes WHERE description = '" + route + "'"), 1);
  EXPECT_EQ(RouteWaypoints(d, route), QStringList({"TRIP 2", "TRIP 3", "TRIP 4"}));
  const auto rows =
      d.db->QueryNative(QStringLiteral("SELECT w.latitude, w.longitude FROM \"Route points\" p JOIN Waypoints w "
                                       "ON w.Waypoint = p.Waypoint ORDER BY p.Sequence"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_DOUBLE_EQ(rows[1][0].toDouble(), 50.5);
  EXPECT_DOUBLE_EQ(rows[2][1].toDouble(), 2);

  // Every route file of the folder can be imported, and the same file again: its route and
  // waypoints are marked apart from those of the first import.
  write("OTHER.RT", Record('A', "", 1, 1));
  ASSERT_TRUE(ImportRouteFile(QStringLiteral("ROUTES/OTHER.RT"))) << d.sink.lastText().toStdString();
  ASSERT_TRUE(ImportRouteFile(QStringLiteral("ROUTES/TRIP.RT"))) << d.sink.lastText().toStdString();
  EXPECT_TRUE(d.sink.messages.empty());
  EXPECT_EQ(RouteWaypoints(d, route), QStringList({"TRIP 2", "TRIP 3", "TRIP 4"}));
  EXPECT_EQ(RouteWaypoints(d, QStringLiteral("ROUTES/ OTHER")), QStringList({"OTHER 2"}));
  EXPECT_EQ(RouteWaypoints(d, QStringLiteral("ROUTES/ TRIP~2")), QStringList({"TRIP~2 2", "TRIP~2 3", "TRIP~2 4"}));
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes"), 3);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Route points\""), 7);
}

// Names in other alphabets are found in any case of their letters: a stored waypoint of
// the name gets the memo lines, a route file's names that are taken are marked apart.
TEST_F(ImportFixture, NamesInOtherAlphabetsAreFoundInAnyCase) {
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, memo) "
                                     "VALUES ('øRESUND 1', 55.5, 12.7, ' Stored')"));
  // 0xD8 is "Ø" in Windows-1252, the code page the files come in.
  ASSERT_TRUE(ImportWaypointFile(write("DK.WP", Record('A', "\xD8resund 1", 1, 1) + Record('1', "Light", 0, 0) +
                                                    Record('A', "\xC6r\xF8 havn", 54.9f, 10.4f))));
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints"), 2);
  auto w = waypoint(QStringLiteral("øRESUND 1"));
  ASSERT_FALSE(w.isEmpty());
  EXPECT_DOUBLE_EQ(w[0].toDouble(), 55.5);  // the stored position stays
  EXPECT_EQ(w[4].toString(), " StoredLight");
  EXPECT_FALSE(waypoint(QString::fromUtf8("Ærø havn")).isEmpty());

  // A route file named in Greek, twice: a name it gives is taken the second time, in upper
  // case, so the second import is marked apart.
  write(QString::fromUtf8("Σημαδούρα.RT"), Record('A', "", 50, 1) + Record('A', "", 51, 2));
  ASSERT_TRUE(ImportRouteFile(QString::fromUtf8("ROUTES/Σημαδούρα.RT"))) << d.sink.lastText().toStdString();
  d.db->ExecuteNative(QStringLiteral("DELETE FROM Routes"));
  d.db->ExecuteNative(QStringLiteral("DELETE FROM \"Route points\""));
  d.db->ExecuteNative(QString::fromUtf8("DELETE FROM Waypoints WHERE description = 'Σημαδούρα 2'"));
  d.db->ExecuteNative(QString::fromUtf8("UPDATE Waypoints SET description = 'ΣΗΜΑΔΟΎΡΑ 3' "
                                        "WHERE description = 'Σημαδούρα 3'"));
  ASSERT_TRUE(ImportRouteFile(QString::fromUtf8("ROUTES/Σημαδούρα.RT"))) << d.sink.lastText().toStdString();
  EXPECT_EQ(RouteWaypoints(d, QString::fromUtf8("ROUTES/ Σημαδούρα~2")),
            QStringList({QString::fromUtf8("Σημαδούρα~2 2"), QString::fromUtf8("Σημαδούρα~2 3")}));
  EXPECT_TRUE(d.sink.messages.empty());
}

// Files in deep folders, as the file dialog gives them: every name fits its column, two
// folders give two routes and two groups, and the same names are not given twice.
TEST_F(ImportFixture, FilesInDeepFoldersFitTheirColumns) {
  const QString deep = folder + QStringLiteral("voyages/2026/summer/north sea crossing/day 3 - harbour approach/");
  const QString other = folder + QStringLiteral("voyages/2026/summer/north sea crossing/day 4 - harbour approach/");
  for (const QString& f : {deep, other}) QDir().mkpath(f);
  auto file = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  };
  const QByteArray three = Record('A', "", 50, 1) + Record('A', "", 50.5f, 1.5f) + Record('A', "", 51, 2);
  ASSERT_TRUE(ImportRouteFile(file(deep + "APPROACH TO THE OUTER HARBOUR.RT", three)))
      << d.sink.lastText().toStdString();
  ASSERT_TRUE(ImportRouteFile(file(other + "APPROACH TO THE OUTER HARBOUR.RT", three)))
      << d.sink.lastText().toStdString();
  // A second file of the first folder gives a route of its own.
  ASSERT_TRUE(ImportRouteFile(file(deep + "OTHER.RT", three))) << d.sink.lastText().toStdString();
  EXPECT_TRUE(d.sink.messages.empty());

  const auto routes = d.db->QueryNative(QStringLiteral("SELECT description FROM Routes ORDER BY route"));
  ASSERT_EQ(routes.size(), 3);
  const QString first = routes[0][0].toString(), second = routes[1][0].toString(), third = routes[2][0].toString();
  EXPECT_NE(first, second);
  // Each route within its 50 characters: the folder's end (and a digest of the folder)
  // followed by the file's name as its waypoints bear it.
  const QStringList prefixes = {"APPROACH TO THE OUTER H", "APPROACH TO THE OUTER~2", "OTHER"};
  for (int i = 0; i < 3; ++i) {
    const QString r = routes[i][0].toString();
    EXPECT_LE(r.size(), 50) << r.toStdString();
    EXPECT_TRUE(r.contains(QLatin1String("approach/ "))) << r.toStdString();
    EXPECT_TRUE(r.endsWith(QLatin1Char(' ') + prefixes[i])) << r.toStdString();
  }
  EXPECT_EQ(RouteWaypoints(d, first),
            QStringList({"APPROACH TO THE OUTER H 2", "APPROACH TO THE OUTER H 3", "APPROACH TO THE OUTER H 4"}));
  EXPECT_EQ(RouteWaypoints(d, second),
            QStringList({"APPROACH TO THE OUTER~2 2", "APPROACH TO THE OUTER~2 3", "APPROACH TO THE OUTER~2 4"}));
  EXPECT_EQ(RouteWaypoints(d, third), QStringList({"OTHER 2", "OTHER 3", "OTHER 4"}));

  // Waypoint files: one group per folder, within its 50 characters, the same one again.
  const QByteArray buoy = Record('A', "BUOY", 1, 1);
  ASSERT_TRUE(ImportWaypointFile(file(deep + "MARKS.WP", buoy)));
  ASSERT_TRUE(ImportWaypointFile(file(other + "MARKS.WP", Record('A', "POST", 1, 1))));
  ASSERT_TRUE(ImportWaypointFile(file(deep + "MORE.WP", Record('A', "PIER", 1, 1))));
  const auto groups =
      d.db->QueryNative(QStringLiteral("SELECT g.description, count(*) FROM Waypoints w JOIN \"Waypoint groups\" g "
                                       "ON g.\"Group\" = w.\"Group\" WHERE w.description IN ('BUOY', 'POST', 'PIER') "
                                       "GROUP BY g.\"Group\" ORDER BY g.\"Group\""));
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0][1].toLong(), 2);
  EXPECT_NE(groups[0][0].toString(), groups[1][0].toString());
  for (const auto& g : groups) {
    EXPECT_EQ(g[0].toString().size(), 50) << g[0].toString().toStdString();
    EXPECT_TRUE(g[0].toString().contains(QLatin1String("harbour approach/"))) << g[0].toString().toStdString();
  }
}

// A file cut short: its whole records are imported, and the cut is told once, naming the
// file and what was lost, for each kind of file.
TEST_F(ImportFixture, FilesCutShortImportTheirWholeRecordsAndSaySo) {
  struct Case {
    const char* name;
    bool (*import)(const QString&);
    const char* stored;
  };
  const QByteArray cut = Record('A', "TAIL", 3, 3).left(20);
  for (const Case& c :
       {Case{"CUT.WP", &ImportWaypointFile, "SELECT count(*) FROM Waypoints WHERE description = 'WHOLE'"},
        Case{"CUT.RT", &ImportRouteFile, "SELECT count(*) FROM \"Route points\""},
        Case{"CUT.TRC", &ImportTrackFile, "SELECT count(*) FROM \"Track data\""}}) {
    SCOPED_TRACE(c.name);
    d.sink.messages.clear();
    const QString path = write(c.name, Record('A', "WHOLE", 1, 2) + cut);
    ASSERT_TRUE(c.import(path));
    EXPECT_EQ(d.count(c.stored), 1);
    ASSERT_EQ(d.sink.messages.size(), 1u);
    const QString told = d.sink.messages[0].text;
    EXPECT_TRUE(told.contains(path)) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String(" 20 bytes"))) << told.toStdString();
  }
  // A whole file says nothing.
  d.sink.messages.clear();
  ASSERT_TRUE(ImportTrackFile(write("WHOLE.TRC", Record('A', "", 1, 2))));
  EXPECT_TRUE(d.sink.messages.empty());
}

TEST_F(ImportFixture, RouteFileFailureKeepsNothing) {
  write("BAD.RT", Record('A', "", 50, 1) + Record('A', "", 50, 999));
  ASSERT_FALSE(ImportRouteFile(QStringLiteral("ROUTES/BAD.RT")));
  EXPECT_EQ(d.sink.messages.size(), 1u);
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes"), 0);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Route points\""), 0);
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description LIKE 'BAD %'"), 0);
}

TEST_F(ImportFixture, TrackFiles) {
  ASSERT_TRUE(ImportTrackFile(write("ONE.TRC", Record('A', "", 50, 1) + Record('A', "", 0, 0))));
  ASSERT_TRUE(ImportTrackFile(write("TWO.TRC", Record('A', "", 51, 2))));
  // Both files of one folder go into one track; a 0/0 record is kept as a pen-up row.
  EXPECT_EQ(d.count("SELECT count(*) FROM Tracks WHERE description = '" + folder + "'"), 1);
  const auto rows = d.db->QueryNative(QStringLiteral("SELECT latitude, longitude, date FROM \"Track data\""));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_DOUBLE_EQ(rows[1][0].toDouble(), 0);
  EXPECT_DOUBLE_EQ(rows[2][1].toDouble(), 2);
  EXPECT_GT(rows[0][2].toDouble(), 40000);  // stamped with the import's date

  // An empty file still creates its track.
  ASSERT_TRUE(ImportTrackFile(write("EMPTY.TRC", QByteArray())));
  EXPECT_EQ(d.count("SELECT count(*) FROM Tracks"), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Track data\""), 3);
}

// A name typed for a file that is not there, or a folder chosen as a file: told, nothing
// stored, no file created.
TEST_F(ImportFixture, MissingFileIsToldAndStoresNothing) {
  const QString missing = d.home.path() + QStringLiteral("/nothere/NOROUTE");
  struct Case {
    const char* what;
    bool (*import)(const QString&);
  };
  for (const Case& c : {Case{"WP", &ImportWaypointFile}, Case{"RT", &ImportRouteFile}, Case{"TRC", &ImportTrackFile}}) {
    for (const QString& path : {missing + QLatin1Char('.') + QLatin1String(c.what), folder}) {
      SCOPED_TRACE(c.what + (" " + path.toStdString()));
      d.sink.clear();
      EXPECT_FALSE(c.import(path));
      ASSERT_EQ(d.sink.messages.size(), 1u);
      EXPECT_EQ(d.sink.lastText(), QStringLiteral("Nothing of %1 was imported: the file is not there.").arg(path));
    }
  }
  EXPECT_FALSE(QFileInfo::exists(d.home.path() + QStringLiteral("/nothere")));
  for (const char* table : {"Waypoints", "Routes", "\"Route points\"", "Tracks", "\"Track data\"",
                            "\"Waypoint types\" WHERE description IN ('Imported', 'Route point')",
                            "\"Waypoint groups\" WHERE description LIKE '%nothere%' OR description = 'Route points'"})
    EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)), 0) << table;

  // The dialog offers only files that are there.
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    mode = dialog->fileMode();
    dialog->reject();
  });
  w_imp_rt_Click(nullptr);
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes"), 0);
}

// The beginning of an Access database as it lies on disk: the engine's signature and
// scrambled header on the first page, the names of its system tables on the second.
QByteArray AccessDatabaseBytes() {
  const unsigned char head[] = {0x00, 0x01, 0x00, 0x00, 'S',  't',  'a',  'n',  'd',  'a',  'r',  'd',  ' ',
                                'J',  'e',  't',  ' ',  'D',  'B',  0x00, 0x01, 0x00, 0x00, 0x00, 0xB5, 0x6E,
                                0x03, 0x62, 0x60, 0x09, 0xC2, 0x55, 0xE9, 0xA9, 0x67, 0x72, 0x40, 0x3F, 0x00,
                                0x9C, 0x7E, 0x9F, 0x90, 0xFF, 0x85, 0x9A, 0x31, 0xC5, 0x79, 0xBA, 0xED, 0x30,
                                0xBC, 0xDF, 0xCC, 0x9D, 0x63, 0xD9, 0xE4, 0xC3, 0x9F, 0x46, 0xFB, 0x8A};
  QByteArray bytes(reinterpret_cast<const char*>(head), sizeof head);
  bytes.append(QByteArray(2048 - bytes.size(), '\0'));
  while (bytes.size() < 4096) bytes += "MSysObjects";
  return bytes.left(4096);
}

// Every import, from its menu command, given a file that is not of its kind, a damaged
// one, or a database that fails half-way: the database stays as it was, row for row, and
// one message names the file and why, without an error number.
TEST_F(ImportFixture, ARefusedFileLeavesTheDatabaseAsItWas) {
  // Rows of every kind the imports write or reuse, so that a change to any would show.
  ASSERT_TRUE(ImportWaypointFile(write("OLD.WP", Record('A', "BUOY 3", 52.5f, 4.25f) + Record('1', "Red", 0, 0))));
  ASSERT_TRUE(ImportRouteFile(write("OLD.RT", Record('A', "", 50, 1) + Record('A', "", 51, 2))));
  ASSERT_TRUE(ImportTrackFile(write("OLD.TRC", Record('A', "", 50, 1))));
  const QString other = d.home.programFolder() + QStringLiteral("/OTHER/");
  QDir().mkpath(other);
  const auto file = [&](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();

  struct Command {
    const char* extension;
    void (*click)(QWidget*);
  };
  const Command commands[] = {{"WP", &w_imp_wp_Click}, {"RT", &w_imp_rt_Click}, {"TRC", &w_imp_tr_Click}};
  struct Case {
    const char* what;
    std::function<QString(const Command&)> path;  // empty: the case does not apply
    bool fullDatabase = false;
  };
  const Case cases[] = {
      {"an Access database", [&](const Command&) { return file(other + "gps.mdb", AccessDatabaseBytes()); }},
      {"a Magellan track of real data",
       [&](const Command&) { return test::realData(QStringLiteral("receivers/magellan/dusky.trk")); }},
      {"a Magellan route of real data",
       [&](const Command&) { return test::realData(QStringLiteral("receivers/magellan/magellan.rte")); }},
      {"a damaged record in the middle",
       [&](const Command& c) {
         const QByteArray good = QByteArray(c.extension) == "WP" ? Record('A', "NEW 1", 1, 1) : Record('A', "", 1, 1);
         return file(other + "DAMAGED." + c.extension, good + good + Record('A', "NEW 2", 1, nan) + good);
       }},
      {"a database that is full",
       [&](const Command& c) {
         return file(other + "FULL." + c.extension, Record('A', "NEW 1", 1, 1) + Record('A', "NEW 2", 2, 2));
       },
       true},
  };
  for (const Case& c : cases) {
    for (const Command& command : commands) {
      const QString path = c.path(command);
      SCOPED_TRACE(std::string(c.what) + " as " + command.extension + ": " + path.toStdString());
      if (path.isEmpty()) GTEST_SKIP() << "no real data";
      if (c.fullDatabase) test::FillDatabase(*d.db);
      const QStringList before = test::DumpDatabase(*d.db);
      d.sink.clear();
      setExchangeFilePicker([&](const QString&, const QString&) { return path; });
      command.click(nullptr);
      setExchangeFilePicker({});
      EXPECT_EQ(test::DumpDatabase(*d.db), before);
      ASSERT_EQ(d.sink.messages.size(), 1u);
      const QString told = d.sink.lastText();
      const QString start = QStringLiteral("Nothing of %1 was imported: ").arg(path);
      EXPECT_TRUE(told.startsWith(start)) << told.toStdString();
      // Why, in words: no engine error number.
      const QString why = told.mid(start.size());
      EXPECT_FALSE(why.contains(QLatin1String("Error"))) << told.toStdString();
      EXPECT_FALSE(why.contains(QRegularExpression(QStringLiteral("\\b3[0-9]{3}\\b")))) << told.toStdString();
      if (c.fullDatabase) test::EmptyDatabase(*d.db);
    }
  }

  // The track the testers met: refused at its second record, as the message says.
  const QString dusky = test::realData(QStringLiteral("receivers/magellan/dusky.trk"));
  d.sink.clear();
  ASSERT_FALSE(ImportTrackFile(dusky));
  EXPECT_EQ(d.sink.lastText(),
            QStringLiteral("Nothing of %1 was imported: its record 2 holds a position or value outside the valid range.")
                .arg(dusky));
}

TEST_F(ImportFixture, CancelledDialogDoesNothing) {
  setExchangeFilePicker([](const QString&, const QString&) { return QString(); });
  w_imp_wp_Click(nullptr);
  w_imp_rt_Click(nullptr);
  w_imp_tr_Click(nullptr);
  QString seenFilter;
  setExchangeFilePicker([&](const QString& filter, const QString&) {
    seenFilter = filter;
    return QString();
  });
  w_imp_tr_Click(nullptr);
  setExchangeFilePicker({});
  EXPECT_EQ(seenFilter, "Brimwave trackdata (*.TRC)");
  EXPECT_EQ(d.count("SELECT count(*) FROM Tracks"), 0);
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes"), 0);
  EXPECT_TRUE(d.sink.messages.empty());
}
