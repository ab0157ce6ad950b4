/*
 * Keeps the table that maps GDI handles to shared objects, along with the functions that create,
 * find, query and delete them. Handles are numbers from a counter, not addresses. Creators build
 * an object and register it with AddGdiObject; the other functions look it up again under the
 * table's mutex. Deleting removes only the table's share, so whoever still holds a shared pointer
 * keeps the object alive. The mutex guards the table, not the contents of the objects.
 */
#include "platform/gui/core/GdiObjects.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

// Never destroyed: wrappers with static storage may delete their objects
// while the program exits.
std::mutex& Mutex() {
    static auto* m = new std::mutex;
    return *m;
}
// Created on first use, so static objects elsewhere can make GDI objects during program start.
// Mutex() must be held while the table is used.
std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>>& Objects() {
    static auto* objects = new std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>>;
    return *objects;
}
// Starts far above 1..32, which ResolveBrush reads as system colours, so a real handle is never
// mistaken for one.
std::atomic<uintptr_t> g_next{0x100000};

std::shared_ptr<GdiObject> MakeStock(int which) {
    std::shared_ptr<GdiObject> obj;
    switch (which) {
    case WHITE_BRUSH: obj = std::make_shared<BrushObj>(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: obj = std::make_shared<BrushObj>(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: obj = std::make_shared<BrushObj>(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: obj = std::make_shared<BrushObj>(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: obj = std::make_shared<BrushObj>(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: obj = std::make_shared<BrushObj>(BS_NULL, 0); break;
    case WHITE_PEN: obj = std::make_shared<PenObj>(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = std::make_shared<PenObj>(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = std::make_shared<PenObj>(PS_NULL, 1, 0); break;
    case SYSTEM_FONT:
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: {
        LOGFONT lf;
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "MS Shell Dlg");
        obj = std::make_shared<FontObj>(lf);
        break;
    }
    // Numbers without a stock object leave a null entry in the table.
    default: return nullptr;
    }
    // Set before the object gets a handle, so DeleteObject can't meet it unmarked.
    obj->stock = true;
    return obj;
}

// The array reaches past the highest stock number, DEFAULT_GUI_FONT (17). The constructor locks
// Mutex() through AddGdiObject, so Stock() must not be called with that mutex held.
struct StockTable {
    HGDIOBJ handles[20] = {};
    HGDIOBJ monoBitmap = nullptr;
    StockTable() {
        for (int i = 0; i < 20; ++i)
            if (auto obj = MakeStock(i)) handles[i] = AddGdiObject(obj);
        auto bmp = std::make_shared<BitmapObj>(std::make_shared<Image>(1, 1, 0));
        bmp->image->monochrome = true;
        bmp->stock = true;
        monoBitmap = AddGdiObject(bmp);
    }
};

StockTable& Stock() {
    static auto* table = new StockTable;
    return *table;
}

}  // namespace

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> obj) {
    // The atomic counter gives each caller its own id before the lock is taken.
    uintptr_t id = g_next.fetch_add(4);
    std::lock_guard lock(Mutex());
    Objects()[id] = std::move(obj);
    return reinterpret_cast<HGDIOBJ>(id);
}

// Returns a share in the object, so it stays usable even if another thread deletes the handle
// meanwhile.
std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ handle) {
    std::lock_guard lock(Mutex());
    auto it = Objects().find(reinterpret_cast<uintptr_t>(handle));
    return it == Objects().end() ? nullptr : it->second;
}

// The pointer carries no ownership: the share taken here ends on return, so it is valid only while
// the table or another holder keeps the region.
Region* RegionOf(HRGN rgn) {
    auto obj = FindGdi<RegionObj>(rgn, OBJ_REGION);
    return obj ? &obj->region : nullptr;
}

std::shared_ptr<BrushObj> ResolveBrush(HBRUSH brush) {
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // Value n stands for system colour n - 1, so 16 gives GetSysColor(15). The brush is made for
    // this call and gets no handle.
    if (v >= 1 && v <= 32) return std::make_shared<BrushObj>(BS_SOLID, GetSysColor(static_cast<int>(v) - 1));
    return FindGdi<BrushObj>(brush, OBJ_BRUSH);
}

// These lookups don't check the index; it must be within 0..19.
std::shared_ptr<PenObj> StockPen(int which) { return FindGdi<PenObj>(Stock().handles[which], OBJ_PEN); }
std::shared_ptr<BrushObj> StockBrush(int which) { return FindGdi<BrushObj>(Stock().handles[which], OBJ_BRUSH); }
std::shared_ptr<FontObj> StockFont() { return FindGdi<FontObj>(Stock().handles[DEFAULT_GUI_FONT], OBJ_FONT); }
std::shared_ptr<BitmapObj> StockBitmap() { return FindGdi<BitmapObj>(Stock().monoBitmap, OBJ_BITMAP); }
HGDIOBJ StockBitmapHandle() { return Stock().monoBitmap; }

HGDIOBJ GetStockObject(int which) {
    if (which < 0 || which >= 20) return nullptr;
    return Stock().handles[which];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // A width of 0 or less becomes 1, and the top byte of the colour is dropped.
    return AddGdiObject(std::make_shared<PenObj>(style, std::max(width, 1), color & 0xFFFFFF));
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddGdiObject(std::make_shared<BrushObj>(BS_SOLID, color & 0xFFFFFF)); }

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    // Styles other than BS_NULL become solid, and lbHatch is ignored.
    return AddGdiObject(std::make_shared<BrushObj>(lb->lbStyle == BS_NULL ? BS_NULL : BS_SOLID, lb->lbColor & 0xFFFFFF));
}

HBRUSH GetSysColorBrush(int index) {
    static std::mutex m;
    static std::unordered_map<int, std::pair<COLORREF, HBRUSH>> brushes;
    std::lock_guard lock(m);
    COLORREF c = GetSysColor(index);
    auto& slot = brushes[index];
    // One brush per index is shared by all callers, hence the stock mark that keeps DeleteObject
    // off it. After a colour change a new brush takes the slot, while the old one stays in the
    // table so handles already given out keep working.
    if (!slot.second || slot.first != c) {
        auto b = std::make_shared<BrushObj>(BS_SOLID, c);
        b->stock = true;
        slot = {c, AddGdiObject(b)};
    }
    return slot.second;
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int and could slip under the
    // limit. Zero sizes are allowed.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) return nullptr;
    auto image = std::make_shared<Image>(width, height, 0);
    if (bitsPerPixel == 1) {
        image->monochrome = true;
        if (bits) {
            // Rows of 16-bit aligned words, most significant bit first; 1 = white.
            const uint8_t* b = static_cast<const uint8_t*>(bits);
            // Bytes per row: width 17 rounds up to two words, so 4 bytes. Pixel 9 is then in byte
            // 1 under mask 0x40.
            int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (b[y * stride + x / 8] & (0x80 >> (x % 8))) image->Row(y)[x] = 0xFFFFFF;
        }
    } else if (bits && bitsPerPixel == 32) {
        // Expects width x height packed pixels and drops their top byte. For depths other than 1
        // and 32 the bits are ignored and the image stays 0.
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = p[i] & 0xFFFFFF;
    }
    return AddGdiObject(std::make_shared<BitmapObj>(image));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_shared<RegionObj>();
    // Corners may come in either order.
    r->region.Set(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return AddGdiObject(r);
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    auto r = std::make_shared<RegionObj>();
    r->region = Region::RoundRect(RECT{left, top, right, bottom}, width, height);
    return AddGdiObject(r);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    auto r = std::make_shared<RegionObj>();
    r->region = Region::Ellipse(RECT{left, top, right, bottom});
    return AddGdiObject(r);
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    Region* d = RegionOf(dst);
    Region* ra = RegionOf(a);
    Region* rb = RegionOf(b);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // Combining into a copy lets dst be the same region as a or b, and an unknown mode leaves dst
    // as it was.
    Region out = *ra;
    switch (mode) {
    case RGN_AND: out.Intersect(*rb); break;
    case RGN_OR: out.Add(*rb); break;
    case RGN_XOR: out.Xor(*rb); break;
    case RGN_DIFF: out.Subtract(*rb); break;
    case RGN_COPY: break;
    default: return ERROR;
    }
    *d = std::move(out);
    return d->Kind();
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    Region* r = RegionOf(rgn);
    if (!r) return FALSE;
    r->Set(RECT{left, top, right, bottom});
    return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    Region* r = RegionOf(rgn);
    if (!r) return ERROR;
    r->Offset(dx, dy);
    return r->Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    Region* r = RegionOf(rgn);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    Region* r = RegionOf(rgn);
    return r && rect && r->Overlaps(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* out) {
    Region* r = RegionOf(rgn);
    if (!r) return ERROR;
    if (out) *out = r->Bounds();
    return r->Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = RegionOf(a);
    Region* rb = RegionOf(b);
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

BOOL DeleteObject(HGDIOBJ obj) {
    // Declared before the lock so that it is destroyed after the unlock. If this was the last
    // share, the object's destructor runs without the mutex held.
    std::shared_ptr<GdiObject> victim;
    std::lock_guard lock(Mutex());
    auto it = Objects().find(reinterpret_cast<uintptr_t>(obj));
    if (it == Objects().end()) return FALSE;
    // Stock objects report success but stay in the table.
    if (it->second->stock) return TRUE;
    victim = std::move(it->second);
    Objects().erase(it);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
    auto o = FindGdiObject(obj);
    return o ? o->type : 0;
}

// Returns the full structure size even when out is null or too small, in which case nothing is
// copied, so a caller can ask for the size first. Pens and regions give 0.
int GetObject(HGDIOBJ obj, int size, void* out) {
    auto o = FindGdiObject(obj);
    if (!o) return 0;
    switch (o->type) {
    case OBJ_BITMAP: {
        auto b = std::static_pointer_cast<BitmapObj>(o);
        BITMAP bm;
        bm.bmWidth = b->image->width;
        bm.bmHeight = b->image->height;
        bm.bmBitsPixel = b->image->monochrome ? 1 : 32;
        // Monochrome rows are counted with the same 16-bit padding that CreateBitmap expects,
        // although the image itself holds one 32-bit value per pixel.
        bm.bmWidthBytes = b->image->monochrome ? ((b->image->width + 15) / 16) * 2 : b->image->width * 4;
        if (out && size >= static_cast<int>(sizeof(BITMAP))) std::memcpy(out, &bm, sizeof(bm));
        return sizeof(BITMAP);
    }
    case OBJ_FONT: {
        auto f = std::static_pointer_cast<FontObj>(o);
        if (out && size >= static_cast<int>(sizeof(LOGFONT))) std::memcpy(out, &f->lf, sizeof(LOGFONT));
        return sizeof(LOGFONT);
    }
    case OBJ_BRUSH: {
        auto b = std::static_pointer_cast<BrushObj>(o);
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->color;
        if (out && size >= static_cast<int>(sizeof(LOGBRUSH))) std::memcpy(out, &lb, sizeof(lb));
        return sizeof(LOGBRUSH);
    }
    default: return 0;
    }
}

}  // namespace platform
