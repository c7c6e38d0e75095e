#pragma once
// What the connected Garmin receiver speaks: its link and command ids, its transfer
// protocols and its record formats. Filled from the built-in product table when the
// product data arrive, and replaced by the receiver's own protocol array when it sends one.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bw::exchange {

// The protocols a receiver may offer that this program knows, one capability flag each.
enum class GarminProtocol : int {
  L001,
  L002,
  A010,
  A011,
  A100,
  A200,
  A201,
  A300,
  A301,
  A400,
  D100,
  D101,
  D102,
  D103,
  D104,
  D105,
  D106,
  D107,
  D108,
  D109,
  D110,
  D150,
  D151,
  D152,
  D154,
  D155,
  D200,
  D201,
  D202,
  D210,
  D300,
  D301,
  D310,
  D400,
  D403,
  D450,
  Count
};

struct GarminCapabilities {
  std::array<bool, size_t(GarminProtocol::Count)> flags{};
  bool has(GarminProtocol p) const { return flags[size_t(p)]; }
  void set(GarminProtocol p, bool on = true) { flags[size_t(p)] = on; }
  void clear() { flags.fill(false); }
  bool any() const;
};

// The fixed ids, the same for every receiver.
inline constexpr uint8_t PidAck = 6;
inline constexpr uint8_t PidNak = 21;
inline constexpr uint8_t PidProtocolArray = 253;
inline constexpr uint8_t PidProductRequest = 254;
inline constexpr uint8_t PidProductData = 255;

// Packet ids of the link protocol; 0 where it offers no such packet.
struct GarminPacketIds {
  uint8_t PidCommandData = 0, PidTransferComplete = 0, PidDateTime = 0, PidPosition = 0, PidProximityWaypoint = 0,
          PidRecords = 0, PidRouteHeader = 0, PidRouteWaypoint = 0, PidAlmanac = 0, PidTrackData = 0,
          PidWaypointData = 0, PidPvt = 0, PidRouteLink = 0, PidTrackHeader = 0;
};

// Command ids of the command protocol; 0 where it offers no such command.
struct GarminCommandIds {
  uint8_t CmdTransferWaypoints = 0, CmdTransferProximity = 0, CmdTransferRoutes = 0, CmdTransferTracks = 0;
};

// Identity and capabilities of the receiver of the current transfer, one for the program.
struct GarminReceiver {
  int16_t ReceiverProductId = 0;    // 0: not yet identified
  QString ReceiverSoftwareVersion;  // hundredths of a version as decimal text: "350" is 3.50
  QString ReceiverDescription;      // the description strings, each closed by CR LF
  bool ProtocolsPending = false;    // true from the product request until capabilities are known
  GarminCapabilities caps;
  GarminPacketIds pids;  // reset when a receiver identifies itself
  GarminCommandIds cmds;
};

// Replaces the capabilities with a protocol array: `count` entries of a tag byte and a
// 16-bit number. Only whole entries inside `data` are read. Ids of the link and command
// protocols change only when the array names one. Clears ProtocolsPending.
void GarminApplyProtocols(GarminReceiver& r, const QByteArray& data, int count);

// A receiver has identified itself: the capabilities and ids of the one before are
// dropped, and those of the product table for ReceiverProductId and
// ReceiverSoftwareVersion set. A product outside the table leaves every flag off, every
// id 0 (until its protocol array names them) and ProtocolsPending set.
void GarminDefaultProtocols(GarminReceiver& r);

// The command packet that asks for a transfer: [PidCommandData][2][command][0].
QByteArray GarminCommandPacket(const GarminReceiver& r, uint8_t command);

}  // namespace bw::exchange
