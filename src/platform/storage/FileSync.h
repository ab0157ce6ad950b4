#pragma once
// The end of writing a file on the PC: the stream's buffer flushed and its
// bytes synced to the disk, so that a full disk shows here rather than as a
// short file later.

#include <cstdio>
#include <string>

namespace platform {

// False when the flush or the sync failed (or the fault seam says so).
// Devices and pipes, which cannot be synced, count as synced.
bool FlushToDisk(std::FILE* file);

// Removes a file whose writing failed, so it cannot pass for a whole one.
// Only a regular file: a device or a link named as the output stays.
void RemovePartialFile(const std::string& path);

}  // namespace platform
