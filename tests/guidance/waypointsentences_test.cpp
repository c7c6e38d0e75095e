// The waypoint sentences the upload sends: layouts, position texts, the settings of
// section "GPWPL" with their limits, and GPSBabel reading what we write.
#include "guidance/waypointsentences.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "geodesy/outsidetool.h"
#include "guidance/waypointidentifiers.h"
#include "platform/settings/settingsstore.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

// The NMEA 0183 checksum, computed here independently: XOR of everything between "$" and "*".
QString checksumOf(const QString& sentence) {
  int sum = 0;
  for (int i = 1; i < sentence.size() && sentence[i] != QLatin1Char('*'); ++i) sum ^= sentence[i].toLatin1();
  return QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

TEST(WaypointSentence, ExampleOfTheSetupDialog) {
  const QString a47(47, QLatin1Char('A'));
  struct Case {
    const char* name;
    int decimals;
    bool number, named;
    long long maxnumber;
    int maxname;
    QString expected;
  } cases[] = {
      {"defaults", 2, true, true, 99, 47, QStringLiteral("$GPWPL,5224.12,N,00523.12,E,99  ") + a47},
      {"no decimals", 0, true, true, 99, 47, QStringLiteral("$GPWPL,5224.,N,00523.,E,99  ") + a47},
      {"nine decimals at most", 9, false, false, 99, 47, QStringLiteral("$GPWPL,5224.123456789,N,00523.123456789,E,")},
      {"name only, 50 A at most", 2, false, true, 99, 80,
       QStringLiteral("$GPWPL,5224.12,N,00523.12,E,") + QString(50, QLatin1Char('A'))},
      {"number only", 2, true, false, 250, 47, QStringLiteral("$GPWPL,5224.12,N,00523.12,E,250 ")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WaypointSentenceExample(QStringLiteral("$GPWPL"), c.decimals, c.number, c.maxnumber, c.named, c.maxname),
              c.expected)
        << c.name;
}

TEST(WaypointSentence, PositionTexts) {
  EXPECT_EQ(MinutesPositionText(52.5, 2, 2), "5230.00");
  EXPECT_EQ(MinutesPositionText(4.25, 3, 2), "00415.00");
  EXPECT_EQ(MinutesPositionText(52.4, 2, 0), "5224.");
  EXPECT_EQ(MinutesPositionText(0.0, 3, 3), "00000.000");
  EXPECT_EQ(MinutesPositionText(180.0, 3, 1), "18000.0");
  // 52°59.9996' at three decimals is 53°, never "5260.000".
  EXPECT_EQ(MinutesPositionText(52 + 59.9996 / 60, 2, 3), "5300.000");
  EXPECT_EQ(MinutesPositionText(5 + 59.99 / 60, 3, 0), "00600.");
}

TEST(WaypointSentence, CustomLayout) {
  WaypointSentenceSettings s;  // the defaults
  auto third = BuildWaypointSentence(s, 3, 52.5, -4.25, QStringLiteral("Harbour entry"), std::nullopt);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->endsWith(QStringLiteral("\r\n")));
  const QString body = third->chopped(2);
  // The name padded with blanks to 47: the checksum routine trims the trailing blanks.
  EXPECT_EQ(body.section(QLatin1Char('*'), 0, 0), "$GPWPL,5230.00,N,00415.00,W,03 ,HARBOUR ENTRY");
  EXPECT_EQ(body.section(QLatin1Char('*'), 1), checksumOf(body));

  s.WPLName = 0;
  auto tenth = BuildWaypointSentence(s, 10, -52.5, 4.25, QStringLiteral("x"), std::nullopt);
  ASSERT_TRUE(tenth);
  EXPECT_TRUE(tenth->startsWith(QStringLiteral("$GPWPL,5230.00,S,00415.00,E,10*")));

  s.WPLNumber = 0;
  s.WPLName = -1;
  s.WPLMaxname = 8;
  s.WPLFillchar = QStringLiteral("_");
  s.WPLNmea = QStringLiteral("$IIWPL");
  auto named = BuildWaypointSentence(s, 1, 0, 0, QStringLiteral("a-b"), std::nullopt);
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->startsWith(QStringLiteral("$IIWPL,0000.00,N,00000.00,E,A_B_____*")));

  s.WPLName = 0;
  auto bare = BuildWaypointSentence(s, 1, 10, 20, QStringLiteral("x"), std::nullopt);
  EXPECT_TRUE(bare->startsWith(QStringLiteral("$IIWPL,1000.00,N,02000.00,E,*")));

  // A position that is no position makes no sentence.
  EXPECT_FALSE(BuildWaypointSentence(s, 1, 91, 0, QStringLiteral("x"), std::nullopt));
  EXPECT_FALSE(BuildWaypointSentence(s, 1, 0, NAN, QStringLiteral("x"), std::nullopt));
}

