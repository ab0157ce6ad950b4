// Fast speeds read only the frames they can show, and commands that end
// playing do not wait out the engine threads' sleeps.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <ostream>

#include "control_TestPlayer.h"

namespace {

struct SkipCase {
    int speed;
    int skip;  // frames passed over after each one read
};
void PrintTo(const SkipCase& c, std::ostream* out) { *out << "speed " << c.speed; }

class SpeedSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SpeedSkip, TheReaderReadsEveryFrameOfItsStep) {
    const SkipCase c = GetParam();
    platform::VirtualClock clock;
    TestPlayer player(clock);
    constexpr uint32_t kFrames = 10 * 30;
    ASSERT_EQ(player.OpenSingleFile("mjpeg:10"), 0);
    player.SetSpeed(c.speed);
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    const std::vector<uint32_t>& read = player.decoders[0].framesRead;
    ASSERT_GT(read.size(), 1u);
    std::map<uint32_t, size_t> steps;
    for (size_t i = 1; i < read.size(); ++i) ++steps[read[i] - read[i - 1]];
    const uint32_t step = uint32_t(c.skip + 1);
    EXPECT_GE(steps[step] * 10, (read.size() - 1) * 9) << "nearly every read steps " << step << " frames";
    EXPECT_LE(read.size(), kFrames / step + 2);
    EXPECT_GE(read.size(), kFrames / step * 8 / 10);
    EXPECT_GE(read.back() + step + 1, kFrames) << "the file is read to its end";
}

INSTANTIATE_TEST_SUITE_P(AllSpeeds, SpeedSkip,
                         ::testing::Values(SkipCase{0, 0}, SkipCase{2, 0}, SkipCase{3, 0}, SkipCase{4, 0},
                                           SkipCase{5, 1}, SkipCase{6, 2}, SkipCase{7, 3}, SkipCase{8, 4}),
                         [](const auto& info) { return "Speed" + std::to_string(info.param.speed); });

// What is asked of the engine right after it started a thread, and what ends playing.
struct StopCase {
    const char* name;
    const char* file;
    bool list;
    int speed;        // set after Play (4: unchanged)
    bool seek;        // seek after Play
    bool pause;       // Pause, else Stop
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class QuickStop : public ::testing::TestWithParam<StopCase> {};

// The commands wait for the threads to end. Virtual time is held still
// from Play on (this thread stays on the clock and never waits on it), so
// a command that needed a sleep to run out could not return.
TEST_P(QuickStop, EndsWithoutWaitingOutASleep) {
    const StopCase c = GetParam();
    platform::VirtualClock clock;
    TestPlayer player(clock);
    if (c.list) {
        ASSERT_EQ(player.SetFileList({ListFileInfo{c.file}, ListFileInfo{c.file}}), 0);
        ASSERT_EQ(player.PlayIndex(0), 0);
    } else {
        ASSERT_EQ(player.OpenSingleFile(c.file), 0);
    }
    std::optional<platform::ClockThreadScope> holdTime(std::in_place, clock);
    ASSERT_EQ(player.Play(), 0);
    if (c.seek) player.Seek(150);
    if (c.speed != 4) player.SetSpeed(c.speed);
    std::atomic<bool> done{false};
    int result = -1;
    std::thread command([&] {
        result = c.pause ? player.Pause() : player.Stop();
        done = true;
    });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    const bool returnedOnHeldTime = done;
    holdTime.reset();  // a command stuck on a sleep may now finish
    command.join();
    EXPECT_TRUE(returnedOnHeldTime) << c.name << ": it waited for a sleep to run out";
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(player.GetState(), kPlayPaused) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, QuickStop,
    ::testing::Values(StopCase{"PauseAfterPlay", "mjpeg:20", false, 4, false, true},
                      StopCase{"StopAfterPlay", "mjpeg:20", false, 4, false, false},
                      StopCase{"PauseAfterSeek", "mjpeg:20", false, 4, true, true},
                      StopCase{"StopAfterSpeedChange", "mjpeg:20", false, 8, false, false},
                      StopCase{"StopWhileTheNextFileWaitsToPreload", "mjpeg:20", true, 4, false, false},
                      StopCase{"PauseWhileTheNextFileWaitsToPreload", "mjpeg:20", true, 4, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
