// Memory surfaces: lock, fill, stretching and turning blits, colour keys.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/draw/Surface.h"
#include "surface_Pixels.h"

using namespace platform;

namespace {

// Writes four bytes at x * 4, so the surface must be 32 bits deep, and it must not be locked by
// the caller. A failed ASSERT returns from Put alone; the calling test runs on.
void Put(Surface& s, int x, int y, uint32_t p) {
    SurfaceLock lock;
    ASSERT_TRUE(s.Lock(&lock));
    std::memcpy(lock.bits + y * lock.pitch + x * 4, &p, 4);
    s.Unlock();
}

// A 4 x 2 source whose pixel is its coordinates: 0x00000yx0.
std::unique_ptr<MemorySurface> Numbered() {
    auto s = CreateMemorySurface(SurfaceKind::Offscreen, 4, 2);
    // Pixel (3, 1) becomes 0x100 | 0x30 = 0x130, so a value read after a blit tells which source
    // pixel it came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) Put(*s, x, y, static_cast<uint32_t>(y << 8 | x << 4));
    return s;
}

TEST(MemorySurface, LockGivesPitchDepthAndSize) {
    auto s = CreateMemorySurface(SurfaceKind::Offscreen, 10, 3);
    ASSERT_TRUE(s);
    SurfaceLock lock;
    ASSERT_TRUE(s->Lock(&lock));
    EXPECT_EQ(lock.pitch, 40);
    EXPECT_EQ(lock.width, 10);
    EXPECT_EQ(lock.height, 3);
    EXPECT_EQ(lock.bitsPerPixel, 32);
    SurfaceLock again;
    EXPECT_FALSE(s->Lock(&again)) << "locks do not nest";
    s->Unlock();
    EXPECT_TRUE(s->Lock(&again));
    s->Unlock();
}

TEST(MemorySurface, UnusableSizesAndDepthsAreRefused) {
    EXPECT_FALSE(CreateMemorySurface(SurfaceKind::Offscreen, 0, 10));
    EXPECT_FALSE(CreateMemorySurface(SurfaceKind::Offscreen, 10, -1));
    // At four bytes a pixel this is 40,000,000,000 bytes, and even the pixel count does not fit in
    // 32 bits.
    EXPECT_FALSE(CreateMemorySurface(SurfaceKind::Offscreen, 100000, 100000));
    EXPECT_FALSE(CreateMemorySurface(SurfaceKind::Offscreen, 10, 10, 24));
    EXPECT_TRUE(CreateMemorySurface(SurfaceKind::Overlay, 10, 10, 16));
}

TEST(MemorySurface, FillConvertsToTheDepth) {
    auto s32 = CreateMemorySurface(SurfaceKind::Offscreen, 3, 3);
    auto s16 = CreateMemorySurface(SurfaceKind::Offscreen, 3, 3, 16);
    ASSERT_TRUE(s32->Fill(0x123456));
    ASSERT_TRUE(s16->Fill(0xFF8040));
    EXPECT_EQ(At(*s32, 2, 2), 0x123456u);
    // Five bits of red, six of green and five of blue: 0xF800 | 0x0400 | 0x0008 = 0xFC08. The low
    // bits of each channel are dropped, not rounded.
    EXPECT_EQ(At(*s16, 1, 1), (0xFFu >> 3) << 11 | (0x80u >> 2) << 5 | 0x40u >> 3);
    // The right edge, 10, lies beyond the 3 pixel wide surface. The fill is cut to columns 1 and 2
    // of row 1 and still succeeds.
    DrawRect part{1, 1, 10, 2};
    ASSERT_TRUE(s32->Fill(0xABCDEF, &part));
    EXPECT_EQ(At(*s32, 1, 1), 0xABCDEFu);
    EXPECT_EQ(At(*s32, 2, 1), 0xABCDEFu);
    EXPECT_EQ(At(*s32, 0, 1), 0x123456u);
    EXPECT_EQ(At(*s32, 1, 2), 0x123456u);
}

TEST(SurfaceBlt, CopiesStretchesAndShrinks) {
    auto src = Numbered();
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, 8, 4);
    // Doubling in both directions: each source pixel covers a 2 x 2 block, so (1, 1) still shows
    // (0, 0) and (7, 3) shows (3, 1).
    ASSERT_TRUE(dst->Blt({0, 0, 8, 4}, *src, {0, 0, 4, 2}));
    EXPECT_EQ(At(*dst, 0, 0), 0x000u);
    EXPECT_EQ(At(*dst, 1, 1), 0x000u);
    EXPECT_EQ(At(*dst, 2, 0), 0x010u);
    EXPECT_EQ(At(*dst, 7, 3), 0x130u);
    // Halving picks source pixels without mixing them: columns 0 and 2 of row 0 survive, which
    // gives 0x000 and 0x020.
    ASSERT_TRUE(dst->Blt({0, 0, 2, 1}, *src, {0, 0, 4, 2}));
    EXPECT_EQ(At(*dst, 0, 0), 0x000u);
    EXPECT_EQ(At(*dst, 1, 0), 0x020u);
    // Same size with both rectangles away from the origin: (5, 2) takes source (2, 1) and (6, 2)
    // takes (3, 1).
    ASSERT_TRUE(dst->Blt({5, 2, 7, 3}, *src, {2, 1, 4, 2}));
    EXPECT_EQ(At(*dst, 5, 2), 0x120u);
    EXPECT_EQ(At(*dst, 6, 2), 0x130u);
}

