// Icons drawn from their compiled-in images: the size chosen, and an icon
// static showing the volume icon over its background.
#include <gtest/gtest.h>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"
#include "resources/images/ImageResources.h"

using namespace platform;

TEST(IconDraw, TheImageNearestInSizeIsChosen) {
    RegisterCompiledImages();
    // 24 lies 8 away from both 16 and 32, and 40 lies 8 away from both 32 and 48; the larger image
    // is expected in each tie. Sizes beyond the ends, 1 and 100, get the smallest and largest
    // widths listed here.
    struct Case {
        int wanted, got;
    } cases[] = {{1, 16}, {16, 16}, {20, 16}, {24, 32}, {40, 48}, {100, 48}};
    for (const Case& c : cases) {
        Image image;
        std::vector<uint8_t> alpha;
        ASSERT_TRUE(LoadIconImage(LoadIcon(nullptr, MAKEINTRESOURCE(133)), c.wanted, &image, &alpha)) << c.wanted;
        EXPECT_EQ(image.width, c.got) << c.wanted;
        // The alpha plane holds one byte per pixel of the chosen image, not of the wanted size:
        // wanting 20 gives 16 * 16 = 256 bytes.
        EXPECT_EQ(alpha.size(), size_t(c.got) * size_t(c.got));
    }
    Image image;
    std::vector<uint8_t> alpha;
    EXPECT_FALSE(LoadIconImage(LoadIcon(nullptr, MAKEINTRESOURCE(9999)), 16, &image, &alpha));
    EXPECT_FALSE(LoadIconImage(nullptr, 16, &image, &alpha));
}

TEST(IconDraw, IconStaticShowsTheIconOverItsBackground) {
    headless::Session session;
    InitCommonControls();
    RegisterCompiledImages();
    HWND top = CreateWindowEx(0, "static", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 0, 0, 40, 40, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    // A static with SS_ICON takes its text as the icon's name, and "#191" means resource number
    // 191.
    HWND icon = CreateWindowEx(0, "static", "#191", WS_CHILD | WS_VISIBLE | SS_ICON, 4, 4, 16, 16, top, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(icon, nullptr);
    headless::Pump();
    // The background is sampled rather than written as a constant, so the later comparisons hold
    // whatever colour the control is painted with.
    const COLORREF background = headless::Pixel(icon, 0, 0);  // outside the loudspeaker
    EXPECT_EQ(headless::Pixel(icon, 15, 15), background);
    EXPECT_EQ(headless::Pixel(icon, 2, 8), RGB(0xD5, 0xD9, 0xE2));  // its body, fully covered
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawn += headless::Pixel(icon, x, y) != background;
    // More than 40 of the 256 pixels must differ, so a single matching body pixel is not enough to
    // pass.
    EXPECT_GT(drawn, 40);
    DestroyWindow(top);
}
