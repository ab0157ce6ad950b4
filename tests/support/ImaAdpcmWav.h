#pragma once
// IMA ADPCM test material: WAV files of format tag 0x11 around raw blocks,
// SoX as the independent decoder, and random blocks.

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

namespace testsupport {

// A mono WAV file of format tag 0x11 holding the blocks as they are.
std::vector<uint8_t> ImaAdpcmWav(const std::vector<uint8_t>& blocks, uint32_t rate,
                                 uint16_t blockSize = 256);

// Decodes the blocks with sox (through a WAV in folder); false when sox fails.
bool SoxDecodeIma(const std::vector<uint8_t>& blocks, const std::filesystem::path& folder,
                  std::vector<int16_t>& samples, uint16_t blockSize = 256);

// Count blocks of random codes; block k gets step index k % 89 and a random
// first sample, every fourth block codes that drive the sample to a limit.
std::vector<uint8_t> RandomImaBlocks(std::mt19937& rng, uint32_t count, uint16_t blockSize = 256);

// Little-endian 16-bit samples of raw bytes.
std::vector<int16_t> Samples16(const uint8_t* bytes, size_t count);

}  // namespace testsupport
