/*
 * Checks ConvertAdpcm on hand-made and seeded random mono IMA ADPCM blocks. Block builds one block
 * with a chosen header and a repeated code byte, and Decode turns input into 16-bit samples with
 * ample room. The tests that need exact capacities, 8-bit output or refused arguments call
 * ConvertAdpcm directly and look at the returned byte count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/avi/ImaAdpcm.h"
#include "support/ImaAdpcmWav.h"

using testsupport::Samples16;

namespace {

// The header is four bytes: first sample in little-endian order, step index, zero. The rest
// repeats codes, so 0x77 means code 7 for both nibbles of each byte.
std::vector<uint8_t> Block(int16_t first, uint8_t index, uint8_t codes, uint32_t size = 256) {
    std::vector<uint8_t> b(size, codes);
    b[0] = static_cast<uint8_t>(first & 0xFF);
    b[1] = static_cast<uint8_t>(static_cast<uint16_t>(first) >> 8);
    b[2] = index;
    b[3] = 0;
    return b;
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& in, uint32_t capacity = 1 << 20) {
    std::vector<uint8_t> out(capacity);
    const int n = ConvertAdpcm(in.data(), out.data(), capacity, kAdpcmDecodeImaMono,
                               static_cast<uint32_t>(in.size()), 256, true);
    return Samples16(out.data(), static_cast<size_t>(n));
}

}  // namespace

TEST(AdpcmDecode, SilentCodesKeepTheHeaderSample) {
    // At index 0 the step is 7 and code 0 adds 7 >> 3 = 0, while the index cannot fall below 0.
    // The count is the header sample plus 252 * 2 codes.
    const std::vector<int16_t> s = Decode(Block(1000, 0, 0x00));
    ASSERT_EQ(s.size(), 505u);
    for (int16_t v : s) EXPECT_EQ(v, 1000);
}

TEST(AdpcmDecode, OutputSizeFollowsWholeBlocks) {
    struct Case {
        uint32_t inBytes;
        // Only whole blocks count: 4096 + 255 bytes still hold 16 blocks, 16 * 1010 = 16160.
        int outBytes;
    } cases[] = {{8192, 32320}, {4096, 16160}, {4096 + 255, 16160}, {255, 0}, {0, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> in(c.inBytes, 0x11);
        std::vector<uint8_t> out(40000);
        EXPECT_EQ(ConvertAdpcm(in.data(), out.data(), 40000, kAdpcmDecodeImaMono, c.inBytes, 256, true),
                  c.outBytes)
            << c.inBytes;
    }
}

TEST(AdpcmDecode, CodeSevenFromTopIndexClampsAtMaximum) {
    // Code 7 at step 32767 adds 4095 + 8191 + 16383 + 32767 = 61436, so the first code already
    // clamps, and the index stays at 88. 0xFF is the same code with the sign bit set.
    const std::vector<int16_t> s = Decode(Block(30000, 88, 0x77));
    ASSERT_EQ(s.size(), 505u);
    EXPECT_EQ(s[0], 30000);
    for (size_t i = 1; i < s.size(); ++i) ASSERT_EQ(s[i], 32767) << i;
    const std::vector<int16_t> neg = Decode(Block(-30000, 88, 0xFF));
    for (size_t i = 1; i < neg.size(); ++i) ASSERT_EQ(neg[i], -32768) << i;
}

TEST(AdpcmDecode, HeaderIndexAboveTopIsTreatedAsTop) {
    // Index 200 -> 88 (step 32767). Code 0: +4095, index 87 (step 29794).
    // Code 7: +3724 +7448 +14897 +29794 clamps at 32767, index 88 again.
    std::vector<uint8_t> b = Block(0, 200, 0x00);
    // The low nibble comes first, so 0x70 gives code 0 and then code 7.
    b[4] = 0x70;
    b[5] = 0x08;  // code 8 (step 32767: -4095, index 87), then code 0 (step 29794: +3724)
    const std::vector<int16_t> s = Decode(b);
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 4095);
    EXPECT_EQ(s[2], 32767);
    EXPECT_EQ(s[3], 32767 - 4095);
    EXPECT_EQ(s[4], 32767 - 4095 + 3724);
    // Header index 88 itself decodes the same.
    b[2] = 88;
    EXPECT_EQ(Decode(b), s);
}

TEST(AdpcmDecode, NeverWritesPastCapacity) {
    std::mt19937 rng(7);
    const std::vector<uint8_t> in = testsupport::RandomImaBlocks(rng, 4);
    const std::vector<int16_t> all = Decode(in);
    ASSERT_EQ(all.size(), 4u * 505);
    struct Case {
        uint32_t capacity;
        // A block is written whole or not at all: 3029 bytes are one short of three blocks, so two
        // are written.
        int written;
    } cases[] = {{0, 0}, {1009, 0}, {1010, 1010}, {3029, 2020}, {4040, 4040}, {5000, 4040}};
    for (const Case& c : cases) {
        // The 0xA5 filling shows writes past the returned count, both inside the capacity and in
        // the 64 bytes behind it.
        std::vector<uint8_t> out(c.capacity + 64, 0xA5);
        const int n = ConvertAdpcm(in.data(), out.data(), c.capacity, kAdpcmDecodeImaMono,
                                   static_cast<uint32_t>(in.size()), 256, true);
        EXPECT_EQ(n, c.written) << c.capacity;
        for (size_t i = static_cast<size_t>(n); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xA5) << "capacity " << c.capacity << " byte " << i;
        EXPECT_EQ(Samples16(out.data(), static_cast<size_t>(n)),
                  std::vector<int16_t>(all.begin(), all.begin() + n / 2));
    }
}

TEST(AdpcmDecode, EightBitOutputIsTheHighByte) {
    std::mt19937 rng(11);
    const std::vector<uint8_t> in = testsupport::RandomImaBlocks(rng, 2);
    const std::vector<int16_t> wide = Decode(in);
    std::vector<uint8_t> narrow(2000);
    // Two blocks give 2 * 505 samples of one byte each.
    ASSERT_EQ(ConvertAdpcm(in.data(), narrow.data(), 2000, kAdpcmDecodeImaMono, 512, 256, false), 1010);
    // The byte is signed: 0x1234 becomes 0x12 and -1 becomes 0xFF.
    for (size_t i = 0; i < wide.size(); ++i)
        ASSERT_EQ(static_cast<int8_t>(narrow[i]), static_cast<int8_t>(wide[i] >> 8)) << i;
}

TEST(AdpcmDecode, RefusesUnknownConversionAndTinyBlocks) {
    std::vector<uint8_t> in(512, 0x33), out(2048, 0);
    EXPECT_EQ(ConvertAdpcm(in.data(), out.data(), 2048, 1, 512, 256, true), 0);
    // Block sizes 3 and 0 cannot hold the four-byte header.
    EXPECT_EQ(ConvertAdpcm(in.data(), out.data(), 2048, kAdpcmDecodeImaMono, 512, 3, true), 0);
    EXPECT_EQ(ConvertAdpcm(in.data(), out.data(), 2048, kAdpcmDecodeImaMono, 512, 0, true), 0);
    // The smallest block is its header: one sample each.
    EXPECT_EQ(ConvertAdpcm(in.data(), out.data(), 2048, kAdpcmDecodeImaMono, 8, 4, true), 4);
}
