// Raster operations, mix modes, blits and shapes on small solid-colour
// memory bitmaps, checked by pixel probes.

#include <functional>

#include "GuiFixture.h"

using namespace guitest;

namespace {

// The green bytes of kD, kS and kP, 0x33, 0x5A and 0x0F, between them contain all eight
// combinations of a destination, a source and a pattern bit. A raster operation wrong in a single
// truth-table entry therefore changes the result; keep this property when choosing other values.
constexpr COLORREF kD = RGB(0x0F, 0x33, 0x55);
constexpr COLORREF kS = RGB(0x3C, 0x5A, 0x99);
constexpr COLORREF kP = RGB(0xF0, 0x0F, 0xAA);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A COLORREF uses only its low 24 bits, so the top byte that ~ sets is removed. Otherwise no
// complement could equal what GetPixel returns.
COLORREF Not(COLORREF c) { return ~c & 0xFFFFFF; }

// A memory DC with its own w x h bitmap filled with one colour.
struct MemDc {
    // A new memory DC holds only a 1 x 1 monochrome bitmap, so the real one must be selected
    // before the fill. The previous bitmap is kept for the destructor. With mono set the bitmap
    // has 1 bit per pixel and stores only black or white.
    MemDc(int w, int h, COLORREF fill, bool mono = false) {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
        old = SelectObject(dc, bmp);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemDc() {
        // GDI does not delete a bitmap that is still selected into a DC, so the original one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    // Reads through the DC's current state: x and y are logical coordinates, and a point outside
    // the clip region gives CLR_INVALID. Tests that move the origin or set a clip undo that before
    // probing, unless the clip itself is under test.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
};

// The tests draw into MemDc bitmaps and need no window. Expected colours are computed from the
// input colours with plain bit operations, so they are exact rather than approximate.
class Raster : public GuiTest {};

}  // namespace

TEST_F(Raster, EachTernaryCodeOnSolidColours) {
    struct Case {
        const char* name;
        DWORD rop;
        std::function<COLORREF(COLORREF p, COLORREF s, COLORREF d)> expect;
    };
    // DSna has no named constant here, so it is given by number. Its name reads in reverse Polish
    // order: destination, source, not, and.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
        {"SRCAND", SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return s & Not(d); }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return Not(s); }},
        {"NOTSRCERASE", NOTSRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return Not(s | d); }},
        {"MERGECOPY", MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](COLORREF, COLORREF s, COLORREF d) { return Not(s) | d; }},
        {"PATCOPY", PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; }},
        {"PATPAINT", PATPAINT, [](COLORREF p, COLORREF s, COLORREF d) { return (p | Not(s) | d) & 0xFFFFFF; }},
        {"PATINVERT", PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return Not(d); }},
        {"BLACKNESS", BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0}; }},
        {"WHITENESS", WHITENESS, [](COLORREF, COLORREF, COLORREF) { return kWhite; }},
        {"DSna", 0x00220326, [](COLORREF, COLORREF s, COLORREF d) { return d & Not(s); }},
    };
    for (const Case& c : cases) {
        MemDc dst(3, 3, kD);
        MemDc src(3, 3, kS);
        HBRUSH brush = CreateSolidBrush(kP);
        // The pattern operand comes from the brush selected into the destination DC; the source DC
        // supplies only its bitmap.
        HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
        // The blit covers 2 x 2 of the 3 x 3 bitmap, so (1, 1) is its last pixel and (2, 2) must
        // keep the old colour.
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.At(1, 1), c.expect(kP, kS, kD)) << c.name;
        EXPECT_EQ(dst.At(2, 2), kD) << c.name << ": outside the blit";
        // The brush has to leave the DC before it is deleted.
        SelectObject(dst.dc, oldBrush);
        DeleteObject(brush);
    }
}

