// The SDL output with SDL's disk driver (what was played lands in a file)
// and the dummy driver (no sound device at all).
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Time.h"
#include "platform/sound/SoundDevice.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

using namespace platform;
using testsupport::TempDir;

namespace {

constexpr PcmFormat kMono8080{1, 8080, 16};
constexpr uint32_t kSecond = 16160;

void Write(SoundBuffer& buffer, uint32_t offset, const std::vector<uint8_t>& bytes) {
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(buffer.Lock(offset, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2));
    ASSERT_EQ(n1, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(p1));
    ASSERT_TRUE(buffer.Unlock(p1, n1, p2, n2));
}

uint32_t Cursor(SoundBuffer& buffer) {
    uint32_t play = 0;
    buffer.GetCurrentPosition(&play, nullptr);
    return play;
}

// Waits (in real time, generously) until the play cursor reaches offset,
// after laps wraps of the ring.
bool WaitForCursor(SoundBuffer& buffer, uint32_t offset, int laps = 0) {
    uint32_t last = Cursor(buffer);
    for (int i = 0; i < 2000; ++i) {
        const uint32_t play = Cursor(buffer);
        if (play < last) --laps;
        last = play;
        if (laps <= 0 && play >= offset) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

TEST(SdlSound, DiskDriverGetsTheWrittenBytesThenSilence) {
    TempDir dir;
    const auto file = dir / "played.raw";
    const testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const testsupport::ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    const testsupport::ScopedEnv delay("SDL_DISKAUDIODELAY", "4");  // faster than real time
    std::vector<uint8_t> sound(kSecond);
    for (uint32_t i = 0; i < kSecond; ++i) sound[i] = static_cast<uint8_t>(1 + i % 251);
    {
        auto device = CreateSdlSoundDevice();
        ASSERT_TRUE(device);
        auto buffer = device->CreateStreamBuffer(kMono8080, 3 * kSecond);
        ASSERT_TRUE(buffer);
        Write(*buffer, 0, sound);
        ASSERT_TRUE(buffer->Play(true));
        // Past the written second and a whole lap: the old sound must not return.
        ASSERT_TRUE(WaitForCursor(*buffer, 2 * kSecond, 1));
        ASSERT_TRUE(buffer->Stop());
    }
    const std::vector<uint8_t> played = testsupport::ReadFile(file);
    size_t start = 0;
    while (start < played.size() && played[start] == 0) ++start;
    ASSERT_GE(played.size(), start + 4 * kSecond);
    for (uint32_t i = 0; i < kSecond; ++i) ASSERT_EQ(played[start + i], sound[i]) << i;
    for (size_t i = start + kSecond; i < played.size(); ++i) ASSERT_EQ(played[i], 0) << i;
}

TEST(SdlSound, WithoutASoundDeviceTheDummyDriverPlays) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        const testsupport::ScopedEnv useDriver("SDL_AUDIODRIVER", driver);
        auto device = CreateSdlSoundDevice();
        ASSERT_TRUE(device) << driver;
        auto buffer = device->CreateStreamBuffer(kMono8080, 3 * kSecond);
        ASSERT_TRUE(buffer->Play(true));
        EXPECT_TRUE(WaitForCursor(*buffer, 4096)) << driver;
        EXPECT_TRUE(buffer->Stop());
    }
}
