// What the ring plays: the written bytes up to the write position, then
// silence, never older sound.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/SoundRing.h"

using namespace platform;

namespace {

constexpr uint32_t kSecond = 16160;

std::vector<uint8_t> Bytes(uint32_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

// The output starts as 0xEE, which is neither silence nor a value the tests write, so a byte that
// Render leaves untouched fails the comparison.
std::vector<uint8_t> Render(SoundRing& ring, uint32_t count) {
    std::vector<uint8_t> out(count, 0xEE);
    ring.Render(out.data(), count);
    return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(SoundRing, SilenceAfterTheWrittenSoundAndOnLaterLaps) {
    SoundRing ring(PcmFormat{1, 8080, 16}, 3 * kSecond);
    ring.Write(0, Bytes(kSecond, 0x11).data(), kSecond);
    ring.Write(kSecond, Bytes(kSecond, 0x22).data(), kSecond);
    // This also must not move the cursor, as the next Render still begins with the first written
    // byte.
    EXPECT_EQ(Render(ring, kSecond), Bytes(kSecond, 0)) << "a stopped ring is silent";
    ring.Start(true);
    // Six seconds are two laps of the ring. The second lap is silent although the written bytes
    // were never overwritten by the test.
    EXPECT_EQ(Render(ring, 6 * kSecond),
              Concat({Bytes(kSecond, 0x11), Bytes(kSecond, 0x22), Bytes(4 * kSecond, 0)}));
    EXPECT_TRUE(ring.IsPlaying());
    EXPECT_EQ(ring.PlayCursor(), 0u);
}

TEST(SoundRing, ARestartLeavesTheOldSoundBehindTheWritePosition) {
    SoundRing ring(PcmFormat{1, 8080, 16}, 4 * kSecond);
    // Fills three of the four slots, so that old sound lies beyond the second that is written
    // after the restart.
    for (uint32_t slot = 0; slot < 3; ++slot) ring.Write(slot * kSecond, Bytes(kSecond, 0x33).data(), kSecond);
    ring.Start(true);
    Render(ring, kSecond / 2);
    // Stop, rewind, write one new second at the start, rewind again, play.
    ring.Stop();
    ASSERT_TRUE(ring.SetPlayCursor(0));
    // The write position is now one second in. Slots two and three were last written with 0x33,
    // and the ring must play silence there.
    ring.Write(0, Bytes(kSecond, 0x44).data(), kSecond);
    ASSERT_TRUE(ring.SetPlayCursor(0));
    ring.Start(true);
    EXPECT_EQ(Render(ring, 4 * kSecond), Concat({Bytes(kSecond, 0x44), Bytes(3 * kSecond, 0)}));
}

TEST(SoundRing, AWriteAcrossTheEndPlaysOnAfterTheWrap) {
    SoundRing ring(PcmFormat{1, 8080, 16}, 1000);
    // The cursor is placed before the writes, so the sound runs from byte 900 over the end to byte
    // 200: 100 + 200 bytes, then 700 of silence. 1000 bytes are one lap, which brings the cursor
    // back to 900.
    ASSERT_TRUE(ring.SetPlayCursor(900));
    ring.Write(900, Bytes(100, 0x55).data(), 100);
    ring.Write(0, Bytes(200, 0x66).data(), 200);
    ring.Start(true);
    EXPECT_EQ(Render(ring, 1000), Concat({Bytes(100, 0x55), Bytes(200, 0x66), Bytes(700, 0)}));
    EXPECT_EQ(ring.PlayCursor(), 900u);
}

TEST(SoundRing, MovingTheCursorKeepsTheWritePosition) {
    SoundRing ring(PcmFormat{1, 8080, 16}, 1000);
    ring.Write(0, Bytes(600, 0x77).data(), 600);
    ASSERT_TRUE(ring.SetPlayCursor(401));  // a whole frame: 400
    EXPECT_EQ(ring.PlayCursor(), 400u);
    ring.Start(false);
    // From 400 to the write position at 600 there are 200 bytes of sound. The ring ends 400 bytes
    // later, and the last 200 bytes asked for lie past the end and are silent too.
    EXPECT_EQ(Render(ring, 800), Concat({Bytes(200, 0x77), Bytes(600, 0)}));
    EXPECT_FALSE(ring.IsPlaying()) << "played once to the end";
}
