#pragma once
// Chunks for the renderer tests and a look into its ring.

#include <cstdint>
#include <random>
#include <vector>

#include "media/audio/CAudioRender.h"

namespace audiotest {

// One chunk as the frame sink hands it over: bytes and a descriptor on them.
struct Chunk {
    std::vector<uint8_t> bytes;
    _frame_t frame{};

    explicit Chunk(std::vector<uint8_t> b, uint32_t type = ft_imaadpcm) : bytes(std::move(b)) {
        frame.data = bytes.data();
        frame.fsize = static_cast<uint32_t>(bytes.size());
        frame.ftype = type;
    }
};

// blocks random IMA ADPCM blocks whose first sample is 0x1234 (never silent).
std::vector<uint8_t> ImaChunk(std::mt19937& rng, uint32_t blocks);
// The 16-bit PCM our decoder makes of it.
std::vector<uint8_t> DecodedPcm(const std::vector<uint8_t>& ima);
// count bytes of the renderer's ring from offset.
std::vector<uint8_t> RingBytes(CAudioRender& render, uint32_t offset, uint32_t count);
// Writes bytes into the renderer's ring at offset, past its bookkeeping.
void FillRing(CAudioRender& render, uint32_t offset, const std::vector<uint8_t>& bytes);

}  // namespace audiotest
