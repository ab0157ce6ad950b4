// The playback engine's commands, state machine and playback on virtual time.

#include <gtest/gtest.h>

#include "control_TestPlayer.h"

namespace {

std::vector<ListFileInfo> List(std::initializer_list<const char*> paths) {
    std::vector<ListFileInfo> list;
    for (const char* p : paths) list.push_back({p, 0, 0});
    return list;
}

// Drops the values so that the order of events can be compared or searched as a plain sequence.
std::vector<int> Codes(const std::vector<SeenEvent>& events) {
    std::vector<int> codes;
    for (const SeenEvent& e : events) codes.push_back(e.code);
    return codes;
}

// The player holds on to the clock, so the clock is declared first: members are destroyed in
// reverse order and the player goes before it.
class PlayCtrlTest : public ::testing::Test {
protected:
    platform::VirtualClock clock;
    TestPlayer player{clock};
};

// With no file the commands answer 1, while PlayIndex answers -1 because index 0 lies outside an
// empty list.
TEST_F(PlayCtrlTest, CommandsOnNothingOpenChangeNothing) {
    EXPECT_EQ(player.Play(), 1);
    EXPECT_EQ(player.Pause(), 1);
    EXPECT_EQ(player.Stop(), 1);
    EXPECT_EQ(player.Seek(10), 1);
    EXPECT_EQ(player.GetState(), kPlayNoFile);
    EXPECT_EQ(player.PlayIndex(0), -1) << "empty list";
    EXPECT_EQ(player.GetLoopMode(), 3);
}

TEST_F(PlayCtrlTest, OpenFailuresLeaveNoFile) {
    EXPECT_EQ(player.OpenSingleFile("bad"), 1);
    EXPECT_EQ(player.GetState(), kPlayNoFile);
    // The decoder itself opens this path but reports a format other than MJPEG, so the refusal
    // comes from the player and has its own code, -2 instead of 1.
    EXPECT_EQ(player.OpenSingleFile("raw:5"), -2);
    EXPECT_EQ(player.GetState(), kPlayNoFile);
    EXPECT_FALSE(player.decoders[0].IsOpen()) << "a file that is not MJPEG is closed";
}

TEST_F(PlayCtrlTest, OpenShowsTheFirstFrameAndStands) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:10"), 0);
    EXPECT_EQ(player.GetState(), kPlayStanding);
    EXPECT_EQ(player.GetScope(), 1);
    auto events = player.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, kEventOpened);
    EXPECT_EQ(events[1].code, kEventLength);
    // Ten seconds at the default 30 fps.
    EXPECT_EQ(events[1].value, 300);
    ASSERT_EQ(player.Frames().size(), 1u);
    EXPECT_EQ(player.Frames()[0].frameNumber, 0u);
    EXPECT_EQ(player.Stop(), 0);
    EXPECT_EQ(player.Events().size(), 2u) << "stop while standing does nothing";
}

TEST_F(PlayCtrlTest, SeekWhileNotPlayingReportsTheFrameReached) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:10"), 0);
    // The decoder seeks to whole seconds only: 95 - 95 % 30 = 90. The return value, the event and
    // the picture shown must all name the frame reached, not the one asked for.
    EXPECT_EQ(player.Seek(95), 90);
    EXPECT_EQ(player.GetState(), kPlayPaused);
    EXPECT_EQ(player.Events().back().code, kEventSeek);
    EXPECT_EQ(player.Events().back().value, 90);
    EXPECT_EQ(player.Frames().back().frameNumber, 90u);
}

