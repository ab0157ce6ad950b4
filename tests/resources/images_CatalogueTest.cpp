// Every bitmap and icon the windows load: present, at the size the windows
// are laid out for, with the frames and see-through colours they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Window.h"
#include "resources/images/ImageResources.h"

using namespace platform;

namespace {

// The width is that of the whole strip, so one frame is width / frames: 180 with 4 frames gives
// 45.
struct Catalogued {
    unsigned id;
    int width;
    int height;
    int frames;  // side by side: 4 for buttons, 8 for the row images
};

constexpr Catalogued kBitmaps[] = {
    {148, 800, 600, 1},  {149, 180, 24, 4},   {151, 184, 18, 4},   {152, 180, 24, 4},   {153, 180, 24, 4},
    {154, 180, 24, 4},   {155, 104, 18, 4},   {159, 180, 24, 4},   {160, 180, 24, 4},   {161, 180, 24, 4},
    {162, 180, 24, 4},   {165, 128, 16, 8},   {177, 96, 16, 4},    {178, 96, 16, 4},    {179, 96, 16, 4},
    {189, 180, 24, 4},   {190, 100, 13, 1},   {191, 100, 13, 1},   {192, 9, 13, 1},     {194, 9, 13, 1},
    {195, 96, 24, 4},    {196, 96, 24, 4},    {198, 96, 24, 4},    {199, 108, 32, 1},   {200, 36, 24, 1},
    {201, 36, 24, 1},    {202, 144, 14, 4},   {203, 144, 14, 4},   {204, 96, 24, 4},    {223, 200, 39, 1},
    {224, 96, 24, 4},    {246, 96, 24, 4},    {247, 24, 24, 1},    {248, 24, 24, 1},    {249, 24, 24, 1},
    {250, 24, 24, 1},    {251, 24, 24, 1},    {252, 24, 24, 1},    {253, 24, 24, 1},    {254, 24, 24, 1},
    {255, 24, 24, 1},    {256, 96, 24, 4},    {257, 96, 24, 4},    {258, 96, 24, 4},    {341, 640, 11, 1},
    {342, 848, 11, 1},   {343, 1280, 11, 1},  {344, 640, 11, 1},   {345, 848, 11, 1},   {346, 1280, 11, 1},
    {347, 11, 11, 1},    {348, 11, 11, 1},    {1005, 180, 24, 4},
};

// Bitmaps of the bottom toolbar and of the top band, which must carry the
// skin's own colour where they sit.
constexpr unsigned kToolbarStrips[] = {149, 152, 153, 154, 159, 160, 161, 162, 189, 195, 196, 198, 204, 246, 256, 257, 258, 1005};
// Kept apart from the toolbar strips because their corner is compared with the skin's top row
// instead of its bottom band.
constexpr unsigned kTopBandStrips[] = {151, 155, 177, 178, 179, 202, 203};

// Keeps each loaded handle until TearDown, so the image references that Load returns can be used
// together for the whole test.
class Images : public ::testing::Test {
protected:
    void SetUp() override { RegisterCompiledImages(); }
    void TearDown() override {
        for (HBITMAP b : m_loaded) DeleteObject(b);
    }
    const Image& Load(unsigned id) {
        HBITMAP b = LoadBitmap(nullptr, MAKEINTRESOURCE(id));
        EXPECT_NE(b, nullptr) << "bitmap " << id;
        // Stands in for a bitmap that did not load: the failure is already recorded, and the
        // caller still gets a valid reference of size zero.
        static const Image empty;
        if (!b) return empty;
        m_loaded.push_back(b);
        return *BitmapImage(b);
    }

private:
    std::vector<HBITMAP> m_loaded;
};

// Weighted brightness from 0 to 255; the weights add up to 1000. Orange 0xFF8000 gives (255 * 299
// + 128 * 587) / 1000 = 151.
int Luma(uint32_t p) { return (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000; }

int BrightestIn(const Image& img, int x0, int width) {
    int best = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < x0 + width; ++x) best = std::max(best, Luma(img.At(x, y)));
    return best;
}

// Frame a starts at column a * width. The frames are compared row by row because the rows of one
// frame are not adjacent in memory.
bool FramesEqual(const Image& img, int a, int b, int width) {
    for (int y = 0; y < img.height; ++y)
        if (std::memcmp(img.Row(y) + a * width, img.Row(y) + b * width, width * sizeof(uint32_t)) != 0) return false;
    return true;
}

// Where the skin puts the bottom band and the top band (800 x 600 picture:
// the bottom half lands at the window's bottom, the volume slider row).
constexpr int kBandRow = 580;
constexpr int kTopRow = 10;

}  // namespace

