// Pens, brushes, fills, edges and focus rectangles on a DC's surface.

#include <algorithm>
#include <cstdlib>

#include "platform/gui/core/DeviceContext.h"
#include "platform/gui/core/Raster.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Takes image coordinates. It reports the changed area through Touch itself; code that calls
// FillRop2 or writes pixels directly has to do that on its own.
void FillImageRect(DcSurface& s, const RECT& imageRect, int rop2, COLORREF color) {
    FillRop2(s.Img(), s.Clip(), imageRect, rop2, PixelFromColorref(color));
    s.Touch(imageRect);
}

// A pen dot of the pen's width centred on the point (image coordinates).
void PenDot(DcSurface& s, int x, int y, const PenObj& pen, int rop2) {
    uint32_t color = PixelFromColorref(pen.color);
    if (pen.width <= 1) {
        SetPixelRop2(s.Img(), s.Clip(), x, y, rop2, color);
        return;
    }
    // Width 3 at x = 10 covers 9..11. An even width has no centre pixel and leans left and up:
    // width 4 covers 8..11.
    int half = pen.width / 2;
    FillRop2(s.Img(), s.Clip(), RECT{x - half, y - half, x - half + pen.width, y - half + pen.width}, rop2, color);
}

// Bresenham from a to b, the end point excluded.
void Line(DcSurface& s, POINT a, POINT b, const PenObj& pen, int rop2) {
    if (pen.style == PS_NULL) return;
    int dx = std::abs(b.x - a.x);
    int dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1;
    int sy = a.y < b.y ? 1 : -1;
    // With dy kept negative, one error term serves lines of every slope. From (0,0) to (3,1) err
    // starts at 2, and the dots fall on (0,0), (1,0) and (2,1).
    int err = dx + dy;
    int x = a.x;
    int y = a.y;
    while (x != b.x || y != b.y) {
        PenDot(s, x, y, pen, rop2);
        // Both tests below must use the error from before this step, so it is saved before err
        // changes.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    RECT touched = Normalized(RECT{a.x, a.y, b.x, b.y});
    // The margin covers the overhang of wide dots, and it gives a horizontal or vertical line,
    // whose box has no height or width, an area to report.
    InflateRect(&touched, pen.width + 1, pen.width + 1);
    s.Touch(touched);
}

void FillRegionImage(DcSurface& s, const Region& logicalRegion, int rop2, COLORREF color) {
    // Works on a copy, because the shift and the clipping would otherwise alter the caller's
    // region.
    Region r = logicalRegion;
    POINT o = s.DeviceToImage();
    const DcState& st = s.Dc().state;
    // Maps logical to device to image coordinates in one shift: with window origin 10, viewport
    // origin 5 and no image offset, x = 12 becomes 7. It has to come before the intersection,
    // since the clip is in image coordinates.
    r.Offset(o.x - st.windowOrg.x + st.viewportOrg.x, o.y - st.windowOrg.y + st.viewportOrg.y);
    r.Intersect(s.Clip());
    for (const RECT& c : r.Rects()) {
        // Under R2_NOT a pixel covered twice would turn back, so this relies on Rects() giving
        // rectangles that do not overlap.
        FillRop2(s.Img(), s.Clip(), c, rop2, PixelFromColorref(color));
        s.Touch(c);
    }
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcSurface s(hdc);
    if (!s.Ok()) return CLR_INVALID;
    POINT p = s.ToImage(x, y);
    if (!s.Clip().Contains(p.x, p.y)) return CLR_INVALID;
    return ColorrefFromPixel(s.Img().At(p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DcSurface s(hdc);
    if (!s.Ok()) return CLR_INVALID;
    POINT p = s.ToImage(x, y);
    if (!s.Clip().Contains(p.x, p.y)) return CLR_INVALID;
    uint32_t v = PixelFromColorref(color);
    // A monochrome image stores the ToMono result, so the colour read back for the return value
    // can differ from the one asked for.
    s.Img().Row(p.y)[p.x] = s.Img().monochrome ? ToMono(v) : v;
    s.Touch(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return ColorrefFromPixel(s.Img().At(p.x, p.y));
}

// Changes only the DC's state and needs no surface. The position is kept in logical coordinates.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->state.pos;
    dc->state.pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    DcState& st = s.Dc().state;
    // The stored position is converted at the time of drawing, so an origin changed since MoveToEx
    // shifts the start point too.
    Line(s, s.ToImage(st.pos.x, st.pos.y), s.ToImage(x, y), *st.pen, st.rop2);
    // The position moves even when a null pen or the clip lets nothing appear.
    st.pos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    DcState& st = s.Dc().state;
    // Each segment omits its end point and the next one starts there, so the last point of the
    // whole line stays undrawn. The current position is neither read nor moved.
    for (int i = 1; i < count; ++i)
        Line(s, s.ToImage(points[i - 1].x, points[i - 1].y), s.ToImage(points[i].x, points[i].y), *st.pen, st.rop2);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    DcState& st = s.Dc().state;
    RECT r = Normalized(s.ToImage(RECT{left, top, right, bottom}));
    const PenObj& pen = *st.pen;
    // Frame thickness, with 0 standing for no frame. For a rectangle 0..10 a one-pixel pen leaves
    // 1..9 to the brush.
    int w = pen.style == PS_NULL ? 0 : std::max(pen.width, 1);
    if (st.brush->style != BS_NULL) {
        RECT inner = r;
        // A null pen leaves the right and bottom edge unfilled, as the classic API does.
        if (w) InflateRect(&inner, -w, -w);
        else {
            inner.right -= 1;
            inner.bottom -= 1;
        }
        if (!IsRectEmpty(&inner)) FillImageRect(s, inner, st.rop2, st.brush->color);
    }
    if (w) {
        uint32_t c = PixelFromColorref(pen.color);
        Image& img = s.Img();
        const Region& clip = s.Clip();
        // Top and bottom take the full width and the sides only the rows between them. No corner
        // is painted twice, which would cancel out in a mix mode such as R2_XORPEN. The min and
        // max calls keep opposite edges apart when the rectangle is thinner than two pen widths.
        FillRop2(img, clip, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, st.rop2, c);
        FillRop2(img, clip, RECT{r.left, std::max(r.bottom - w, r.top + w), r.right, r.bottom}, st.rop2, c);
        FillRop2(img, clip, RECT{r.left, r.top + w, std::min(r.left + w, r.right), r.bottom - w}, st.rop2, c);
        FillRop2(img, clip, RECT{std::max(r.right - w, r.left + w), r.top + w, r.right, r.bottom - w}, st.rop2, c);
        s.Touch(r);
    }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    auto b = ResolveBrush(brush);
    if (!r || !b) return 0;
    // A null brush counts as success before the DC is even looked up.
    if (b->style == BS_NULL) return 1;
    DcSurface s(hdc);
    if (!s.Ok()) return 0;
    FillImageRect(s, Normalized(s.ToImage(*r)), R2_COPYPEN, b->color);
    return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
    auto b = ResolveBrush(brush);
    // A rectangle with swapped edges counts as empty and is refused here, whereas FillRect puts
    // the edges in order.
    if (!r || !b || IsRectEmpty(r)) return 0;
    if (b->style == BS_NULL) return 1;
    DcSurface s(hdc);
    if (!s.Ok()) return 0;
    RECT i = Normalized(s.ToImage(*r));
    // The four strips share their corners, which does no harm because R2_COPYPEN gives the same
    // result when repeated.
    FillImageRect(s, RECT{i.left, i.top, i.right, i.top + 1}, R2_COPYPEN, b->color);
    FillImageRect(s, RECT{i.left, i.bottom - 1, i.right, i.bottom}, R2_COPYPEN, b->color);
    FillImageRect(s, RECT{i.left, i.top, i.left + 1, i.bottom}, R2_COPYPEN, b->color);
    FillImageRect(s, RECT{i.right - 1, i.top, i.right, i.bottom}, R2_COPYPEN, b->color);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
    if (!r) return FALSE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    // R2_NOT works on the destination alone, so the colour passed has no effect.
    FillImageRect(s, Normalized(s.ToImage(*r)), R2_NOT, 0);
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    Region* region = RegionOf(rgn);
    auto b = ResolveBrush(brush);
    if (!region || !b) return FALSE;
    if (b->style == BS_NULL) return TRUE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    FillRegionImage(s, *region, s.Dc().state.rop2, b->color);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    return FillRgn(hdc, rgn, dc->state.hBrush);
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    Region* region = RegionOf(rgn);
    if (!region) return FALSE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    FillRegionImage(s, *region, R2_NOT, 0);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    Region* region = RegionOf(rgn);
    auto b = ResolveBrush(brush);
    if (!region || !b) return FALSE;
    // The frame: the region less the region shrunk by width x height.
    Region inner = *region;
    // The shifts are -width, 0 and width; a width of 0 gives the single shift 0, and the max keeps
    // the step from being 0. A pixel stays in the inner part only if the pixels at that distance
    // on both sides are in the region. For a span 0..10 and width 2 the inner part is 2..8.
    for (int dx = -width; dx <= width; dx += std::max(width, 1)) {
        Region moved = *region;
        moved.Offset(dx, 0);
        inner.Intersect(moved);
    }
    for (int dy = -height; dy <= height; dy += std::max(height, 1)) {
        Region moved = *region;
        moved.Offset(0, dy);
        inner.Intersect(moved);
    }
    Region frame = *region;
    frame.Subtract(inner);
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    FillRegionImage(s, frame, R2_COPYPEN, b->color);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    uint8_t code = RopCode(rop);
    const BrushObj& brush = *s.Dc().state.brush;
    uint32_t p = PixelFromColorref(brush.color);
    // Operations that don't use the pattern, such as DSTINVERT, still run with a null brush.
    if (brush.style == BS_NULL && RopUsesPattern(code)) return TRUE;
    // Negative sizes extend to the left or up: x = 10 with width -4 covers 6..10.
    RECT r = Normalized(s.ToImage(RECT{x, y, x + width, y + height}));
    Image& img = s.Img();
    for (const RECT& c : s.Clip().Rects()) {
        RECT a;
        if (!IntersectRect(&a, &c, &r)) continue;
        for (int yy = a.top; yy < a.bottom; ++yy) {
            uint32_t* row = img.Row(yy);
            for (int xx = a.left; xx < a.right; ++xx) {
                // There is no source here, so 0 stands in for it; only the brush colour and the
                // old pixel matter.
                uint32_t v = ApplyRop3(code, p, 0, row[xx]);
                row[xx] = img.monochrome ? ToMono(v) : v;
            }
        }
    }
    s.Touch(r);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    RECT r = Normalized(s.ToImage(*rect));
    struct Pass {
        UINT raised;
        UINT sunken;
    };
    // Outer ring first, then the inner one.
    const Pass passes[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER}, {BDR_RAISEDINNER, BDR_SUNKENINNER}};
    // Each ring drawn is one pixel thick. If both bits of a ring are set, raised wins; if neither
    // is, the ring is skipped and takes no space.
    for (int i = 0; i < 2; ++i) {
        COLORREF tl;
        COLORREF br;
        if (edge & passes[i].raised) {
            tl = GetSysColor(i == 0 ? COLOR_3DLIGHT : COLOR_3DHILIGHT);
            br = GetSysColor(i == 0 ? COLOR_3DDKSHADOW : COLOR_3DSHADOW);
        } else if (edge & passes[i].sunken) {
            tl = GetSysColor(i == 0 ? COLOR_3DSHADOW : COLOR_3DDKSHADOW);
            br = GetSysColor(i == 0 ? COLOR_3DHILIGHT : COLOR_3DLIGHT);
        } else {
            continue;
        }
        if (flags & (BF_FLAT | BF_MONO)) {
            // Replaces only the colours, so the edge bits still decide which rings exist. BF_MONO
            // wins over BF_FLAT.
            tl = br = GetSysColor((flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_3DSHADOW);
        }
        if (IsRectEmpty(&r)) break;
        // Right and bottom are painted after left and top, so they own the top-right and
        // bottom-left corners.
        if (flags & BF_LEFT) FillImageRect(s, RECT{r.left, r.top, r.left + 1, r.bottom}, R2_COPYPEN, tl);
        if (flags & BF_TOP) FillImageRect(s, RECT{r.left, r.top, r.right, r.top + 1}, R2_COPYPEN, tl);
        if (flags & BF_RIGHT) FillImageRect(s, RECT{r.right - 1, r.top, r.right, r.bottom}, R2_COPYPEN, br);
        if (flags & BF_BOTTOM) FillImageRect(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, R2_COPYPEN, br);
        // Only the sides drawn move inwards. EDGE_RAISED with BF_RECT turns 0..20 into 2..18 after
        // both rings, and that remainder is what BF_MIDDLE fills and BF_ADJUST returns.
        if (flags & BF_LEFT) r.left += 1;
        if (flags & BF_TOP) r.top += 1;
        if (flags & BF_RIGHT) r.right -= 1;
        if (flags & BF_BOTTOM) r.bottom -= 1;
    }
    if ((flags & BF_MIDDLE) && !IsRectEmpty(&r)) FillImageRect(s, r, R2_COPYPEN, GetSysColor(COLOR_3DFACE));
    if (flags & BF_ADJUST) {
        // The image position of the logical origin is the whole shift, so subtracting it gives
        // logical coordinates again: 7 with origin 5 becomes 2.
        POINT o = s.ToImage(0, 0);
        *rect = RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    if (!rect) return FALSE;
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    RECT r = Normalized(s.ToImage(*rect));
    if (IsRectEmpty(&r)) return TRUE;
    Image& img = s.Img();
    const Region& clip = s.Clip();
    auto dot = [&](int x, int y) {
        // The dot pattern is tied to image coordinates, so a second call hits the same pixels only
        // while the rectangle and the DC's origins are unchanged.
        if (((x + y) & 1) == 0 && clip.Contains(x, y)) img.Row(y)[x] ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // Without this test a rectangle one row high would be inverted twice and show nothing. The
        // side loop leaves out the corner rows for the same reason.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    s.Touch(r);
    return TRUE;
}

}  // namespace platform