TEST_F(PlayCtrlTest, StopWhilePausedShowsTheFirstTwoFrames) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:20"), 0);
    player.Seek(400);
    // The first round stops after a seek to the middle, the second from the paused state the first
    // one left. Both must give the same two events and two frames, so a repeated stop is not
    // ignored as it is while standing.
    for (int round = 0; round < 2; ++round) {
        size_t before = player.Events().size();
        size_t framesBefore = player.Frames().size();
        EXPECT_EQ(player.Stop(), 0);
        auto events = player.Events();
        ASSERT_EQ(events.size(), before + 2);
        EXPECT_EQ(events[before].code, kEventStopped);
        EXPECT_EQ(events[before + 1].code, kEventSeek);
        EXPECT_EQ(events[before + 1].value, 0);
        auto frames = player.Frames();
        ASSERT_EQ(frames.size(), framesBefore + 2);
        EXPECT_EQ(frames[framesBefore].frameNumber, 0u);
        EXPECT_EQ(frames[framesBefore + 1].frameNumber, 1u);
        EXPECT_EQ(player.GetState(), kPlayPaused);
    }
}

TEST_F(PlayCtrlTest, SpeedAndRangeRefuseInvalidValues) {
    // Index 4 is normal speed and the initial value; a refused index leaves the current one in
    // place.
    player.SetSpeed(9);
    EXPECT_EQ(player.GetSpeed(), 4);
    player.SetSpeed(-1);
    EXPECT_EQ(player.GetSpeed(), 4);
    player.SetSpeed(8);
    EXPECT_EQ(player.GetSpeed(), 8);

    player.SetFileList(List({"mjpeg:1", "mjpeg:1", "mjpeg:1", "mjpeg:1", "mjpeg:1"}));
    // The list has entries 0 to 4. A range may be given backwards, as 3 to 1, but an end outside
    // the list, such as 5 or -1, is refused.
    struct Case {
        int first, last, result;
    } cases[] = {{3, 1, 1}, {0, 5, 0}, {-1, 2, 0}, {4, 4, 1}, {5, 0, 0}, {0, 4, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(player.SetPlayRange(c.first, c.last), c.result) << c.first << "," << c.last;
        // A refused range also switches off the one accepted before it, so the order of the cases
        // matters: 0 to 5 comes right after a valid range.
        EXPECT_EQ(player.RangeOn(), c.result == 1);
    }
    // Choosing entry 2 inside the range 1 to 3 keeps the range on; choosing entry 4 outside it
    // switches the range off.
    player.SetPlayRange(1, 3);
    EXPECT_EQ(player.PlayIndex(2), 0);
    EXPECT_TRUE(player.RangeOn());
    EXPECT_EQ(player.PlayIndex(4), 0);
    EXPECT_FALSE(player.RangeOn());
    EXPECT_EQ(player.PlayIndex(5), -1);
    EXPECT_EQ(player.PlayIndex(-1), -1);
}

TEST_F(PlayCtrlTest, SixtySecondsPlayInStepWithTheSound) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:60"), 0);
    const uint64_t startMs = clock.NowNs() / 1000000;
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    const uint64_t elapsed = clock.NowNs() / 1000000 - startMs;
    EXPECT_GT(elapsed, 59000u);
    EXPECT_LT(elapsed, 62000u);

    auto frames = player.Frames();
    // frames[0] is the opening frame; the end shows frames 0 and 1 again.
    ASSERT_GT(frames.size(), 1790u);
    uint32_t previous = 0;
    size_t shown = 0;
    // Leaves out the opening frame and the two start frames shown at the end, none of which belong
    // to the paced run.
    for (size_t i = 1; i + 2 < frames.size(); ++i, ++shown) {
        EXPECT_GE(frames[i].frameNumber, previous) << i;
        previous = frames[i].frameNumber;
        // Each frame is shown near its time: frame k at about k / 30 s.
        const int64_t due = startMs + 200 + frames[i].frameNumber * 1000 / 30;
        // The 200 ms in the due time is the lead before the first frame. Frame 300 is thus due
        // 10200 ms after the start, give or take 250 ms.
        EXPECT_NEAR(double(frames[i].atMs), double(due), 250.0) << frames[i].frameNumber;
    }
    // Sixty seconds at 30 fps are 1800 frames, numbered from 0, so the last one must not be lost.
    EXPECT_EQ(previous, 1799u);
    EXPECT_GE(shown, 1790u) << "hardly any frame is dropped on an idle machine";
    EXPECT_EQ(frames[frames.size() - 2].frameNumber, 0u);
    EXPECT_EQ(frames.back().frameNumber, 1u);

    auto chunks = player.ChunkTimes();
    ASSERT_EQ(chunks.size(), 60u);
    for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(chunks[i], i * 1000000000ull);

    auto codes = Codes(player.Events());
    ASSERT_GE(codes.size(), 5u);
    // Opening the file left the first two events, so index 2 is the first one that Play caused.
    EXPECT_EQ(codes[2], kEventLoopStarted);
    EXPECT_EQ(codes[codes.size() - 2], kEventEnd);
    EXPECT_EQ(codes.back(), kEventSeek);
    EXPECT_EQ(player.GetState(), kPlayPaused);
}

