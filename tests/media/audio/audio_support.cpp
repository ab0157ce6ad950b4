/*
 * Helpers that tie IMA ADPCM test data to the PCM the renderer should hold. ImaChunk makes encoded
 * input, DecodedPcm gives the bytes expected for it, and RingBytes and FillRing reach the sound
 * buffer directly through Lock and Unlock.
 */
#include "audio_support.h"

#include <algorithm>

#include "media/avi/ImaAdpcm.h"
#include "support/ImaAdpcmWav.h"

namespace audiotest {

std::vector<uint8_t> ImaChunk(std::mt19937& rng, uint32_t blocks) {
    std::vector<uint8_t> bytes = testsupport::RandomImaBlocks(rng, blocks);
    // Little-endian 0x1234 in the first block header, so blocks must be at least 1.
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    return bytes;
}

std::vector<uint8_t> DecodedPcm(const std::vector<uint8_t>& ima) {
    // A 256-byte block becomes 505 samples or 1010 bytes: 4096 bytes make 16160.
    std::vector<uint8_t> pcm(ima.size() / 256 * 1010);
    const int n = ConvertAdpcm(ima.data(), pcm.data(), static_cast<uint32_t>(pcm.size()), kAdpcmDecodeImaMono,
                               static_cast<uint32_t>(ima.size()), 256, true);
    pcm.resize(static_cast<size_t>(n));
    return pcm;
}

std::vector<uint8_t> RingBytes(CAudioRender& render, uint32_t offset, uint32_t count) {
    platform::SoundBuffer* buffer = render.Buffer();
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // A range that crosses the ring's end comes back as two spans, joined below.
    if (!buffer || !buffer->Lock(offset, count, &p1, &n1, &p2, &n2)) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
    if (p2) bytes.insert(bytes.end(), static_cast<uint8_t*>(p2), static_cast<uint8_t*>(p2) + n2);
    // Zero lengths, because nothing was written.
    buffer->Unlock(p1, 0, nullptr, 0);
    return bytes;
}

void FillRing(CAudioRender& render, uint32_t offset, const std::vector<uint8_t>& bytes) {
    platform::SoundBuffer* buffer = render.Buffer();
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (!buffer || !buffer->Lock(offset, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2)) return;
    std::copy(bytes.begin(), bytes.begin() + n1, static_cast<uint8_t*>(p1));
    if (p2) std::copy(bytes.begin() + n1, bytes.end(), static_cast<uint8_t*>(p2));
    buffer->Unlock(p1, n1, p2, n2);
}

}  // namespace audiotest
