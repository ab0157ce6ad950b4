// The video ring's memory while long recordings play: the part of the ring
// written depends on the frames in flight, not on the recording's length,
// and frames are shown whole and in order across the ring's wraps.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "control_TestPlayer.h"

namespace {

constexpr uint32_t kFrameBytes = 48 * 1024;

struct Played {
    uint32_t ringHigh = 0;
    size_t framesShown = 0;
};

// Plays at the speed index to the end; with slowTo, that speed is set once
// slowAfter frames were shown.
Played PlayToTheEnd(int seconds, int speed, int slowTo = 0, size_t slowAfter = 0) {
    platform::VirtualClock clock;
    TestPlayer player(clock);
    const std::string path = "mjpeg:" + std::to_string(seconds) + ":30:" + std::to_string(kFrameBytes);
    EXPECT_EQ(player.OpenSingleFile(path), 0);
    player.SetSpeed(speed);
    EXPECT_EQ(player.Play(), 0);
    if (slowTo) {
        for (int i = 0; i < 20000 && player.Frames().size() < slowAfter && player.GetState() == kPlayPlaying; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(player.Frames().size(), slowAfter);
        player.SetSpeed(slowTo);
    }
    EXPECT_TRUE(player.WaitLoopEnded());
    EXPECT_TRUE(player.HasEvent(kEventEnd));
    const std::vector<ShownFrame> frames = player.Frames();
    uint32_t previous = 0;
    for (size_t i = 1; i + 2 < frames.size(); ++i) {
        const ShownFrame& f = frames[i];
        EXPECT_EQ(f.size, kFrameBytes) << i;
        EXPECT_TRUE(f.uniform) << "frame " << f.frameNumber << " was overwritten in the ring";
        EXPECT_EQ(f.head[0], uint8_t(f.frameNumber)) << "frame " << f.frameNumber << " holds another frame's bytes";
        EXPECT_GE(f.frameNumber, previous) << i;
        previous = f.frameNumber;
    }
    // Fast, every fifth frame (or third) is read.
    EXPECT_GE(previous, uint32_t(seconds * 30 - (speed == 4 ? 1 : 5))) << "played to the last frame";
    return {player.VideoRingHighWater(), frames.size()};
}

TEST(PlayCtrlRingMemory, RingInUseDoesNotGrowWithTheRecording) {
    const struct {
        int speed;
        int shortSeconds, longSeconds;
    } cases[] = {{4, 20, 240}, {8, 300, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE("speed index " + std::to_string(c.speed));
        const Played shortOne = PlayToTheEnd(c.shortSeconds, c.speed);
        const Played longOne = PlayToTheEnd(c.longSeconds, c.speed);
        // A full queue (300 frames times the queue scale) and a few more,
        // plus the room the wraps leave; the short recordings fill the queue too.
        const uint64_t queueScale = uint64_t(c.speed - 3);
        const uint64_t bound = (300 * queueScale + 4) * kFrameBytes + 2 * uint64_t(PlayCtrl::kVideoMargin);
        EXPECT_GT(uint64_t(c.longSeconds) * 30 * kFrameBytes / (c.speed == 4 ? 1 : 5), uint64_t(PlayCtrl::kVideoRingBytes))
            << "the long recording's frames read would fill the whole ring";
        EXPECT_LE(longOne.ringHigh, bound);
        EXPECT_LE(longOne.ringHigh, shortOne.ringHigh + kFrameBytes) << "the long recording used more of the ring";
        EXPECT_GT(longOne.framesShown, shortOne.framesShown);
    }
}

// Slowing from the fastest speed to a slower fast one brings the writer's
// wrap point in after the ring has wrapped; every frame read before is
// still shown as it was read.
TEST(PlayCtrlRingMemory, SlowingDownKeepsTheFramesStillToShow) {
    for (size_t shown : {1700u, 2100u, 2500u}) {
        SCOPED_TRACE("slowed after " + std::to_string(shown) + " frames");
        PlayToTheEnd(900, 8, 6, shown);
    }
}

}  // namespace
