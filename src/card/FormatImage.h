#pragma once
// The format image: volume 1's first 96 sectors (boot sector, two FATs,
// root directory with its label entry), written at byte 0 by FormatXH.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kFormatImageSize = 49152;

std::vector<uint8_t> BuildFormatImage();
