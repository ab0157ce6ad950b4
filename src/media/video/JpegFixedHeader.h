#pragma once
// The fixed JFIF header placed before recorded frames, which carry no
// Huffman tables: SOI, APP0 JFIF 1.01 and the standard tables in one DHT.

#include <cstddef>
#include <cstdint>

constexpr size_t kJpegFixedHeaderSize = 440;
constexpr size_t kJpegDhtOffset = 20;  // the DHT segment within the header
constexpr size_t kJpegDhtSize = 420;

const uint8_t* JpegFixedHeader();
