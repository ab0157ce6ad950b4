// Text: placement of DrawText by the bounding box of the drawn pixels, the
// measuring flags, prefixes, clipping and the interface languages. No test
// depends on the exact pixels of a glyph.

#include <cstring>

#include "GuiFixture.h"

using namespace guitest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white 32-bit bitmap with its own DC and font, set up for black Arial text without a
// background. Tests draw into it and then ask Ink where pixels changed, so Clear is needed between
// two drawings that are measured separately.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(w, h, 1, 32, nullptr);
        SelectObject(dc, bmp);
        Clear();
        LOGFONT lf;
        // A negative height asks for a character height of 16 pixels; a positive one would mean
        // the whole line cell.
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "Arial");
        font = CreateFontIndirect(&lf);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~Canvas() {
        // Deleting the DC first releases the bitmap and the font, which can then be deleted
        // without selecting the old objects back.
        DeleteDC(dc);
        DeleteObject(bmp);
        DeleteObject(font);
    }
    void Clear() {
        RECT r{0, 0, width, height};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Bounding box of every pixel that is not white (empty when none).
    RECT Ink(COLORREF background = kWhite) const {
        // The box starts inside out, so the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (GetPixel(dc, x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        // Any inked pixel makes right at least 1, so 0 means that none was found and the
        // inside-out start value must not escape.
        if (box.right == 0) box = RECT{};
        return box;
    }
    int width, height;
    HDC dc;
    HBITMAP bmp;
    HFONT font;
};

// The tests measure drawn text through Canvas::Ink or compare it with the measuring calls, with
// bounds and tolerances instead of fixed glyph shapes.
class Text : public GuiTest {};

}  // namespace

TEST_F(Text, DrawTextPlacesTheTextByItsFlags) {
    struct Case {
        const char* name;
        UINT format;
        int centerX, centerY;  // expected centre of the ink, -1 = not checked
        int left, right, top, bottom;  // bounds the ink must keep inside
    };
    const Case cases[] = {
        {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE, -1, -1, 0, 60, 0, 22},
        {"centre", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 100, 30, 60, 140, 18, 42},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, -1, -1, 140, 200, 38, 60},
    };
    Canvas c(200, 60);
    for (const Case& k : cases) {
        c.Clear();
        RECT r{0, 0, 200, 60};
        DrawText(c.dc, "Hello", -1, &r, k.format);
        RECT ink = c.Ink();
        ASSERT_FALSE(IsRectEmpty(&ink)) << k.name;
        EXPECT_GE(ink.left, k.left) << k.name;
        EXPECT_LE(ink.right, k.right) << k.name;
        EXPECT_GE(ink.top, k.top) << k.name;
        EXPECT_LE(ink.bottom, k.bottom) << k.name;
        if (k.centerX >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, k.centerX, 3) << k.name;
            // The vertical tolerance is wider because DrawText centres the whole line, while
            // "Hello" has no descender and its ink does not fill the line evenly.
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, k.centerY, 5) << k.name;
        }
    }
    // Left aligned text starts at the rectangle, right aligned ends at it.
    c.Clear();
    RECT r{0, 0, 200, 60};
    DrawText(c.dc, "Hello", -1, &r, DT_LEFT | DT_SINGLELINE);
    EXPECT_LE(c.Ink().left, 2);
    c.Clear();
    DrawText(c.dc, "Hello", -1, &r, DT_RIGHT | DT_SINGLELINE);
    EXPECT_GE(c.Ink().right, 197);
}