// A name that gives no identifier of its own goes as its running number, never as an empty
// identifier or a stray digit of it; with the number in front it stays as the layout makes
// it.
TEST(WaypointSentence, NamesWithoutLettersAZGoAsTheirNumber) {
  WaypointSentenceSettings s;
  s.WPLNumber = 0;
  s.WPLMaxnumber = 999;
  guidance::PeerIdentifier sent;
  auto greek = BuildWaypointSentence(s, 7, 0, 0, QString::fromUtf8("Σημαδούρα"), std::nullopt, &sent);
  EXPECT_TRUE(greek->startsWith(QStringLiteral("$GPWPL,0000.00,N,00000.00,E,007*"))) << greek->toStdString();
  EXPECT_EQ(sent.number, "007");
  // The digits of a Greek name are not its identifier: "Σημαδούρα 1" would meet "Ίος 1".
  auto digits = BuildWaypointSentence(s, 8, 0, 0, QString::fromUtf8("Σημαδούρα 4000"), std::nullopt, &sent);
  EXPECT_TRUE(digits->startsWith(QStringLiteral("$GPWPL,0000.00,N,00000.00,E,008*"))) << digits->toStdString();
  EXPECT_EQ(sent.number, "008");
  s.WPLFillchar = QStringLiteral("-");
  auto filled = BuildWaypointSentence(s, 9, 0, 0, QString::fromUtf8("Жёлтый буй"), std::nullopt, &sent);
  EXPECT_TRUE(filled->startsWith(QStringLiteral("$GPWPL,0000.00,N,00000.00,E,009*"))) << filled->toStdString();
  EXPECT_EQ(sent.number, "009");
  s.WPLNumber = -1;
  auto both = BuildWaypointSentence(s, 9, 0, 0, QString::fromUtf8("Жёлтый буй"), std::nullopt, &sent);
  EXPECT_TRUE(both->startsWith(QStringLiteral("$GPWPL,0000.00,N,00000.00,E,009 ,-----"))) << both->toStdString();
  EXPECT_EQ(sent.number, "");
  s.WPLFormat = kWplFormatFuruno;
  EXPECT_EQ(*BuildWaypointSentence(s, 12, 0, 0, QString::fromUtf8("Жёлтый буй"), std::nullopt, &sent),
            "$PFEC,GPwpl,0000.000,N,00000.000,E,    12,,@qWAYPOINT,A,,,,\r\n");
  EXPECT_EQ(sent.number, "12");
}

// Given the waypoints' numbers, such a name goes as its waypoint's own number in the name's
// place, padded as a name is, in every layout, behind the running number too; a name that
// gives an identifier stays as the layout makes it.
TEST(WaypointSentence, NamesWithoutLettersAZGoAsTheirWaypointsNumber) {
  guidance::WaypointNumbers numbers;
  struct Case {
    const char* layout;
    int format, number;
    const char* fill;
    int maxname;
    const char* name;
    const char* field;  // the sentence up to its checksum, from the identifier on
    const char* numberedAs;
  } cases[] = {
      {"name only", kWplFormatCustom, 0, "", 47, "Σημαδούρα 4000", ",E,W42*", "W42"},
      {"number and name", kWplFormatCustom, -1, "-", 8, "Σημαδούρα 4000", ",E,07 ,W42-----*", "W42"},
      {"number and name, blank", kWplFormatCustom, -1, "", 47, "Ω1", ",E,07 ,W42*", "W42"},
      {"fill character", kWplFormatCustom, 0, "-", 8, "Σημαδούρα 4000", ",E,W42-----*", "W42"},
      {"a name cut to nothing", kWplFormatCustom, 0, "", 2, "ΣΣAB", ",E,W42*", "W42"},
      {"Latin", kWplFormatCustom, 0, "-", 8, "Buoy 7", ",E,BUOY-7--*", ""},
      {"Furuno", kWplFormatFuruno, 0, "", 47, "Σημαδούρα 4000", ",E,W42   ,,@qWAYPOINT,A", "W42"},
  };
  for (const Case& c : cases) {
    WaypointSentenceSettings s;
    s.WPLFormat = int16_t(c.format);
    s.WPLNumber = int16_t(c.number);
    s.WPLFillchar = QLatin1String(c.fill);
    s.WPLMaxname = int16_t(c.maxname);
    guidance::PeerIdentifier sent{QStringLiteral("stale"), QStringLiteral("stale")};
    const auto sentence =
        BuildWaypointSentence(s, 7, 0, 0, QString::fromUtf8(c.name), std::nullopt, &sent, &numbers, 42);
    ASSERT_TRUE(sentence) << c.layout;
    EXPECT_TRUE(sentence->contains(QLatin1String(c.field))) << c.layout << ": " << sentence->toStdString();
    EXPECT_EQ(sent.number, QLatin1String(c.numberedAs)) << c.layout;
  }
}

