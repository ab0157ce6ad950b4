// The video ring's memory while long recordings play: the part of the ring
// written depends on the frames in flight, not on the recording's length,
// and frames are shown whole and in order across the ring's wraps.

#include <gtest/gtest.h>

#include "control_TestPlayer.h"

namespace {

constexpr uint32_t kFrameBytes = 48 * 1024;

struct Played {
    uint32_t ringHigh = 0;
    size_t framesShown = 0;
};

Played PlayToTheEnd(int seconds, int speed) {
    platform::VirtualClock clock;
    TestPlayer player(clock);
    const std::string path = "mjpeg:" + std::to_string(seconds) + ":30:" + std::to_string(kFrameBytes);
    EXPECT_EQ(player.OpenSingleFile(path), 0);
    player.SetSpeed(speed);
    EXPECT_EQ(player.Play(), 0);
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
    // Fast, every fifth frame is read.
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

}  // namespace
