/*
 * Keeps image lists in a process-wide table and draws their entries into device contexts. A handle
 * is a numeric key into that table, and each call turns it into a shared_ptr through Find. Adding
 * cuts a bitmap strip into separate entries, each with its own pixels and one transparency flag
 * per pixel. Drawing later copies the opaque pixels that fall inside the clip region, so the
 * source bitmap is not needed after the add.
 */
#include "platform/gui/core/ImageList.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/DeviceContext.h"

namespace platform {

namespace {

// One image of the list. transparent runs row by row like the pixels, and true means the pixel is
// skipped when a masked list is drawn.
struct Entry {
    Image image;
    std::vector<bool> transparent;
};

struct ImageListRec {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    std::vector<std::unique_ptr<Entry>> images;
};

// Never destroyed: image lists with static storage are destroyed at exit.
std::mutex& Mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<uintptr_t, std::shared_ptr<ImageListRec>>& Lists() {
    static auto* lists = new std::map<uintptr_t, std::shared_ptr<ImageListRec>>;
    return *lists;
}
std::atomic<uintptr_t> g_next{0x300000};

// The mutex covers the table lookup. The returned shared_ptr keeps the record alive even if
// ImageList_Destroy removes the handle while a call still uses it.
std::shared_ptr<ImageListRec> Find(HIMAGELIST list) {
    std::lock_guard lock(Mutex());
    auto it = Lists().find(reinterpret_cast<uintptr_t>(list));
    return it == Lists().end() ? nullptr : it->second;
}

// Shared by both add functions: transparency comes from an exact colour match when useColor is
// set, otherwise from the non-zero pixels of maskImage. Returns the index of the first new entry,
// or -1 when nothing can be added.
int AddImages(HIMAGELIST list, HBITMAP image, const Image* maskImage, bool useColor, uint32_t maskColor) {
    auto l = Find(list);
    const Image* src = BitmapImage(image);
    if (!l || !src || l->cx <= 0 || l->cy <= 0) return -1;
    // Columns left over at the right are dropped: a strip 50 wide with cx 16 gives 3 images.
    int count = src->width / l->cx;
    if (count <= 0) return -1;
    int first = static_cast<int>(l->images.size());
    std::lock_guard lock(src->lock);
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Entry>();
        e->image.Resize(l->cx, l->cy);
        e->transparent.assign(static_cast<size_t>(l->cx) * l->cy, false);
        // Rows below the end of a short bitmap keep the zero fill and stay opaque.
        for (int y = 0; y < l->cy && y < src->height; ++y)
            for (int x = 0; x < l->cx; ++x) {
                uint32_t v = src->At(i * l->cx + x, y);
                bool clear = false;
                if (useColor) clear = v == maskColor;
                else if (maskImage && i * l->cx + x < maskImage->width && y < maskImage->height)
                    clear = maskImage->At(i * l->cx + x, y) != 0;
                e->image.Row(y)[x] = v;
                e->transparent[static_cast<size_t>(y) * l->cx + x] = l->masked && clear;
            }
        l->images.push_back(std::move(e));
    }
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto l = std::make_shared<ImageListRec>();
    l->cx = cx;
    l->cy = cy;
    l->masked = (flags & ILC_MASK) != 0;
    // Identifiers go up by 4 and are not reused after a destroy, so a stale handle does not reach
    // a newer list.
    uintptr_t id = g_next.fetch_add(4);
    std::lock_guard lock(Mutex());
    Lists()[id] = l;
    return reinterpret_cast<HIMAGELIST>(id);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    std::lock_guard lock(Mutex());
    return Lists().erase(reinterpret_cast<uintptr_t>(list)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    return AddImages(list, image, mask ? BitmapImage(mask) : nullptr, false, 0);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
    // The colour is converted to pixel order before comparing: COLORREF 0x00FF8000 matches pixel
    // 0x000080FF.
    return AddImages(list, image, nullptr, true, PixelFromColorref(maskColor));
}

int ImageList_GetImageCount(HIMAGELIST list) {
    auto l = Find(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    auto l = Find(list);
    if (!l) return FALSE;
    if (cx) *cx = l->cx;
    if (cy) *cy = l->cy;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
    auto l = Find(list);
    if (!l || !info || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    *info = IMAGEINFO{};
    // Gives the position as if the entries lay side by side in one strip: index 2 with cx 16 spans
    // 32 to 48. The bitmap handles stay null.
    info->rcImage = RECT{index * l->cx, 0, (index + 1) * l->cx, l->cy};
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    auto l = Find(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    const Entry& e = *l->images[static_cast<size_t>(index)];
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    POINT o = s.ToImage(x, y);
    (void)style;  // a masked list always draws its masked pixels transparent
    bool useMask = l->masked;
    for (int yy = 0; yy < l->cy; ++yy)
        for (int xx = 0; xx < l->cx; ++xx) {
            if (useMask && e.transparent[static_cast<size_t>(yy) * l->cx + xx]) continue;
            int ix = o.x + xx;
            int iy = o.y + yy;
            // The clip is tested per pixel in image coordinates, which also keeps the row write
            // below within the drawable area.
            if (!s.Clip().Contains(ix, iy)) continue;
            s.Img().Row(iy)[ix] = e.image.At(xx, yy);
        }
    // Reports the full cell, including pixels that were transparent or clipped.
    s.Touch(RECT{o.x, o.y, o.x + l->cx, o.y + l->cy});
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    auto l = Find(list);
    if (!l) return FALSE;
    if (index == -1) {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    // Later entries move down by one, so indices the caller stored above this one change.
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

}  // namespace platform
