#pragma once
// The end of writing a file on the PC: the stream's buffer flushed and its
// bytes synced to the disk, so that a full disk shows here rather than as a
// short file later.

#include <cstdio>

namespace platform {

// False when the flush or the sync failed (or the fault seam says so).
// Devices and pipes, which cannot be synced, count as synced.
bool FlushToDisk(std::FILE* file);

}  // namespace platform
