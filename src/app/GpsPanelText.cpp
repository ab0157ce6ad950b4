/*
 * Turns GPS values into panel strings and an arrow index; longitude and latitude share one
 * formatter and differ only in their letters.
 */
#include "app/GpsPanelText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kMphPerKmh = 0.6214;

std::string FormatCoordinate(double degrees, const char* positive, const char* negative) {
    if (degrees == 0 || !std::isfinite(degrees)) return "-";
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    // Minutes as printed: a value just under the next degree must not show 60.0000.
    double minutes = std::round((a - whole) * 60 * 10000) / 10000;
    // Rounding can give a full 60: 59.9999999 becomes whole 59 and minutes 60.0000, carried here
    // to 60 and 0.0000.
    if (minutes >= 60) {
        ++whole;
        minutes -= 60;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%s %d\xC2\xB0%.4f", degrees > 0 ? positive : negative, whole, minutes);
    return text;
}

}  // namespace

std::string FormatLongitude(double degrees) { return FormatCoordinate(degrees, "E", "W"); }

std::string FormatLatitude(double degrees) { return FormatCoordinate(degrees, "N", "S"); }

std::string FormatSpeed(double kmh, bool mph, bool fix) {
    if (!fix) return "    -    ";
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f                   ", mph ? kmh * kMphPerKmh : kmh);
    return text;
}

int HeadingArrowIndex(double heading) {
    if (!std::isfinite(heading)) return 0;
    double h = std::fmod(heading, 360.0);
    if (h < 0) h += 360.0;
    // Adding half a sector centres each one: 30 gives 52.5 / 45, so 1. From 337.5 up the quotient
    // reaches 8, which the modulo wraps to 0.
    return static_cast<int>(std::floor((h + 22.5) / 45.0)) % 8;
}
