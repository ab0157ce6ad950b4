// GDI drawing onto a surface through a device context.

#include <gtest/gtest.h>

#include "platform/draw/SurfaceDC.h"
#include "platform/gui/core/Gdi.h"
#include "surface_Pixels.h"

using namespace platform;

namespace {

TEST(SurfaceDC, DrawingLandsInTheSurface) {
    auto surface = CreateMemorySurface(SurfaceKind::Offscreen, 20, 10);
    ASSERT_TRUE(surface->Fill(0x0000FF));
    {
        // The inner block destroys the context before At locks the surface to read the result.
        SurfaceDC dc(*surface);
        ASSERT_NE(dc.Get(), nullptr);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        // FillRect leaves out the right and bottom edges, so (9, 3) is the last green pixel and
        // (10, 3) keeps the blue.
        RECT r{5, 2, 10, 4};
        FillRect(dc.Get(), &r, green);
        DeleteObject(green);
    }
    EXPECT_EQ(At(*surface, 5, 2), 0x00FF00u);
    EXPECT_EQ(At(*surface, 9, 3), 0x00FF00u);
    EXPECT_EQ(At(*surface, 10, 3), 0x0000FFu) << "the rest is kept";
    EXPECT_EQ(At(*surface, 0, 0), 0x0000FFu);
}

TEST(SurfaceDC, SixteenBitOrLockedSurfaceGivesNoContext) {
    auto s16 = CreateMemorySurface(SurfaceKind::Offscreen, 4, 4, 16);
    // The temporary context lasts only to the end of the statement, so nothing is held when the
    // next surface is tried.
    EXPECT_EQ(SurfaceDC(*s16).Get(), nullptr);
    auto s32 = CreateMemorySurface(SurfaceKind::Offscreen, 4, 4);
    SurfaceLock lock;
    ASSERT_TRUE(s32->Lock(&lock));
    EXPECT_EQ(SurfaceDC(*s32).Get(), nullptr);
    s32->Unlock();
}

}  // namespace
