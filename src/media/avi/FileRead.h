#pragma once
// Positioned reads through a FileIOInstance.

#include <cstddef>
#include <cstdint>

#include "card/FileIOInstance.h"

// Exactly n bytes at position, or false.
inline bool ReadFileAt(FileIOInstance& file, uint64_t position, void* buffer, size_t n) {
    if (position > uint64_t(INT64_MAX) || file.Seek(int64_t(position), 0) < 0) return false;
    return n == 0 || file.Read(buffer, n) == int64_t(n);
}

// The file's size, 0 when unknown.
inline uint64_t FileSize(FileIOInstance& file) {
    int64_t size = file.Tell(2);
    return size > 0 ? uint64_t(size) : 0;
}
