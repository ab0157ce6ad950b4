/*
 * Plain arithmetic on RECT values, with no state between calls. Rectangles are half open: right
 * and bottom lie just outside, so a rectangle whose right equals its left is empty. A null pointer
 * makes a call fail instead of being followed, and the combining functions store an all-zero
 * rectangle when their result is empty.
 */
#include <algorithm>

#include "platform/gui/core/WinTypes.h"

namespace platform {

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

// Null counts as empty, and so do inverted edges.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// Compares edges, not areas, so two empty rectangles with different edges are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Built in a local first, so dst may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty operand is left out, or its edges would stretch the result. The union is the
    // bounding box: 0,0,10,10 with 20,0,30,10 gives 0,0,30,10, gap included.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(dst) ? FALSE : TRUE;
}

// Copies a into dst before b is read, so dst must not be the same rectangle as b.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = *a;
    RECT c;
    // Taking 6,-5,20,20 from 0,0,10,10 cuts out 6,0,10,10, which spans the full height, so right
    // becomes 6. A cut covering all of a moves left onto right and ends as empty.
    if (IntersectRect(&c, a, b)) {
        // Only a cut that leaves a rectangle changes it.
        if (c.top == a->top && c.bottom == a->bottom) {
            if (c.left == a->left) dst->left = c.right;
            else if (c.right == a->right) dst->right = c.left;
        } else if (c.left == a->left && c.right == a->right) {
            if (c.top == a->top) dst->top = c.bottom;
            else if (c.bottom == a->bottom) dst->bottom = c.top;
        }
    }
    if (IsRectEmpty(dst)) {
        *dst = RECT{};
        return FALSE;
    }
    return TRUE;
}

BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

}  // namespace platform
