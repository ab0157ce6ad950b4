/*
 * Turns packed GPS records into points, one for each whole record. The status letter decides how
 * the fields are read, and the result goes into a working point that the caller owns. Because that
 * point persists between records and calls, a record without a position repeats the last
 * coordinates in its appended copy.
 */
#include "media/playback/GpsDecode.h"

#include <cstring>

// The digit count preserves leading zeros of the fraction: 52 with fraction 75 and 3 digits is 52
// + 75 / 1000 = 52.075.
double GpsFieldValue(uint32_t integerPart, uint32_t fraction, uint8_t digits) {
    // Stepwise in double: a hostile digit count must not overflow an integer.
    double scale = 1.0;
    for (uint8_t i = 0; i < digits; ++i) scale *= 10.0;
    return integerPart + fraction / scale;
}

namespace {

double NmeaMagnitude(uint16_t integerPart, uint16_t fraction, uint8_t digits) {
    // The first division is an integer one: 4807 with fraction 38 and 3 digits gives 48 degrees
    // plus 7.038 / 60, about 48.1173.
    return integerPart / 100 + GpsFieldValue(integerPart % 100, fraction, digits) / 60.0;
}

}  // namespace

double NmeaToDegrees(uint16_t integerPart, uint16_t fraction, uint8_t digits, char hemisphere) {
    double degrees = NmeaMagnitude(integerPart, fraction, digits);
    return hemisphere == 'N' || hemisphere == 'E' ? degrees : -degrees;
}

double KnotsToKmh(uint16_t integerPart, uint8_t fraction, uint8_t digits) {
    return GpsFieldValue(integerPart, fraction, digits) * 1.852;
}

void DecodeGpsRecord(const CardGpsRecord& r, _GpsValEntry& working) {
    switch (r.status) {
    case 'A': {
        // An unknown letter counts as positive here, whereas NmeaToDegrees, used for 'C', makes it
        // negative.
        auto sign = [](char h) { return h == 'S' || h == 'W' ? -1.0 : 1.0; };
        working.frameIndex = r.frameIndex;
        working.valid = 1;
        working.latitude = sign(r.latHemisphere) * NmeaMagnitude(r.latInt, r.latFrac, r.latDigits);
        working.longitude = sign(r.lonHemisphere) * NmeaMagnitude(r.lonInt, r.lonFrac, r.lonDigits);
        // Only 'A' converts its speed from knots; 'B' and 'C' take the stored value unconverted.
        working.speed = KnotsToKmh(r.speedInt, r.speedFrac, r.speedDigits);
        working.heading = r.heading;
        break;
    }
    // Speed and heading also keep their earlier values, so readers must check valid first.
    case 'V':
        working.frameIndex = r.frameIndex;
        working.valid = 0;
        break;
    case 'B':
        working.frameIndex = r.frameIndex;
        working.valid = 1;
        working.latitude = GpsFieldValue(r.latInt, r.latFrac, r.latDigits);
        working.longitude = GpsFieldValue(r.lonInt, r.lonFrac, r.lonDigits);
        working.speed = GpsFieldValue(r.speedInt, r.speedFrac, r.speedDigits);
        working.heading = r.heading;
        break;
    case 'C':
        working.frameIndex = r.frameIndex;
        working.valid = 1;
        working.latitude = NmeaToDegrees(r.latInt, r.latFrac, r.latDigits, r.latHemisphere);
        working.longitude = NmeaToDegrees(r.lonInt, r.lonFrac, r.lonDigits, r.lonHemisphere);
        working.speed = GpsFieldValue(r.speedInt, r.speedFrac, r.speedDigits);
        working.heading = r.heading;
        break;
    // Even the frame index stays, so AppendGpsPoints adds an exact duplicate of the previous
    // point.
    default:
        break;
    }
}

void AppendGpsPoints(const uint8_t* data, uint32_t size, _GpsValEntry& working,
                     std::vector<_GpsValEntry>& points) {
    if (!data) return;
    uint32_t count = size / sizeof(CardGpsRecord);
    points.reserve(points.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        CardGpsRecord record;
        std::memcpy(&record, data + size_t(i) * sizeof record, sizeof record);
        DecodeGpsRecord(record, working);
        points.push_back(working);
    }
}