TEST_F(PlayCtrlTest, FastestSpeedPlaysFiveTimesFasterWithoutSound) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:60"), 0);
    player.SetSpeed(8);
    const uint64_t startMs = clock.NowNs() / 1000000;
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    const uint64_t elapsed = clock.NowNs() / 1000000 - startMs;
    // Sixty seconds at five times the speed take 12 seconds; the bounds leave room for starting
    // and ending.
    EXPECT_GT(elapsed, 11000u);
    EXPECT_LT(elapsed, 14000u);
    EXPECT_TRUE(player.ChunkTimes().empty());
    EXPECT_TRUE(player.HasEvent(kEventEnd));
    // Five times as fast reads and shows every fifth frame, one per 33 ms.
    auto frames = player.Frames();
    // 1800 / 5 = 360 frames, plus the opening frame and the two start frames at the end.
    EXPECT_GE(frames.size(), 355u);
    EXPECT_LE(frames.size(), 365u);
    for (size_t i = 2; i + 3 < frames.size(); ++i)  // the last two: the start, shown at the end
        EXPECT_EQ(frames[i + 1].frameNumber - frames[i].frameNumber, 5u) << i;
    for (size_t i = 1; i + 2 < frames.size(); i += 100) {
        // The factor 0.2 is the fivefold speed: frame 600 belongs at 20 s in the recording and is
        // due 4 s after the lead.
        const double due = double(startMs + 200) + frames[i].frameNumber * 1000.0 / 30.0 * 0.2;
        EXPECT_NEAR(double(frames[i].atMs), due, 250.0) << frames[i].frameNumber;
    }
}

TEST_F(PlayCtrlTest, PauseKeepsThePositionAndPlayGoesOn) {
    ASSERT_EQ(player.OpenSingleFile("mjpeg:30"), 0);
    ASSERT_EQ(player.Play(), 0);
    // The frame count below is polled in real time while the virtual clock runs on, so the pause
    // may land later than frame 300. That is why the position reached has only a lower bound.
    ASSERT_TRUE(clock.WaitUntilWaiting(1));
    while (player.Frames().size() < 300) std::this_thread::yield();
    ASSERT_EQ(player.Pause(), 0);
    EXPECT_EQ(player.GetState(), kPlayPaused);
    EXPECT_EQ(player.Events().back().code, kEventPaused);
    const uint32_t reached = player.Frames().back().frameNumber;
    EXPECT_GE(reached, 298u);
    EXPECT_EQ(player.Pause(), 1) << "not playing";
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    auto frames = player.Frames();
    // The third frame from the end is the last one before the two start frames; 30 s at 30 fps end
    // with frame 899.
    EXPECT_EQ(frames[frames.size() - 3].frameNumber, 899u);
}

TEST_F(PlayCtrlTest, ListSkipsAnUnplayableEntry) {
    player.SetFileList(List({"mjpeg:3", "bad", "mjpeg:2"}));
    ASSERT_EQ(player.PlayIndex(0), 0);
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    auto events = player.Events();
    bool skipped = false, switched = false;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        // An entry that cannot be opened is announced as length 0 followed directly by its index.
        // The pair has to be adjacent, since a length or index event alone also occurs for
        // playable entries.
        if (events[i].code == kEventLength && events[i].value == 0 && events[i + 1].code == kEventIndex &&
            events[i + 1].value == 1)
            skipped = true;
        if (events[i].code == kEventIndex && events[i].value == 2) switched = true;
    }
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(switched);
    EXPECT_EQ(player.GetCurrentIndex(), 2);
    size_t fromFirst = 0, fromThird = 0;
    for (const ShownFrame& f : player.Frames()) {
        if (f.path == "mjpeg:3") ++fromFirst;
        if (f.path == "mjpeg:2") ++fromThird;
    }
    // Three seconds hold 90 frames and two seconds hold 60; one frame of each may be missing.
    EXPECT_GE(fromFirst, 89u);
    EXPECT_GE(fromThird, 59u);
    EXPECT_TRUE(player.HasEvent(kEventEnd));
}

