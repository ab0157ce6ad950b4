// The overlay step of the controller: the speed label over the picture and
// the snapshot request carried out on the next frame drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "media/engine/SpeedLabel.h"
#include "media/engine/XHCtrl.h"
#include "platform/draw/Surface.h"
#include "platform/gui/headless/Headless.h"
#include "support/TestSupport.h"

namespace {

// Checks the speed label by drawing it on memory surfaces and reading the pixels back. Picture
// owns a surface filled with one grey and finds the bounding box of a colour; since that grey is
// neither the label's green nor the outline's black, a search finds only what the overlay drew.
// The Overlay fixture passes the picture's size to the controller and then draws once. Label
// positions are checked as ranges, because the shape of the first letter decides where its ink
// starts inside the text box.
constexpr uint32_t kGreen = 0x00FF00;

class Picture {
public:
    Picture(int width, int height, uint32_t fill = 0x404040)
        : m_surface(std::make_unique<CDDS7Ctx>(platform::CreateMemorySurface(platform::SurfaceKind::Offscreen, width,
                                                                              height))),
          m_width(width),
          m_height(height) {
        m_surface->Fill(fill);
    }
    CDDS7Ctx& surface() { return *m_surface; }
    uint32_t At(int x, int y) {
        uint8_t* bits = nullptr;
        int pitch = 0;
        // Each read locks and unlocks the surface by itself, so callers must not hold a lock of
        // their own. Rows are found through the pitch, which may be larger than width * 4.
        m_surface->Lock(&bits, &pitch);
        uint32_t pixel = 0;
        std::memcpy(&pixel, bits + y * pitch + x * 4, 4);
        m_surface->Unlock();
        // Drops the top byte, which is not part of the colour, so results compare directly with
        // constants such as kGreen.
        return pixel & 0x00FFFFFF;
    }
    // The box of the pixels of that colour: left, top, right, bottom (-1 when none).
    std::vector<int> Box(uint32_t colour) {
        // The start values make the first match set all four edges, and r stays -1 if nothing
        // matches. Edges are inclusive: a single pixel at (5, 7) gives 5, 7, 5, 7.
        int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) == colour) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        return r < 0 ? std::vector<int>{-1, -1, -1, -1} : std::vector<int>{l, t, r, b};
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::unique_ptr<CDDS7Ctx> m_surface;
    int m_width, m_height;
};

class Overlay : public ::testing::Test {
protected:
    // Draws the label of the speed index on a picture filling the surface.
    void Draw(Picture& picture, int labelIndex, int displayMode = 0) {
        // Sizes and mode are set anew on every draw, but rotation is not: a test that turns it on
        // keeps it for its later draws.
        m_ctrl.SetSurfaceSize(uint32_t(picture.width()), uint32_t(picture.height()));
        m_ctrl.SetPictureSize(uint32_t(picture.width()), uint32_t(picture.height()));
        m_ctrl.SetDisplayMode(displayMode);
        _frame_t frame{};
        m_ctrl.DrawOverlay(0, picture.surface(), frame, labelIndex, picture.width(), picture.height());
    }

    platform::headless::Session m_session;
    XHCtrl m_ctrl;
};

}  // namespace

TEST(SpeedLabel, SpeedIndexGivesItsLabel) {
    const char* expected[] = {"X1/5", "X1/4", "X1/3", "X1/2", "X1", "X2", "X3", "X4", "X5"};
    for (int speed = 0; speed < 9; ++speed) {
        EXPECT_STREQ(SpeedLabelText(SpeedLabelIndexOf(speed)), expected[speed]) << speed;
        // Speed 4 is normal speed: it has a text, "X1", but the label is not shown.
        EXPECT_EQ(SpeedLabelShown(SpeedLabelIndexOf(speed)), speed != 4) << speed;
    }
    // Speeds run from 0 to 8; one past the end falls back to label index 1. Index 0, by contrast,
    // has no text at all.
    EXPECT_EQ(SpeedLabelIndexOf(9), 1);
    EXPECT_EQ(SpeedLabelText(0), nullptr);
    EXPECT_FALSE(SpeedLabelShown(0));
    EXPECT_FALSE(SpeedLabelShown(10));
}

TEST_F(Overlay, NormalSpeedDrawsNothingAndOtherSpeedsDrawTheGreenLabel) {
    Picture normal(1280, 720);
    Draw(normal, SpeedLabelIndexOf(4));
    // Box reports -1 on all four sides when the colour is missing, so looking at the left edge is
    // enough.
    EXPECT_EQ(normal.Box(kGreen)[0], -1);
    EXPECT_EQ(normal.Box(0x000000)[0], -1);

    Picture slowest(1280, 720);
    Draw(slowest, SpeedLabelIndexOf(0));
    const std::vector<int> green = slowest.Box(kGreen);
    ASSERT_NE(green[0], -1);
    // Upper right corner: from 60 pixels left of the edge, from y 16 on.
    EXPECT_GE(green[0], 1280 - 60);
    EXPECT_LE(green[0], 1280 - 60 + 6);
    EXPECT_GE(green[1], 16);
    EXPECT_LE(green[1], 16 + 12);
    // Black outline around it, one pixel out.
    const std::vector<int> black = slowest.Box(0x000000);
    // The outline is drawn around the green, so its box starts one pixel further left and one
    // further up.
    EXPECT_EQ(black[0], green[0] - 1);
    EXPECT_EQ(black[1], green[1] - 1);
}

TEST_F(Overlay, LabelPlaceFollowsSurfaceSizeAndDisplayMode) {
    // The rows at heights 479 and 480 pin the step at which the top margin grows from 4 to 16. In
    // mode 1 the label is placed against the middle of the surface: 1280 / 2 - 60 = 580.
    struct Case {
        int width, height, mode;
        int left, top;  // where the text box starts
    } cases[] = {
        {352, 288, 0, 352 - 60, 4},
        {640, 479, 0, 640 - 60, 4},
        {640, 480, 0, 640 - 60, 16},
        {1280, 480, 1, 640 - 60, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        Picture placed(c.width, c.height);
        Draw(placed, SpeedLabelIndexOf(8), c.mode);  // "X5"
        const std::vector<int> black = placed.Box(0x000000);
        ASSERT_NE(black[0], -1);
        // The outline reaches one pixel past the text's own box.
        EXPECT_GE(black[0], c.left - 1);
        EXPECT_LE(black[0], c.left + 4);
        EXPECT_GE(black[1], c.top - 1);
        EXPECT_LE(black[1], c.top + 12);
    }
}

TEST_F(Overlay, RotatedLabelIsTheUprightOneTurnedAboutThePictureCentre) {
    Picture upright(800, 600), turned(800, 600);
    // The upright picture has to come first, as SetRotate stays in effect on the shared
    // controller.
    Draw(upright, SpeedLabelIndexOf(0));
    m_ctrl.SetRotate(1);
    Draw(turned, SpeedLabelIndexOf(0));
    const std::vector<int> green = turned.Box(kGreen);
    ASSERT_NE(green[0], -1);
    // The upright label starts at x 740 or later, and 799 - 740 = 59, so the turned one must end
    // left of 60.
    EXPECT_LT(green[2], 60);        // near the opposite corner: lower left
    EXPECT_GT(green[3], 600 - 40);
    // A half turn swaps pixel (x, y) with (799 - x, 599 - y), so (0, 0) must match (799, 599).
    // ASSERT stops at the first difference instead of reporting up to 480000 of them.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(turned.At(x, y), upright.At(799 - x, 599 - y)) << x << "," << y;
}
