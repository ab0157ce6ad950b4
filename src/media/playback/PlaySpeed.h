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
