// What the renderer really plays, through SDL's disk driver into a file.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio_support.h"
#include "platform/base/Time.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

using namespace audiotest;

namespace {

// Bytes in one slot, a second of 16-bit mono at 8080 samples: 8080 * 2 = 16160.
constexpr uint32_t S = 16160;

// Polls for at most 3000 * 5 ms, about 15 seconds. The offset is a place in the ring and not a
// distance played, so a cursor already past it ends the wait at once.
bool WaitForCursor(CAudioRender& render, uint32_t offset) {
    for (int i = 0; i < 3000; ++i) {
        uint32_t play = 0;
        render.Buffer()->GetCurrentPosition(&play, nullptr);
        if (play >= offset) return true;
        platform::Sleep(5);
    }
    return false;
}

// Position of part in played at or after from; npos when missing.
size_t Find(const std::vector<uint8_t>& played, const std::vector<uint8_t>& part, size_t from) {
    const auto it = std::search(played.begin() + static_cast<std::ptrdiff_t>(from), played.end(), part.begin(),
                                part.end());
    return it == played.end() ? std::string::npos : static_cast<size_t>(it - played.begin());
}

// The caller must keep from <= to <= v.size(). An empty range counts as silence.
bool AllZero(const std::vector<uint8_t>& v, size_t from, size_t to) {
    return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to),
                       [](uint8_t b) { return b == 0; });
}

}  // namespace

TEST(AudioRenderDisk, PlayedBytesAreTheDecodedChunksWithSilenceBetween) {
    testsupport::TempDir dir;
    const auto file = dir / "played.raw";
    // The variables must be set before Create opens the device, and they stay set until after the
    // renderer in the inner block is gone.
    const testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const testsupport::ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    const testsupport::ScopedEnv delay("SDL_DISKAUDIODELAY", "4");  // about 16 times the real rate
    std::mt19937 rng(12);
    const Chunk a(ImaChunk(rng, 16)), b(ImaChunk(rng, 16)), empty({}), shortChunk(ImaChunk(rng, 15)),
        d(ImaChunk(rng, 16)), e(ImaChunk(rng, 16));
    {
        CAudioRender render;
        ASSERT_TRUE(render.Create());
        for (const Chunk* c : {&a, &b, &empty, &shortChunk, &d}) ASSERT_EQ(render.Process(c->frame, nullptr), 0);
        // Let it run dry for half a second: the next chunk starts anew.
        ASSERT_TRUE(WaitForCursor(render, 5 * S + S / 2));
        int queued = -1;
        ASSERT_EQ(render.Process(e.frame, &queued), 0);
        EXPECT_EQ(queued, 0);
        // The chunk after the dry stretch went into slot 0 again, which puts the next write at S
        // rather than at 6 * S.
        EXPECT_EQ(render.WriteOffset(), S);
        ASSERT_TRUE(WaitForCursor(render, S + S / 2));
        // Closing comes before the file is read, so that the output is complete.
        render.Close();
    }
    const std::vector<uint8_t> played = testsupport::ReadFile(file);
    const std::vector<uint8_t> pcmA = DecodedPcm(a.bytes), pcmB = DecodedPcm(b.bytes), pcmD = DecodedPcm(d.bytes),
                               pcmE = DecodedPcm(e.bytes);
    const size_t start = Find(played, pcmA, 0);
    ASSERT_NE(start, std::string::npos);
    EXPECT_TRUE(AllZero(played, 0, start)) << "only silence before the first chunk";
    // Guards the iterator arithmetic below, which reaches up to start + 5 * S.
    ASSERT_GE(played.size(), start + 5 * S);
    EXPECT_TRUE(std::equal(pcmB.begin(), pcmB.end(), played.begin() + static_cast<std::ptrdiff_t>(start + S)));
    EXPECT_TRUE(AllZero(played, start + 2 * S, start + 4 * S)) << "the empty and the short chunk play silence";
    EXPECT_TRUE(std::equal(pcmD.begin(), pcmD.end(), played.begin() + static_cast<std::ptrdiff_t>(start + 4 * S)));
    // The search begins after the fifth slot, since the new chunk can only follow the dry stretch.
    const size_t restart = Find(played, pcmE, start + 5 * S);
    ASSERT_NE(restart, std::string::npos);
    // The new chunk was handed over only after the cursor had passed 5.5 slots, so it cannot start
    // earlier in the file.
    EXPECT_GE(restart, start + 5 * S + S / 2);
    EXPECT_TRUE(AllZero(played, start + 5 * S, restart)) << "the underrun plays silence";
    EXPECT_TRUE(AllZero(played, restart + S, played.size())) << "nothing after the last chunk";
}
