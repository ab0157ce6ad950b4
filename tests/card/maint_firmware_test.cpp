/*
 * Checks the arithmetic on firmware images: their checksums, the test for validity, and the plan
 * that picks a slot address and chunk count. All of it works on images built in memory, with no
 * card involved. The speed figure of the card test is checked here as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "card/Firmware.h"
#include "card/LittleEndian.h"
#include "card/SpeedTest.h"

namespace {

std::vector<uint8_t> Image(size_t size, uint32_t checkValue) {
    std::vector<uint8_t> image(size, 0);
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7);
    // The check value is the last u32 of the first 4096 bytes; a smaller image has no place for
    // it.
    if (size >= 0x1000) PutLe32(&image[0xFFC], checkValue);
    return image;
}

// The tag adds up little-endian 16-bit words, and an odd last byte counts by itself: 0x0201 +
// 0x0403 + 0x05 = 0x0609.
TEST(FirmwareTest, TagAndCheckValue) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(FirmwareTag(bytes, 4), 0x0201u + 0x0403u);
    EXPECT_EQ(FirmwareTag(bytes, 5), 0x0201u + 0x0403u + 0x05u);
    std::vector<uint8_t> image(4096 + 6, 0);
    image[4096] = 0xFF, image[4097] = 0xFF, image[4100] = 0x01;
    // Summing starts after the first 4096 bytes, and the sum 0x10000 shows that it is not cut to
    // 16 bits. An image that ends earlier gives 0.
    EXPECT_EQ(FirmwareCheckValue(image.data(), image.size()), 0xFFFFu + 0x01u);
    EXPECT_EQ(FirmwareCheckValue(image.data(), 100), 0u);
}

TEST(FirmwareTest, Validity) {
    auto image = Image(8192, 0x12345678);
    EXPECT_TRUE(IsValidFirmwareImage(image.data(), image.size(), 0x12345678));
    EXPECT_FALSE(IsValidFirmwareImage(image.data(), image.size(), 0x12345679));
    std::memcpy(image.data(), "XHBOOT", 6);
    // The stored value is still 0x12345678, not the 0 passed here; the image is accepted with the
    // boot tag at its start.
    EXPECT_TRUE(IsValidFirmwareImage(image.data(), image.size(), 0));
    // Too small to carry a check value: refused even with the boot tag.
    EXPECT_FALSE(IsValidFirmwareImage(image.data(), 4095, 0));
    EXPECT_FALSE(IsValidFirmwareImage(nullptr, 8192, 0));
}

TEST(FirmwareTest, SlotPlans) {
    struct Case {
        size_t size;
        bool selectWord;  // a non-zero u32 at 0xA81F8
        uint32_t slot;
        FirmwarePlacement expected;
        uint64_t address;
        uint32_t chunks;
    };
    // Slots count in MiB: 120 * 0x100000 = 0x7800000 (A) and 125 gives 0x7D00000 (B). Slot 0
    // leaves the choice to the select word: non-zero means A, zero or an image too short to hold
    // it means B. The chunk count is size / 102400 + 1, so 204800 gives 3. In slot B, 31 chunks
    // would be 3174400 bytes, more than its 3145728.
    const std::vector<Case> cases = {
        {204800, false, 0, FirmwarePlacement::Ok, 0x7D00000, 3},  // third chunk all zero
        {204801, false, 0, FirmwarePlacement::Ok, 0x7D00000, 3},
        {0xA81F8, false, 0, FirmwarePlacement::Ok, 0x7D00000, 7},
        {0xA8200, true, 0, FirmwarePlacement::Ok, 0x7800000, 7},
        {0xA8200, false, 0, FirmwarePlacement::Ok, 0x7D00000, 7},
        {8192, false, 120, FirmwarePlacement::Ok, 0x7800000, 1},
        {8192, false, 125, FirmwarePlacement::Ok, 0x7D00000, 1},
        {8192, false, 121, FirmwarePlacement::BadSlot, 0, 0},
        {8192, false, 128, FirmwarePlacement::BadSlot, 0, 0},
        {4095, false, 0, FirmwarePlacement::TooSmall, 0, 0},
        // Slot B has 3 MiB before volume 2: header + 30 chunks is the most.
        {29 * 102400, false, 125, FirmwarePlacement::Ok, 0x7D00000, 30},
        {30 * 102400 - 512, false, 125, FirmwarePlacement::Ok, 0x7D00000, 30},
        {30 * 102400, false, 125, FirmwarePlacement::TooLarge, 0, 0},
        // Slot A has 5 MiB before slot B: header + 51 chunks.
        {51 * 102400 - 512, false, 120, FirmwarePlacement::Ok, 0x7800000, 51},
        {51 * 102400, false, 120, FirmwarePlacement::TooLarge, 0, 0},
    };
    for (const auto& c : cases) {
        auto image = Image(c.size, 0);
        // Image fills this place with its pattern, which is not zero, so the word has to be
        // written even when it should be 0.
        if (c.size >= 0xA81FC) PutLe32(&image[0xA81F8], c.selectWord ? 1 : 0);
        FirmwareSlotPlan plan;
        ASSERT_EQ(PlanFirmwareSlot(image.data(), image.size(), c.slot, plan), c.expected) << c.size;
        if (c.expected != FirmwarePlacement::Ok) continue;
        EXPECT_EQ(plan.address, c.address) << c.size;
        EXPECT_EQ(plan.chunks, c.chunks) << c.size;
        EXPECT_EQ(plan.paddedSize % 512, 0u);
        EXPECT_GE(plan.paddedSize, c.size);
    }
}

// Bytes and nanoseconds in, KiB per second out: 125 MiB in 2 s is 128000 / 2 = 64000. With no
// elapsed time the result is the largest u32, but no bytes give 0.
TEST(SpeedTestFigures, OneUnitAndNoDivisionByZero) {
    EXPECT_EQ(KiBPerSecond(640 * 1024, 1'000'000'000), 640u);
    EXPECT_EQ(KiBPerSecond(125u << 20, 2'000'000'000), 64000u);
    EXPECT_EQ(KiBPerSecond(640 * 1024, 0), 0xFFFFFFFFu);
    EXPECT_EQ(KiBPerSecond(0, 0), 0u);
}

}  // namespace