TEST_F(Text, CalcRectMeasuresLinesAndWordBreaks) {
    Canvas c(200, 200);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_GE(tm.tmHeight, 16);
    EXPECT_LE(tm.tmHeight, 24);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

    SIZE extent;
    GetTextExtentPoint32(c.dc, "Recording", -1, &extent);
    // An empty rectangle away from zero: DT_CALCRECT draws nothing, and the width and height must
    // come out as differences from its left and top.
    RECT one{10, 10, 10, 10};
    EXPECT_EQ(DrawText(c.dc, "Recording", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(one.right - one.left, extent.cx);
    EXPECT_EQ(one.bottom - one.top, tm.tmHeight);

    // 70 pixels are too few for the phrase on one line, so it has to break at least once. The
    // height is then a whole number of lines, and no line may be wider than the rectangle.
    RECT wrapped{0, 0, 70, 0};
    int h = DrawText(c.dc, "one two three four", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(h, 2 * tm.tmHeight);
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_LE(wrapped.right, 70);
    RECT lines{0, 0, 200, 0};
    EXPECT_EQ(DrawText(c.dc, "a\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    // DT_SINGLELINE stops the line breaks from starting new lines, so the same text that measured
    // three lines now measures one.
    RECT single{0, 0, 200, 0};
    EXPECT_EQ(DrawText(c.dc, "a\nb\nc", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);

    SIZE w1;
    SIZE w3;
    GetTextExtentPoint32(c.dc, "W", 1, &w1);
    GetTextExtentPoint32(c.dc, "WWW", 3, &w3);
    // Three letters must be wider than two. The bound is loose enough to allow for rounding or a
    // tighter fit between letters.
    EXPECT_GT(w3.cx, 2 * w1.cx);
}

TEST_F(Text, PrefixesEllipsisAndClipping) {
    Canvas c(200, 40);
    RECT withPrefix{0, 0, 200, 0};
    RECT noPrefix{0, 0, 200, 0};
    // By default the & only marks the next letter and takes no width. With DT_NOPREFIX it is an
    // ordinary character, so that text measures wider.
    DrawText(c.dc, "&File", -1, &withPrefix, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.dc, "&File", -1, &noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_LT(withPrefix.right, noPrefix.right);

    RECT narrow{0, 0, 60, 40};
    DrawText(c.dc, "A long recording name that does not fit", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT ink = c.Ink();
    EXPECT_LE(ink.right, 60);
    // The lower bound shows that the text was shortened to fit, not dropped altogether.
    EXPECT_GT(ink.right, 30);

    c.Clear();
    RECT clip{0, 0, 20, 40};
    DrawText(c.dc, "Clipped text", -1, &clip, DT_SINGLELINE);
    EXPECT_LE(c.Ink().right, 20);
    c.Clear();
    // The same text and rectangle with DT_NOCLIP must run past x = 20, which proves that the limit
    // before came from clipping and not from short text.
    DrawText(c.dc, "Clipped text", -1, &clip, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(c.Ink().right, 20);
}

TEST_F(Text, OpaqueBackgroundAndTextOutAlignment) {
    Canvas c(200, 40);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    TextOut(c.dc, 10, 5, "Hi", 2);
    // In OPAQUE mode the whole text cell is filled with the background colour, so its top left
    // pixel is red whether or not the glyph reaches it.
    EXPECT_EQ(GetPixel(c.dc, 10, 5), RGB(255, 0, 0));
    // Back to transparent before measuring, since Ink would count a coloured cell as part of the
    // text.
    SetBkMode(c.dc, TRANSPARENT);
    c.Clear();
    // With TA_CENTER the x given to TextOut is the middle of the text rather than its left edge.
    SetTextAlign(c.dc, TA_CENTER | TA_TOP);
    TextOut(c.dc, 100, 5, "Centre", -1);
    RECT ink = c.Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
}

TEST_F(Text, InterfaceLanguagesRenderWithInstalledFonts) {
    // The thirteen interface languages, by their own names.
    const char* samples[] = {"中文(简体)", "中文(繁體)", "český", "English", "française", "Deutsch(Deutschland)", "日本語",
                             "한국의", "Português(Brasil)", "русский", "español", "Türk", "العربية"};
    Canvas c(300, 40);
    for (const char* s : samples) {
        c.Clear();
        // Ink alone would not prove much, because a placeholder for a missing glyph leaves pixels
        // too. The glyphs are therefore counted separately.
        EXPECT_EQ(CountMissingGlyphs(c.dc, s), 0) << s;
        RECT r{0, 0, 300, 40};
        DrawText(c.dc, s, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        RECT ink = c.Ink();
        EXPECT_GT(ink.right - ink.left, 10) << s;
    }
}

TEST_F(Text, FontFacesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        const char* family;
    };
    // The second entry shows that letter case does not matter, and the last that an unknown face
    // falls back to DejaVu Sans.
    for (Case k : {Case{"Arial", "Liberation Sans"}, Case{"arial", "Liberation Sans"}, Case{"MS Sans Serif", "Liberation Sans"},
                   Case{"Times New Roman", "Liberation Serif"}, Case{"Courier New", "Liberation Mono"},
                   Case{"SimSun", "WenQuanYi Micro Hei"}, Case{"Anything Else", "DejaVu Sans"}})
        EXPECT_EQ(MapFontFace(k.face), k.family) << k.face;
    // Point fonts at 96 DPI: 9 pt is 12 pixels.
    HFONT f = CreatePointFont(90, "Arial", nullptr);
    LOGFONT lf;
    ASSERT_EQ(GetObject(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
    // The size is given in tenths of a point, so 90 is 9 pt and 9 * 96 / 72 = 12. The sign marks
    // it as a character height.
    EXPECT_EQ(lf.lfHeight, -12);
    DeleteObject(f);
}

TEST_F(Text, BadTextIsDrawnSafely) {
    Canvas c(100, 30);
    RECT r{0, 0, 100, 30};
    // The bytes 0xFF and 0xFE never occur in valid UTF-8. The literal is split because c and d are
    // hex digits and would otherwise be read as part of the escape.
    DrawText(c.dc, "ab\xff\xfe" "cd", -1, &r, DT_SINGLELINE);
    EXPECT_GT(c.Ink().right, 0);
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32(c.dc, "abc", 1000, &s));  // a count past the end stops at the end
    SIZE three{};
    GetTextExtentPoint32(c.dc, "abc", 3, &three);
    EXPECT_EQ(s.cx, three.cx);
    // A null pointer with a count of zero is accepted as empty text and still reports success.
    EXPECT_TRUE(TextOut(c.dc, 0, 0, nullptr, 0));
}