TEST(SurfaceBlt, Rotate180MirrorsBothWays) {
    auto src = Numbered();
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, 4, 2);
    BltOptions turn;
    turn.rotate180 = true;
    ASSERT_TRUE(dst->Blt({0, 0, 4, 2}, *src, {0, 0, 4, 2}, turn));
    // The first pixel shows the source's last one, (3, 1) = 0x130.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*dst, x, y), static_cast<uint32_t>((1 - y) << 8 | (3 - x) << 4));
}

TEST(SurfaceBlt, OutsidePartsAreLeftOut) {
    auto src = Numbered();
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, 4, 2);
    dst->Fill(0xFFFFFF);
    // Destination hanging off the left: the visible part keeps the mapping.
    ASSERT_TRUE(dst->Blt({-2, 0, 2, 2}, *src, {0, 0, 4, 2}));
    // Column 0 is two pixels into a rectangle that starts at -2, so it shows source column 2.
    // Cutting the destination without moving the source along would give 0x000 here.
    EXPECT_EQ(At(*dst, 0, 0), 0x020u);
    EXPECT_EQ(At(*dst, 1, 1), 0x130u);
    EXPECT_EQ(At(*dst, 2, 0), 0xFFFFFFu);
    // A source beyond the surface: those pixels are not drawn.
    dst->Fill(0xFFFFFF);
    // Columns 2 to 5 are asked for but the source ends at 3. The blit still succeeds and leaves
    // the last two columns white.
    ASSERT_TRUE(dst->Blt({0, 0, 4, 2}, *src, {2, 0, 6, 2}));
    EXPECT_EQ(At(*dst, 0, 0), 0x020u);
    EXPECT_EQ(At(*dst, 1, 0), 0x030u);
    EXPECT_EQ(At(*dst, 2, 0), 0xFFFFFFu);
}

TEST(SurfaceBlt, RefusesMismatchedDepthSelfAndEmptyRects) {
    auto src = Numbered();
    auto dst16 = CreateMemorySurface(SurfaceKind::Offscreen, 4, 2, 16);
    // A blit does not convert between depths, although Fill does.
    EXPECT_FALSE(dst16->Blt({0, 0, 4, 2}, *src, {0, 0, 4, 2}));
    EXPECT_FALSE(src->Blt({0, 0, 4, 2}, *src, {0, 0, 4, 2}));
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, 4, 2);
    EXPECT_FALSE(dst->Blt({0, 0, 0, 2}, *src, {0, 0, 4, 2}));
    // The source's right edge, 1, is left of its left edge, 3; a reversed rectangle is refused
    // like an empty one.
    EXPECT_FALSE(dst->Blt({0, 0, 4, 2}, *src, {3, 0, 1, 2}));
    // Both surfaces stay usable.
    SurfaceLock lock;
    // This lock would fail if one of the refused blits had left the source locked.
    EXPECT_TRUE(src->Lock(&lock));
    src->Unlock();
}

TEST(SurfaceBlt, ColorKeyedIconLeavesTheKeyTransparent) {
    auto icon = CreateMemorySurface(SurfaceKind::Offscreen, 2, 1);
    Put(*icon, 0, 0, 0xFF00FF);
    Put(*icon, 1, 0, 0x00FF00);
    // The key belongs to the source surface, but it takes effect only in a blit whose options ask
    // for it. The first blit therefore keeps the blue under the key pixel, and the second, with
    // default options, overwrites it.
    icon->SetColorKey(0xFF00FF);
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, 2, 1);
    dst->Fill(0x0000FF);
    BltOptions keyed;
    keyed.sourceColorKey = true;
    ASSERT_TRUE(dst->Blt({0, 0, 2, 1}, *icon, {0, 0, 2, 1}, keyed));
    EXPECT_EQ(At(*dst, 0, 0), 0x0000FFu);
    EXPECT_EQ(At(*dst, 1, 0), 0x00FF00u);
    ASSERT_TRUE(dst->Blt({0, 0, 2, 1}, *icon, {0, 0, 2, 1}));
    EXPECT_EQ(At(*dst, 0, 0), 0xFF00FFu) << "without the flag the key is drawn";
}

}  // namespace
