#pragma once
// Internal: the objects behind GDI handles. Handles are table keys; a DC
// keeps shared ownership of what is selected into it, so deleting a
// selected object never leaves the DC with freed memory.

#include <memory>

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/core/Region.h"
#include "platform/gui/core/Text.h"

namespace platform {

struct GdiObject {
    explicit GdiObject(DWORD t) : type(t) {}
    virtual ~GdiObject() = default;
    DWORD type;
    bool stock = false;
};

struct PenObj : GdiObject {
    PenObj(int s, int w, COLORREF c) : GdiObject(OBJ_PEN), style(s), width(w), color(c) {}
    int style;
    int width;
    COLORREF color;
};

struct BrushObj : GdiObject {
    BrushObj(UINT s, COLORREF c) : GdiObject(OBJ_BRUSH), style(s), color(c) {}
    UINT style;
    COLORREF color;
};

struct FontObj : GdiObject {
    explicit FontObj(const LOGFONT& f) : GdiObject(OBJ_FONT), lf(f) {}
    LOGFONT lf;
};

struct BitmapObj : GdiObject {
    explicit BitmapObj(std::shared_ptr<Image> i) : GdiObject(OBJ_BITMAP), image(std::move(i)) {}
    std::shared_ptr<Image> image;
};

struct RegionObj : GdiObject {
    RegionObj() : GdiObject(OBJ_REGION) {}
    Region region;
};

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> obj);
std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> FindGdi(HGDIOBJ handle, DWORD type) {
    auto obj = FindGdiObject(handle);
    if (!obj || obj->type != type) return nullptr;
    return std::static_pointer_cast<T>(obj);
}
// The region behind a region handle (null when it is none).
Region* RegionOf(HRGN rgn);
// A brush handle or a system colour index + 1.
std::shared_ptr<BrushObj> ResolveBrush(HBRUSH brush);
std::shared_ptr<PenObj> StockPen(int which);
std::shared_ptr<BrushObj> StockBrush(int which);
std::shared_ptr<FontObj> StockFont();
std::shared_ptr<BitmapObj> StockBitmap();  // the 1 x 1 monochrome bitmap of a new memory DC
HGDIOBJ StockBitmapHandle();

}  // namespace platform
