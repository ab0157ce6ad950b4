/*
 * Paints a gradient as solid strips, starting at the bottom or right edge near the second colour
 * and working back towards the first.
 */
#include "controls/GradientFill.h"

#include <algorithm>

namespace {

// second + (first - second) * r / e for one colour byte, truncating toward zero.
int Channel(int first, int second, int r, int e) { return second + (first - second) * r / e; }

// At r = e the result is the first colour; halfway between 200 and 100 a channel gives 150.
COLORREF StepColor(COLORREF first, COLORREF second, int r, int e) {
    return RGB(Channel(GetRValue(first), GetRValue(second), r, e), Channel(GetGValue(first), GetGValue(second), r, e),
               Channel(GetBValue(first), GetBValue(second), r, e));
}

}  // namespace

void FillStrip(CDC* dc, int x, int y, int width, int height, COLORREF color) {
    CBrush brush(color);
    CBrush* old = dc->SelectObject(&brush);
    dc->PatBlt(x, y, width, height, PATCOPY);
    dc->SelectObject(old);
}

void FillGradient(CDC* dc, RECT* rect, COLORREF first, COLORREF second, BOOL horizontal) {
    if (!dc || !rect) return;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    const int e = horizontal ? width : height;
    // Extents below 510 use one-pixel strips, and 600 uses 300 strips of two pixels. The minimum
    // of 1 keeps the loop advancing.
    const int s = std::max(1, e / 255);
    for (int k = 1;; ++k) {
        const int remaining = e - (k - 1) * s;
        // An empty or negative extent stops here at once. A height of 511 ends with a strip at t =
        // -1, which is cut to one row.
        if (horizontal ? remaining < s : remaining <= 0) break;
        const int r = k * s;
        const COLORREF color = StepColor(first, second, r, e);
        const int t = e - r;
        if (horizontal) {
            FillStrip(dc, rect->left + t, rect->top, s, height, color);
        } else {
            // The last strip may start above the rectangle: keep it inside.
            const int top = std::max(t, 0);
            FillStrip(dc, rect->left, rect->top + top, width, t + s - top, color);
        }
    }
}
