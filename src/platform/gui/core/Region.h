#pragma once
// A region as a set of disjoint rectangles: clip areas, update areas and
// window shapes. Small and exact; the regions of this system have at most a
// few hundred rectangles (a rounded window has one per corner row).

#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { Add(r); }

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Overlaps(const RECT& r) const;
    // Kind as the region calls answer it: NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;

    void Clear() { m_rects.clear(); }
    void Set(const RECT& r);
    void Add(const RECT& r);             // union with a rectangle
    void Add(const Region& other);
    void Subtract(const RECT& r);
    void Subtract(const Region& other);
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Xor(const Region& other);
    void Offset(int dx, int dy);
    bool operator==(const Region& other) const;

    // Corners rounded by an ellipse of ew x eh; rows of rectangles.
    static Region RoundRect(const RECT& r, int ew, int eh);
    static Region Ellipse(const RECT& r);

private:
    std::vector<RECT> m_rects;
};

}  // namespace platform
