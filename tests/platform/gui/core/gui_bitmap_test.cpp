// BMP files at their own size (written here and by ImageMagick), hostile
// files, resources by id, and image lists with masks.

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "GuiFixture.h"
#include "support/TestSupport.h"

using namespace guitest;
using testsupport::TempDir;

namespace {

class Bitmaps : public GuiTest {};

// BMP fields are little-endian. The bytes are overwritten in place, so the vector must already
// reach past at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}
// Lowest byte first, so 40 becomes 28 00 00 00 in hex; the vector must already hold at + 3.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP file; pixel(x, y) gives the COLORREF of the picture's top-down row y.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, bool topDown, COLORREF (*pixel)(int, int)) {
    int palette = bpp == 8 ? 256 : 0;
    // Rows are padded to whole groups of 32 bits. Three pixels at 24 bits are 72 bits; (72 + 31) /
    // 32 = 3 groups, or 12 bytes, of which 9 are pixels.
    size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    // The file header takes 14 bytes, the info header 40 and each palette entry 4, so pixels start
    // at 54, or at 1078 with the 256 greys.
    size_t offset = 14 + 40 + palette * 4;
    // The zero fill also supplies what is not written below: no compression, the row padding and
    // the fourth byte of 32-bit pixels.
    std::vector<uint8_t> b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    // A negative height marks rows stored from the top down; a height of -3 is written as
    // 0xFFFFFFFD.
    Put32(b, 22, static_cast<uint32_t>(topDown ? -h : h));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint16_t>(bpp));
    for (int i = 0; i < palette; ++i) {  // a grey ramp, index = level
        b[54 + i * 4] = b[55 + i * 4] = b[56 + i * 4] = static_cast<uint8_t>(i);
    }
    for (int y = 0; y < h; ++y) {
        // Without topDown the last row comes first in the file: with h = 2, y = 0 is written as
        // the second stored row.
        size_t row = offset + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            COLORREF c = pixel(x, y);
            if (bpp == 8) {
                // The palette is a grey ramp, so the red level serves as the index. This holds
                // just for pixel functions that return equal red, green and blue.
                b[row + x] = GetRValue(c);
            } else {
                size_t at = row + x * (bpp / 8);
                // The file keeps blue, green, red, the reverse of the argument order of RGB.
                b[at] = GetBValue(c);
                b[at + 1] = GetGValue(c);
                b[at + 2] = GetRValue(c);
            }
        }
    }
    return b;
}

// Red follows x and green follows y, so swapped axes or flipped rows show up as wrong colours.
// Both stay within a byte up to x = 25 and y = 12; the larger picture below is compared at (3, 2).
COLORREF Pattern(int x, int y) { return RGB(10 * x, 20 * y, 200); }
COLORREF Grey(int x, int y) { return RGB(x * 30 + y, x * 30 + y, x * 30 + y); }

