/*
 * Set arithmetic on areas held as a list of rectangles that do not overlap. Cut and SubtractInto
 * do the geometry for single rectangles, and the Region methods apply them across the list, so
 * union, difference and symmetric difference keep the pieces disjoint. Code that appends to the
 * list directly must first know that the new pieces overlap nothing already there. Neighbouring
 * pieces are not merged, so the same area can be held in different ways.
 */
#include "platform/gui/core/Region.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/core/Gdi.h"

namespace platform {

namespace {

bool Valid(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Without an overlap the result has crossed or touching edges, so callers check it with Valid
// before using it.
RECT Cut(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The parts of a outside b (up to four).
void SubtractInto(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT c = Cut(a, b);
    if (!Valid(c)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width, those beside the hole just its height, so no
    // two overlap. Cutting 3,3,6,6 from 0,0,10,10 gives 0,0,10,3 then 0,6,10,10 then 0,3,3,6 then
    // 6,3,10,6.
    if (a.top < c.top) out.push_back(RECT{a.left, a.top, a.right, c.top});
    if (c.bottom < a.bottom) out.push_back(RECT{a.left, c.bottom, a.right, a.bottom});
    if (a.left < c.left) out.push_back(RECT{a.left, c.top, c.left, c.bottom});
    if (c.right < a.right) out.push_back(RECT{c.right, c.top, a.right, c.bottom});
}

}  // namespace

RECT Region::Bounds() const {
    if (m_rects.empty()) return RECT{};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool Region::Overlaps(const RECT& rect) const {
    for (const RECT& r : m_rects)
        if (Valid(Cut(r, rect))) return true;
    return false;
}

// Counts pieces, not shape: a plain rectangle stored as two halves answers COMPLEXREGION.
int Region::Kind() const {
    if (m_rects.empty()) return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Set(const RECT& r) {
    m_rects.clear();
    if (Valid(r)) m_rects.push_back(r);
}

void Region::Add(const RECT& r) {
    if (!Valid(r)) return;
    // Whittles the new rectangle down to what is not covered yet and appends just that. Adding
    // 0,0,10,10 to a region holding 0,0,4,10 appends 4,0,10,10.
    std::vector<RECT> pieces{r};
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) SubtractInto(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& other) {
    for (const RECT& r : other.m_rects) Add(r);
}

void Region::Subtract(const RECT& r) {
    if (!Valid(r)) return;
    std::vector<RECT> out;
    for (const RECT& have : m_rects) SubtractInto(have, r, out);
    m_rects.swap(out);
}

void Region::Subtract(const Region& other) {
    for (const RECT& r : other.m_rects) Subtract(r);
}

void Region::Intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& have : m_rects) {
        RECT c = Cut(have, r);
        if (Valid(c)) out.push_back(c);
    }
    m_rects.swap(out);
}

// Both lists are disjoint, so the pairwise cuts are disjoint as well and need no further check.
void Region::Intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT c = Cut(a, b);
            if (Valid(c)) out.push_back(c);
        }
    m_rects.swap(out);
}

void Region::Xor(const Region& other) {
    // Taken before this region changes, because the Subtract below removes the shared part that
    // must also be cut from the other side. The two remainders cannot overlap, so they are simply
    // joined.
    Region onlyOther = other;
    onlyOther.Subtract(*this);
    Subtract(other);
    m_rects.insert(m_rects.end(), onlyOther.m_rects.begin(), onlyOther.m_rects.end());
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

// Equal means covering the same area, however each side is split into pieces.
bool Region::operator==(const Region& other) const {
    Region a = *this;
    a.Xor(other);
    return a.Empty();
}

Region Region::RoundRect(const RECT& r, int ew, int eh) {
    Region out;
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return out;
    // ew and eh are full diameters, so limiting them to the size keeps opposite corners from
    // crossing.
    ew = std::min(std::max(ew, 0), w);
    eh = std::min(std::max(eh, 0), h);
    if (ew < 2 || eh < 2) {
        out.Set(r);
        return out;
    }
    double a = ew / 2.0;
    double b = eh / 2.0;
    int cornerRows = (eh + 1) / 2;
    for (int row = 0; row < h; ++row) {
        int inset = 0;
        // Distance to the nearer of top and bottom edge, which makes the lower corners mirror the
        // upper ones.
        int fromEdge = std::min(row, h - 1 - row);
        if (fromEdge < cornerRows) {
            // Samples the ellipse at the middle of the pixel row. With ew and eh 10, row 0 has dy
            // 4.5 and dx about 2.18, so the inset is 5 - 2.18, rounded to 3; row 4 has inset 0.
            double dy = b - (fromEdge + 0.5);
            double t = 1.0 - (dy * dy) / (b * b);
            double dx = a * std::sqrt(std::max(t, 0.0));
            inset = static_cast<int>(std::lround(a - dx));
        }
        RECT line{r.left + inset, r.top + row, r.right - inset, r.top + row + 1};
        if (Valid(line)) out.m_rects.push_back(line);
    }
    return out;
}

Region Region::Ellipse(const RECT& r) {
    return RoundRect(r, r.right - r.left, r.bottom - r.top);
}

}  // namespace platform
