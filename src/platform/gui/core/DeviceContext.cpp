#include "platform/gui/core/DeviceContext.h"

#include <atomic>
#include <unordered_map>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Raster.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

// Never destroyed, like the object table: DC wrappers may release at exit.
std::mutex& DcMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::unordered_map<uintptr_t, std::shared_ptr<DcRec>>& Dcs() {
    static auto* dcs = new std::unordered_map<uintptr_t, std::shared_ptr<DcRec>>;
    return *dcs;
}
std::atomic<uintptr_t> g_nextDc{0x200000};

HDC AddDc(std::shared_ptr<DcRec> dc) {
    dc->state.hPen = GetStockObject(BLACK_PEN);
    dc->state.pen = StockPen(BLACK_PEN);
    dc->state.hBrush = GetStockObject(WHITE_BRUSH);
    dc->state.brush = StockBrush(WHITE_BRUSH);
    dc->state.hFont = GetStockObject(DEFAULT_GUI_FONT);
    dc->state.font = StockFont();
    uintptr_t id = g_nextDc.fetch_add(4);
    std::lock_guard lock(DcMutex());
    Dcs()[id] = std::move(dc);
    return reinterpret_cast<HDC>(id);
}

bool RemoveDc(HDC hdc) {
    std::shared_ptr<DcRec> victim;
    std::lock_guard lock(DcMutex());
    auto it = Dcs().find(reinterpret_cast<uintptr_t>(hdc));
    if (it == Dcs().end()) return false;
    victim = std::move(it->second);
    Dcs().erase(it);
    return true;
}

HDC MakeWindowDc(HWND hwnd, bool whole) {
    if (!hwnd) {
        auto dc = std::make_shared<DcRec>();
        dc->kind = DcRec::Kind::Screen;
        dc->scratch = std::make_shared<Image>(16, 16, 0);
        return AddDc(dc);
    }
    if (!IsWindow(hwnd)) return nullptr;
    auto dc = std::make_shared<DcRec>();
    dc->kind = DcRec::Kind::Window;
    dc->hwnd = hwnd;
    dc->wholeWindow = whole;
    return AddDc(dc);
}

LONG Lx(const DcState& s, int x) { return x - s.windowOrg.x + s.viewportOrg.x; }
LONG Ly(const DcState& s, int y) { return y - s.windowOrg.y + s.viewportOrg.y; }

}  // namespace

std::shared_ptr<DcRec> FindDc(HDC hdc) {
    std::lock_guard lock(DcMutex());
    auto it = Dcs().find(reinterpret_cast<uintptr_t>(hdc));
    return it == Dcs().end() ? nullptr : it->second;
}

RECT DcDeviceBounds(DcRec& dc) {
    switch (dc.kind) {
    case DcRec::Kind::Memory: {
        const Image& img = *dc.state.bitmap->image;
        return RECT{0, 0, img.width, img.height};
    }
    case DcRec::Kind::Screen: return RECT{0, 0, dc.scratch->width, dc.scratch->height};
    case DcRec::Kind::Window: {
        RECT r;
        if (dc.wholeWindow) {
            GetWindowRect(dc.hwnd, &r);
            OffsetRect(&r, -r.left, -r.top);
        } else {
            GetClientRect(dc.hwnd, &r);
        }
        return r;
    }
    }
    return RECT{};
}

