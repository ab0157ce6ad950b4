/*
 * Turns whole mono IMA ADPCM blocks into linear samples. ConvertAdpcm limits the block count by
 * the input, the room and the range of its return value, then hands each block to DecodeBlock.
 * That seeds a fresh DecoderState from the block header and feeds it one 4-bit code at a time, so
 * no state crosses a block boundary.
 */
#include "media/avi/ImaAdpcm.h"

#include <algorithm>

namespace {

constexpr int kMaxStepIndex = 88;
constexpr uint32_t kBlockHeaderBytes = 4;

constexpr int16_t kStepTable[kMaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct DecoderState {
    int32_t predictor;
    int index;

    // Adds an eighth of the step plus the parts of it that the low three code bits select; bit 3
    // makes the change negative. From predictor 0 and index 0 (step 7), code 4 gives 0 + 7 = 7 and
    // moves the index to 2.
    int16_t Decode(unsigned code) {
        const int step = kStepTable[index];
        int diff = step >> 3;
        if (code & 1) diff += step >> 2;
        if (code & 2) diff += step >> 1;
        if (code & 4) diff += step;
        predictor = (code & 8) ? predictor - diff : predictor + diff;
        predictor = std::clamp(predictor, -32768, 32767);
        // The new index counts from the next code on; the clamp keeps it inside kStepTable.
        index = std::clamp(index + kIndexTable[code], 0, kMaxStepIndex);
        return static_cast<int16_t>(predictor);
    }
};

void PutSample(uint8_t*& out, int16_t sample, bool output16) {
    const auto bits = static_cast<uint16_t>(sample);
    if (output16) *out++ = static_cast<uint8_t>(bits & 0xFF);
    *out++ = static_cast<uint8_t>(bits >> 8);
}

void DecodeBlock(const uint8_t* block, uint32_t blockSize, uint8_t* out, bool output16) {
    // The header holds the first sample, low byte first, then the step index, capped because a
    // larger byte would read past kStepTable.
    DecoderState state{static_cast<int16_t>(block[0] | (block[1] << 8)),
                       std::min<int>(block[2], kMaxStepIndex)};
    PutSample(out, static_cast<int16_t>(state.predictor), output16);
    for (uint32_t i = kBlockHeaderBytes; i < blockSize; ++i) {
        // The low nibble is the earlier sample.
        PutSample(out, state.Decode(block[i] & 0x0F), output16);
        PutSample(out, state.Decode(block[i] >> 4), output16);
    }
}

}  // namespace

uint32_t AdpcmSamplesPerBlock(uint32_t blockSize) {
    // One header sample plus two per remaining byte: 256 gives 505.
    return blockSize < kBlockHeaderBytes ? 0 : 2 * blockSize - 7;
}

int ConvertAdpcm(const void* source, void* destination, uint32_t capacity, int conversionType,
                 uint32_t byteCount, uint32_t blockSize, bool output16) {
    const uint32_t samples = AdpcmSamplesPerBlock(blockSize);
    // The zero test also keeps the divisions below from dividing by zero.
    if (conversionType != kAdpcmDecodeImaMono || samples == 0) return 0;
    // With 256-byte blocks and output16 this is 1010, so a capacity of 4096 takes four blocks,
    // 4040 bytes.
    const uint32_t outPerBlock = samples * (output16 ? 2 : 1);
    // The byte count returned must fit an int.
    const uint32_t blocks = std::min({byteCount / blockSize, capacity / outPerBlock,
                                      static_cast<uint32_t>(INT32_MAX) / outPerBlock});
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    for (uint32_t b = 0; b < blocks; ++b)
        DecodeBlock(in + b * blockSize, blockSize, out + b * outPerBlock, output16);
    return static_cast<int>(blocks * outPerBlock);
}
