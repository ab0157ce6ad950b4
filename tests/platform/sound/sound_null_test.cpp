// The streaming buffer on the null device, driven by a virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/VirtualClock.h"
#include "platform/sound/SoundDevice.h"

using namespace platform;

namespace {

// One frame is 2 bytes, so a second takes 8080 * 2 = 16160 bytes and cursor values are even.
constexpr PcmFormat kMono8080{1, 8080, 16};
constexpr uint32_t kSecond = 16160;

// A stopped three-second buffer of 48480 bytes, made anew for each test. The member order matters:
// the device is built from the clock and the buffer from the device, and they are destroyed in
// reverse.
struct NullBuffer : ::testing::Test {
    VirtualClock clock;
    std::unique_ptr<SoundDevice> device = CreateNullSoundDevice(clock);
    std::unique_ptr<SoundBuffer> buffer = device->CreateStreamBuffer(kMono8080, 3 * kSecond);

    uint32_t Cursor() {
        // The start values differ, so a call that reports success but fills in neither fails the
        // comparison below. On the null device both cursors are equal.
        uint32_t play = 1, write = 2;
        EXPECT_TRUE(buffer->GetCurrentPosition(&play, &write));
        EXPECT_EQ(play, write);
        return play;
    }
    void Fill(uint32_t offset, uint32_t bytes, uint8_t value) {
        void *p1, *p2;
        uint32_t n1, n2;
        ASSERT_TRUE(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2));
        std::memset(p1, value, n1);
        if (p2) std::memset(p2, value, n2);
        ASSERT_TRUE(buffer->Unlock(p1, n1, p2, n2));
    }
    // Copies a range out of the ring, joining the two parts if it wraps. The bytes are copied
    // before Unlock, since the pointers hold only while the range is locked, and Unlock is told
    // that 0 bytes were written.
    std::vector<uint8_t> Peek(uint32_t offset, uint32_t bytes) {
        void *p1, *p2;
        uint32_t n1, n2;
        EXPECT_TRUE(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2));
        std::vector<uint8_t> v(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
        if (p2) v.insert(v.end(), static_cast<uint8_t*>(p2), static_cast<uint8_t*>(p2) + n2);
        EXPECT_TRUE(buffer->Unlock(p1, 0, nullptr, 0));
        return v;
    }
};

}  // namespace

TEST_F(NullBuffer, CursorFollowsTheClockWhilePlaying) {
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->Size(), 3 * kSecond);
    // Time that passes before Play must not count later: the first step below still expects 0.
    clock.Advance(400);
    EXPECT_EQ(Cursor(), 0u) << "a stopped buffer does not move";
    ASSERT_TRUE(buffer->Play(true));
    struct Step {
        uint64_t advanceMs;
        // Steps add up. After 501 ms 4048.08 frames have passed, and whole frames give 4048 * 2 =
        // 8096. After 2000 ms the cursor is at 32320; after 3500 ms it has wrapped once and stands
        // at 500 ms, byte 8080; a further whole lap of 3000 ms changes nothing.
        uint32_t cursor;
    } steps[] = {{0, 0}, {500, 8080}, {1, 8096}, {1499, 2 * kSecond}, {1500, 8080}, {3000, 8080}};
    for (const Step& s : steps) {
        clock.Advance(s.advanceMs);
        EXPECT_EQ(Cursor(), s.cursor) << "after +" << s.advanceMs << " ms";
    }
    ASSERT_TRUE(buffer->Stop());
    clock.Advance(700);
    EXPECT_EQ(Cursor(), 8080u);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(NullBuffer, PlayOnceStopsAtTheEnd) {
    ASSERT_TRUE(buffer->SetCurrentPosition(2 * kSecond + 1));  // rounded to a frame
    EXPECT_EQ(Cursor(), 2 * kSecond);
    ASSERT_TRUE(buffer->Play(false));
    // One second is left from byte 32320, so 5000 ms runs well past the end. Without looping the
    // buffer stops there and the cursor returns to 0.
    clock.Advance(5000);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(Cursor(), 0u);
    // A position equal to the size is already outside the ring.
    EXPECT_FALSE(buffer->SetCurrentPosition(3 * kSecond));
}

