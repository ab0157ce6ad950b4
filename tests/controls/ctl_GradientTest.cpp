/*
 * Checks FillGradient pixel by pixel on a memory bitmap that starts in a marker colour, so
 * unpainted pixels can be told from painted ones. One test covers a short rectangle with one strip
 * per line, the other long ones with wider strips in both directions. Both compare with colours
 * worked out here from the distance to the far edge.
 */
#include <gtest/gtest.h>

#include "controls/GradientFill.h"
#include "ctl_Fixture.h"

namespace {

// A memory DC over a bitmap filled with a marker colour.
class Canvas {
public:
    Canvas(int w, int h) {
        CClientDC screen(nullptr);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, w, h);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, w, h, kMarker);
    }
    // Members are destroyed in reverse order, so m_bitmap goes before m_dc and must no longer be
    // selected by then.
    ~Canvas() { m_dc.SelectObject(m_old); }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    static constexpr COLORREF kMarker = RGB(1, 2, 3);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// r is the distance left to the far edge and e the full extent, so r = e gives the first colour.
// For red from 160 to 96 with r = 1 and e = 25 the result is 96 + 64 * 1 / 25 = 98. Multiplying
// before dividing keeps the small steps.
COLORREF Expected(COLORREF first, COLORREF second, int r, int e) {
    auto ch = [&](int f, int s) { return s + (f - s) * r / e; };
    return RGB(ch(GetRValue(first), GetRValue(second)), ch(GetGValue(first), GetGValue(second)),
               ch(GetBValue(first), GetBValue(second)));
}

}  // namespace

TEST(FillGradient, EveryLineOfA25PixelRectGetsItsOwnStripFromTheTopColour) {
    // Declared before the canvas, so it outlives the drawing objects.
    platform::headless::Session session;
    Canvas c(10, 40);
    RECT r = {2, 5, 8, 30};
    const COLORREF top = RGB(0xA0, 0xA0, 0xAC), bottom = RGB(0x60, 0x60, 0x64);
    FillGradient(c.dc(), &r, top, bottom, FALSE);
    EXPECT_EQ(c.At(4, 5), top);
    for (int y = 5; y < 30; ++y) EXPECT_EQ(c.At(4, y), Expected(top, bottom, 30 - y, 25)) << y;
    // The last line is still one step short of the second colour.
    EXPECT_NE(c.At(4, 29), bottom);
    EXPECT_EQ(c.At(4, 4), Canvas::kMarker);
    // The right and bottom edges of the rectangle are exclusive: y = 30 and x = 8 stay untouched.
    EXPECT_EQ(c.At(4, 30), Canvas::kMarker);
    EXPECT_EQ(c.At(1, 10), Canvas::kMarker);
    EXPECT_EQ(c.At(8, 10), Canvas::kMarker);
}

TEST(FillGradient, WideStripsStayInsideTheRectangle) {
    platform::headless::Session session;
    struct Case { int extent; bool horizontal; int unpaintedLead; };
    // 601 / 255 = 2-pixel strips: horizontally the odd column at the left
    // stays unpainted; vertically the last strip is cut at the top edge.
    for (const Case k : {Case{601, true, 1}, Case{600, true, 0}, Case{601, false, 0}, Case{1020, false, 0}}) {
        const int w = k.horizontal ? k.extent : 4, h = k.horizontal ? 4 : k.extent;
        // Two spare pixels on each side show any painting outside the rectangle.
        Canvas c(w + 4, h + 4);
        RECT r = {2, 2, 2 + w, 2 + h};
        const COLORREF first = RGB(255, 0, 10), second = RGB(0, 255, 250);
        FillGradient(c.dc(), &r, first, second, k.horizontal);
        auto at = [&](int offset) { return k.horizontal ? c.At(2 + offset, 3) : c.At(3, 2 + offset); };
        for (int o = 0; o < k.unpaintedLead; ++o) EXPECT_EQ(at(o), Canvas::kMarker) << k.extent;
        EXPECT_EQ(at(-1), Canvas::kMarker) << k.extent;
        EXPECT_EQ(at(k.extent), Canvas::kMarker) << k.extent;
        // Strip width in whole pixels: 2 for 600 and 601, 4 for 1020. With 1020 the far strip has
        // red 255 * 4 / 1020 = 1 and green 254.
        const int s = k.extent / 255;
        // The strip at the far edge is one step from the second colour.
        EXPECT_EQ(at(k.extent - 1), Expected(first, second, s, k.extent)) << k.extent;
        // With 601 the strips do not divide the extent evenly, so no full strip starts at offset 0
        // and the first colour is not expected there.
        if (k.extent % s == 0) {
            EXPECT_EQ(at(0), first) << k.extent;
        }
        // ASSERT stops at the first gap instead of reporting hundreds of pixels.
        for (int o = k.unpaintedLead; o < k.extent; ++o) ASSERT_NE(at(o), Canvas::kMarker) << k.extent << " " << o;
    }
}
