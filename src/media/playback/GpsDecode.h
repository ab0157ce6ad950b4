#pragma once
// Decoding of the recorder's GPS records into the program's GPS points.
// Inside the program a position is in signed decimal degrees whatever the
// record's status letter, so the panel, the map and the snapshots share
// one unit.

#include <cstdint>
#include <vector>

#include "media/avi/FrameDescriptor.h"
#include "media/avi/SideDataRecords.h"

// i + f / 10^d.
double GpsFieldValue(uint32_t integerPart, uint32_t fraction, uint8_t digits);
// ddmm.mmmm (dddmm.mmmm) to degrees; positive for 'N' and 'E', negative for
// any other letter.
double NmeaToDegrees(uint16_t integerPart, uint16_t fraction, uint8_t digits, char hemisphere);
// Knots to km/h.
double KnotsToKmh(uint16_t integerPart, uint8_t fraction, uint8_t digits);

// Applies one record to the working point: 'A' (NMEA form, negative for
// 'S' and 'W'), 'V' (no fix, position kept), 'B' (decimal degrees as
// stored, no sign) and 'C' (NMEA form, signed by NmeaToDegrees); any other
// status leaves the point as it was.
void DecodeGpsRecord(const CardGpsRecord& record, _GpsValEntry& working);

// Decodes every whole 32-byte record of a GPS block, appending a copy of
// the working point after each one.
void AppendGpsPoints(const uint8_t* data, uint32_t size, _GpsValEntry& working,
                     std::vector<_GpsValEntry>& points);
