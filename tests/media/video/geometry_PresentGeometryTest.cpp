// Scaling and presentation rectangles by picture size, window and mode.

#include <gtest/gtest.h>

#include "media/video/PresentGeometry.h"

// GoogleTest finds this printer by argument-dependent lookup, so it stays out of the unnamed
// namespace below. Without it a failed rectangle comparison would print raw bytes instead of the
// four edges.
void PrintTo(const PresentRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Sizes are matched exactly and not by ratio: 1920x1080 gives 0 although 1280x720 and 640x360,
// also 16:9, have types of their own. Swapped sides (480x640) and an empty size give 0 too.
TEST(AspectTypeOf, KnownSizesAndOthers) {
    struct Case {
        int w, h;
        uint8_t type;
    };
    for (Case c : {Case{640, 480, 1}, Case{1280, 720, 2}, Case{1280, 480, 3}, Case{720, 480, 4}, Case{720, 576, 5},
                   Case{640, 390, 6}, Case{640, 360, 7}, Case{480, 640, 0}, Case{1920, 1080, 0}, Case{0, 0, 0}})
        EXPECT_EQ(AspectTypeOf(c.w, c.h), c.type) << c.w << "x" << c.h;
}

// The rectangle is where the picture belongs in view coordinates, while width and height are the
// size it is scaled to. The two part ways when the picture is smaller than its place: 640x480 in
// 1280x720 belongs in 960x720 but stays 640x480.
struct ScaleCase {
    const char* name;
    ScaleInput in;
    PresentRect rect;
    int width, height;
};

// Worked rows: 1280x720 in 640x480 gets the height 640 * 720 / 1280 = 360, and the 120 rows left
// over split into 60 above and 60 below. In the 400x480 window the height decides instead, so the
// width becomes 640 and the rectangle runs from -120 to 520, past both sides. For 720x576 in
// 700x500 the width 625 leaves 75, halved to 37 on each side, so 626 columns remain. Sizes of type
// 0 may grow, as 320x240 does to 480x360; the listed sizes do not.
TEST(FitScaling, Table) {
    const ScaleCase cases[] = {
        {"1280x720 in 640x480 is letterboxed", {{0, 0, 640, 480}, 1280, 720, false, 1920, 1080, 1920, 1080},
         {0, 60, 640, 420}, 640, 360},
        {"640x480 full screen on 1024x768", {{0, 0, 640, 480}, 640, 480, true, 1024, 768, 1024, 768},
         {0, 0, 640, 480}, 640, 480},
        {"two-view frame full screen on a narrower screen", {{0, 0, 1280, 480}, 1280, 480, true, 1024, 768, 1024, 768},
         {0, 0, 1280, 480}, 1024, 768},
        {"bounded by the surface", {{0, 0, 1920, 1080}, 1920, 1080, false, 1920, 1080, 1280, 720},
         {0, 0, 1920, 1080}, 1280, 720},
        {"full screen bounded by the surface", {{0, 0, 1280, 720}, 1280, 720, true, 1024, 768, 800, 600},
         {0, 0, 1280, 720}, 800, 600},
        {"640x480 in a wide window is pillarboxed", {{0, 0, 1280, 720}, 640, 480, false, 1920, 1080, 1920, 1080},
         {160, 0, 1120, 720}, 640, 480},
        {"640x480 in a narrow window widens R", {{0, 0, 400, 480}, 640, 480, false, 1920, 1080, 1920, 1080},
         {-120, 0, 520, 480}, 640, 480},
        {"720x480 in 640x480", {{0, 0, 640, 480}, 720, 480, false, 1920, 1080, 1920, 1080}, {0, 27, 640, 453},
         640, 426},
        {"720x576 in 700x500", {{0, 0, 700, 500}, 720, 576, false, 1920, 1080, 1920, 1080}, {37, 0, 663, 500},
         626, 500},
        {"other sizes fill R with their aspect", {{10, 20, 650, 500}, 352, 288, false, 1920, 1080, 1920, 1080},
         {37, 20, 623, 500}, 586, 480},
        {"320x240 in 640x360 is scaled up", {{0, 0, 640, 360}, 320, 240, false, 1920, 1080, 1920, 1080},
         {80, 0, 560, 360}, 480, 360},
        {"a wide other size is letterboxed", {{0, 0, 640, 480}, 800, 200, false, 1920, 1080, 1920, 1080},
         {0, 160, 640, 320}, 640, 160},
        {"an other size bounded by the surface", {{0, 0, 1920, 1440}, 320, 240, false, 1920, 1080, 1280, 720},
         {0, 0, 1920, 1440}, 1280, 720},
        {"an other size full screen keeps its own size", {{0, 0, 320, 240}, 320, 240, true, 1024, 768, 1280, 720},
         {0, 0, 320, 240}, 320, 240},
        {"empty view", {{0, 0, 0, 0}, 1280, 720, false, 1920, 1080, 1920, 1080}, {0, 0, 0, 0}, 0, 0},
    };
    for (const ScaleCase& c : cases) {
        ScaleFit fit = FitScaling(c.in);
        EXPECT_EQ(fit.rect, c.rect) << c.name;
        EXPECT_EQ(fit.width, c.width) << c.name;
        EXPECT_EQ(fit.height, c.height) << c.name;
    }
}

// The destination is in window coordinates and may start below zero; the source is the part of the
// scaled picture that is copied there.
struct PresentCase {
    const char* name;
    PresentInput in;
    PresentRect dest, source;
};

// Builds the input in the order the video output needs: FitScaling first, then its rectangle and
// scaled size handed on to PlanPresent. Screen and surface are both 1920x1080, so a window beyond
// that, such as 1920x1440, also meets the surface bound. Stretch keeps its default because it does
// not count in a window.
PresentInput Window(int w, int h, int pw, int ph, int mode = 0) {
    ScaleFit fit = FitScaling({{0, 0, w, h}, pw, ph, false, 1920, 1080, 1920, 1080});
    PresentInput in;
    in.window = {0, 0, w, h};
    in.screenWidth = 1920;
    in.screenHeight = 1080;
    in.source = fit.rect;
    in.scaledWidth = fit.width;
    in.scaledHeight = fit.height;
    in.aspectType = AspectTypeOf(pw, ph);
    in.displayMode = mode;
    return in;
}

// FitScaling gets the picture's own rectangle here, not the screen's, so fitting to the screen is
// left to PlanPresent. A picture larger than the screen takes the screen's size: 1280x480 on
// 1024x768 is scaled to 1024x768, which is why each of its two views is 512 columns wide in the
// table.
PresentInput FullScreen(int sw, int sh, int pw, int ph, int mode, uint8_t stretch) {
    ScaleFit fit = FitScaling({{0, 0, pw, ph}, pw, ph, true, sw, sh, sw, sh});
    PresentInput in;
    in.window = {0, 0, sw, sh};
    in.fullScreen = true;
    in.screenWidth = sw;
    in.screenHeight = sh;
    in.stretch = stretch;
    in.source = fit.rect;
    in.scaledWidth = fit.width;
    in.scaledHeight = fit.height;
    in.aspectType = AspectTypeOf(pw, ph);
    in.displayMode = mode;
    return in;
}

// With stretch 0 the aspect decides the destination: 640x480 on 1920x1080 becomes 1080 * 4 / 3 =
// 1440 wide, leaving 240 on each side, and the two-view 8:3 frame becomes 1920 * 3 / 8 = 720 high,
// leaving 180 above and below. One view of that frame counts as 4:3 again. With stretch 1 the
// destination is the whole screen.
TEST(PlanPresent, Table) {
    const PresentCase cases[] = {
        {"640x480 in 1024x768 is 630x480, centred", Window(1024, 768, 640, 480), {197, 144, 827, 624},
         {0, 0, 630, 480}},
        {"1280x720 in 800x600", Window(800, 600, 1280, 720), {0, 75, 800, 525}, {0, 0, 800, 450}},
        {"720x480 in 640x480 moves 5 right", Window(640, 480, 720, 480), {5, 27, 645, 453}, {0, 0, 640, 426}},
        {"720x576 in 800x700", Window(800, 700, 720, 576), {85, 110, 715, 590}, {0, 0, 630, 480}},
        {"640x360 in 1000x700", Window(1000, 700, 640, 360), {180, 170, 820, 530}, {0, 0, 640, 360}},
        {"320x240 in 640x360 is scaled and centred", Window(640, 360, 320, 240), {80, 0, 560, 360}, {0, 0, 480, 360}},
        {"352x288 in a large window: stretched from the surface", Window(1920, 1440, 352, 288),
         {80, 0, 1840, 1440}, {0, 0, 1760, 1080}},
        {"640x390 in 640x390 keeps the 16:9 rule", Window(640, 390, 640, 390), {-24, 0, 664, 390}, {0, 0, 688, 390}},
        {"two-view left half in 640x480", Window(640, 480, 1280, 480, 1), {-3, 0, 643, 480}, {0, 0, 319, 480}},
        {"two-view right half in 640x480", Window(640, 480, 1280, 480, 2), {-3, 0, 643, 480}, {320, 0, 640, 480}},
        {"1280x720 in a large window: the scaled picture, stretched", Window(1600, 900, 1280, 720),
         {0, 0, 1600, 900}, {0, 0, 1280, 720}},
        {"left view in a large window", Window(1600, 1000, 1280, 480, 1), {131, 0, 1469, 1000}, {0, 0, 640, 480}},
        {"right view in a large window", Window(1600, 1000, 1280, 480, 2), {131, 0, 1469, 1000},
         {640, 0, 1280, 480}},
        {"full screen left view on 1024x768", FullScreen(1024, 768, 1280, 480, 1, 1), {0, 0, 1024, 768},
         {0, 0, 512, 768}},
        {"full screen right view on 1024x768", FullScreen(1024, 768, 1280, 480, 2, 1), {0, 0, 1024, 768},
         {512, 0, 1024, 768}},
        {"full screen 640x480 stretched", FullScreen(1024, 768, 640, 480, 0, 1), {0, 0, 1024, 768},
         {0, 0, 640, 480}},
        {"full screen 640x480 kept 4:3 on 16:9", FullScreen(1920, 1080, 640, 480, 0, 0), {240, 0, 1680, 1080},
         {0, 0, 640, 480}},
        {"full screen 1280x720 kept 16:9 on 4:3", FullScreen(1024, 768, 1280, 720, 0, 0), {0, 96, 1024, 672},
         {0, 0, 1024, 768}},
        {"full screen two-view kept 8:3", FullScreen(1920, 1080, 1280, 480, 0, 0), {0, 180, 1920, 900},
         {0, 0, 1280, 480}},
        {"full screen one view kept 4:3", FullScreen(1920, 1080, 1280, 480, 1, 0), {240, 0, 1680, 1080},
         {0, 0, 640, 480}},
    };
    for (const PresentCase& c : cases) {
        // A fresh state for each row, so no row depends on the one before it.
        PresentState last;
        PresentPlan plan = PlanPresent(c.in, last);
        EXPECT_EQ(plan.dest, c.dest) << c.name;
        EXPECT_EQ(plan.source, c.source) << c.name;
    }
}

// PlanPresent writes the type and mode it planned for into the state passed in, so each change
// asks for one clearing and the same call repeated asks for none. The first call clears because
// the state holds nothing planned yet.
TEST(PlanPresent, ClearsTheViewWhenTypeOrModeChanges) {
    PresentState last;
    PresentInput in = Window(640, 480, 1280, 720);
    EXPECT_TRUE(PlanPresent(in, last).clearView);
    EXPECT_FALSE(PlanPresent(in, last).clearView);
    in.displayMode = 1;
    EXPECT_TRUE(PlanPresent(in, last).clearView);
    EXPECT_FALSE(PlanPresent(in, last).clearView);
    // The window input was built for 1280x720, which is type 2, so 1 is a real change.
    in.aspectType = 1;
    EXPECT_TRUE(PlanPresent(in, last).clearView);
}

TEST(PlanPresent, StretchCountsOnlyInFullScreen) {
    PresentState last;
    PresentInput in = Window(800, 600, 1280, 720);
    PresentPlan first = PlanPresent(in, last);
    in.stretch = 0;
    PresentPlan second = PlanPresent(in, last);
    EXPECT_FALSE(second.clearView);
    EXPECT_EQ(second.dest, first.dest);
    // The windowed call with stretch 0 must not reach the state; if it did, the full-screen call
    // below with stretch 1 would look like a change and clear the view.
    EXPECT_EQ(last.stretch, 1);

    PresentInput full = FullScreen(1024, 768, 1280, 720, 0, 1);
    PresentPlan a = PlanPresent(full, last);
    EXPECT_FALSE(a.clearView) << "same type, mode and stretch";
    full.stretch = 0;
    PresentPlan b = PlanPresent(full, last);
    EXPECT_TRUE(b.clearView);
    // Stretched, the picture covers all of 1024x768; keeping 16:9 it takes rows 96 to 672. The
    // bands this uncovers still hold the old picture, hence the clearing.
    EXPECT_NE(b.dest, a.dest);
    EXPECT_FALSE(PlanPresent(full, last).clearView);
}

}  // namespace
