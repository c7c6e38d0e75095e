#pragma once
// The pure side of the Garmin link: little-endian field codecs, the packet checksum, DLE
// framing and the cutting of frames out of a received byte stream. Nothing here touches a
// port, a window or the program's state, so every routine can be tested and fuzzed alone.
//
// "Byte text" is a QByteArray: one char per byte, values 0..255. A packet is
// [id][size][data...]; on the wire it travels as
//   DLE id size data... checksum DLE ETX
// with every DLE (0x10) among size, data and checksum sent twice.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bw::exchange {

inline constexpr char kDle = 0x10;
inline constexpr char kEtx = 0x03;
// The longest frame on the wire: start, id, 257 stuffed bytes doubled, DLE ETX.
inline constexpr int kMaxGarminFrame = 2 + 2 * 257 + 2;

// Field codecs. The readers take the first 2 or 4 bytes at `offset` and ignore the rest;
// bytes missing past the end of the text read as 0, so a short record never reads beyond
// its data.
QByteArray LongToBytes(int32_t value);
QByteArray IntegerToBytes(int16_t value);
QByteArray SingleToBytes(float value);
int32_t BytesToLong(const QByteArray& bytes, qsizetype offset = 0);
int16_t BytesToInteger(const QByteArray& bytes, qsizetype offset = 0);
float BytesToSingle(const QByteArray& bytes, qsizetype offset = 0);
uint8_t ByteAt(const QByteArray& bytes, qsizetype offset);

// Two's complement of the low 8 bits of the sum of every byte of `bytes`.
uint8_t GarminChecksum(const QByteArray& bytes);

// The frame of a packet (id, size, data): checksum appended, DLEs doubled, DLE ETX closed.
// The size byte is taken as the caller built it. An empty packet gives an empty frame.
QByteArray GarminFrame(const QByteArray& packet);

// Takes the first complete frame out of `buffer`: bytes in front of a start DLE are dropped,
// an incomplete frame stays for the next arrival. A DLE inside the stuffed part that is
// neither doubled nor the closing DLE ETX, and a start DLE with no end within the longest
// frame, mark the start as false: the cut resumes at the next DLE, so junk never holds up
// the link nor lets the buffer grow without bound. True with `frame` filled (start DLE
// through ETX) when a frame was cut.
bool CutGarminFrame(QByteArray& buffer, QByteArray& frame);

// Restores the packet of a cut frame: frame bytes dropped, doubled DLEs undone. `packet`
// receives id, size, data and the checksum byte. Returns true when the checksum is good
// and the size byte counts the data that came.
// A frame with fewer than three bytes between its DLEs gives an empty packet and false.
bool UnframeGarminPacket(const QByteArray& frame, QByteArray& packet);

}  // namespace bw::exchange