TEST_F(Raster, EachMixModeWithFillRgn) {
    struct Case {
        int mode;
        std::function<COLORREF(COLORREF p, COLORREF d)> expect;
    };
    const Case cases[] = {
        {R2_BLACK, [](COLORREF, COLORREF) { return COLORREF{0}; }},
        {R2_NOTMERGEPEN, [](COLORREF p, COLORREF d) { return Not(p | d); }},
        {R2_MASKNOTPEN, [](COLORREF p, COLORREF d) { return Not(p) & d; }},
        {R2_NOTCOPYPEN, [](COLORREF p, COLORREF) { return Not(p); }},
        {R2_MASKPENNOT, [](COLORREF p, COLORREF d) { return p & Not(d); }},
        {R2_NOT, [](COLORREF, COLORREF d) { return Not(d); }},
        {R2_XORPEN, [](COLORREF p, COLORREF d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](COLORREF p, COLORREF d) { return Not(p & d); }},
        {R2_MASKPEN, [](COLORREF p, COLORREF d) { return p & d; }},
        {R2_NOTXORPEN, [](COLORREF p, COLORREF d) { return Not(p ^ d); }},
        {R2_NOP, [](COLORREF, COLORREF d) { return d; }},
        {R2_MERGENOTPEN, [](COLORREF p, COLORREF d) { return (Not(p) | d) & 0xFFFFFF; }},
        {R2_COPYPEN, [](COLORREF p, COLORREF) { return p; }},
        {R2_MERGEPENNOT, [](COLORREF p, COLORREF d) { return (p | Not(d)) & 0xFFFFFF; }},
        {R2_MERGEPEN, [](COLORREF p, COLORREF d) { return p | d; }},
        {R2_WHITE, [](COLORREF, COLORREF) { return kWhite; }},
    };
    for (const Case& c : cases) {
        MemDc dst(4, 4, kD);
        // SetROP2 returns the previous mode, so this also checks that a fresh DC starts with
        // R2_COPYPEN.
        EXPECT_EQ(SetROP2(dst.dc, c.mode), R2_COPYPEN);
        // The right and bottom edges are exclusive: the region covers 1..2 in each direction,
        // which makes (2, 2) its last pixel.
        HRGN rgn = CreateRectRgn(1, 1, 3, 3);
        HBRUSH brush = CreateSolidBrush(kP);
        FillRgn(dst.dc, rgn, brush);
        EXPECT_EQ(dst.At(2, 2), c.expect(kP, kD)) << "mode " << c.mode;
        EXPECT_EQ(dst.At(0, 0), kD) << "mode " << c.mode;
        // The mix mode applies to lines too.
        MoveToEx(dst.dc, 0, 3, nullptr);
        // The end point is not drawn, so this line is the single pixel (0, 3), outside the filled
        // region.
        LineTo(dst.dc, 1, 3);
        // No pen was selected, so the default black pen supplies p = 0. R2_MERGEPEN then leaves
        // kD, while R2_MASKPEN gives black.
        EXPECT_EQ(dst.At(0, 3), c.expect(RGB(0, 0, 0), kD)) << "line, mode " << c.mode;
        DeleteObject(brush);
        DeleteObject(rgn);
    }
}

TEST_F(Raster, MaskingDarkensOnceAndFocusRectangleToggles) {
    MemDc dst(10, 10, RGB(200, 200, 200));
    SetROP2(dst.dc, R2_MASKNOTPEN);
    HRGN rgn = CreateRectRgn(0, 0, 10, 10);
    HBRUSH brush = CreateSolidBrush(0x404B4D);
    FillRgn(dst.dc, rgn, brush);
    COLORREF once = dst.At(5, 5);
    // The mode computes d & ~p, and clearing the same bits twice changes nothing. Here red goes
    // from 0xC8 & ~0x4D to 0x80, and 0x80 & ~0x4D is 0x80 again.
    FillRgn(dst.dc, rgn, brush);
    EXPECT_EQ(dst.At(5, 5), once);
    EXPECT_EQ(once, RGB(200, 200, 200) & ~COLORREF{0x404B4D});
    RECT r{0, 0, 10, 10};
    // The darkening mode is still set on the DC. The rectangle is drawn by inverting pixels
    // whatever that mode is, which is why a second call can restore them.
    DrawFocusRect(dst.dc, &r);
    EXPECT_NE(dst.At(0, 0), once);
    EXPECT_EQ(dst.At(1, 0), once);  // dotted: every other pixel
    EXPECT_EQ(dst.At(5, 5), once);  // the inside is untouched
    DrawFocusRect(dst.dc, &r);
    EXPECT_EQ(dst.At(0, 0), once);
    DeleteObject(brush);
    DeleteObject(rgn);
}

