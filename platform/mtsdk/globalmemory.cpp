/*
 * Keeps zero-filled memory blocks in one process-wide table and names them by positive 32-bit
 * numbers. Every call looks its handle up under the table's mutex, so an unknown handle gives a
 * failure value. The mutex covers the table, not the bytes behind a pointer from GlobalMemLock.
 */
#include "platform/mtsdk/globalmemory.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  int locks = 0;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<int32_t, Block> blocks;
  int32_t next = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

extern "C" {

int32_t GlobalMemAlloc(size_t size) {
  if (size == 0) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block b;
  // Without nothrow, a failed allocation would throw through the C interface instead of returning
  // 0.
  b.bytes.reset(new (std::nothrow) uint8_t[size]());
  if (!b.bytes) return 0;
  b.size = size;
  // Handles count up and skip 0 and those still in use when they wrap.
  do {
    t.next = t.next == INT32_MAX ? 1 : t.next + 1;
  } while (t.blocks.count(t.next));
  t.blocks.emplace(t.next, std::move(b));
  return t.next;
}

void* GlobalMemLock(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) return nullptr;
  ++it->second.locks;
  return it->second.bytes.get();
}

int32_t GlobalMemUnlock(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) return -1;
  // Surplus unlocks stop at 0, so -1 keeps its meaning of an unknown handle.
  if (it->second.locks > 0) --it->second.locks;
  return it->second.locks;
}

int32_t GlobalMemFree(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // The lock count is not consulted: pointers from GlobalMemLock end with the block.
  return t.blocks.erase(handle) ? 0 : handle;
}

size_t GlobalMemSize(int32_t handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(handle);
  return it == t.blocks.end() ? 0 : it->second.size;
}

int32_t GlobalMemLiveBlocks() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return int32_t(t.blocks.size());
}
}