DcSurface::DcSurface(HDC hdc) : m_dc(FindDc(hdc)) {
    if (!m_dc) return;
    DcRec& dc = *m_dc;
    switch (dc.kind) {
    case DcRec::Kind::Memory:
        m_image = dc.state.bitmap->image;
        m_clip.Set(RECT{0, 0, m_image->width, m_image->height});
        break;
    case DcRec::Kind::Screen:
        m_image = dc.scratch;
        m_clip.Set(RECT{0, 0, m_image->width, m_image->height});
        break;
    case DcRec::Kind::Window: {
        m_top = TopLevelOf(dc.hwnd);
        {
            std::lock_guard lock(TreeLock());
            WindowRec* t = Find(m_top);
            if (t) m_image = t->image;
        }
        if (!m_image) return;
        bool clipChildren = (GetWindowLongPtr(dc.hwnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
        m_clip = VisibleInTop(dc.hwnd, dc.wholeWindow, clipChildren);
        m_offset = dc.wholeWindow ? WindowOriginInTop(dc.hwnd) : ClientOriginInTop(dc.hwnd);
        if (dc.paintArea) {
            Region p = *dc.paintArea;
            p.Offset(m_offset.x, m_offset.y);
            m_clip.Intersect(p);
        }
        if (IsUpdateLocked(dc.hwnd)) m_clip.Clear();
        break;
    }
    }
    if (dc.state.clip) {
        Region c = *dc.state.clip;
        c.Offset(m_offset.x, m_offset.y);
        m_clip.Intersect(c);
    }
    m_clip.Intersect(RECT{0, 0, m_image->width, m_image->height});
    m_lock = std::unique_lock<std::mutex>(m_image->lock);
}

DcSurface::~DcSurface() {
    if (m_lock.owns_lock()) m_lock.unlock();
    if (m_top && !IsRectEmpty(&m_dirty)) NotifyImageChanged(m_top, m_dirty);
}

POINT DcSurface::ToImage(int x, int y) const {
    const DcState& s = m_dc->state;
    return POINT{Lx(s, x) + m_offset.x, Ly(s, y) + m_offset.y};
}

RECT DcSurface::ToImage(const RECT& r) const {
    POINT a = ToImage(r.left, r.top);
    POINT b = ToImage(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

void DcSurface::Touch(const RECT& r) {
    RECT c;
    RECT bounds = m_clip.Bounds();
    if (!IntersectRect(&c, &r, &bounds)) return;
    if (IsRectEmpty(&m_dirty)) m_dirty = c;
    else UnionRect(&m_dirty, &m_dirty, &c);
}

void FillRop2(Image& img, const Region& clip, const RECT& rect, int rop2, uint32_t color) {
    for (const RECT& c : clip.Rects()) {
        RECT r;
        if (!IntersectRect(&r, &c, &rect)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = img.Row(y);
            for (int x = r.left; x < r.right; ++x) {
                uint32_t v = rop2 == R2_COPYPEN ? color : ApplyRop2(rop2, color, row[x]);
                row[x] = img.monochrome ? ToMono(v) : v;
            }
        }
    }
}

void SetPixelRop2(Image& img, const Region& clip, int x, int y, int rop2, uint32_t color) {
    if (!clip.Contains(x, y)) return;
    uint32_t& px = img.Row(y)[x];
    uint32_t v = ApplyRop2(rop2, color, px);
    px = img.monochrome ? ToMono(v) : v;
}

HDC GetDC(HWND hwnd) { return MakeWindowDc(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return MakeWindowDc(hwnd, true); }

int ReleaseDC(HWND, HDC hdc) {
    auto dc = FindDc(hdc);
    if (!dc || dc->kind == DcRec::Kind::Memory) return 0;
    return RemoveDc(hdc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_shared<DcRec>();
    dc->kind = DcRec::Kind::Memory;
    dc->state.bitmap = StockBitmap();
    dc->state.hBitmap = StockBitmapHandle();
    return AddDc(dc);
}

BOOL DeleteDC(HDC hdc) { return RemoveDc(hdc) ? TRUE : FALSE; }

HWND WindowFromDC(HDC hdc) {
    auto dc = FindDc(hdc);
    return dc && dc->kind == DcRec::Kind::Window ? dc->hwnd : nullptr;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = FindDc(hdc);
    bool mono = dc && dc->kind == DcRec::Kind::Memory && dc->state.bitmap->image->monochrome;
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Region area;
    bool erase = false;
    bool frame = false;
    bool hasFrame = false;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return nullptr;
        area = w->update;
        erase = w->erase;
        frame = w->frame;
        hasFrame = w->client.left != 0 || w->client.top != 0 || w->client.right != w->rect.right - w->rect.left ||
                   w->client.bottom != w->rect.bottom - w->rect.top;
        w->update.Clear();
        w->erase = false;
        w->frame = false;
        w->internalPaint = false;
    }
    if (frame && hasFrame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    HDC hdc = MakeWindowDc(hwnd, false);
    if (!hdc) return nullptr;
    FindDc(hdc)->paintArea = area;
    PAINTSTRUCT local;
    PAINTSTRUCT& p = ps ? *ps : local;
    p.hdc = hdc;
    p.rcPaint = area.Bounds();
    p.fErase = FALSE;
    if (erase) p.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    return RemoveDc(ps->hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    auto dc = FindDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return FALSE;
    dc->state = dc->saved[static_cast<size_t>(level - 1)];
    dc->saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    auto dc = FindDc(hdc);
    auto o = FindGdiObject(obj);
    if (!dc || !o) return nullptr;
    DcState& s = dc->state;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        old = s.hPen;
        s.hPen = obj;
        s.pen = std::static_pointer_cast<PenObj>(o);
        break;
    case OBJ_BRUSH:
        old = s.hBrush;
        s.hBrush = obj;
        s.brush = std::static_pointer_cast<BrushObj>(o);
        break;
    case OBJ_FONT:
        old = s.hFont;
        s.hFont = obj;
        s.font = std::static_pointer_cast<FontObj>(o);
        break;
    case OBJ_BITMAP:
        if (dc->kind != DcRec::Kind::Memory) return nullptr;
        old = s.hBitmap;
        s.hBitmap = obj;
        s.bitmap = std::static_pointer_cast<BitmapObj>(o);
        break;
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SelectClipRgn(hdc, obj)));
    default: return nullptr;
    }
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = FindDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.hPen;
    case OBJ_BRUSH: return dc->state.hBrush;
    case OBJ_FONT: return dc->state.hFont;
    case OBJ_BITMAP: return dc->state.hBitmap;
    default: return nullptr;
    }
}

namespace {

BOOL SetPoint(HDC hdc, POINT DcState::*member, int x, int y, POINT* old, bool relative) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*member;
    if (old) *old = p;
    if (relative) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT DcState::*member, POINT* out) {
    auto dc = FindDc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*member;
    return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) { return SetPoint(hdc, &DcState::windowOrg, x, y, old, false); }
BOOL GetWindowOrgEx(HDC hdc, POINT* out) { return GetPoint(hdc, &DcState::windowOrg, out); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old) { return SetPoint(hdc, &DcState::windowOrg, dx, dy, old, true); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) { return SetPoint(hdc, &DcState::viewportOrg, x, y, old, false); }
BOOL GetViewportOrgEx(HDC hdc, POINT* out) { return GetPoint(hdc, &DcState::viewportOrg, out); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) { return SetPoint(hdc, &DcState::viewportOrg, dx, dy, old, true); }

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = POINT{Lx(dc->state, points[i].x), Ly(dc->state, points[i].y)};
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    const DcState& s = dc->state;
    for (int i = 0; i < count; ++i)
        points[i] = POINT{points[i].x + s.windowOrg.x - s.viewportOrg.x, points[i].y + s.windowOrg.y - s.viewportOrg.y};
    return TRUE;
}

namespace {

// The DC's drawable area with its clip, in device coordinates.
Region DeviceClip(DcRec& dc) {
    Region r(DcDeviceBounds(dc));
    if (dc.paintArea) r.Intersect(*dc.paintArea);
    if (dc.state.clip) r.Intersect(*dc.state.clip);
    return r;
}

RECT LogicalToDevice(const DcState& s, int l, int t, int r, int b) { return RECT{Lx(s, l), Ly(s, t), Lx(s, r), Ly(s, b)}; }

}  // namespace

int GetClipBox(HDC hdc, RECT* r) {
    auto dc = FindDc(hdc);
    if (!dc || !r) return ERROR;
    Region clip = DeviceClip(*dc);
    RECT b = clip.Bounds();
    const DcState& s = dc->state;
    *r = RECT{b.left + s.windowOrg.x - s.viewportOrg.x, b.top + s.windowOrg.y - s.viewportOrg.y,
              b.right + s.windowOrg.x - s.viewportOrg.x, b.bottom + s.windowOrg.y - s.viewportOrg.y};
    return clip.Kind();
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    Region base = dc->state.clip ? *dc->state.clip : Region(DcDeviceBounds(*dc));
    base.Intersect(LogicalToDevice(dc->state, left, top, right, bottom));
    dc->state.clip = base;
    return DeviceClip(*dc).Kind();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    Region base = dc->state.clip ? *dc->state.clip : Region(DcDeviceBounds(*dc));
    base.Subtract(LogicalToDevice(dc->state, left, top, right, bottom));
    dc->state.clip = base;
    return DeviceClip(*dc).Kind();
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    auto dc = FindDc(hdc);
    if (!dc) return ERROR;
    Region* r = RegionOf(rgn);
    if (!r) {
        if (mode != RGN_COPY) return ERROR;
        dc->state.clip.reset();
        return DeviceClip(*dc).Kind();
    }
    Region base = dc->state.clip ? *dc->state.clip : Region(DcDeviceBounds(*dc));
    switch (mode) {
    case RGN_COPY: base = *r; break;
    case RGN_AND: base.Intersect(*r); break;
    case RGN_OR: base.Add(*r); break;
    case RGN_DIFF: base.Subtract(*r); break;
    case RGN_XOR: base.Xor(*r); break;
    default: return ERROR;
    }
    dc->state.clip = base;
    return DeviceClip(*dc).Kind();
}

int GetClipRgn(HDC hdc, HRGN out) {
    auto dc = FindDc(hdc);
    Region* r = RegionOf(out);
    if (!dc || !r) return -1;
    if (!dc->state.clip) return 0;
    *r = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    auto dc = FindDc(hdc);
    if (!dc) return FALSE;
    return DeviceClip(*dc).Contains(Lx(dc->state, x), Ly(dc->state, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* r) {
    auto dc = FindDc(hdc);
    if (!dc || !r) return FALSE;
    return DeviceClip(*dc).Overlaps(LogicalToDevice(dc->state, r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

namespace {

template <class T>
T Swap(HDC hdc, T DcState::*member, T value, T fail) {
    auto dc = FindDc(hdc);
    if (!dc) return fail;
    T old = dc->state.*member;
    dc->state.*member = value;
    return old;
}

template <class T>
T Read(HDC hdc, T DcState::*member, T fail) {
    auto dc = FindDc(hdc);
    return dc ? dc->state.*member : fail;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) { return Swap(hdc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Swap(hdc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC hdc, int mode) { return Swap(hdc, &DcState::bkMode, mode, 0); }
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bkMode, 0); }
int SetROP2(HDC hdc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Swap(hdc, &DcState::rop2, mode, 0);
}
int GetROP2(HDC hdc) { return Read(hdc, &DcState::rop2, 0); }
int SetStretchBltMode(HDC hdc, int mode) { return Swap(hdc, &DcState::stretchMode, mode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) { return Swap(hdc, &DcState::textAlign, align, 0u); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::textAlign, 0u); }

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = FindDc(hdc);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return dc && dc->kind == DcRec::Kind::Memory && dc->state.bitmap->image->monochrome ? 1 : 32;
    case PLANES: return 1;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case RASTERCAPS: return RC_BITBLT;
    default: return 0;
    }
}

}  // namespace platform
