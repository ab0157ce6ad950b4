// Formats, slot contents and volume of the renderer (null device).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio_support.h"
#include "platform/base/VirtualClock.h"
#include "platform/sound/SoundDevice.h"

using namespace audiotest;

namespace {

// Gives each test a renderer on a null device whose time comes from the virtual clock. The null
// sound has to be chosen before Create opens a device, and clock is declared before render so that
// it outlives it.
struct AudioRenderFormat : ::testing::Test {
    platform::VirtualClock clock;
    CAudioRender render;
    void SetUp() override {
        platform::UseNullSound(&clock);
        ASSERT_TRUE(render.Create());
    }
    void TearDown() override { platform::UseNullSound(nullptr); }
};

}  // namespace

TEST_F(AudioRenderFormat, SlotIsOneSecondOfTheFormat) {
    EXPECT_EQ(render.SlotSize(), 16160u);
    EXPECT_EQ(render.SlotCount(), 60u);
    EXPECT_EQ(render.BufferSize(), 969600u);
    // The slot is the rate times the bytes of one frame as played, not as received. IMA arrives
    // with 4 bits but plays as 16, so a rate of 16160 gives 16160 * 2 = 32320 bytes.
    struct Case {
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t slot;
    } cases[] = {
        {kWaveFormatPcm, 1, 16000, 16, 32000},
        {kWaveFormatPcm, 2, 16000, 16, 64000},  // block align x rate: a whole second of both channels
        {kWaveFormatPcm, 1, 16000, 8, 16000},   // only the bits differ: still a new format
        {kWaveFormatImaAdpcm, 1, 16160, 4, 32320},
        {kWaveFormatImaAdpcm, 1, 8080, 4, 16160},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(render.SetFormat(c.tag, c.channels, c.rate, c.bits));
        EXPECT_EQ(render.SlotSize(), c.slot) << c.tag << "/" << c.channels << "/" << c.rate << "/" << c.bits;
        EXPECT_EQ(render.BufferSize(), c.slot * 60);
        EXPECT_EQ(render.Buffer()->Format().bitsPerSample, c.bits == 4 ? 16 : c.bits);
    }
}

TEST_F(AudioRenderFormat, TheSameFormatKeepsTheRingPlaying) {
    std::mt19937 rng(3);
    const Chunk chunk(ImaChunk(rng, 16));
    ASSERT_EQ(render.Process(chunk.frame, nullptr), 0);
    ASSERT_EQ(render.Process(chunk.frame, nullptr), 0);
    const platform::SoundBuffer* before = render.Buffer();
    EXPECT_TRUE(render.SetFormat(kWaveFormatImaAdpcm, 1, 8080, 4));
    EXPECT_EQ(render.Buffer(), before);
    EXPECT_TRUE(render.IsPlaying());
    // Two chunks have been written, so an unchanged offset shows that the ring was not started
    // over.
    EXPECT_EQ(render.WriteOffset(), 2 * 16160u);
    // For IMA the bits do not make a new format: 4 and 16 both stand for 16-bit output.
    EXPECT_TRUE(render.SetFormat(kWaveFormatImaAdpcm, 1, 8080, 16));
    EXPECT_EQ(render.Buffer(), before);
    // The slot size would stay at 16160 here, yet the change of tag alone stops playback and sets
    // the write offset back to 0.
    EXPECT_TRUE(render.SetFormat(kWaveFormatPcm, 1, 8080, 16)) << "another tag";
    EXPECT_FALSE(render.IsPlaying());
    EXPECT_EQ(render.WriteOffset(), 0u);
}

