// The media player's sinks: what each video frame carries to the output
// (staging copy, time, GPS state), sound chunks to the renderer, and which
// events become messages and renderer stops.

#include <gtest/gtest.h>

#include <vector>

#include "card/QDiskSystem.h"
#include "media/engine/EngineMessages.h"
#include "sinks_Fakes.h"

using namespace sinkstest;

namespace {

// Longitude, speed and heading are derived from the latitude, so a table needs to name just that
// one value. Latitude 20 gives 120, 10 and 60.
_GpsValEntry Point(uint32_t frame, double lat, uint8_t valid = 1) {
    return _GpsValEntry{frame, valid, lat, lat + 100, lat / 2, lat * 3};
}

class Sinks : public ::testing::Test {
protected:
    // The player takes its staging memory from the owner at the first opening, so frames can be
    // shown only after this event.
    void SetUp() override { ASSERT_EQ(m_player.OnEvent(kEventOpened, nullptr), 0); }

    // Fills the frame with a value made from its number, 36 for frame 5, so a mixed-up frame is
    // noticed. The buffer dies when this returns, so later checks must use the copy.
    void Show(uint32_t frameNumber, uint32_t size = 100, uint64_t timestamp = 0) {
        std::vector<uint8_t> bytes(size, uint8_t(frameNumber * 7 + 1));
        VideoFrame v;
        v.data = bytes.data();
        v.size = size;
        v.frameNumber = frameNumber;
        v.timestamp = timestamp;
        EXPECT_EQ(m_player.OnVideoFrame(&v), 0);
    }
    int Event(int code, int value) { return m_player.OnEvent(code, &value); }
    const _frame_t& LastShown() const { return m_owner.shown.back().frame; }

    FakeOwner m_owner;
    FakeRenderer m_renderer;
    // Declared last, so it is built after the owner and renderer it points to and destroyed before
    // them.
    MediaPlayCtrl m_player{&m_owner, disk_inst, &m_renderer};
};

struct Expect {
    uint32_t from, to;  // frames, both included
    uint32_t state;
    double lat;  // of the point carried when the state is 1
};

// The argument first is the number of the frame at index 0: with 45, frame 60 is found at index
// 15.
void ExpectStates(const std::vector<Shown>& shown, const std::vector<Expect>& table, uint32_t first) {
    for (const Expect& e : table)
        for (uint32_t f = e.from; f <= e.to; ++f) {
            const _frame_t& frame = shown.at(f - first).frame;
            // The unary plus makes a plain value of the field, so the macro does not bind a
            // reference to a member of the record.
            ASSERT_EQ(+frame.frameNumber, f);
            EXPECT_EQ(+frame.gpsState, e.state) << "frame " << f;
            if (e.state == kGpsValid) {
                EXPECT_EQ(+frame.latitude, e.lat) << "frame " << f;
                EXPECT_EQ(+frame.longitude, e.lat + 100) << "frame " << f;
                EXPECT_EQ(+frame.speed, e.lat / 2) << "frame " << f;
                EXPECT_EQ(+frame.heading, e.lat * 3) << "frame " << f;
            }
        }
}

}  // namespace

// A point is carried by the frame it belongs to, and the frames up to the next point report no
// change. The last point has no successor: it is repeated from frame 60 up to frame 120, sixty
// frames on, and from 121 there is no position.
TEST_F(Sinks, EachPointShowsOnceAndTheLastOneStandsForSixtyFrames) {
    m_player.SideData().GpsPoints() = {Point(0, 10), Point(30, 20), Point(60, 30)};
    m_player.SideData().GpsCursor() = 0;
    for (uint32_t f = 0; f <= 130; ++f) Show(f);
    ASSERT_EQ(m_owner.shown.size(), 131u);
    ExpectStates(m_owner.shown,
                 {{0, 0, kGpsValid, 10}, {1, 29, kGpsNoChange, 0}, {30, 30, kGpsValid, 20},
                  {31, 59, kGpsNoChange, 0}, {60, 120, kGpsValid, 30}, {121, 130, kGpsNoPosition, 0}},
                 0);
}

TEST_F(Sinks, NoPointsOrAnInvalidPointGiveNoPosition) {
    Show(0);
    EXPECT_EQ(+LastShown().gpsState, kGpsNoPosition);
    m_player.SideData().GpsPoints() = {Point(0, 10, 0), Point(2, 20)};
    m_player.SideData().GpsCursor() = 0;
    // Frame 1 is already past the point of frame 0, so that point is used. It is marked invalid,
    // so the state is no position and its latitude of 10 is not passed on.
    Show(1);
    EXPECT_EQ(+LastShown().gpsState, kGpsNoPosition);
    EXPECT_EQ(+LastShown().latitude, 0.0);
    Show(2);
    EXPECT_EQ(+LastShown().gpsState, kGpsValid);
    EXPECT_EQ(+LastShown().latitude, 20.0);
}

