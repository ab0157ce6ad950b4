#pragma once
// The nine playback speeds: index 0 (slowest) to 8 (fastest), 4 normal.
// Media time multiplied by the factor gives play time.

constexpr int kSpeedCount = 9;
constexpr int kNormalSpeed = 4;

inline double SpeedFactor(int index) {
    // Index 6 is 0.33, not a third: the pacing relies on that value.
    static constexpr double kFactors[kSpeedCount] = {5.0, 4.0, 3.0, 2.0, 1.0, 0.5, 0.33, 0.25, 0.2};
    return index >= 0 && index < kSpeedCount ? kFactors[index] : 1.0;
}

// The queue scale: 1 up to normal speed, up to 5 at the fastest.
inline int QueueScale(int index) { return index > 3 ? index - 3 : 1; }

// Frames the reader passes over after each one it reads, so that a fast
// speed reads no more frames than it shows: trunc(1 / f) - 1 from normal
// speed up (1 to 4 above it), none at the slow speeds.
inline int SpeedSkip(int index) { return index >= kNormalSpeed ? int(1.0 / SpeedFactor(index)) - 1 : 0; }
