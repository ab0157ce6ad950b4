#pragma once
// Scaling of the recorder's G-sensor samples by the axis gains the
// recorder stored with them.

#include <cstdint>

// trunc((gain x 0.05 + 1) x value), limited to -1024 ... 1024.
int16_t ScaleGSensorValue(int16_t value, uint8_t gain);

// Scales every whole 8-byte sample of `bytes` into `out` (as many bytes;
// an incomplete tail is left as it is in `out`).
void ScaleGSensorSamples(const uint8_t* samples, uint32_t bytes, const uint8_t gain[3], uint8_t* out);
