#pragma once
// The strip gradient of the grid's fixed cells and of the list header:
// strips of one colour each, from the first colour at the top (left) edge
// towards the second colour at the bottom (right) edge.

#include "platform/gui/core/Afx.h"

// One solid rectangle (PatBlt with a solid brush).
void FillStrip(CDC* dc, int x, int y, int width, int height, COLORREF color);
void FillGradient(CDC* dc, RECT* rect, COLORREF first, COLORREF second, BOOL horizontal);
