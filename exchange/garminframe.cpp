#include "exchange/garminframe.h"

#include <cstring>

namespace bw::exchange {

namespace {

uint32_t readLittle(const QByteArray& bytes, qsizetype offset, int count) {
  uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | ByteAt(bytes, offset + i);
  return v;
}

QByteArray writeLittle(uint32_t v, int count) {
  QByteArray out(count, '\0');
  for (int i = 0; i < count; ++i) out[i] = char((v >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

uint8_t ByteAt(const QByteArray& bytes, qsizetype offset) {
  return offset >= 0 && offset < bytes.size() ? uint8_t(bytes[offset]) : 0;
}

QByteArray LongToBytes(int32_t value) { return writeLittle(uint32_t(value), 4); }
QByteArray IntegerToBytes(int16_t value) { return writeLittle(uint16_t(value), 2); }

QByteArray SingleToBytes(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return writeLittle(bits, 4);
}

int32_t BytesToLong(const QByteArray& bytes, qsizetype offset) { return int32_t(readLittle(bytes, offset, 4)); }
int16_t BytesToInteger(const QByteArray& bytes, qsizetype offset) {
  return int16_t(uint16_t(readLittle(bytes, offset, 2)));
}

float BytesToSingle(const QByteArray& bytes, qsizetype offset) {
  const uint32_t bits = readLittle(bytes, offset, 4);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

uint8_t GarminChecksum(const QByteArray& bytes) {
  unsigned sum = 0;
  for (char c : QByteArrayView(bytes)) sum += uint8_t(c);
  return uint8_t((256 - (sum & 0xFF)) & 0xFF);
}

QByteArray GarminFrame(const QByteArray& packet) {
  if (packet.isEmpty()) return {};
  QByteArray out;
  out.reserve(2 * packet.size() + 4);
  out.append(kDle);
  out.append(packet[0]);  // the id is never doubled
  auto put = [&out](char c) {
    out.append(c);
    if (c == kDle) out.append(kDle);
  };
  for (qsizetype i = 1; i < packet.size(); ++i) put(packet[i]);
  put(char(GarminChecksum(packet)));
  out.append(kDle);
  out.append(kEtx);
  return out;
}

bool CutGarminFrame(QByteArray& buffer, QByteArray& frame) {
  for (;;) {
    const qsizetype start = buffer.indexOf(kDle);
    if (start < 0) {
      buffer.clear();  // nothing here can begin a frame
      return false;
    }
    if (start > 0) buffer.remove(0, start);
    const char* b = buffer.constData();
    const qsizetype n = buffer.size();
    // Index 1 holds the id, which is never doubled; stuffing begins at index 2.
    qsizetype i = 2;
    qsizetype restart = -1;
    while (i < n) {
      if (b[i] != kDle) {
        ++i;
        continue;
      }
      if (i + 1 >= n) break;  // the byte after this DLE has not arrived
      const char next = b[i + 1];
      if (next == kDle) {
        i += 2;  // a doubled DLE in the data
        continue;
      }
      if (next == kEtx) {
        frame = buffer.left(i + 2);
        buffer.remove(0, i + 2);
        return true;
      }
      restart = i;  // a lone DLE: a frame starts here, the bytes before were junk
      break;
    }
    if (restart < 0 && n > kMaxGarminFrame) restart = 1;
    if (restart < 0) return false;  // incomplete: wait for more bytes
    buffer.remove(0, restart);
  }
}

bool UnframeGarminPacket(const QByteArray& frame, QByteArray& packet) {
  packet.clear();
  if (frame.size() < 5) return false;
  // The inner bytes: after the start DLE, before the closing DLE ETX.
  const char* inner = frame.constData() + 1;
  const qsizetype n = frame.size() - 3;
  packet.reserve(n);
  packet.append(inner[0]);
  for (qsizetype i = 1; i < n; ++i) {
    packet.append(inner[i]);
    if (inner[i] == kDle && i + 1 < n && inner[i + 1] == kDle) ++i;
  }
  if (packet.size() < 3) {
    packet.clear();
    return false;
  }
  unsigned sum = 0;
  for (qsizetype i = 0; i + 1 < packet.size(); ++i) sum += uint8_t(packet.constData()[i]);
  const bool summed = uint8_t((256 - (sum & 0xFF)) & 0xFF) == uint8_t(packet.constData()[packet.size() - 1]);
  // A size byte that disagrees with the data means a byte was lost or gained on the way:
  // acting on either reading could store a damaged record.
  return summed && ByteAt(packet, 1) == packet.size() - 3;
}

}  // namespace bw::exchange
