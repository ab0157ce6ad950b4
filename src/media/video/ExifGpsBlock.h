#pragma once
// The APP1 segment of a snapshot: an EXIF block with GPS position and speed.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kExifGpsBlockSize = 182;  // FF E1 and a length of 180

// Latitude and longitude in signed decimal degrees, speed in km/h.
std::array<uint8_t, kExifGpsBlockSize> MakeExifGpsBlock(double latitude, double longitude, double speed);
