// The receiver's capabilities: the built-in product table and the protocol array.
#include <gtest/gtest.h>

#include <set>

#include "exchange/garmincapabilities.h"
#include "exchange/garminframe.h"
#include "garmin_test_support.h"

namespace bw {
namespace {

using exchange::GarminProtocol;
using exchange::GarminReceiver;
using P = GarminProtocol;

GarminReceiver Defaults(int product, int version) {
  GarminReceiver r;
  r.ReceiverProductId = int16_t(product);
  r.ReceiverSoftwareVersion = QString::number(version);
  exchange::GarminDefaultProtocols(r);
  return r;
}

QByteArray Entries(std::initializer_list<std::pair<char, int>> entries) {
  QByteArray out;
  for (const auto& [tag, number] : entries) out += QByteArray(1, tag) + exchange::IntegerToBytes(int16_t(number));
  return out;
}

TEST(GarminCapabilities, VersionRowsOfTheProductTable) {
  struct Case {
    int product, version;
    P flag;
    bool set;
  } cases[] = {
      {29, 399, P::D101, true},  {29, 399, P::D102, false}, {29, 400, P::D102, true},  {29, 400, P::D101, false},
      {36, 299, P::A400, true},  {36, 300, P::A400, false}, {77, 300, P::D100, true},  {77, 300, P::D400, true},
      {77, 301, P::D403, true},  {77, 349, P::D403, true},  {77, 349, P::D100, false}, {77, 350, P::A400, false},
      {77, 360, P::D403, false}, {77, 361, P::D403, true},  {77, 361, P::A400, true},  {7, 0, P::A300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.product << " v" << c.version << " flag " << int(c.flag));
    const GarminReceiver r = Defaults(c.product, c.version);
    EXPECT_EQ(r.caps.has(c.flag), c.set);
    EXPECT_FALSE(r.ProtocolsPending);
  }
}

TEST(GarminCapabilities, LinkAndCommandIdsOfTheProductTable) {
  GarminReceiver l002 = Defaults(20, 100);
  EXPECT_TRUE(l002.caps.has(P::L002));
  EXPECT_TRUE(l002.caps.has(P::A011));
  EXPECT_EQ(l002.pids.PidWaypointData, 43);
  EXPECT_EQ(l002.pids.PidRecords, 35);
  EXPECT_EQ(l002.pids.PidProximityWaypoint, 0);
  EXPECT_EQ(l002.cmds.CmdTransferWaypoints, 21);
  EXPECT_EQ(l002.cmds.CmdTransferRoutes, 8);
  EXPECT_EQ(l002.cmds.CmdTransferProximity, 0);
  EXPECT_EQ(l002.cmds.CmdTransferTracks, 6);

  GarminReceiver l001 = Defaults(7, 100);
  EXPECT_EQ(l001.pids.PidWaypointData, 35);
  EXPECT_EQ(l001.pids.PidTrackHeader, 99);
  EXPECT_EQ(l001.cmds.CmdTransferWaypoints, 7);
  // The waypoint request of an A010 receiver: [10][2][7][0].
  EXPECT_EQ(exchange::GarminCommandPacket(l001, l001.cmds.CmdTransferWaypoints), test::Hex("0a020700"));

  // A new receiver gets none of the ids of the one before: L002 defaults have no track
  // header id of their own.
  l001.ReceiverProductId = 20;
  exchange::GarminDefaultProtocols(l001);
  EXPECT_EQ(l001.pids.PidTrackHeader, 0);
  EXPECT_EQ(l001.pids.PidTrackData, 0);
}

TEST(GarminCapabilities, UnknownProductStaysPending) {
  GarminReceiver r = Defaults(7, 100);
  r.ReceiverProductId = 439;
  exchange::GarminDefaultProtocols(r);
  EXPECT_FALSE(r.caps.any());
  EXPECT_TRUE(r.ProtocolsPending);
  // Nothing of the previous receiver is used on this one.
  EXPECT_EQ(r.pids.PidWaypointData, 0);
  EXPECT_EQ(r.pids.PidRecords, 0);
  EXPECT_EQ(r.cmds.CmdTransferWaypoints, 0);
  // Its protocol array without L or A entries names no ids: none are taken from before.
  exchange::GarminApplyProtocols(r, Entries({{'A', 100}, {'D', 108}}), 2);
  EXPECT_EQ(r.pids.PidWaypointData, 0);
  EXPECT_EQ(r.cmds.CmdTransferWaypoints, 0);
}

TEST(GarminCapabilities, ProtocolArrayReplacesTheDefaults) {
  GarminReceiver r = Defaults(20, 100);
  r.ProtocolsPending = true;
  const QByteArray data = Entries({{'L', 1},
                                   {'A', 10},
                                   {'A', 100},
                                   {'D', 108},
                                   {'A', 200},
                                   {'D', 201},
                                   {'D', 108},
                                   {'A', 300},
                                   {'D', 301},
                                   {'A', 400},
                                   {'D', 108}});
  exchange::GarminApplyProtocols(r, data, 11);
  const std::set<P> expected = {P::L001, P::A010, P::A100, P::A200, P::A300, P::A400, P::D108, P::D201, P::D301};
  for (int i = 0; i < int(P::Count); ++i) EXPECT_EQ(r.caps.has(P(i)), expected.count(P(i)) == 1) << i;
  EXPECT_EQ(r.pids.PidWaypointData, 35);
  EXPECT_EQ(r.cmds.CmdTransferWaypoints, 7);
  EXPECT_FALSE(r.ProtocolsPending);
}

TEST(GarminCapabilities, ProtocolArrayEdges) {
  GarminReceiver r = Defaults(20, 100);
  // No L entries: link flags cleared, packet ids of the defaults stay in force.
  exchange::GarminApplyProtocols(r, Entries({{'A', 100}, {'d', 108}, {'D', 153}, {'D', 103}}), 4);
  EXPECT_FALSE(r.caps.has(P::L002));
  EXPECT_TRUE(r.caps.has(P::A100));
  EXPECT_TRUE(r.caps.has(P::D103));
  EXPECT_FALSE(r.caps.has(P::D108));  // lower-case tag skipped
  EXPECT_EQ(r.pids.PidWaypointData, 43);
  // A count larger than the data, and a partial entry at the end, read only whole entries.
  exchange::GarminApplyProtocols(r, Entries({{'D', 100}}) + "D", 50);
  EXPECT_TRUE(r.caps.has(P::D100));
}

}  // namespace
}  // namespace bw