TEST_F(PlayCtrlTest, ListPlaysTheNextFileAfterThePreloadedSwitch) {
    player.SetFileList(List({"mjpeg:2", "mjpeg:2:25"}));
    ASSERT_EQ(player.PlayIndex(0), 0);
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());
    auto codes = Codes(player.Events());
    // The search needs these five codes side by side, so an event slipped in between fails the
    // test as much as a wrong order does.
    std::vector<int> switchSequence = {kEventSwitching, kEventClosed, kEventOpened, kEventLength, kEventIndex};
    auto at = std::search(codes.begin(), codes.end(), switchSequence.begin(), switchSequence.end());
    EXPECT_NE(at, codes.end());
    std::vector<uint32_t> second;
    for (const ShownFrame& f : player.Frames())
        if (f.path == "mjpeg:2:25") second.push_back(f.frameNumber);
    // Two seconds at 25 fps. The different rate also gives the second file its own path, by which
    // its frames are picked out.
    ASSERT_GE(second.size(), 50u);
    EXPECT_EQ(second.front(), 0u);
    EXPECT_EQ(player.ChunkTimes().size(), 4u) << "two seconds of sound per file";
}

TEST_F(PlayCtrlTest, RangeOfOneEntryRepeatsUntilStopped) {
    player.SetFileList(List({"mjpeg:1", "mjpeg:1", "mjpeg:1"}));
    // One pass of this entry has only 30 frames, so waiting for 150 proves several repeats.
    // Playback would not end by itself here, hence Stop instead of waiting for the loop.
    ASSERT_EQ(player.SetPlayRange(1, 1), 1);
    ASSERT_EQ(player.PlayIndex(1), 0);
    ASSERT_EQ(player.Play(), 0);
    while (player.Frames().size() < 150) std::this_thread::yield();
    ASSERT_EQ(player.Stop(), 0);
    EXPECT_EQ(player.GetState(), kPlayPaused);
    EXPECT_TRUE(player.HasEvent(kEventSwitching)) << "the entry was played again";
    EXPECT_FALSE(player.HasEvent(kEventEnd));
}

TEST_F(PlayCtrlTest, RangeWithAnUnplayableEntryRepeatsThePlayableOne) {
    player.SetFileList(List({"mjpeg:1", "mjpeg:1", "bad"}));
    ASSERT_EQ(player.SetPlayRange(1, 2), 1);
    ASSERT_EQ(player.PlayIndex(1), 0);
    ASSERT_EQ(player.Play(), 0);
    // Counts the announcements that entry 2 was skipped, going through the whole event log afresh
    // on each call. Two of them mean the range wrapped round to entry 1 and came to the bad entry
    // again.
    auto skips = [&] {
        int count = 0;
        auto events = player.Events();
        for (size_t i = 0; i + 1 < events.size(); ++i)
            count += events[i].code == kEventLength && events[i].value == 0 && events[i + 1].code == kEventIndex &&
                     events[i + 1].value == 2;
        return count;
    };
    while (skips() < 2) std::this_thread::yield();
    ASSERT_EQ(player.Stop(), 0);
    EXPECT_FALSE(player.HasEvent(kEventEnd));
    // Wrapping must stay inside the range; index 0 would mean that it went back to the start of
    // the list.
    for (const SeenEvent& e : player.Events()) {
        if (e.code == kEventIndex) {
            EXPECT_TRUE(e.value == 1 || e.value == 2) << e.value;
        }
    }
}

}  // namespace
