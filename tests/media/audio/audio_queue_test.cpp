// The renderer's queued-time rules on the null device with a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_support.h"
#include "platform/base/VirtualClock.h"
#include "platform/sound/SoundDevice.h"

using namespace audiotest;

namespace {

constexpr uint32_t S = 16160;  // the default slot: one second
enum Kind { kSound, kEmpty, kVideo };

struct Step {
    uint64_t advanceMs;  // virtual time before the chunk
    Kind kind;
    int queuedMs;
    uint32_t writeSlots;  // write offset after the chunk, in slots
    uint32_t endSlots;    // end mark after the chunk, in slots
    bool playing = true;
};

struct Scenario {
    std::string name;
    std::vector<Step> steps;
};

// n chunks at once onto a ring that already holds `held` seconds from offset 0.
void Burst(std::vector<Step>& steps, uint32_t held, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) steps.push_back({0, kSound, int((held + k) * 1000), held + k + 1, 0});
}

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> all;

    Scenario steady{"ahead, then the sound runs dry", {}};
    Burst(steady.steps, 0, 5);
    steady.steps.push_back({3000, kSound, 2000, 6, 0});  // play 48480, write 80800
    steady.steps.push_back({5000, kSound, 0, 1, 0});     // underrun: restart at 0
    steady.steps.push_back({0, kSound, 1000, 2, 0});
    all.push_back(steady);

    Scenario wrap{"the ring wraps", {}};
    Burst(wrap.steps, 0, 5);
    for (uint32_t k = 6; k <= 59; ++k) wrap.steps.push_back({1000, kSound, 4000, k, 0});
    wrap.steps.push_back({1000, kSound, 4000, 0, 60});   // 60th chunk: write offset back to 0
    wrap.steps.push_back({1500, kSound, 3500, 1, 60});   // play 913040 before the wrap
    wrap.steps.push_back({1500, kSound, 3000, 2, 60});   // (969600 - 937280 + 16160) / 16160
    wrap.steps.push_back({2500, kSound, 1500, 3, 0});    // play cursor wrapped too: 8080
    all.push_back(wrap);

    Scenario overrun{"more than half the ring ahead", {}};
    Burst(overrun.steps, 0, 31);
    overrun.steps.push_back({0, kSound, 0, 1, 0});  // 31 s ahead: restart
    overrun.steps.push_back({0, kSound, 1000, 2, 0});
    all.push_back(overrun);

    Scenario invalid{"chunks that are not sound", {}};
    invalid.steps.push_back({0, kEmpty, 0, 1, 0, false});  // idle: dropped, nothing starts
    invalid.steps.push_back({0, kSound, 0, 1, 0});
    invalid.steps.push_back({0, kSound, 1000, 2, 0});
    invalid.steps.push_back({0, kVideo, 2000, 3, 0});  // a silent second of its own
    invalid.steps.push_back({500, kSound, 2500, 4, 0});
    all.push_back(invalid);
    return all;
}

struct AudioRenderNull : ::testing::Test {
    platform::VirtualClock clock;
    void SetUp() override { platform::UseNullSound(&clock); }
    void TearDown() override { platform::UseNullSound(nullptr); }
};

}  // namespace

TEST_F(AudioRenderNull, QueuedTimeTable) {
    std::mt19937 rng(5);
    const Chunk sound(ImaChunk(rng, 16));
    const Chunk empty({}, ft_imaadpcm);
    const Chunk video(std::vector<uint8_t>(4096, 1), ft_mjpeg);
    for (const Scenario& scenario : Scenarios()) {
        CAudioRender render;
        ASSERT_TRUE(render.Create());
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& s = scenario.steps[i];
            SCOPED_TRACE(scenario.name + ", step " + std::to_string(i + 1));
            clock.Advance(s.advanceMs);
            const Chunk& chunk = s.kind == kSound ? sound : s.kind == kEmpty ? empty : video;
            int queued = -7;
            ASSERT_EQ(render.Process(chunk.frame, &queued), 0);
            EXPECT_EQ(queued, s.queuedMs);
            EXPECT_EQ(render.WriteOffset(), s.writeSlots * S);
            EXPECT_EQ(render.EndMark(), s.endSlots * S);
            EXPECT_EQ(render.IsPlaying(), s.playing);
        }
    }
}

TEST_F(AudioRenderNull, InvalidChunkLeavesSilenceNotOldSound) {
    std::mt19937 rng(9);
    const Chunk first(ImaChunk(rng, 16));
    const Chunk second(ImaChunk(rng, 16));
    const Chunk empty({});
    CAudioRender render;
    ASSERT_TRUE(render.Create());
    // 31 seconds ahead: the 32nd chunk restarts the ring at slot 0, with the
    // unplayed first chunks still in slots 1 to 30.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(render.Process(first.frame, nullptr), 0);
    ASSERT_EQ(render.WriteOffset(), S);
    ASSERT_EQ(render.Process(empty.frame, nullptr), 0);
    EXPECT_EQ(RingBytes(render, 0, S), DecodedPcm(first.bytes));
    EXPECT_EQ(RingBytes(render, S, S), std::vector<uint8_t>(S, 0));
    ASSERT_EQ(render.Process(second.frame, nullptr), 0);
    EXPECT_EQ(RingBytes(render, 2 * S, S), DecodedPcm(second.bytes));
}

TEST_F(AudioRenderNull, WithoutBufferChunksAreRefused) {
    CAudioRender render;
    std::mt19937 rng(1);
    const Chunk sound(ImaChunk(rng, 16));
    int queued = -7;
    EXPECT_EQ(render.Process(sound.frame, &queued), -1) << "not created";
    EXPECT_EQ(queued, 0);
    ASSERT_TRUE(render.Create());
    EXPECT_FALSE(render.SetFormat(kWaveFormatMsAdpcm, 1, 8080, 4)) << "no 4-bit PCM buffer";
    EXPECT_EQ(render.BufferSize(), 0u);
    EXPECT_EQ(render.Process(sound.frame, &queued), -1);
    EXPECT_TRUE(render.SetFormat(kWaveFormatImaAdpcm, 1, 8080, 4));
    EXPECT_EQ(render.Process(sound.frame, &queued), 0);
}
