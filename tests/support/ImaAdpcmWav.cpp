/*
 * Builds IMA ADPCM test input and gets a reference decoding of it from SoX. RandomImaBlocks makes
 * raw blocks, ImaAdpcmWav puts a WAV header in front of them, and SoxDecodeIma writes that file,
 * runs sox to raw 16-bit output and turns the bytes into numbers with Samples16. The block size
 * passed to these functions has to agree, since header fields and sample counts are derived from
 * it.
 */
#include "support/ImaAdpcmWav.h"

#include <string>

#include "support/TestSupport.h"

namespace testsupport {

namespace {
// Writes the low 16 bits, low byte first; higher bits are dropped.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> ImaAdpcmWav(const std::vector<uint8_t>& blocks, uint32_t rate, uint16_t blockSize) {
    // A block starts with 4 header bytes that carry one sample, and each later byte carries two:
    // for 256 bytes, 1 + 2 * 252 = 505 = 2 * 256 - 7.
    const uint32_t samplesPerBlock = 2u * blockSize - 7;
    const uint32_t blockCount = static_cast<uint32_t>(blocks.size() / blockSize);
    std::vector<uint8_t> wav;
    PutTag(wav, "RIFF");
    // Counts everything after this field: "WAVE", the fmt, fact and data chunks with their 8-byte
    // headers, and the blocks. One 256-byte block gives 52 + 256 = 308.
    Put32(wav, static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + blocks.size()));
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    Put32(wav, 20);
    Put16(wav, 0x11);  // IMA ADPCM
    Put16(wav, 1);
    Put32(wav, rate);
    // Average bytes per second: at rate 8080 with 256-byte blocks, 8080 * 256 / 505 = 4096.
    Put32(wav, rate * blockSize / samplesPerBlock);
    Put16(wav, blockSize);
    Put16(wav, 4);
    Put16(wav, 2);  // extra bytes: samples per block
    Put16(wav, samplesPerBlock);
    PutTag(wav, "fact");
    Put32(wav, 4);
    Put32(wav, blockCount * samplesPerBlock);
    PutTag(wav, "data");
    Put32(wav, static_cast<uint32_t>(blocks.size()));
    wav.insert(wav.end(), blocks.begin(), blocks.end());
    return wav;
}

bool SoxDecodeIma(const std::vector<uint8_t>& blocks, const std::filesystem::path& folder,
                  std::vector<int16_t>& samples, uint16_t blockSize) {
    const auto in = folder / "sox-in.wav";
    const auto out = folder / "sox-out.raw";
    WriteFile(in, ImaAdpcmWav(blocks, 8080, blockSize));
    // -D turns dithering off, which could otherwise alter samples, and -L fixes the byte order
    // that Samples16 expects.
    const CommandResult r = Run({"sox", "-D", "-V1", in.string(), "-t", "raw", "-e", "signed-integer",
                                 "-b", "16", "-L", out.string()});
    if (r.exitCode != 0) return false;
    const std::vector<uint8_t> raw = ReadFile(out);
    samples = Samples16(raw.data(), raw.size());
    return true;
}

std::vector<uint8_t> RandomImaBlocks(std::mt19937& rng, uint32_t count, uint16_t blockSize) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> blocks;
    for (uint32_t k = 0; k < count; ++k) {
        const auto first = static_cast<uint16_t>(byte(rng) | (byte(rng) << 8));
        Put16(blocks, first);
        // The step table has 89 entries, so the index stays within 0 to 88.
        blocks.push_back(static_cast<uint8_t>(k % 89));
        blocks.push_back(0);
        // Saturating blocks: big positive (0x7) or negative (0xF) steps.
        const bool saturate = k % 4 == 3;
        // Blocks 3, 11, 19 push downwards with 0xFF and blocks 7, 15, 23 upwards with 0x77. About
        // 200 of 256 bytes are forced; the rest stay random, so the decoder also has to leave the
        // limit again.
        const uint8_t loud = (k / 4) % 2 ? 0x77 : 0xFF;
        for (uint32_t i = 4; i < blockSize; ++i)
            blocks.push_back(saturate && byte(rng) < 200 ? loud : static_cast<uint8_t>(byte(rng)));
    }
    return blocks;
}

std::vector<int16_t> Samples16(const uint8_t* bytes, size_t count) {
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> samples(count / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

}  // namespace testsupport