TEST(WaypointSentence, FurunoLayout) {
  WaypointSentenceSettings s;
  s.WPLFormat = kWplFormatFuruno;
  EXPECT_EQ(*BuildWaypointSentence(s, 1, 52.4, 5.3833333333, QStringLiteral("Harbour"), std::nullopt),
            "$PFEC,GPwpl,5224.000,N,00523.000,E,HARBOU,,@qWAYPOINT,A,,,,\r\n");
  EXPECT_EQ(*BuildWaypointSentence(s, 1, -1, -1, QStringLiteral("ab"), QStringLiteral("Fuel dock 3!")),
            "$PFEC,GPwpl,0100.000,S,00100.000,W,AB    ,,@qFUEL DOCK 3,A,,,,\r\n");
  EXPECT_EQ(WaypointSentencePauseMs(s), 1000);
  EXPECT_EQ(WaypointSentenceTrailer(s), "$PFEC,GPxfr,CTL,E\r\n");
  EXPECT_FALSE(WaypointSentenceLimit(s));
}

TEST(WaypointSentence, PauseAndLimitOfTheCustomLayout) {
  WaypointSentenceSettings s;
  s.WPLInterval = 0.25f;
  EXPECT_EQ(WaypointSentencePauseMs(s), 250);
  s.WPLInterval = 1.5f;
  EXPECT_EQ(WaypointSentencePauseMs(s), 1500);
  EXPECT_EQ(WaypointSentenceLimit(s), 99) << "with 250 waypoints selected only 99 are sent";
  s.WPLNumber = 0;
  EXPECT_FALSE(WaypointSentenceLimit(s));
  EXPECT_TRUE(WaypointSentenceTrailer(s).isEmpty());
}

TEST(WaypointSentence, SettingsReadWithDefaultsAndLimits) {
  test::ScopedHome home;
  settings::reloadAll();
  const WaypointSentenceSettings d = ReadWaypointSentenceSettings();
  EXPECT_EQ(d.WPLNmea, "$GPWPL");
  EXPECT_EQ(d.WPLDecimals, 2);
  EXPECT_EQ(d.WPLMaxnumber, 99);
  EXPECT_EQ(d.WPLMaxname, 47);
  EXPECT_EQ(d.WPLNumber, -1);
  EXPECT_EQ(d.WPLFormat, 0);

  const auto put = [](const char* k, const char* v) {
    settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("GPWPL"), QLatin1String(k), QLatin1String(v));
  };
  // Values typed into the file by hand, or stored by an older version without limits.
  put("WPLDecimals", "25");
  put("WPLMaxname", "-4");
  put("WPLMaxnumber", "0");
  put("WPLInterval", "-3.5");
  put("WPLFormat", "7");
  put("WPLFillchar", "xyz");
  WaypointSentenceSettings s = ReadWaypointSentenceSettings();
  EXPECT_EQ(s.WPLDecimals, 9);
  EXPECT_EQ(s.WPLMaxname, 0);
  EXPECT_EQ(s.WPLMaxnumber, 1);
  EXPECT_EQ(s.WPLInterval, 0.0f);
  EXPECT_EQ(s.WPLFormat, 0);
  EXPECT_EQ(s.WPLFillchar, "x");
  put("WPLMaxname", "500");
  put("WPLInterval", "1,25");
  s = ReadWaypointSentenceSettings();
  EXPECT_EQ(s.WPLMaxname, 80);
  EXPECT_FLOAT_EQ(s.WPLInterval, 1.25f);
}

TEST(WaypointSentence, GpsBabelReadsWhatWeWrite) {
  // GPSBabel's NMEA reader takes WPL: its positions and names must be ours.
  WaypointSentenceSettings s;
  s.WPLNumber = 0;
  s.WPLDecimals = 4;
  s.WPLMaxname = 10;
  struct Wp {
    double lat, lon;
    const char* name;
  } wps[] = {{52.4012345, 5.3987654, "IJMUIDEN"}, {-33.8567, 151.2153, "SYDNEY"}, {0.5, -0.5, "ORIGIN"}};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wpl.nmea"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  int n = 0;
  for (const Wp& w : wps) f.write(BuildWaypointSentence(s, ++n, w.lat, w.lon, QLatin1String(w.name), {})->toLatin1());
  f.close();
  const auto out = test::RunTool(QStringLiteral("gpsbabel"), {"-i", "nmea", "-f", path, "-o", "unicsv", "-F", "-"}, {});
  if (!out) FAIL() << "gpsbabel did not run (install gpsbabel)";
  ASSERT_EQ(out->size(), 4) << out->join('\n').toStdString();
  for (int i = 0; i < 3; ++i) {
    const QStringList cols = out->at(i + 1).split(QLatin1Char(','));
    ASSERT_EQ(cols.size(), 4) << out->at(i + 1).toStdString();  // No,Latitude,Longitude,Name
    // Four decimals of a minute, printed by GPSBabel to six decimals of a degree.
    EXPECT_NEAR(cols[1].toDouble(), wps[i].lat, 2e-6);
    EXPECT_NEAR(cols[2].toDouble(), wps[i].lon, 2e-6);
    EXPECT_EQ(QString(cols[3]).remove(QLatin1Char('"')).trimmed(), QLatin1String(wps[i].name));
  }
}

}  // namespace
}  // namespace bw
