// xhtool settings / timezone: the settings sector's device settings and time zone.
#include <cstdio>
#include <cstdlib>

#include "Command.h"
#include "MaintDrive.h"
#include "card/CDiskSystem.h"

namespace {

// The whole text must be a number: "12x" fails because end stops at the x. Empty text needs its
// own test, since end would then point at the terminator. Numbers too large for long are clamped
// by strtol and fall outside the callers' limits. The output value is written even when the result
// is false.
bool ParseInt(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && value >= low && value <= high;
}

int RunSettings(const xhtool::Args& args) {
    std::string drive;
    if (args.size() != 8) return xhtool::kUsage;
    long v[7];
    // One low and high pair per value, in command-line order; value i comes from args[i + 1]
    // because args[0] is the target. For example, i = 4 reads args[5], GX, and accepts 1 to 20.
    const long limits[7][2] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 20}, {1, 20}, {1, 20}};
    for (int i = 0; i < 7; ++i)
        if (!ParseInt(args[i + 1], limits[i][0], limits[i][1], v[i])) {
            std::fprintf(stderr, "xhtool: bad value '%s'\n", args[i + 1].c_str());
            return 2;
        }
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    // The initializer is positional, so the argument order must match the field order of
    // DeviceSettings. The limits above keep each value within uint8_t.
    const DeviceSettings s{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                           static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3]),
                           static_cast<uint8_t>(v[4]), static_cast<uint8_t>(v[5]),
                           static_cast<uint8_t>(v[6])};
    CDiskSystem disk;
    const int result = disk.WriteDeviceSettings(drive, s);
    std::printf("result %d\n", result);
    return result == 0 ? 0 : 1;
}

int RunTimeZone(const xhtool::Args& args) {
    std::string drive;
    long hours = 0;
    if (args.size() != 2) return xhtool::kUsage;
    // These bounds are the range of int8_t, so the cast below loses nothing.
    if (!ParseInt(args[1], -128, 127, hours)) {
        std::fprintf(stderr, "xhtool: bad value '%s'\n", args[1].c_str());
        return 2;
    }
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    const int result = disk.SetTimeZone(drive, static_cast<int8_t>(hours));
    std::printf("result %d\n", result);
    // Any result from 0 up counts as success here, while the settings command accepts only 0.
    return result >= 0 ? 0 : 1;
}

const xhtool::Registration settings{
    "settings", "IMAGE_OR_DEVICE RES FPS TV MIC GX GY GZ",
    "writes the device settings (indexes 0/1: 720P/VGA, 30/15, NTSC/PAL, mic on/off; G-sensor 1-20)",
    &RunSettings};
const xhtool::Registration timezone{"timezone", "IMAGE_OR_DEVICE HOURS",
                                    "writes the time zone (hours from UTC)", &RunTimeZone};

}  // namespace
