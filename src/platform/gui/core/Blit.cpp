// BitBlt, StretchBlt and MaskBlt with the ternary raster codes.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gui/core/DeviceContext.h"
#include "platform/gui/core/Raster.h"

namespace platform {

namespace {

// Source pixels of a blit, read before the destination is written (the two
// may be the same image), converted to the destination's format.
struct SourceBlock {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> px;
    // Pixels lie row by row without padding; the coordinates are not checked.
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Reads w x h source pixels starting at the source DC's logical (sx, sy),
// stepping by the scaling ratio. Pixels outside the source read as black.
bool ReadSource(HDC src, int sx, int sy, int sw, int sh, int w, int h, const DcState& dst, bool dstMono,
                SourceBlock& out) {
    // This surface ends with the function, before Blit opens the destination's, so the two are not
    // held at once.
    DcSurface s(src);
    if (!s.Ok()) return false;
    const Image& img = s.Img();
    bool srcMono = img.monochrome;
    uint32_t srcBk = PixelFromColorref(s.Dc().state.bkColor);
    // Going from monochrome to colour, zero pixels take the destination's text colour and the
    // others its background colour. In the other direction, pixels equal to the source's
    // background colour become white and the rest black.
    uint32_t fore = PixelFromColorref(dst.textColor);
    uint32_t back = PixelFromColorref(dst.bkColor);
    POINT o = s.ToImage(sx, sy);
    out.width = w;
    out.height = h;
    out.px.assign(static_cast<size_t>(w) * h, 0);
    int aw = std::abs(sw);
    int ah = std::abs(sh);
    bool convert = srcMono != dstMono;
    // The row copy works only without scaling, mirroring or format conversion; anything else goes
    // pixel by pixel below.
    if (aw == w && ah == h && sw > 0 && sh > 0 && !convert) {
        // One to one: rows are copied as they are.
        for (int y = 0; y < h; ++y) {
            int iy = o.y + y;
            if (iy < 0 || iy >= img.height) continue;
            // Clips the row to the source: with o.x = -3 the copy starts at x0 = 3, and the first
            // three pixels stay black.
            int x0 = std::max(0, -o.x);
            int x1 = std::min(w, img.width - o.x);
            if (x1 > x0)
                std::copy(img.Row(iy) + o.x + x0, img.Row(iy) + o.x + x1, out.px.begin() + static_cast<ptrdiff_t>(y) * w + x0);
        }
        return true;
    }
    for (int y = 0; y < h; ++y) {
        // Picks a source row by rounding down: 2 rows stretched to 4 are read as 0, 0, 1, 1. The
        // product is 64-bit so large sizes don't overflow.
        int fy = static_cast<int>((static_cast<int64_t>(y) * ah) / h);
        // A negative source size walks backwards from the start point.
        int iy = sh < 0 ? o.y - fy : o.y + fy;
        for (int x = 0; x < w; ++x) {
            int fx = static_cast<int>((static_cast<int64_t>(x) * aw) / w);
            int ix = sw < 0 ? o.x - fx : o.x + fx;
            uint32_t v = 0;
            if (ix >= 0 && iy >= 0 && ix < img.width && iy < img.height) v = img.At(ix, iy);
            if (srcMono && !dstMono) v = v ? back : fore;
            else if (!srcMono && dstMono) v = v == srcBk ? 0xFFFFFF : 0;
            out.px[static_cast<size_t>(y) * w + x] = v;
        }
    }
    return true;
}

// The mask bits (true = foreground) for w x h pixels from (mx, my).
std::vector<bool> ReadMask(HBITMAP mask, int mx, int my, int w, int h) {
    // Starts as all foreground, which is also the answer when the handle is no bitmap. With a real
    // mask, positions outside it count as background.
    std::vector<bool> bits(static_cast<size_t>(w) * h, true);
    auto bmp = FindGdi<BitmapObj>(mask, OBJ_BITMAP);
    if (!bmp) return bits;
    const Image& img = *bmp->image;
    std::lock_guard lock(img.lock);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int ix = mx + x;
            int iy = my + y;
            bool fg = ix >= 0 && iy >= 0 && ix < img.width && iy < img.height && img.At(ix, iy) != 0;
            bits[static_cast<size_t>(y) * w + x] = fg;
        }
    return bits;
}

// Shared by all the public blits. It first makes the destination size positive, then reads the
// source, and only then opens the destination and combines pixels inside the clip. Pixels where
// the mask is true use fore, the others back; without a mask fore applies throughout.
BOOL Blit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD fore,
          DWORD back, const std::vector<bool>* mask) {
    if (w == 0 || h == 0) return TRUE;
    auto dc = FindDc(dst);
    if (!dc) return FALSE;
    // A negative destination size mirrors the source.
    // A negative size runs from the given point backwards, that point included.
    if (w < 0) {
        // With x = 10 and w = -4 this gives x = 7 and w = 4, covering 7 to 10. The source is
        // turned round to match: sx = 0, sw = 4 becomes sx = 3, sw = -4, read as 3, 2, 1, 0. If
        // both sizes were negative, both turn positive and nothing is mirrored.
        x += w + 1;
        w = -w;
        sx += sw - (sw > 0 ? 1 : -1);
        sw = -sw;
    }
    if (h < 0) {
        y += h + 1;
        h = -h;
        sy += sh - (sh > 0 ? 1 : -1);
        sh = -sh;
    }
    uint8_t fc = RopCode(fore);
    uint8_t bc = RopCode(back);
    // Codes that ignore the source, such as plain fills, may come with a null source DC.
    bool needSource = RopUsesSource(fc) || (mask && RopUsesSource(bc));
    SourceBlock source;
    bool dstMono = false;
    // Only a memory DC can have a monochrome target here; other kinds are treated as colour.
    if (dc->kind == DcRec::Kind::Memory) dstMono = dc->state.bitmap->image->monochrome;
    if (needSource) {
        if (!src) return FALSE;
        if (!ReadSource(src, sx, sy, sw, sh, w, h, dc->state, dstMono, source)) return FALSE;
    }
    DcSurface s(dst);
    if (!s.Ok()) return FALSE;
    const BrushObj& brush = *s.Dc().state.brush;
    // The brush acts as a single colour, the same for each pixel; a null brush counts as 0.
    uint32_t pattern = brush.style == BS_NULL ? 0 : PixelFromColorref(brush.color);
    POINT o = s.ToImage(x, y);
    RECT target{o.x, o.y, o.x + w, o.y + h};
    Image& img = s.Img();
    for (const RECT& c : s.Clip().Rects()) {
        RECT a;
        // Staying within both the clip and the target also keeps by and bx inside the source block
        // and the mask.
        if (!IntersectRect(&a, &c, &target)) continue;
        for (int yy = a.top; yy < a.bottom; ++yy) {
            uint32_t* row = img.Row(yy);
            int by = yy - o.y;
            // 0xCC is plain source copy, so whole runs can be copied when neither a mask nor a
            // monochrome target needs work per pixel.
            if (!mask && fc == 0xCC && !img.monochrome) {
                const uint32_t* from = source.px.data() + static_cast<size_t>(by) * w + (a.left - o.x);
                std::copy(from, from + (a.right - a.left), row + a.left);
                continue;
            }
            for (int xx = a.left; xx < a.right; ++xx) {
                int bx = xx - o.x;
                size_t i = static_cast<size_t>(by) * w + bx;
                uint8_t code = (!mask || (*mask)[i]) ? fc : bc;
                uint32_t sp = needSource ? source.px[i] : 0;
                uint32_t v = ApplyRop3(code, pattern, sp, row[xx]);
                // A raster code can yield any bit pattern, so the result is reduced again for a
                // monochrome image.
                row[xx] = img.monochrome ? ToMono(v) : v;
            }
        }
    }
    s.Touch(target);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return Blit(dst, x, y, width, height, src, sx, sy, width, height, rop, rop, nullptr);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    // An empty source has nothing to stretch and fails, whereas an empty destination succeeds in
    // Blit.
    if (sw == 0 || sh == 0) return FALSE;
    return Blit(dst, x, y, width, height, src, sx, sy, sw, sh, rop, rop, nullptr);
}

BOOL MaskBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, HBITMAP mask, int mx,
             int my, DWORD rop4) {
    // The top byte holds the background code and is moved to where the foreground code sits:
    // 0xAACC0020 splits into 0x00CC0020 and 0x00AA0000, which copies under the mask and leaves the
    // rest alone.
    DWORD fore = rop4 & 0x00FFFFFF;
    DWORD back = (rop4 >> 8) & 0x00FF0000;
    if (!mask) return BitBlt(dst, x, y, width, height, src, sx, sy, fore);
    // The mask bits are sized from width and height, so with a mask negative sizes draw nothing;
    // without one, BitBlt mirrors them.
    if (width <= 0 || height <= 0) return TRUE;
    std::vector<bool> bits = ReadMask(mask, mx, my, width, height);
    return Blit(dst, x, y, width, height, src, sx, sy, width, height, fore, back, &bits);
}

}  // namespace platform
