// The device wrapper of the idle sound outputs and the renderer.
#include <gtest/gtest.h>

#include "media/audio/CDSoundCtx.h"
#include "platform/base/VirtualClock.h"

TEST(DSoundCtx, StreamBufferIsSixtySecondsOfMono8080) {
    platform::VirtualClock clock;
    platform::UseNullSound(&clock);
    CDSoundCtx ctx;
    EXPECT_FALSE(ctx.CreateStreamBuffer()) << "no device yet";
    ASSERT_TRUE(ctx.Init());
    ASSERT_TRUE(ctx.Init()) << "a second Init keeps the device";
    auto buffer = ctx.CreateStreamBuffer();
    ASSERT_TRUE(buffer);
    // 8080 samples of 2 bytes for 60 seconds: 8080 * 2 * 60 = 969600.
    EXPECT_EQ(buffer->Size(), 969600u);
    EXPECT_EQ(buffer->Format().rate, 8080u);
    EXPECT_EQ(buffer->Format().channels, 1u);
    EXPECT_EQ(buffer->Format().bitsPerSample, 16u);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_FALSE(ctx.CreateBuffer(platform::PcmFormat{1, 8080, 4}, 16160)) << "no 4-bit PCM";
    // The null sound was given a pointer to the local clock, so it is switched off before the
    // clock goes out of scope.
    platform::UseNullSound(nullptr);
}