// After a seek to 45 the cursor must stand on the first point not yet passed, index 2 at frame 60.
// Left at the old point, it would show a position that belongs to an earlier part of the
// recording.
TEST_F(Sinks, SeekPlacesTheCursorOnTheNextPoint) {
    m_player.SideData().GpsPoints() = {Point(0, 10), Point(30, 20), Point(60, 30)};
    Show(0);
    // Drops the messages from opening and from frame 0, so the comparison sees those of the seek
    // alone.
    m_owner.ClearPosted();
    EXPECT_EQ(Event(kEventSeek, 45), 0);
    EXPECT_EQ(m_owner.Posted(), (std::vector<std::pair<uint32_t, intptr_t>>{{WM_PLAY_POSITION, 45}}));
    EXPECT_EQ(m_renderer.stops, 1);
    EXPECT_EQ(m_player.SideData().GpsCursor(), 2u);
    m_owner.shown.clear();
    for (uint32_t f = 45; f <= 60; ++f) Show(f);
    ExpectStates(m_owner.shown, {{45, 59, kGpsNoChange, 0}, {60, 60, kGpsValid, 30}}, 45);

    // Past every point: the last one.
    Event(kEventSeek, 500);
    // No point lies at or after frame 500, so the cursor stays on the last index instead of
    // running past the end.
    EXPECT_EQ(m_player.SideData().GpsCursor(), 2u);
}

// Frame 12 is the one last shown, so this seek changes nothing, and stopping the renderer would
// cut the sound for no gain.
TEST_F(Sinks, SeekToTheFrameShownPostsNothingAndKeepsTheSound) {
    Show(12);
    m_owner.ClearPosted();
    EXPECT_EQ(Event(kEventSeek, 12), 0);
    EXPECT_TRUE(m_owner.Posted().empty());
    EXPECT_EQ(m_renderer.stops, 0);
}

TEST_F(Sinks, EventsBecomeMessagesAndRendererStops) {
    using Posts = std::vector<std::pair<uint32_t, intptr_t>>;
    // One row gives an event, the messages it must post in order, the renderer stops and the
    // result. A new length also resets the display and puts the position to 0. Speed 4 leaves the
    // sound running, while 5 and 0 stop it.
    struct Case {
        int code, value;
        Posts posts;
        int stops;
        int result;
    } cases[] = {
        {kEventLength, 0, {{WM_PLAY_LENGTH, 0}, {WM_PLAY_RESET, 0}, {WM_PLAY_POSITION, 0}}, 0, 0},
        {kEventLength, 900, {{WM_PLAY_LENGTH, 900}, {WM_PLAY_RESET, 0}, {WM_PLAY_POSITION, 0}}, 0, 0},
        {kEventIndex, 3, {{WM_PLAY_NEXT, 3}}, 0, 0},
        {kEventSpeed, 5, {}, 1, 0},
        {kEventSpeed, 4, {}, 0, 0},
        {kEventSpeed, 0, {}, 1, 0},
        {kEventPaused, 0, {}, 1, 0},
        {kEventStopped, 0, {}, 1, 0},
        {kEventLoopStarted, 0, {}, 0, 0},
        {kEventEnd, 0, {{WM_PLAY_END, 0}}, 1, 0},
        {kEventSwitching, 0, {}, 0, 0},
    };
    // The rows share one player, so a row starts from the state the earlier ones left; messages
    // and stops are reset for each.
    for (const Case& c : cases) {
        m_owner.ClearPosted();
        m_renderer.stops = 0;
        EXPECT_EQ(Event(c.code, c.value), c.result) << c.code;
        EXPECT_EQ(m_owner.Posted(), c.posts) << c.code << " " << c.value;
        EXPECT_EQ(m_renderer.stops, c.stops) << c.code << " " << c.value;
    }
}

// With the hold flag set, the end and switching events return 1 instead of 0. The owner gets no
// message and the sound is not stopped.
TEST_F(Sinks, HeldControllerKeepsTheEndToItself) {
    m_owner.hold = 1;
    m_owner.ClearPosted();
    EXPECT_EQ(Event(kEventEnd, 0), 1);
    EXPECT_EQ(Event(kEventSwitching, 0), 1);
    EXPECT_TRUE(m_owner.Posted().empty());
    EXPECT_EQ(m_renderer.stops, 0);
}

// The owner may be null, and the frame number is still tracked. The renderer works without it: the
// end event stops it once, and sound reaches it too.
TEST_F(Sinks, PlayerWithoutOwnerPostsNothingAndShowsNothing) {
    MediaPlayCtrl alone(nullptr, disk_inst, &m_renderer);
    EXPECT_EQ(alone.OnEvent(kEventOpened, nullptr), 0);
    int value = 7;
    EXPECT_EQ(alone.OnEvent(kEventLength, &value), 0);
    EXPECT_EQ(alone.OnEvent(kEventSwitching, &value), 0);
    EXPECT_EQ(alone.OnEvent(kEventEnd, &value), 0);
    EXPECT_EQ(m_renderer.stops, 1);
    std::vector<uint8_t> bytes(50, 1);
    VideoFrame v;
    v.data = bytes.data();
    v.size = 50;
    v.frameNumber = 3;
    EXPECT_EQ(alone.OnVideoFrame(&v), 0);
    EXPECT_EQ(alone.LastFrame(), 3u);
    AudioBuffer a;
    a.data = bytes.data();
    a.size = 50;
    int queued = 0;
    EXPECT_EQ(alone.OnAudioFrame(&a, &queued), 0);
    ASSERT_EQ(m_renderer.chunks.size(), 1u);
    // Without an owner there is no queue to stage in, so the renderer gets the caller's own
    // buffer.
    EXPECT_EQ(+m_renderer.chunks[0].data, bytes.data());
}

