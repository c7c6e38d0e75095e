#pragma once
// Movable memory blocks named by a 32-bit handle, as tile bitmaps travel between the chart
// SDK, the bridge and the adapter: the SDK allocates, whoever owns the handle locks it to
// read the bytes and frees it. A stale or unknown handle fails to lock instead of reaching
// freed memory.
#include <cstddef>
#include <cstdint>

extern "C" {

// A new zero-filled block; 0 when `size` is 0 or memory runs out.
int32_t GlobalMemAlloc(size_t size);
// The block's bytes, or nullptr for an unknown handle. Locks nest.
void* GlobalMemLock(int32_t handle);
// Returns the remaining lock count, or -1 for an unknown handle.
int32_t GlobalMemUnlock(int32_t handle);
// Returns 0 when freed, or the handle again when it was unknown.
int32_t GlobalMemFree(int32_t handle);
size_t GlobalMemSize(int32_t handle);
// Blocks not yet freed (lets tests see that every tile bitmap was released).
int32_t GlobalMemLiveBlocks();
}