TEST_F(Raster, MonochromeConversionsAndMaskBlt) {
    // A colour image with a red key: copied into a monochrome bitmap with red
    // as the background colour, red pixels become 1 (white).
    MemDc image(4, 1, RGB(0, 0, 255));
    SetPixel(image.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(image.dc, 1, 0, RGB(255, 0, 0));
    MemDc mask(4, 1, RGB(0, 0, 0), true);
    // For a colour to monochrome copy the background colour of the source DC is the key: pixels
    // equal to it become 1, all others 0. It must be set on image, not on mask.
    SetBkColor(image.dc, RGB(255, 0, 0));
    BitBlt(mask.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.At(0, 0), kWhite);
    EXPECT_EQ(mask.At(3, 0), RGB(0, 0, 0));

    // Where the mask is 1 the screen stays; elsewhere the image is copied.
    MemDc screen(4, 1, RGB(0, 255, 0));
    // The top byte is the operation where the mask is 0, and 0xCC is the one SRCCOPY uses. The
    // next byte, 0xAA, applies where the mask is 1 and leaves the destination alone.
    EXPECT_TRUE(MaskBlt(screen.dc, 0, 0, 4, 1, image.dc, 0, 0, mask.bmp, 0, 0, 0xCCAA0020));
    EXPECT_EQ(screen.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(screen.At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(screen.At(2, 0), RGB(0, 0, 255));

    // A monochrome source: 0 bits take the text colour, 1 bits the background colour.
    MemDc out(4, 1, RGB(9, 9, 9));
    // In this direction the colours come from the destination DC, the opposite of the copy into
    // the mask above.
    SetTextColor(out.dc, RGB(10, 20, 30));
    SetBkColor(out.dc, RGB(40, 50, 60));
    BitBlt(out.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(out.At(0, 0), RGB(40, 50, 60));
    EXPECT_EQ(out.At(3, 0), RGB(10, 20, 30));
}

TEST_F(Raster, StretchBltScalesAndMirrors) {
    MemDc src(2, 1, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
    MemDc dst(4, 2, 0);
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
    // Doubling both sizes turns each source pixel into a 2 x 2 block, so both rows must show two
    // red and two blue pixels.
    const COLORREF row[4] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst.At(x, 0), row[x]);
        EXPECT_EQ(dst.At(x, 1), row[x]);
    }
    // A negative width runs leftwards from x = 3 and so covers 3 down to 0, mirroring the source:
    // its red left pixel lands at the right end. The height of 1 touches only the first row.
    EXPECT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(3, 0), RGB(255, 0, 0));
}

TEST_F(Raster, LinesExcludeTheirEndPointAndRectanglesFrameInside) {
    MemDc dc(8, 8, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc.dc, pen);
    MoveToEx(dc.dc, 0, 0, nullptr);
    LineTo(dc.dc, 4, 0);
    EXPECT_EQ(dc.At(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.At(4, 0), kWhite);
    LineTo(dc.dc, 4, 4);  // from the last end point
    // The first line left this pixel out as its end point; the second one draws it as its start.
    EXPECT_EQ(dc.At(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.At(4, 4), kWhite);

    MemDc box(8, 8, kWhite);
    SelectObject(box.dc, pen);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(box.dc, brush);
    // Covers 1..5 in each direction, with 6 excluded. The pen takes the outermost pixels, at 1 and
    // 5, and the brush fills 2..4.
    Rectangle(box.dc, 1, 1, 6, 6);
    struct Probe {
        int x, y;
        COLORREF c;
    };
    for (Probe p : {Probe{1, 1, RGB(255, 0, 0)}, Probe{5, 5, RGB(255, 0, 0)}, Probe{3, 3, RGB(0, 0, 255)},
                    Probe{6, 6, kWhite}, Probe{0, 0, kWhite}})
        EXPECT_EQ(box.At(p.x, p.y), p.c) << p.x << "," << p.y;
    SelectObject(box.dc, GetStockObject(NULL_BRUSH));
    SelectObject(box.dc, GetStockObject(BLACK_PEN));
    // Covers 2..4, so (3, 3) is the only pixel inside the black frame.
    Rectangle(box.dc, 2, 2, 5, 5);
    EXPECT_EQ(box.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(box.At(3, 3), RGB(0, 0, 255));  // a hollow brush keeps the inside
    SelectObject(box.dc, oldBrush);
    // This handle was saved from the other DC. Both start with the same stock pen, so it serves
    // for both, and the red pen must be out of each before it is deleted.
    SelectObject(box.dc, oldPen);
    SelectObject(dc.dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST_F(Raster, EdgesUseTheClassicColours) {
    struct Case {
        UINT edge;
        COLORREF outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    };
    // An edge is two nested rings, each one pixel wide. The left probes hit x = 0 and 1, the right
    // ones x = 9 and 8, all at half height and away from the corners where the colours meet.
    const Case cases[] = {
        {EDGE_SUNKEN, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DHILIGHT),
         GetSysColor(COLOR_3DLIGHT)},
        {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_3DSHADOW)},
    };
    for (const Case& c : cases) {
        MemDc dc(10, 10, RGB(1, 2, 3));
        RECT r{0, 0, 10, 10};
        // BF_ADJUST shrinks the rectangle by the width drawn, from 0..10 to 2..8, which leaves the
        // caller the area inside the edge.
        DrawEdge(dc.dc, &r, c.edge, BF_RECT | BF_ADJUST);
        EXPECT_EQ(dc.At(0, 5), c.outerTopLeft);
        EXPECT_EQ(dc.At(1, 5), c.innerTopLeft);
        EXPECT_EQ(dc.At(9, 5), c.outerBottomRight);
        EXPECT_EQ(dc.At(8, 5), c.innerBottomRight);
        EXPECT_EQ(dc.At(5, 5), RGB(1, 2, 3));
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.right, 8);
    }
    MemDc inner(6, 6, RGB(1, 2, 3));
    RECT r{0, 0, 6, 6};
    // With only an inner edge asked for, a single ring is drawn. It lies on the outermost pixels
    // but uses the inner colours, and x = 1 is left untouched.
    DrawEdge(inner.dc, &r, BDR_SUNKENINNER, BF_RECT);
    EXPECT_EQ(inner.At(0, 3), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(inner.At(5, 3), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(inner.At(1, 3), RGB(1, 2, 3));
}

TEST_F(Raster, ClipsOriginsAndSavedStates) {
    MemDc dc(10, 10, kWhite);
    int saved = SaveDC(dc.dc);
    IntersectClipRect(dc.dc, 2, 2, 8, 8);
    // Punches a hole at 4..5 into the clip area 2..7. GetClipBox returns the bounding box, so the
    // hole does not show there and the result is still 2 to 8.
    ExcludeClipRect(dc.dc, 4, 4, 6, 6);
    RECT box;
    GetClipBox(dc.dc, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 8);
    RECT all{0, 0, 10, 10};
    FillRect(dc.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(dc.At(1, 1), CLR_INVALID);  // outside the clip nothing can be read
    // Brings back the clip from before SaveDC. Only then can (1, 1) be read and shown to be white:
    // the fill reached the ring at (3, 3), but neither the outside nor the hole at (5, 5).
    RestoreDC(dc.dc, saved);
    GetClipBox(dc.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(dc.At(1, 1), kWhite);
    EXPECT_EQ(dc.At(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(dc.At(5, 5), kWhite);

    // The off-screen pattern: the window origin at the clip box's corner.
    MemDc off(4, 4, kWhite);
    SetWindowOrgEx(off.dc, 100, 50, nullptr);
    // With the window origin at (100, 50), logical (101, 51) falls on bitmap pixel (1, 1).
    RECT logical{101, 51, 102, 52};
    FillRect(off.dc, &logical, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // GetPixel also takes logical coordinates, so the origin goes back to zero before the probes
    // use bitmap positions.
    SetWindowOrgEx(off.dc, 0, 0, nullptr);
    EXPECT_EQ(off.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(off.At(0, 0), kWhite);

    MemDc rounded(12, 12, kWhite);
    HRGN rgn = CreateRoundRectRgn(0, 0, 12, 12, 8, 8);
    // The DC takes a copy of the region, so rgn stays with the test and is deleted at the end.
    SelectClipRgn(rounded.dc, rgn);
    FillRect(rounded.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The clip is lifted before reading, as the corner would otherwise return CLR_INVALID instead
    // of its colour.
    SelectClipRgn(rounded.dc, nullptr);
    EXPECT_EQ(rounded.At(0, 0), kWhite);
    EXPECT_EQ(rounded.At(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(rounded.At(6, 0), RGB(0, 0, 0));
    DeleteObject(rgn);
}

TEST_F(Raster, FillsWithSystemColourBrushesAndSolidRects) {
    MemDc dc(6, 6, kWhite);
    RECT r{0, 0, 3, 3};
    // A system colour index plus one may stand in for a brush handle; the added one keeps index 0
    // from looking like a null handle.
    FillRect(dc.dc, &r, reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1));
    EXPECT_EQ(dc.At(1, 1), GetSysColor(COLOR_3DFACE));
    CDC* cdc = CDC::FromHandle(dc.dc);
    // The arguments are position and size, so this fills 3..5 in each direction and (2, 4) lies
    // just outside.
    cdc->FillSolidRect(3, 3, 3, 3, RGB(7, 8, 9));
    EXPECT_EQ(dc.At(4, 4), RGB(7, 8, 9));
    EXPECT_EQ(dc.At(2, 4), kWhite);
    InvertRect(dc.dc, &r);
    EXPECT_EQ(dc.At(1, 1), Not(GetSysColor(COLOR_3DFACE)));
    PatBlt(dc.dc, 0, 0, 1, 1, BLACKNESS);
    EXPECT_EQ(dc.At(0, 0), RGB(0, 0, 0));
}

TEST_F(Raster, OverlappingBlitWithinOneBitmapReadsTheSourceFirst) {
    MemDc dc(4, 1, 0);
    const COLORREF colors[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    for (int x = 0; x < 4; ++x) SetPixel(dc.dc, x, 0, colors[x]);
    // Source and destination overlap by two pixels. Copying in place from left to right would
    // spread the first colour over the whole row; reading the source first gives 1, 1, 2, 3.
    BitBlt(dc.dc, 1, 0, 3, 1, dc.dc, 0, 0, SRCCOPY);
    const COLORREF shifted[4] = {RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dc.At(x, 0), shifted[x]) << x;
    // Source pixels outside the source bitmap read as black.
    BitBlt(dc.dc, 0, 0, 2, 1, dc.dc, 3, 0, SRCCOPY);
    // After the shift, x = 3 holds the third colour and goes to x = 0. The second source pixel, x
    // = 4, is past the edge.
    EXPECT_EQ(dc.At(0, 0), RGB(3, 0, 0));
    EXPECT_EQ(dc.At(1, 0), RGB(0, 0, 0));
}
