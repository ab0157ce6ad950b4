// A rectangle of a surface used as a surface: where its lock points, what
// it refuses, and what it reports written to a window.

#include <gtest/gtest.h>

#include "platform/draw/PrimarySurface.h"
#include "platform/draw/SurfaceArea.h"
#include "surface_Pixels.h"

using namespace platform;

namespace {

// A window that keeps the rectangles reported changed.
class RecordingWindow : public MemoryWindow {
public:
    using MemoryWindow::MemoryWindow;
    // The rectangle is stored before the base class does its own unlock, so the window behaves as
    // usual. Empty rectangles are kept too; the test has to tell them apart from real reports.
    void UnlockClient(const DrawRect& changed) override {
        reported.push_back(changed);
        MemoryWindow::UnlockClient(changed);
    }
    std::vector<DrawRect> reported;
};

TEST(SurfaceArea, LockStartsAtTheAreaWithThePitchOfTheWhole) {
    auto whole = CreateMemorySurface(SurfaceKind::Offscreen, 10, 6);
    whole->Fill(0x0000FF);
    // The right and bottom edges are exclusive: 7 - 3 = 4 pixels wide and 5 - 2 = 3 high. The
    // pitch stays that of the whole, 10 * 4 = 40 bytes, because the next row of the area is a full
    // row of the whole further on.
    SurfaceArea area(*whole, {3, 2, 7, 5});
    SurfaceLock lock;
    ASSERT_TRUE(area.Lock(&lock));
    EXPECT_EQ(lock.width, 4);
    EXPECT_EQ(lock.height, 3);
    EXPECT_EQ(lock.pitch, 40);
    EXPECT_EQ(lock.bitsPerPixel, 32);
    SurfaceLock again;
    EXPECT_FALSE(whole->Lock(&again)) << "the whole is locked with it";
    area.Unlock();
    ASSERT_TRUE(area.Fill(0x00FF00));
    EXPECT_EQ(At(*whole, 3, 2), 0x00FF00u);
    // (6, 4) is the last pixel inside; the three checks after it look one step beyond the right,
    // bottom and left edges.
    EXPECT_EQ(At(*whole, 6, 4), 0x00FF00u);
    EXPECT_EQ(At(*whole, 7, 4), 0x0000FFu);
    EXPECT_EQ(At(*whole, 3, 5), 0x0000FFu);
    EXPECT_EQ(At(*whole, 2, 2), 0x0000FFu);
}

TEST(SurfaceArea, AreasBeyondTheWholeOrNotOfThirtyTwoBitsAreRefused) {
    auto whole = CreateMemorySurface(SurfaceKind::Offscreen, 10, 6);
    auto shallow = CreateMemorySurface(SurfaceKind::Offscreen, 10, 6, 16);
    struct Case {
        const char* name;
        Surface* surface;
        DrawRect area;
    } cases[] = {
        {"past the right edge", whole.get(), {5, 0, 11, 6}},
        {"above the top", whole.get(), {0, -1, 4, 3}},
        {"empty", whole.get(), {4, 4, 4, 6}},
        {"16 bits", shallow.get(), {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceArea area(*c.surface, c.area);
        SurfaceLock lock;
        EXPECT_FALSE(area.Lock(&lock));
        // A refused area must not keep its surface locked, since locks do not nest and this one
        // would then fail.
        EXPECT_TRUE(c.surface->Lock(&lock)) << "the whole is left unlocked";
        c.surface->Unlock();
    }
}

TEST(SurfaceArea, AreaOfAWindowIsReportedWrittenOnceWhenItGoes) {
    RecordingWindow window(20, 10, 1920, 1080);
    Clipper clipper;
    clipper.SetWindow(&window);
    PrimarySurface primary;
    primary.SetClipper(&clipper);
    const uint32_t red = 0xFF0000;
    {
        SurfaceArea area(primary, {2, 3, 12, 8});
        // Two lock and unlock rounds show that the report is not made for each unlock.
        for (int pass = 0; pass < 2; ++pass) {
            SurfaceLock lock;
            ASSERT_TRUE(area.Lock(&lock));
            // One row plus four bytes is pixel (1, 1) of the area, so (2 + 1, 3 + 1) = (3, 4) of
            // the window.
            std::memcpy(lock.bits + lock.pitch + 4, &red, 4);
            area.Unlock();
        }
        for (const DrawRect& r : window.reported) EXPECT_TRUE(r.Empty()) << "nothing reported while drawing";
        window.reported.clear();
    }
    // The block above destroyed the area, which made this one report. It covers the whole area,
    // not just the pixel written.
    ASSERT_EQ(window.reported.size(), 1u);
    EXPECT_EQ(window.reported[0], (DrawRect{2, 3, 12, 8}));
    EXPECT_EQ(window.Pixel(3, 4), red);
    EXPECT_EQ(window.Pixel(2, 3), 0u);

    window.reported.clear();
    { SurfaceArea unused(primary, {2, 3, 12, 8}); }
    EXPECT_TRUE(window.reported.empty()) << "an area never locked reports nothing";
}

}  // namespace
