
/*
 * Checks two helpers for NMEA sentences: one that puts a checksum on a sentence, and one that
 * turns latitude and longitude fields into the current position. The checksum cases look at the
 * returned text and at the argument, which is trimmed in place. The position cases go through a
 * fixture that plants a known position in the shared state, calls the parser with four field
 * texts, and then looks at whether that position was replaced or kept.
 */
#include "nmea/nmeafields.h"

#include <gtest/gtest.h>

#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// The sum is the exclusive or of the characters, without "$" and without an old "*00" at the end:
// for "$ABC" it is 41 ^ 42 ^ 43 = 40 in hex. A "$" in the middle is skipped too, so "$A$B" gives
// 41 ^ 42 = 03.
TEST(AppendNmeaChecksum, Cases) {
  const struct {
    const char* in;
    const char* out;
    // The argument after the call: outer blanks are gone, but an old checksum is still there.
    const char* trimmed;
  } cases[] = {
      {"$ABC", "$ABC*40", "$ABC"},
      {"  $GPXTE,A,A,0.1,L,N*00  ", "$GPXTE,A,A,0.1,L,N*5F", "$GPXTE,A,A,0.1,L,N*00"},
      {"GPXTE,A,A,0.1,L,N", "GPXTE,A,A,0.1,L,N*5F", "GPXTE,A,A,0.1,L,N"},
      {"$$A", "$$A*41", "$$A"},
      {"$A$B", "$A$B*03", "$A$B"},
      {"   ", "*00", ""},
  };
  for (const auto& c : cases) {
    QString s = QString::fromLatin1(c.in);
    EXPECT_EQ(AppendNmeaChecksum(s), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(s, QString::fromLatin1(c.trimmed));
  }
  // An empty text gets no checksum, whereas three blanks give "*00".
  QString empty;
  EXPECT_EQ(AppendNmeaChecksum(empty), QString());
}

class ParsePosition : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    // A position that no case below expects, so that a kept position can be told from a parsed
    // one.
    Measured(shared().nav).CurrentLat = 1.0f;
    Measured(shared().nav).CurrentLon = 2.0f;
  }
  void TearDown() override { resetShared(); }
  bool parse(const char* lat, const char* ns, const char* lon, const char* ew) {
    return ParseNmeaPosition(QString::fromLatin1(lat), QString::fromLatin1(ns), QString::fromLatin1(lon),
                             QString::fromLatin1(ew));
  }
};

TEST_F(ParsePosition, AcceptsAndFillsFields) {
  const struct {
    const char *lat, *ns, *lon, *ew;
    double expLat, expLon;
  } cases[] = {
      {"4916.45", "N", "00507.1", "E", 49 + 16.45 / 60, 5 + 7.1 / 60},
      {"916.4512", "N", "507.1234", "E", 9 + 16.4512 / 60, 5 + 7.1234 / 60},
      {"4916.45123", "N", "00507.1234", "E", 49 + 16.4512 / 60, 5 + 7.1234 / 60},
      {"4916.", "N", "00507.1234", "E", 49 + 16.0 / 60, 5 + 7.1234 / 60},
      {"4960.0000", "N", "00500.0000", "E", 50, 5},
      {"4916.45", "S", "00507.1", "W", -(49 + 16.45 / 60), -(5 + 7.1 / 60)},
      // The poles and the antimeridian themselves are positions.
      {"9000.0000", "N", "18000.0000", "W", 90, -180},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(parse(c.lat, c.ns, c.lon, c.ew)) << c.lat << " " << c.lon;
    EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, float(c.expLat)) << c.lat;
    EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLon, float(c.expLon)) << c.lon;
  }
}

TEST_F(ParsePosition, RejectsAndKeepsPreviousPosition) {
  // Several cases lie one ten-thousandth of a minute past a limit that the accepting test takes,
  // such as 9000.0001 against 9000.0000. Hemisphere letters count in capitals alone.
  const struct {
    const char *lat, *ns, *lon, *ew;
  } cases[] = {
      {"9000.0001", "N", "00500.0000", "E"},
      {"9100.0000", "N", "00500.0000", "E"},
      {"4960.0001", "N", "00500.0000", "E"},
      {"4916.45", "n", "00507.1", "E"},
      {"4916.45", "s", "00507.1", "E"},
      {"4916.45", "N", "00507.1", "w"},
      {"", "", "", ""},
      {"4916.45", "N", "18000.0001", "E"},
      {"4916.45", "N", "18100.0000", "E"},
      {"4916.45", "N", "00560.5", "E"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(parse(c.lat, c.ns, c.lon, c.ew)) << c.lat << " " << c.ns << " " << c.lon << " " << c.ew;
    // Both values stay as they were, also when only the longitude fails.
    EXPECT_EQ(Measured(shared().nav).CurrentLat, 1.0f);
    EXPECT_EQ(Measured(shared().nav).CurrentLon, 2.0f);
  }
}

}  // namespace
}  // namespace bw
