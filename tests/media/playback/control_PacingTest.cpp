// How the playback loop keeps pace: late frames dropped, the picture kept
// on the sound, seeks and speed changes while playing.

#include <gtest/gtest.h>

#include <optional>

#include "control_TestPlayer.h"

namespace {

class PacingTest : public ::testing::Test {
protected:
    platform::VirtualClock clock;
    TestPlayer player{clock};

    size_t CountEvents(int code) {
        size_t count = 0;
        for (const SeenEvent& e : player.Events()) count += e.code == code;
        return count;
    }
    // While the test acts on what it waited for, virtual time stands still:
    // it moves only while this thread sleeps on the clock. Without that a
    // loaded machine lets the file run on between the wait and the action.
    std::optional<platform::ClockThreadScope> holdTime;
    void WaitFrames(size_t count) {
        if (!holdTime) holdTime.emplace(clock);
        while (player.Frames().size() < count) clock.SleepMs(1);
    }
    void WaitEvent(int code) {
        if (!holdTime) holdTime.emplace(clock);
        while (CountEvents(code) == 0) clock.SleepMs(1);
    }
    bool WaitLoopEnded() {
        holdTime.reset();
        return player.WaitLoopEnded();
    }
};

TEST_F(PacingTest, ASlowDisplayDropsLateFramesAndKeepsTheTime) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:10"), 0);
    player.showCostMs = 100;  // three frames' time per shown frame
    const uint64_t startMs = clock.NowNs() / 1000000;
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(WaitLoopEnded());
    const uint64_t elapsed = clock.NowNs() / 1000000 - startMs;
    EXPECT_LT(elapsed, 11500u) << "the file still ends on time";
    auto frames = player.Frames();
    ASSERT_GT(frames.size(), 60u);
    EXPECT_LT(frames.size(), 150u);
    // At normal speed a take skips at most two queued frames.
    for (size_t i = 2; i + 3 < frames.size(); ++i)
        EXPECT_LE(frames[i + 1].frameNumber - frames[i].frameNumber, 3u + 3u) << i;
    EXPECT_GE(frames[frames.size() - 3].frameNumber, 290u);
}

TEST_F(PacingTest, SoundDriftAboveThreeHundredMsResynchronises) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:20"), 0);
    ASSERT_EQ(player.Play(), 0);
    WaitFrames(100);
    const size_t seeksBefore = CountEvents(kEventSeek);
    player.extraHeldOnceMs = 400;  // the renderer seems 400 ms behind, once
    ASSERT_TRUE(WaitLoopEnded());
    // The resynchronising seek is announced while playing; the end adds one more.
    EXPECT_EQ(CountEvents(kEventSeek), seeksBefore + 2);
}

TEST_F(PacingTest, ADriftBelowTheLimitOnlyMovesTheClock) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:20"), 0);
    player.extraHeldOnceMs = 200;
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(WaitLoopEnded());
    EXPECT_EQ(CountEvents(kEventSeek), 1u) << "only the seek to the start at the end";
}

TEST_F(PacingTest, SeekWhilePlayingIsCarriedOutByTheLoop) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:40"), 0);
    ASSERT_EQ(player.Play(), 0);
    WaitFrames(30);
    EXPECT_EQ(player.Seek(500), 500);
    EXPECT_EQ(player.Seek(700), 0) << "a second seek before the first is done is dropped";
    WaitEvent(kEventSeek);
    auto events = player.Events();
    for (const SeenEvent& e : events) {
        if (e.code == kEventSeek) {
            EXPECT_EQ(e.value, 480) << "the one-second boundary SeekVideo reaches";
        }
    }
    WaitFrames(player.Frames().size() + 5);
    EXPECT_GE(player.Frames().back().frameNumber, 480u);
    holdTime.reset();
    EXPECT_EQ(player.Stop(), 0);
    EXPECT_EQ(player.GetState(), kPlayPaused);
    EXPECT_EQ(player.Events().back().code, kEventSeek);
    EXPECT_EQ(player.Events().back().value, 0);
}

TEST_F(PacingTest, BackToNormalSpeedRestartsReadingWithSound) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:60"), 0);  // 450 frames shown at speed 7
    player.SetSpeed(7);
    holdTime.emplace(clock);  // from the start: a fast file could play out before the wait began
    ASSERT_EQ(player.Play(), 0);
    WaitFrames(200);
    EXPECT_TRUE(player.ChunkTimes().empty()) << "no sound at fast speed";
    player.SetSpeed(4);
    ASSERT_TRUE(WaitLoopEnded());
    bool announced = false;
    for (const SeenEvent& e : player.Events()) announced |= e.code == kEventSpeed && e.value == 4;
    EXPECT_TRUE(announced);
    auto chunks = player.ChunkTimes();
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front() % 1000000000ull, 0u);
    EXPECT_EQ(chunks.back(), 59 * 1000000000ull);
}

}  // namespace
