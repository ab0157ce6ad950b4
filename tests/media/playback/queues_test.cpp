// The per-channel frame queues, pacer and idle sound output.

#include <gtest/gtest.h>

#include <algorithm>

#include "media/playback/CAudioCtx.h"
#include "media/playback/CBuffer2.h"
#include "media/playback/CFpsCtrl.h"
#include "platform/base/VirtualClock.h"
#include "platform/sound/SoundDevice.h"

namespace {

// Start hands out the queue's own area for the caller to fill. The frame is given stale values
// first, to show that Start resets size, type and time. The count stays 0, because handing out the
// area does not yet queue a frame.
TEST(FrameQueues, InitGivesZeroedAreaAndStartHandsItOut) {
    CVBuffer2 video;
    video.SetFrameLimit(3600);
    ASSERT_TRUE(video.Init(3145728, 262144, 1));
    EXPECT_EQ(video.GetDataSize(), 3145728u);
    uint8_t* area = video.GetData();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(std::all_of(area, area + 3145728, [](uint8_t b) { return b == 0; }));

    _frame_t frame{};
    frame.fsize = 99;
    frame.ftype = ft_mjpeg;
    frame.time = 5;
    ASSERT_TRUE(video.Start(&frame));
    EXPECT_EQ(frame.data, area);
    EXPECT_EQ(frame.fsize, 0u);
    EXPECT_EQ(frame.ftype, 0u);
    EXPECT_EQ(frame.time, 0u);
    EXPECT_EQ(video.GetCount(), 0u);
}

// The byte written before the second Init is gone and the size is the new one. Pointers from
// GetData() must be fetched again after Init.
TEST(FrameQueues, SecondInitReplacesTheArea) {
    CABuffer2 audio;
    ASSERT_TRUE(audio.Init(441000, 262144, 1));
    audio.GetData()[0] = 7;
    ASSERT_TRUE(audio.Init(1000, 262144, 1));
    EXPECT_EQ(audio.GetDataSize(), 1000u);
    EXPECT_EQ(audio.GetData()[0], 0);
}

// A queue that was never initialised has no area to hand out, so Start reports failure and leaves
// the data pointer null.
TEST(FrameQueues, StartWithoutAreaFails) {
    CABuffer2 audio;
    _frame_t frame{};
    EXPECT_FALSE(audio.Start(&frame));
    EXPECT_EQ(frame.data, nullptr);
    EXPECT_EQ(audio.GetData(), nullptr);
}

// A frame lasts 1000 / rate milliseconds; a rate of 0 gives a length of 0 instead of a division by
// zero.
TEST(FramePacer, FrameLengthFollowsTheRate) {
    EXPECT_DOUBLE_EQ(CFpsCtrl(30.0).FrameMs(), 1000.0 / 30.0);
    EXPECT_DOUBLE_EQ(CFpsCtrl(0.0).FrameMs(), 0.0);
}

class NullSound : public ::testing::Test {
protected:
    void SetUp() override { platform::UseNullSound(&m_clock); }
    // The null sound setting outlives the test, while the clock belongs to the fixture, so it has
    // to be undone before the clock goes away.
    void TearDown() override { platform::UseNullSound(nullptr); }
    platform::VirtualClock m_clock;
};

TEST_F(NullSound, IdleOutputHoldsOneStreamBufferUntilStopped) {
    CAudioCtx out(nullptr);
    ASSERT_TRUE(out.Init());
    EXPECT_TRUE(out.HasBuffer());
    EXPECT_TRUE(out.Init());  // a second initialisation keeps the buffer
    // One Stop drops the buffer although Init was called twice; the calls are not counted.
    EXPECT_EQ(out.Stop(100), 0);
    EXPECT_FALSE(out.HasBuffer());
}

}  // namespace
