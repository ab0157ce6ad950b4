/*
 * Applies one gain per axis to packed G-sensor samples.
 */
#include "media/playback/GSensorScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/avi/SideDataRecords.h"

int16_t ScaleGSensorValue(int16_t value, uint8_t gain) {
    // Gain 10 is a factor of 1.5: 101 becomes 151.5, cut to 151, and 1000 becomes 1500, limited to
    // 1024. Clamping precedes the cast because large gains exceed the int16_t range.
    double scaled = std::trunc((gain * 0.05 + 1.0) * value);
    return static_cast<int16_t>(std::clamp(scaled, -1024.0, 1024.0));
}

void ScaleGSensorSamples(const uint8_t* samples, uint32_t bytes, const uint8_t gain[3], uint8_t* out) {
    uint32_t count = bytes / sizeof(GSensorSample);
    for (uint32_t i = 0; i < count; ++i) {
        GSensorSample s;
        // Copying through a local avoids alignment demands on either buffer.
        std::memcpy(&s, samples + size_t(i) * sizeof s, sizeof s);
        s.x = ScaleGSensorValue(s.x, gain[0]);
        s.y = ScaleGSensorValue(s.y, gain[1]);
        s.z = ScaleGSensorValue(s.z, gain[2]);
        std::memcpy(out + size_t(i) * sizeof s, &s, sizeof s);
    }
}
