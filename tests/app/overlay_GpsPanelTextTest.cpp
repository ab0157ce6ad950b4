// The GPS panel's texts and the heading arrow's picture for one GPS value.
#include <gtest/gtest.h>

#include <limits>

#include "app/GpsPanelText.h"

TEST(GpsPanelText, CoordinatesAsWholeDegreesAndDecimalMinutes) {
    struct Case {
        double longitude, latitude;
        const char* lon;
        const char* lat;
    };
    // Only an exact 0.0 gives "-"; -0.00000000001 still gets its letter and zeros. 12.9999999999
    // leaves 59.999999994 minutes, which four decimals would round to 60.0000, so the degree goes
    // up to 13. Each text is split after \xB0 because a hex escape would take the digits behind it
    // as its own.
    const Case cases[] = {
        {121.0 + 30.5 / 60, 25.0 + 3.25 / 60, "E 121\xC2\xB0" "30.5000", "N 25\xC2\xB0" "3.2500"},
        {-(73.0 + 59.1234 / 60), -(33.5), "W 73\xC2\xB0" "59.1234", "S 33\xC2\xB0" "30.0000"},
        {0.0, 0.0, "-", "-"},
        // A value a hair under the next degree does not show 60 minutes.
        {12.9999999999, -0.00000000001, "E 13\xC2\xB0" "0.0000", "S 0\xC2\xB0" "0.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLongitude(c.longitude), c.lon) << c.longitude;
        EXPECT_EQ(FormatLatitude(c.latitude), c.lat) << c.latitude;
    }
}

TEST(GpsPanelText, SpeedInKmhOrMphAndNoFix) {
    EXPECT_EQ(FormatSpeed(100, false, true), "100.0                   ");
    // 100 km/h times 0.6214 is 62.1; the trailing blanks are part of the expected text.
    EXPECT_EQ(FormatSpeed(100, true, true), "62.1                   ");
    EXPECT_EQ(FormatSpeed(5.25, false, true), "5.2                   ");
    // Without a fix neither the speed nor the unit matters.
    EXPECT_EQ(FormatSpeed(0, false, false), "    -    ");
    EXPECT_EQ(FormatSpeed(40, true, false), "    -    ");
}

// Each picture covers the 45 degrees centred on its direction.
TEST(GpsPanelText, HeadingSectorsAreCentredOnTheirDirection) {
    // A sector owns its lower edge: 22.5 is already 1, and 337.5 wraps to 0. Headings outside 0 to
    // 360 are brought back first, so 405 counts as 45 and -45 as 315.
    const std::pair<double, int> cases[] = {
        {0, 0},      {22.4, 0},   {22.5, 1},  {45, 1},     {44.9, 1},   {67.4, 1},   {67.5, 2},
        {90, 2},     {135, 3},    {180, 4},   {225, 5},    {270, 6},    {315, 7},    {337.4, 7},
        {337.5, 0},  {350, 0},    {359.99, 0}, {360, 0},   {405, 1},    {-45, 7},    {-0.1, 0},
    };
    for (const auto& [heading, index] : cases) EXPECT_EQ(HeadingArrowIndex(heading), index) << heading;
    EXPECT_EQ(HeadingArrowIndex(std::numeric_limits<double>::quiet_NaN()), 0);
}