TEST_F(Images, EveryCataloguedBitmapLoadsAtItsSize) {
    for (const Catalogued& c : kBitmaps) {
        const Image& img = Load(c.id);
        EXPECT_EQ(img.width, c.width) << "bitmap " << c.id;
        EXPECT_EQ(img.height, c.height) << "bitmap " << c.id;
        // A remainder would shift every later frame, since the frame width is found by whole
        // division.
        EXPECT_EQ(img.width % c.frames, 0) << "bitmap " << c.id;
    }
}

TEST_F(Images, ResourcesAreBmpFilesTheFileReaderAccepts) {
    for (const Catalogued& c : kBitmaps) {
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindResourceBytes(RT_BITMAP, c.id, &data, &size)) << c.id;
        Image img;
        std::string error;
        ASSERT_TRUE(DecodeBmp(data, size, &img, &error)) << c.id << ": " << error;
        // The bit count lies 14 bytes into the info header, which follows the 14-byte file header:
        // 14 + 14 = 28.
        EXPECT_EQ(data[28], 24) << "bitmap " << c.id << " is not 24-bit";
    }
}

TEST_F(Images, ButtonStatesAreFourDistinctFramesAndDisabledIsDimmer) {
    for (const Catalogued& c : kBitmaps) {
        if (c.frames != 4) continue;
        const Image& img = Load(c.id);
        const int w = img.width / 4;
        // Compares each pair once, six per strip, so a state copied from another one is found
        // wherever it sits.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_FALSE(FramesEqual(img, a, b, w)) << c.id << " frames " << a << ", " << b;
        // Frame 3 is the disabled state and must stay more than 60 levels below frame 0 at its
        // brightest; frame 1, the hover state, may equal frame 0 but not be darker.
        EXPECT_LT(BrightestIn(img, 3 * w, w) + 60, BrightestIn(img, 0, w)) << "bitmap " << c.id;
        EXPECT_GE(BrightestIn(img, w, w), BrightestIn(img, 0, w)) << "hover of " << c.id << " is not lit";
    }
}

TEST_F(Images, FramesCarryTheBandColourOfTheSkinBehindThem) {
    const Image& skin = Load(148);
    // Both colours are read from the skin itself, so a recoloured skin requires the strips to
    // follow it.
    const uint32_t band = skin.At(160, kBandRow);
    const uint32_t top = skin.At(300, kTopRow);
    for (unsigned id : kToolbarStrips) {
        const Image& img = Load(id);
        // Takes the top-left pixel of each frame, at columns 0, 45, 90 and 135 for a strip 180
        // wide.
        for (int f = 0; f < 4; ++f) EXPECT_EQ(img.At(f * img.width / 4, 0), band) << "bitmap " << id << " frame " << f;
    }
    // Only the first frame's corner is compared for these strips.
    for (unsigned id : kTopBandStrips) EXPECT_EQ(Load(id).At(0, 0), top) << "bitmap " << id;
    // The stretched middle strips of the skin are plain across and down.
    for (int x = 400; x < 480; ++x) {
        EXPECT_EQ(skin.At(x, kTopRow), top);
        EXPECT_EQ(skin.At(x, kBandRow), band);
    }
    // Column 4 must have one colour from row 40 to 539; stretching it downwards would otherwise
    // smear a pattern.
    for (int y = 40; y < 540; ++y) EXPECT_EQ(skin.At(4, y), skin.At(4, 300)) << y;
}

TEST_F(Images, SeeThroughColoursAreWhereTheControlsLookForThem) {
    // Logo: pure red around the mark, and the mark itself never pure red.
    const Image& logo = Load(199);
    EXPECT_EQ(logo.At(0, 0), 0xFF0000u);
    // The last pixel of the 108 x 32 logo, so two opposite corners are covered.
    EXPECT_EQ(logo.At(107, 31), 0xFF0000u);
    int marked = 0;
    // The comparison adds 1 for each pixel that isn't the key colour.
    for (uint32_t p : logo.pixels) marked += p != 0xFF0000u;
    EXPECT_GT(marked, 300);
    // Slider thumbs and the volume channel: their top-left pixel is the key,
    // the middle is not; the volume key is the toolbar colour it sits on.
    for (unsigned id : {190u, 191u, 192u, 194u, 347u, 348u}) {
        const Image& img = Load(id);
        // A centre in the key colour would make the middle of the control see-through.
        EXPECT_NE(img.At(img.width / 2, img.height / 2), img.At(0, 0)) << "bitmap " << id;
    }
    const uint32_t band = Load(148).At(160, kBandRow);
    for (unsigned id : {190u, 191u, 192u, 194u}) EXPECT_EQ(Load(id).At(0, 0), band) << "bitmap " << id;
    // Row images: black is see-through; each used image has a picture.
    const Image& rows = Load(165);
    // The strip has room for eight images, but only the first six are checked for a picture.
    for (int i = 0; i < 6; ++i) {
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += rows.At(i * 16 + x, y) != 0;
        EXPECT_GT(drawn, 40) << "row image " << i;
        // A frame has 16 * 16 = 256 pixels, so fewer means that at least one is left see-through.
        EXPECT_LT(drawn, 256) << "row image " << i;
    }
}

