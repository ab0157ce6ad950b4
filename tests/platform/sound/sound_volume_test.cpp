// Volume in hundredths of a decibel applied to what the ring plays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/SoundRing.h"

using namespace platform;

namespace {

// Plays the samples once through a ring of exactly their size, so one Render returns them all. The
// samples must not be empty, and their bytes go in and out in the machine's own order.
std::vector<int16_t> PlayAt(int32_t volume, const std::vector<int16_t>& samples) {
    SoundRing ring(PcmFormat{1, 8080, 16}, static_cast<uint32_t>(samples.size() * 2));
    ring.Write(0, reinterpret_cast<const uint8_t*>(samples.data()), ring.Size());
    EXPECT_TRUE(ring.SetVolume(volume));
    ring.Start(false);
    std::vector<int16_t> out(samples.size());
    ring.Render(reinterpret_cast<uint8_t*>(out.data()), ring.Size());
    return out;
}

}  // namespace

TEST(SoundVolume, GainIsTenToTheVolumeOverTwoThousand) {
    const std::vector<int16_t> in = {32767, -32768, 1000, -1000, 1, 0};
    struct Case {
        int32_t volume;
        // The gain is 10^(volume / 2000): -600 gives 10^-0.3 = 0.501187. The lowest volume,
        // -10000, is full silence and not the 0.00001 of the formula; the tolerance of 1e-6 tells
        // them apart.
        double gain;
    } cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-6000, 0.001}, {-10000, 0.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(VolumeGain(c.volume), c.gain, 1e-6) << c.volume;
        const std::vector<int16_t> out = PlayAt(c.volume, in);
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_NEAR(out[i], in[i] * c.gain, 0.5 + 1e-9) << c.volume << " sample " << i;
    }
    EXPECT_EQ(PlayAt(0, in), in) << "full volume is bit-exact";
}

TEST(SoundVolume, RefusesValuesOutsideTheRange) {
    SoundRing ring(PcmFormat{1, 8080, 16}, 16160);
    EXPECT_FALSE(ring.SetVolume(1));
    EXPECT_FALSE(ring.SetVolume(-10001));
    // A refused value leaves the earlier volume in force. Both ends of the range, 0 and -10000,
    // are accepted.
    EXPECT_EQ(ring.Volume(), 0);
    EXPECT_TRUE(ring.SetVolume(-10000));
    EXPECT_EQ(ring.Volume(), -10000);
}

TEST(SoundVolume, EightBitSoundScalesAroundItsMiddle) {
    SoundRing ring(PcmFormat{1, 8000, 8}, 4);
    const uint8_t in[4] = {255, 0, 128, 138};
    ring.Write(0, in, 4);
    ring.SetVolume(-2000);
    ring.Start(false);
    uint8_t out[6];
    ring.Render(out, 6);
    // 8-bit samples are unsigned with silence at 128, so only the distance from 128 is scaled. 255
    // is 127 above, 12.7 rounds to 13, giving 141; 0 is 128 below, giving 115. The last two bytes
    // lie past the end of the ring and are 128, not 0.
    const uint8_t want[6] = {141, 115, 128, 129, 128, 128};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << i;
}