// The colour at (x, y) of a bitmap, through a memory DC.
COLORREF Probe(HBITMAP bmp, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    COLORREF c = GetPixel(dc, x, y);
    // The old object goes back before the DC is deleted, so bmp is no longer selected anywhere and
    // the caller can delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

SIZE SizeOf(HBITMAP bmp) {
    BITMAP bm;
    GetObject(bmp, sizeof bm, &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

TEST_F(Bitmaps, FilesLoadAtTheirOwnSize) {
    TempDir dir;
    struct Case {
        int w, h, bpp;
        bool topDown;
        COLORREF (*pixel)(int, int);
    };
    // Besides depth and row order, the widths matter: 3 and 5 pixels at 24 bits and 7 at 8 bits
    // leave rows of 9, 15 and 7 bytes that need padding, while the 32-bit rows need none.
    const Case cases[] = {
        {3, 2, 24, false, Pattern},  // rows padded to four bytes
        {5, 3, 24, true, Pattern},
        {4, 4, 32, false, Pattern},
        {7, 2, 8, false, Grey},
    };
    for (const Case& c : cases) {
        // Both 24-bit cases use the same file name; the second overwrites the first, which has
        // been loaded and checked by then.
        std::string name = std::to_string(c.bpp);
        name.append(".bmp");
        std::string path = (dir / name).string();
        testsupport::WriteFile(path, MakeBmp(c.w, c.h, c.bpp, c.topDown, c.pixel));
        // A width and height of 0 without a default-size flag ask for the size stored in the file.
        HBITMAP bmp = reinterpret_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(bmp, nullptr) << path;
        EXPECT_EQ(SizeOf(bmp).cx, c.w);
        EXPECT_EQ(SizeOf(bmp).cy, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) EXPECT_EQ(Probe(bmp, x, y), c.pixel(x, y)) << c.bpp << " " << x << "," << y;
        DeleteObject(bmp);
    }
}

TEST_F(Bitmaps, ImageMagickFilesLoad) {
    if (!testsupport::HaveProgram("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    TempDir dir;
    struct Case {
        const char* type;
        const char* name;
    };
    for (Case k : {Case{"-type truecolor", "BMP3:"}, Case{"-type truecoloralpha", "BMP:"}}) {
        std::string path = (dir / "im.bmp").string();
        // The single orange point sits off both axes of the 6 by 4 picture: upside down it would
        // appear at row 2, mirrored at column 1.
        std::vector<std::string> argv{"convert", "-size", "6x4", "xc:#102030", "-fill", "#FF8000", "-draw", "point 4,1"};
        std::string type = k.type;
        // The option and its value must be separate arguments, so "-type truecolor" is split at
        // the space.
        argv.push_back(type.substr(0, type.find(' ')));
        argv.push_back(type.substr(type.find(' ') + 1));
        // The prefix before the path tells ImageMagick which BMP format to write.
        argv.push_back(std::string(k.name) + path);
        auto r = testsupport::Run(argv);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        HBITMAP bmp = reinterpret_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(bmp, nullptr) << k.name;
        EXPECT_EQ(SizeOf(bmp).cx, 6);
        EXPECT_EQ(SizeOf(bmp).cy, 4);
        EXPECT_EQ(Probe(bmp, 0, 0), RGB(0x10, 0x20, 0x30)) << k.name;
        EXPECT_EQ(Probe(bmp, 4, 1), RGB(0xFF, 0x80, 0x00)) << k.name;
        DeleteObject(bmp);
    }
}

TEST_F(Bitmaps, SkinPathsUseBackslashesRelativeToTheWorkingFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "UI");
    testsupport::WriteFile(dir / "UI" / "bg.bmp", MakeBmp(8, 6, 24, false, Pattern));
    // The working folder belongs to the whole process. It is put back before the first fatal
    // check, so a failure cannot leave later tests in the temporary folder.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    HBITMAP bmp = reinterpret_cast<HBITMAP>(LoadImage(nullptr, "UI\\bg.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    HBITMAP missing = reinterpret_cast<HBITMAP>(LoadImage(nullptr, "UI\\Stop.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    std::filesystem::current_path(cwd);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(SizeOf(bmp).cx, 8);
    EXPECT_EQ(missing, nullptr);
    DeleteObject(bmp);
}

TEST_F(Bitmaps, BadFilesGiveNoBitmap) {
    std::vector<uint8_t> good = MakeBmp(4, 4, 24, false, Pattern);
    struct Case {
        const char* name;
        void (*spoil)(std::vector<uint8_t>&);
    };
    // Each entry damages one thing in a valid 102-byte file: 54 bytes of headers and four rows of
    // 12. These rows have no padding, so cutting 5 bytes loses real pixels. The numbers passed to
    // Put16 and Put32 are header offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 28
    // bit depth, 30 compression.
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(20); }},
        {"truncated pixels", [](std::vector<uint8_t>& b) { b.resize(b.size() - 5); }},
        {"huge width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"zero height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0); }},
        {"bit depth 7", [](std::vector<uint8_t>& b) { Put16(b, 28, 7); }},
        {"run-length compressed", [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
        {"header size past the end", [](std::vector<uint8_t>& b) { Put32(b, 14, 0x10000); }},
        {"not a BMP", [](std::vector<uint8_t>& b) { b[0] = 'P'; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so the damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        Image img;
        std::string error;
        // The decoder is called directly because the test also wants its error text, which a null
        // bitmap handle could not carry.
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), &img, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(Bitmaps, ResourcesLoadByIdWithOrWithoutFileHeader) {
    // Static, so the bytes outlive the test body; registration is given a bare pointer and a size.
    static const std::vector<uint8_t> file = MakeBmp(45, 24, 24, false, Pattern);
    // Skipping the 14-byte file header leaves the info header and pixels, the form in which bitmap
    // resources are usually stored.
    static const std::vector<uint8_t> dib(file.begin() + 14, file.end());
    RegisterResource(RT_BITMAP, 149, file.data(), file.size());
    RegisterResource(RT_BITMAP, 150, dib.data(), dib.size());
    for (UINT id : {149u, 150u}) {
        CBitmap bmp;
        ASSERT_TRUE(bmp.LoadBitmap(id)) << id;
        BITMAP bm;
        bmp.GetBitmap(&bm);
        EXPECT_EQ(bm.bmWidth, 45);
        EXPECT_EQ(bm.bmHeight, 24);
        EXPECT_EQ(Probe(bmp, 3, 2), Pattern(3, 2));
    }
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(151)), nullptr);
}

TEST_F(Bitmaps, ImageListsDrawByIndexWithTheirMask) {
    // The strip holds three 4 by 4 images with red levels 50, 100 and 150, each with a
    // key-coloured pixel in its top left corner.
    static const std::vector<uint8_t> strip = MakeBmp(12, 4, 24, false, [](int x, int y) {
        if (x % 4 == 0 && y == 0) return RGB(255, 0, 255);  // the key colour
        return RGB(50 * (x / 4 + 1), 0, 0);
    });
    RegisterResource(RT_BITMAP, 500, strip.data(), strip.size());
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(500));
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 1));
    // Add answers with the index of the first new image, 0 here, although one call adds all three:
    // 12 / 4 = 3.
    EXPECT_EQ(list.Add(&bmp, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, 4);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    target.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 255, 0));
    // Image 1 is the one with red 100. Its corner is masked and lands on (2, 2), which keeps the
    // green; its next pixel lands on (3, 2). (1, 1) lies outside the drawn area.
    list.Draw(&dc, 1, CPoint(2, 2), ILD_TRANSPARENT);
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 255, 0));  // masked
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(100, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 255, 0));
    // target is destroyed before dc, as it was declared later, so it must be deselected while both
    // still exist.
    dc.SelectObject(old);
}