TEST_F(NullBuffer, HoursOfPlayKeepTheCursorExact) {
    ASSERT_TRUE(buffer->Play(true));
    // 3600 laps of three seconds plus 500 ms, hence byte 8080 again. Milliseconds times rate is
    // 87,268,040,000 here, too much for 32 bits, so a narrower calculation would show up as a
    // wrong cursor.
    clock.Advance(3 * 3600 * 1000 + 500);
    EXPECT_EQ(Cursor(), 8080u);
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST_F(NullBuffer, LockWrapsAtTheEndOfTheRing) {
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // From byte 48380 only 100 bytes remain before the end, so the other 200 come as a second part
    // that starts at byte 0.
    ASSERT_TRUE(buffer->Lock(3 * kSecond - 100, 300, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 200u);
    ASSERT_NE(p2, nullptr);
    void *q1, *q2;
    uint32_t m1, m2;
    EXPECT_FALSE(buffer->Lock(0, 10, &q1, &m1, &q2, &m2)) << "one lock at a time";
    std::memset(p1, 1, n1);
    std::memset(p2, 2, n2);
    // A refused Unlock leaves the range locked, so the correct call after it still succeeds.
    EXPECT_FALSE(buffer->Unlock(p2, n1, p1, n2)) << "parts swapped";
    ASSERT_TRUE(buffer->Unlock(p1, n1, p2, n2));
    // Each range takes in one byte beyond the written part, byte 200 and byte 48379. Both must
    // still be 0, which shows that nothing spilled over.
    const std::vector<uint8_t> head = Peek(0, 201), tail = Peek(3 * kSecond - 101, 101);
    EXPECT_EQ(std::vector<uint8_t>(head.begin(), head.end() - 1), std::vector<uint8_t>(200, 2));
    EXPECT_EQ(head.back(), 0);
    EXPECT_EQ(tail.front(), 0);
    EXPECT_EQ(std::vector<uint8_t>(tail.begin() + 1, tail.end()), std::vector<uint8_t>(100, 1));

    // An offset at the very end, an empty range and a range one byte longer than the ring.
    struct Bad {
        uint32_t offset, bytes;
    } bad[] = {{3 * kSecond, 1}, {0, 0}, {0, 3 * kSecond + 1}};
    for (const Bad& b : bad) EXPECT_FALSE(buffer->Lock(b.offset, b.bytes, &q1, &m1, &q2, &m2));
    EXPECT_FALSE(buffer->Unlock(p1, n1, nullptr, 0)) << "nothing is locked";
}

TEST(NullDevice, RefusesUnusableBuffers) {
    VirtualClock clock;
    auto device = CreateNullSoundDevice(clock);
    EXPECT_FALSE(device->CreateStreamBuffer(kMono8080, 0));
    // 16161 bytes is no whole number of 2-byte frames.
    EXPECT_FALSE(device->CreateStreamBuffer(kMono8080, 16161));
    EXPECT_FALSE(device->CreateStreamBuffer(PcmFormat{1, 8080, 4}, 16160));
    EXPECT_FALSE(device->CreateStreamBuffer(PcmFormat{0, 8080, 16}, 16160));
    // An even number, so the frame rule is met and the size alone is the reason to refuse.
    EXPECT_FALSE(device->CreateStreamBuffer(kMono8080, 0x7FFFFFFE));
    EXPECT_TRUE(device->CreateStreamBuffer(PcmFormat{2, 48000, 8}, 96000));
}

TEST(NullDevice, UseNullSoundSwitchesTheDefaultDevice) {
    VirtualClock clock;
    UseNullSound(&clock);
    auto device = CreateSoundDevice();
    // Switched back before the first assertion, so a failure cannot leave later tests on a clock
    // that is gone. The device already made keeps running on this clock: 250 ms is 2020 frames, or
    // 4040 bytes.
    UseNullSound(nullptr);
    ASSERT_TRUE(device);
    auto buffer = device->CreateStreamBuffer(kMono8080, kSecond);
    ASSERT_TRUE(buffer->Play(true));
    clock.Advance(250);
    uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4040u);
}