TEST_F(Images, CompassNeedlesPointTheirWayAndTheFixIconIsOrange) {
    // Index 0 north ... 7 north-west: the reddest pixels lie in that direction.
    const int dx[] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Rows count downwards, so north is -1 here.
    const int dy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int i = 0; i < 8; ++i) {
        // Relies on the eight needles having consecutive numbers, 248 for north up to 255 for
        // north-west.
        const Image& img = Load(248 + i);
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                uint32_t p = img.At(x, y);
                // Adds up how far each strongly red pixel lies from the centre (12, 12), and
                // counts those pixels in n.
                if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110) sx += x - 12, sy += y - 12, ++n;
            }
        ASSERT_GT(n, 5) << "arrow " << i;
        // Comparing the sum with n asks whether the average offset exceeds one pixel: with n = 40,
        // a sum of 100 gives 1, -100 gives -1, and 30 counts as centred and gives 0.
        EXPECT_EQ((sx > n) - (sx < -n), dx[i]) << "arrow " << i;
        EXPECT_EQ((sy > n) - (sy < -n), dy[i]) << "arrow " << i;
    }
    auto orange = [](const Image& img) {
        int n = 0;
        // Counts exact matches only, so a slightly different orange is not counted.
        for (uint32_t p : img.pixels) n += p == 0xFF8000u;
        return n;
    };
    EXPECT_GT(orange(Load(200)), 20);
    EXPECT_EQ(orange(Load(201)), 0);
}

TEST(Icons, IconFilesHoldTheirSizesWithAlpha) {
    RegisterCompiledImages();
    struct Want {
        unsigned id;
        std::set<int> sizes;
    };
    // Icon 191 is not bitmap 191: resources are looked up by type as well as number.
    for (const Want& want : {Want{133, {16, 32, 48}}, Want{191, {16}}}) {
        const uint8_t* d = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindResourceBytes(RT_ICON, want.id, &d, &size)) << want.id;
        ASSERT_GE(size, 6u);
        // Icon files store numbers low byte first. These readers check no bounds, so the offsets
        // must lie within the resource.
        auto u16 = [&](size_t at) { return d[at] | (d[at + 1] << 8); };
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
        ASSERT_EQ(u16(2), 1) << "not an icon file";
        std::set<int> found;
        for (int i = 0; i < u16(4); ++i) {
            // The directory starts after a 6-byte header with 16 bytes per entry: entry 2 is at 6
            // + 32 = 38.
            const size_t e = 6 + 16 * i;
            // The width has a single byte, in which the format writes 256 as 0.
            const int s = d[e] ? d[e] : 256;
            const uint32_t length = u32(e + 8), offset = u32(e + 12);
            // Widened before adding, so on a 64-bit build a huge offset and length can't wrap
            // round and pass.
            ASSERT_LE(static_cast<size_t>(offset) + length, size);
            const uint8_t* dib = d + offset;
            EXPECT_EQ(static_cast<int>(u32(offset + 4)), s);
            EXPECT_EQ(static_cast<int>(u32(offset + 8)), 2 * s);  // colour and mask
            EXPECT_EQ(dib[14], 32);
            // The mask has one bit per pixel with rows padded to 4 bytes: 16 pixels take 4 bytes,
            // 48 take 8.
            const size_t and_stride = ((s + 31) / 32) * 4;
            // Header, colour pixels and mask must fill the entry exactly: for size 16 that is 40 +
            // 1024 + 64 = 1128 bytes.
            EXPECT_EQ(length, 40 + static_cast<size_t>(s) * s * 4 + and_stride * s);
            // Rows bottom up, BGRA: the corner is clear, the middle covered.
            auto alpha = [&](int x, int y) { return dib[40 + (static_cast<size_t>(s - 1 - y) * s + x) * 4 + 3]; };
            // For size 16 the top row is stored last, so this reads byte 40 + 15 * 16 * 4 + 3 =
            // 1003 of the image.
            EXPECT_EQ(alpha(0, 0), 0) << want.id << " at " << s;
            EXPECT_EQ(alpha(s / 2 - 1, s / 2), 255) << want.id << " at " << s;
            found.insert(s);
        }
        // Comparing whole sets catches a missing size as well as an extra one.
        EXPECT_EQ(found, want.sizes) << "icon " << want.id;
    }
}
