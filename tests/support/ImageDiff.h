#pragma once
// Sector-level comparison of two sparse card images, reading only the
// regions that hold data (holes read as zeros).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// Numbers of the 512-byte sectors that differ; a missing file compares as empty.
std::vector<uint64_t> ChangedSectors(const std::filesystem::path& a, const std::filesystem::path& b);

// A sparse image of the given size (a new file, all holes).
void MakeSparseImage(const std::filesystem::path& path, uint64_t bytes);

}  // namespace testsupport