// Frames are placed one behind the other: the first at 0, the second at 200000. The write position
// returns to 0 once it has reached the mark, so a frame may begin just below the mark and extend
// beyond it.
TEST_F(Sinks, FramesAreStagedInTheQueueAreaAndWrapAtItsMark) {
    m_owner.label = 6;
    uint32_t offset = 0;
    const uint32_t size = 200000;
    for (uint32_t f = 0; f < 6; ++f) {
        Show(f, size, uint64_t(f) * 1500000000ull);
        const Shown& s = m_owner.shown.back();
        EXPECT_EQ(+s.frame.data, m_owner.VideoArea() + offset) << f;
        EXPECT_EQ(s.bytes, std::vector<uint8_t>(size, uint8_t(f * 7 + 1)));
        EXPECT_EQ(+s.frame.fsize, size);
        EXPECT_EQ(+s.frame.ftype, ft_mjpeg);
        EXPECT_EQ(+s.frame.labelIndex, 6u);
        // The timestamp is in nanoseconds and the frame's time in whole seconds, rounded down:
        // frame 3 lies at 4.5 s and carries 4.
        EXPECT_EQ(+s.frame.time, f * 3 / 2);  // start time 0 without a header
        offset += size;
        if (offset >= MediaPlayCtrl::kVideoStagingWrap) offset = 0;
    }
    EXPECT_EQ(m_player.LastFrame(), 5u);
}

TEST_F(Sinks, FrameTooLargeForTheAreaIsDroppedNotWritten) {
    // One byte more than the whole queue cannot be staged, so the frame is not shown.
    Show(0, XHCtrl::kVideoQueueBytes + 1);
    EXPECT_TRUE(m_owner.shown.empty());
    // The largest frame the reader hands out fits behind any write position.
    Show(1, 700000);
    Show(2, PlayCtrl::kVideoMargin);
    ASSERT_EQ(m_owner.shown.size(), 2u);
    // The second frame shown starts right behind the 700000 bytes of the first, so the dropped
    // frame did not move the write position.
    EXPECT_EQ(+m_owner.shown[1].frame.data, m_owner.VideoArea() + 700000);
}

// Sound has a staging area and a wrap mark of its own. Here the frame's time is the timestamp
// unchanged, where a video frame carries seconds.
TEST_F(Sinks, SoundChunksGoStagedToTheRendererWithItsAnswer) {
    std::vector<uint8_t> chunk(176400, 0x5a);
    AudioBuffer a;
    a.data = chunk.data();
    a.size = uint32_t(chunk.size());
    uint32_t offset = 0;
    for (int k = 0; k < 4; ++k) {
        a.timestamp = uint64_t(k) * 1000000000ull;
        int queued = 0;
        // The last chunk makes the renderer answer -1, which must come back to the caller. The
        // chunk is staged and the fill level of 250 reported all the same.
        m_renderer.result = k == 3 ? -1 : 0;
        EXPECT_EQ(m_player.OnAudioFrame(&a, &queued), m_renderer.result);
        EXPECT_EQ(queued, 250);
        const _frame_t& f = m_renderer.chunks.back();
        EXPECT_EQ(+f.data, m_owner.AudioArea() + offset) << k;
        EXPECT_EQ(+f.ftype, ft_imaadpcm);
        EXPECT_EQ(+f.time, a.timestamp);
        EXPECT_EQ(std::vector<uint8_t>(f.data, f.data + f.fsize), chunk);
        offset += a.size;
        if (offset >= MediaPlayCtrl::kAudioStagingWrap) offset = 0;
    }
}

// Closing and reopening each make the output forget its frame once, and reopening sets the last
// frame number back to 0. Otherwise frame 40 would still count as the one shown in the new file.
TEST_F(Sinks, OpenAndCloseMakeTheOutputForgetItsFrame) {
    EXPECT_EQ(m_owner.forgets, 0);  // the first open knew no output yet
    EXPECT_EQ(m_player.OnEvent(kEventClosed, nullptr), 0);
    EXPECT_EQ(m_owner.forgets, 1);
    Show(40);
    EXPECT_EQ(m_player.OnEvent(kEventOpened, nullptr), 0);
    EXPECT_EQ(m_owner.forgets, 2);
    EXPECT_EQ(m_player.LastFrame(), 0u);
    // The staging area stays the one taken at the first open.
    Show(0);
    // Frame 40 took the first 100 bytes, and the write position carries on from there after the
    // reopening instead of starting at 0.
    EXPECT_EQ(+m_owner.shown.back().frame.data, m_owner.VideoArea() + 100);
}
