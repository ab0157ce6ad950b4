#include "media/video/ExifGpsBlock.h"

#include <cmath>

namespace {

class Writer {
public:
    explicit Writer(std::array<uint8_t, kExifGpsBlockSize>& out) : m_out(out) {}
    void Byte(uint8_t v) { m_out[m_at++] = v; }
    void Text(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) Byte(static_cast<uint8_t>(s[i]));
    }
    void U16(uint16_t v) {
        Byte(static_cast<uint8_t>(v));
        Byte(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Rational(uint32_t numerator, uint32_t denominator) {
        U32(numerator);
        U32(denominator);
    }
    // An IFD entry {tag, type, count, value or offset}.
    void Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        U16(tag);
        U16(type);
        U32(count);
        U32(value);
    }
    // An ASCII entry of one letter and its terminating zero, kept in place.
    void LetterEntry(uint16_t tag, char letter) {
        U16(tag);
        U16(kAscii);
        U32(2);
        Byte(static_cast<uint8_t>(letter));
        Byte(0);
        U16(0);
    }
    size_t At() const { return m_at; }

    static constexpr uint16_t kByte = 1, kAscii = 2, kLong = 4, kRational = 5;

private:
    std::array<uint8_t, kExifGpsBlockSize>& m_out;
    size_t m_at = 0;
};

// Magnitude in hundredths of an arc second, rounded, within the limit.
uint32_t ArcHundredths(double degrees, double limit) {
    double a = std::fabs(degrees);
    if (!std::isfinite(a)) a = 0;
    if (a > limit) a = limit;
    return static_cast<uint32_t>(std::lround(a * 360000.0));
}

void DegreesMinutesSeconds(Writer& w, double degrees, double limit) {
    uint32_t total = ArcHundredths(degrees, limit);
    w.Rational(total / 360000, 1);
    w.Rational(total / 6000 % 60, 1);
    w.Rational(total % 6000, 100);
}

}  // namespace

std::array<uint8_t, kExifGpsBlockSize> MakeExifGpsBlock(double latitude, double longitude, double speed) {
    std::array<uint8_t, kExifGpsBlockSize> block{};
    Writer w(block);
    w.Byte(0xFF);
    w.Byte(0xE1);
    w.Byte(0x00);
    w.Byte(0xB4);  // 180, big-endian like every JPEG length
    w.Text("Exif\0\0", 6);
    // TIFF header, little-endian; offsets count from here.
    w.Text("II", 2);
    w.U16(42);
    w.U32(8);
    // IFD0: only the GPS IFD pointer.
    w.U16(1);
    w.Entry(0x8825, Writer::kLong, 1, 26);
    w.U32(0);
    // GPS IFD at 26, its values at 116, 140 and 164.
    w.U16(7);
    w.Entry(0, Writer::kByte, 4, 0x00000202);  // version 2.2.0.0
    w.LetterEntry(1, latitude > 0 ? 'N' : 'S');
    w.Entry(2, Writer::kRational, 3, 116);
    w.LetterEntry(3, longitude > 0 ? 'E' : 'W');
    w.Entry(4, Writer::kRational, 3, 140);
    w.LetterEntry(12, 'K');
    w.Entry(13, Writer::kRational, 1, 164);
    w.U32(0);
    DegreesMinutesSeconds(w, latitude, 90.0);
    DegreesMinutesSeconds(w, longitude, 180.0);
    double tenths = std::isfinite(speed) && speed > 0 ? std::trunc(speed * 10.0) : 0.0;
    w.Rational(static_cast<uint32_t>(std::fmin(tenths, 4.0e9)), 10);
    return block;
}
