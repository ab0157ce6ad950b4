// The blit's fast paths (row copies, no key test without a key, repeated
// rows) give exactly the pixels of a plain pixel-by-pixel blit through the
// row and column maps, for every size, turn and key.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "platform/draw/Surface.h"

using namespace platform;

namespace {

// One blit to check. Rectangles are left, top, right, bottom with the last two exclusive, so {30,
// 20, 670, 380} is 640 by 360, and they may reach past their surface.
struct Case {
    const char* name;
    int depth;
    int srcWidth, srcHeight;
    DrawRect srcRect;
    int dstWidth, dstHeight;
    DrawRect dstRect;
    bool rotate;
    bool keyed;
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Copies the rows while the surface is locked, including whatever the pitch adds to a row.
std::vector<uint8_t> Bytes(Surface& s) {
    SurfaceLock lock;
    EXPECT_TRUE(s.Lock(&lock));
    std::vector<uint8_t> out(lock.bits, lock.bits + static_cast<size_t>(lock.pitch) * lock.height);
    s.Unlock();
    return out;
}

// Fills the surface with repeatable noise. With keyEvery at 3, pixels where x + y divides by 3 get
// the key, which makes diagonal stripes; 0 leaves the key out.
void FillNoise(Surface& s, uint32_t seed, uint32_t key, int keyEvery) {
    SurfaceLock lock;
    ASSERT_TRUE(s.Lock(&lock));
    std::mt19937 random(seed);
    const int bytes = lock.bitsPerPixel / 8;
    for (int y = 0; y < lock.height; ++y)
        for (int x = 0; x < lock.width; ++x) {
            // Drawn even where the key replaces it, so the other pixels do not depend on keyEvery.
            uint32_t p = random();
            if (keyEvery && (x + y) % keyEvery == 0) p = key;
            std::memcpy(lock.bits + y * lock.pitch + x * bytes, &p, static_cast<size_t>(bytes));
        }
    s.Unlock();
}

// The pixel-by-pixel blit the fast paths must match.
void PlainBlt(std::vector<uint8_t>& dst, int dstPitch, int dstWidth, int dstHeight, const DrawRect& dstRect,
              const std::vector<uint8_t>& src, int srcPitch, int srcWidth, int srcHeight, const DrawRect& srcRect,
              int bytes, bool rotate, bool keyed, uint32_t key) {
    // Maps a destination offset to a source row or column, rounding down, or gives -1 outside the
    // surface. Going from 200 to 800 columns, offset 5 gives 1, so column 1, or 200 - 1 - 1 = 198
    // when turned. With a source rectangle starting at -20 at equal size, offsets 0 to 19 give -1
    // and those pixels stay as they were.
    auto source = [&](int i, int dstSize, int start, int size, int limit) {
        int64_t offset = static_cast<int64_t>(i) * size / dstSize;
        int s = rotate ? start + size - 1 - static_cast<int>(offset) : start + static_cast<int>(offset);
        return s >= 0 && s < limit ? s : -1;
    };
    // The loop is clipped to the surface, but offsets still count from the rectangle's own edge:
    // with top at -30, row 0 has offset 30, so clipping does not shift the picture.
    for (int y = std::max(0, dstRect.top); y < std::min(dstHeight, dstRect.bottom); ++y) {
        const int sy = source(y - dstRect.top, dstRect.Height(), srcRect.top, srcRect.Height(), srcHeight);
        if (sy < 0) continue;
        for (int x = std::max(0, dstRect.left); x < std::min(dstWidth, dstRect.right); ++x) {
            const int sx = source(x - dstRect.left, dstRect.Width(), srcRect.left, srcRect.Width(), srcWidth);
            if (sx < 0) continue;
            uint32_t p = 0;
            std::memcpy(&p, &src[static_cast<size_t>(sy) * srcPitch + sx * bytes], static_cast<size_t>(bytes));
            // The top byte of a 32-bit pixel is noise here and takes no part in the key test.
            if (keyed && (p & 0x00FFFFFF) == key) continue;
            std::memcpy(&dst[static_cast<size_t>(y) * dstPitch + x * bytes], &p, static_cast<size_t>(bytes));
        }
    }
}

class BltIdentity : public ::testing::TestWithParam<Case> {};

TEST_P(BltIdentity, MatchesThePlainBlit) {
    const Case c = GetParam();
    auto src = CreateMemorySurface(SurfaceKind::Offscreen, c.srcWidth, c.srcHeight, c.depth);
    auto dst = CreateMemorySurface(SurfaceKind::Offscreen, c.dstWidth, c.dstHeight, c.depth);
    ASSERT_TRUE(src && dst);
    const uint32_t keyRgb = 0x00FF00FF;
    // The surface takes its key as RGB, while the noise and the plain blit need it as a pixel of
    // this depth.
    const uint32_t key = PixelForDepth(keyRgb, c.depth);
    FillNoise(*src, 1, key, 3);
    // Another seed than the source, so a pixel wrongly copied or wrongly skipped shows up.
    FillNoise(*dst, 2, 0, 0);
    src->SetColorKey(keyRgb);
    // Taken before the real blit, because the plain one must start from the same destination
    // pixels.
    std::vector<uint8_t> expected = Bytes(*dst);
    const int bytes = c.depth / 8;
    // The pitch is passed as width times pixel size, so the comparison relies on memory surfaces
    // having no padding between rows: 320 pixels of 16 bits make 640 bytes.
    PlainBlt(expected, c.dstWidth * bytes, c.dstWidth, c.dstHeight, c.dstRect, Bytes(*src), c.srcWidth * bytes,
             c.srcWidth, c.srcHeight, c.srcRect, bytes, c.rotate, c.keyed, key);
    BltOptions options;
    options.rotate180 = c.rotate;
    options.sourceColorKey = c.keyed;
    ASSERT_TRUE(dst->Blt(c.dstRect, *src, c.srcRect, options));
    // Compared as a bool, so a failure does not print the contents of both vectors.
    EXPECT_TRUE(Bytes(*dst) == expected);
}

// The sizes cover equal, enlarged, shrunk and uneven ratios, with rectangles past either surface.
// NothingInside lies wholly outside the destination: the blit must still return true and change
// nothing. The names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    SizesTurnsKeys, BltIdentity,
    ::testing::Values(Case{"SameSize32", 32, 640, 360, {0, 0, 640, 360}, 640, 360, {0, 0, 640, 360}, false, false},
                      Case{"SameSizeOffset32", 32, 640, 360, {0, 0, 640, 360}, 700, 400, {30, 20, 670, 380}, false,
                           false},
                      Case{"SameSize16", 16, 320, 240, {0, 0, 320, 240}, 320, 240, {0, 0, 320, 240}, false, false},
                      Case{"SameSizeTurned", 32, 320, 180, {0, 0, 320, 180}, 320, 180, {0, 0, 320, 180}, true, false},
                      Case{"SameSizeKeyed", 32, 320, 180, {0, 0, 320, 180}, 320, 180, {0, 0, 320, 180}, false, true},
                      Case{"Enlarged", 32, 400, 150, {0, 0, 400, 150}, 800, 300, {0, 0, 800, 300}, false, false},
                      Case{"EnlargedTurnedKeyed16", 16, 200, 75, {0, 0, 200, 75}, 800, 300, {0, 0, 800, 300}, true,
                           true},
                      Case{"OneViewOfTwo", 32, 800, 300, {400, 0, 800, 300}, 800, 300, {0, 0, 800, 300}, false,
                           false},
                      Case{"Shrunk", 32, 1280, 720, {0, 0, 1280, 720}, 640, 360, {0, 0, 640, 360}, false, false},
                      Case{"OddRatioKeyed", 32, 333, 177, {5, 3, 333, 177}, 500, 260, {7, 9, 451, 250}, false, true},
                      Case{"ClippedByTheDestination", 32, 300, 200, {0, 0, 300, 200}, 200, 150, {-50, -30, 250, 170},
                           false, false},
                      Case{"SourceRectPastTheSurface", 32, 100, 80, {-20, -10, 120, 90}, 140, 100, {0, 0, 140, 100},
                           false, false},
                      Case{"SourceRectPastTheSurfaceTurned16", 16, 100, 80, {-20, -10, 120, 90}, 140, 100,
                           {0, 0, 140, 100}, true, false},
                      Case{"NothingInside", 32, 50, 50, {0, 0, 50, 50}, 50, 50, {60, 60, 100, 100}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
