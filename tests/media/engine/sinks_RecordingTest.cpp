// A simulator recording played through the media player: the side data of
// the file opened reaches the sinks, and every frame carries the file's
// time and the GPS state its points give.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "card/CardTime.h"
#include "card/QDiskSystem.h"
#include "media/engine/EngineMessages.h"
#include "platform/base/VirtualClock.h"
#include "platform/sound/SoundDevice.h"
#include "sinks_Fakes.h"
#include "sinks_GlobalRenderer.h"
#include "support/SimFixtures.h"

using namespace sinkstest;

namespace {

// Looks through what the owner has been sent so far and ignores the value that came with each
// message. Since it asks afresh on each call, it serves both as the condition of the wait loop and
// as a check afterwards.
bool Posted(FakeOwner& owner, uint32_t message) {
    for (const auto& [m, v] : owner.Posted())
        if (m == message) return true;
    return false;
}

// Turns a manifest coordinate into signed degrees. f[0] holds whole degrees and minutes as ddmm,
// f[1] divided by ten to the power f[2] is the fraction of a minute, and f[3] is the hemisphere.
// For example 2232, 5, 1, "S" gives 22 + (32 + 0.5) / 60 = 22.541667, returned negative.
double Degrees(const testsupport::Json& f) {
    const double ddmm = f[0].number();
    const double degrees =
        std::floor(ddmm / 100) + (std::fmod(ddmm, 100) + f[1].number() / std::pow(10.0, f[2].number())) / 60;
    const std::string h = f[3].string();
    return h == "S" || h == "W" ? -degrees : degrees;
}

// The process's renderer, with a record of the formats and chunks it got.
class ForwardingRenderer : public MediaPlayCtrlRenderer {
public:
    bool Create() override { return GlobalPlayerRenderer().Create(); }
    bool SetFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) override {
        formats.push_back({tag, channels, rate, bits});
        return GlobalPlayerRenderer().SetFormat(tag, channels, rate, bits);
    }
    int Process(const _frame_t& frame, int* queuedMs) override {
        ++chunks;
        return GlobalPlayerRenderer().Process(frame, queuedMs);
    }
    void Stop() override { GlobalPlayerRenderer().Stop(); }

    std::vector<Format> formats;
    // Atomic because chunks may be counted on another thread while the player runs. The formats
    // list has no such guard, so the test reads it before Play.
    std::atomic<int> chunks{0};
};

}  // namespace

TEST(SinksRecording, PlayedFileCarriesItsTimeAndGpsStates) {
    testsupport::TempDir dir;
    const testsupport::SimRecording rec =
        testsupport::MakeSimRecording(dir, "a.avi", {"--form", "pc", "--size", "160x120", "--seconds", "2"});
    const testsupport::Json& m = rec.manifest;
    const testsupport::Json& gps = m["gps"];
    // The simulator's plain file: a valid fix at frame 0, no fix at frame 30.
    ASSERT_EQ(gps.size(), 2u);
    // The state checks in the frame loop rest on this order of points: noFixFrame must be where
    // the fix is lost.
    ASSERT_EQ(gps[0]["status"].string(), "A");
    ASSERT_EQ(gps[1]["status"].string(), "V");
    const uint32_t noFixFrame = uint32_t(gps[1]["frame"].integer());
    uint8_t start[6] = {};
    for (size_t i = 0; i < 6; ++i) start[i] = uint8_t(m["start"][i].integer());
    const uint64_t startTime = uint64_t(Date6ToTime(start));
    const uint32_t frames = uint32_t(m["video_frames"].integer());

    platform::VirtualClock clock;
    FakeOwner owner;
    platform::UseNullSound(&clock);
    ForwardingRenderer renderer;
    MediaPlayCtrl player(&owner, disk_inst, &renderer, clock);
    ASSERT_EQ(player.LoadFile(rec.file.string()), 1);
    EXPECT_EQ(player.SideData().GpsPoints().size(), 2u);
    EXPECT_EQ(player.SideData().StartTime(), int64_t(startTime));
    EXPECT_EQ(renderer.formats, (std::vector<Format>{{1, 1, uint32_t(m["rate"].integer()), 16}}));
    EXPECT_TRUE(Posted(owner, WM_GSENSOR_INFO));
    EXPECT_TRUE(Posted(owner, WM_PLAY_LENGTH));

    ASSERT_EQ(player.Play(), 0);
    // Waits at least 1 ms a round for up to 20000 rounds, so a player that never ends fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 20000 && !Posted(owner, WM_PLAY_END); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Posted(owner, WM_PLAY_END));
    // The shown list is read directly from here on, so the player is closed first.
    player.CloseAll();

    std::map<uint32_t, Shown> firstShown;
    // emplace keeps the first showing of a frame number and drops later ones, so a frame shown
    // again does not disturb the count. The size check then proves that each frame was shown at
    // least once.
    for (const Shown& s : owner.shown) firstShown.emplace(+s.frame.frameNumber, s);
    ASSERT_EQ(firstShown.size(), frames);
    std::vector<uint32_t> sizes;
    // Only the video chunks are kept, in file order, so sizes[n] is the size of frame n.
    for (const testsupport::Json& c : m["chunks"].array())
        if (c["kind"].string() == "00db" || c["kind"].string() == "00dc") sizes.push_back(uint32_t(c["size"].integer()));
    for (const auto& [n, s] : firstShown) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        EXPECT_EQ(+s.frame.fsize, sizes.at(n));
        EXPECT_EQ(s.bytes.size(), sizes.at(n));
        // The division is in whole seconds: at 33333 microseconds a frame, frame 30 still has the
        // start time (999990 / 1000000 = 0) and frame 31 is the first one a second later.
        EXPECT_EQ(+s.frame.time, startTime + uint64_t(n) * uint64_t(m["microseconds_per_frame"].integer()) / 1000000);
        // With the fix lost at frame 30, frame 0 is valid, frames 1 to 29 report no change and the
        // rest report no position.
        const uint32_t state = n == 0 ? kGpsValid : n < noFixFrame ? kGpsNoChange : kGpsNoPosition;
        EXPECT_EQ(+s.frame.gpsState, state);
        if (n == 0) {
            EXPECT_NEAR(+s.frame.latitude, Degrees(gps[0]["lat"]), 1e-9);
            EXPECT_NEAR(+s.frame.longitude, Degrees(gps[0]["lon"]), 1e-9);
        }
    }
    EXPECT_GT(renderer.chunks, 0);
    // The renderer is closed while the local clock still exists, and only then is the null sound
    // taken off that clock.
    CloseGlobalRenderer();
    platform::UseNullSound(nullptr);
}
