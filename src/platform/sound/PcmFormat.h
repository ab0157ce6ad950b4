#pragma once
// The linear PCM a sound buffer plays.

#include <cstdint>

namespace platform {

struct PcmFormat {
    uint16_t channels = 1;
    uint32_t rate = 8080;        // frames per second
    uint16_t bitsPerSample = 16;  // 8 (unsigned) or 16 (signed little-endian)

    uint32_t BlockAlign() const { return bitsPerSample / 8u * channels; }
    uint32_t BytesPerSecond() const { return BlockAlign() * rate; }
    uint8_t SilenceByte() const { return bitsPerSample == 8 ? 0x80 : 0x00; }
    bool IsValid() const {
        return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000 &&
               (bitsPerSample == 8 || bitsPerSample == 16);
    }
};

// Volume in hundredths of a decibel: 0 is full, kVolumeMin is silence.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;

// The factor 10^(volume/2000); exactly 0 at kVolumeMin.
double VolumeGain(int32_t volume);

}  // namespace platform