TEST_F(AudioRenderFormat, WhatEachChunkPutsIntoItsSlot) {
    std::mt19937 rng(4);
    const std::vector<uint8_t> ima16 = ImaChunk(rng, 16);
    std::vector<uint8_t> pcm8080(16160);
    // A byte pattern that runs 1, 8, 15 and wraps after 253 to 4, so a shifted or partly copied
    // slot would not compare equal.
    for (size_t i = 0; i < pcm8080.size(); ++i) pcm8080[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint8_t> silence(16160, 0);
    // A chunk sounds only if its tag can be played and it fills the slot exactly. Anything else
    // gives a whole slot of silence: PCM that lacks its last 2 bytes is not played in part, and
    // data of the right size under another tag is not played as PCM.
    struct Case {
        const char* what;
        uint16_t tag, channels;
        std::vector<uint8_t> chunk;
        std::vector<uint8_t> slot;
    } cases[] = {
        {"IMA, 16 blocks: one slot", kWaveFormatImaAdpcm, 1, ima16, DecodedPcm(ima16)},
        {"IMA, 15 blocks: short", kWaveFormatImaAdpcm, 1, ImaChunk(rng, 15), silence},
        {"IMA, 17 blocks: too long", kWaveFormatImaAdpcm, 1, ImaChunk(rng, 17), silence},
        {"IMA, partial block", kWaveFormatImaAdpcm, 1, std::vector<uint8_t>(ima16.begin(), ima16.end() - 1),
         silence},
        {"PCM, one slot", kWaveFormatPcm, 1, pcm8080, pcm8080},
        {"PCM, short", kWaveFormatPcm, 1, std::vector<uint8_t>(pcm8080.begin(), pcm8080.end() - 2), silence},
        {"MS ADPCM", kWaveFormatMsAdpcm, 1, ima16, silence},
        {"MS ADPCM of slot size", kWaveFormatMsAdpcm, 1, pcm8080, silence},
        {"another tag of slot size", 0x55, 1, pcm8080, silence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(render.SetFormat(c.tag, c.channels, 8080, 16));
        ASSERT_EQ(render.SlotSize(), 16160u);
        // The slot holds noise before, so silence must be written.
        FillRing(render, 0, std::vector<uint8_t>(16160, 0xEE));
        const Chunk chunk(c.chunk);
        // Process returns 0 for unusable chunks too; they take up their second of time instead of
        // failing.
        ASSERT_EQ(render.Process(chunk.frame, nullptr), 0);
        EXPECT_EQ(RingBytes(render, 0, 16160), c.slot);
        // Stop must send the next chunk back to slot 0. In the IMA rows the SetFormat below asks
        // for the format already set, which by itself keeps the ring as it is.
        render.Stop();
        ASSERT_TRUE(render.SetFormat(kWaveFormatImaAdpcm, 1, 8080, 4));
    }
}

TEST_F(AudioRenderFormat, StereoImaPlaysSilence) {
    std::mt19937 rng(6);
    ASSERT_TRUE(render.SetFormat(kWaveFormatImaAdpcm, 2, 8080, 4));
    ASSERT_EQ(render.SlotSize(), 32320u);
    // As mono, 32 blocks would decode to 32 * 1010 = 32320 bytes and fit this slot exactly, so the
    // silence comes from the two channels and not from the size.
    const Chunk chunk(ImaChunk(rng, 32));
    ASSERT_EQ(render.Process(chunk.frame, nullptr), 0);
    EXPECT_EQ(RingBytes(render, 0, 32320), std::vector<uint8_t>(32320, 0));
}

TEST(AudioRenderVolume, KeptWithoutBufferAndAppliedToTheNextOne) {
    platform::VirtualClock clock;
    platform::UseNullSound(&clock);
    CAudioRender render;
    // There is no buffer before Create; the value is kept and applied to each buffer made later.
    EXPECT_TRUE(render.SetVolume(-600));
    EXPECT_EQ(render.Volume(), -600);
    ASSERT_TRUE(render.Create());
    EXPECT_EQ(render.Buffer()->GetVolume(), -600);
    EXPECT_TRUE(render.SetFormat(kWaveFormatPcm, 1, 16000, 16));
    EXPECT_EQ(render.Buffer()->GetVolume(), -600) << "a new format's buffer too";
    render.Stop();
    EXPECT_EQ(render.Buffer()->GetVolume(), platform::kVolumeMin) << "a stop silences";
    // One full slot at this format, 16000 samples of 2 bytes.
    const Chunk chunk(std::vector<uint8_t>(32000, 9));
    ASSERT_EQ(render.Process(chunk.frame, nullptr), 0);
    EXPECT_EQ(render.Buffer()->GetVolume(), -600) << "playing starts at the kept volume";
    // A value below the device's range is limited to the minimum for the buffer.
    EXPECT_TRUE(render.SetVolume(-20000));
    EXPECT_EQ(render.Buffer()->GetVolume(), platform::kVolumeMin);
    platform::UseNullSound(nullptr);
}

// One thread changes the volume without pause while the other replaces the buffer by switching
// formats, so SetVolume keeps meeting a buffer that is being exchanged.
TEST(AudioRenderVolume, VolumeAndFormatFromTwoThreads) {
    platform::VirtualClock clock;
    platform::UseNullSound(&clock);
    CAudioRender render;
    ASSERT_TRUE(render.Create());
    std::atomic<bool> done{false};
    std::thread window([&] {
        // The remainder keeps its sign, so v stays between -9999 and 0: after -9990 comes -10027 %
        // 10000 = -27.
        for (int v = 0; !done; v = (v - 37) % 10000) render.SetVolume(v);
    });
    std::mt19937 rng(8);
    const Chunk chunk(ImaChunk(rng, 16));
    for (int i = 0; i < 300; ++i) {
        // The rate differs from the previous round each time, so every call asks for a new format.
        // The chunk fills a slot only at 8080; at 16160 it is half a slot and plays silence.
        render.SetFormat(kWaveFormatImaAdpcm, 1, i % 2 ? 8080 : 16160, 4);
        render.Process(chunk.frame, nullptr);
    }
    done = true;
    window.join();
    // Read after the join, when no thread changes the volume any more: the last buffer must carry
    // the last value set.
    EXPECT_EQ(render.Buffer()->GetVolume(), render.Volume());
    platform::UseNullSound(nullptr);
}
