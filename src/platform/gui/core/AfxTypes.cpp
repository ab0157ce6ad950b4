/*
 * Holds the out-of-line CRect members: one swaps reversed edges in place, the others call the
 * namespace's free functions with this rectangle as the destination.
 */
#include "platform/gui/core/AfxTypes.h"

#include <algorithm>

namespace platform {

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// The qualified call matters: unqualified, the name would find this member instead of the free
// function.
BOOL CRect::IntersectRect(const RECT* a, const RECT* b) { return ::platform::IntersectRect(this, a, b); }
BOOL CRect::UnionRect(const RECT* a, const RECT* b) { return ::platform::UnionRect(this, a, b); }

}  // namespace platform
