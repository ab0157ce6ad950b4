/*
 * Implements the GDI object, device context and image list wrappers on top of the platform's
 * handle functions. Two kinds of map link handles back to wrappers: the permanent ones list
 * wrappers that attached a handle, the temporary ones hold wrappers made by FromHandle, which must
 * not free what they point to. Attach and Detach keep the permanent maps in step with the handles,
 * and lookups try those before making a temporary. Each lookup of a live GDI object also drops
 * temporaries whose handle is gone, so a pointer from FromHandle is for short use and should not
 * be stored.
 */
#include "platform/gui/core/AfxGdi.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <typeindex>

#include "platform/gui/core/DeviceContext.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Wnd.h"

namespace platform {

namespace {

// Wrappers that own their handle, and temporaries made by FromHandle.
// Never destroyed: wrappers with static storage leave while the program exits.
struct Maps {
    std::recursive_mutex mutex;
    std::map<HGDIOBJ, CGdiObject*> permanent;
    // Keyed by type as well as handle, because the same handle may be asked for as a CGdiObject
    // and as a CPen, and each needs an object of its own class.
    std::map<std::pair<HGDIOBJ, std::type_index>, std::unique_ptr<CGdiObject>> tempObjects;
    std::map<HDC, CDC*> permanentDc;
    std::map<HDC, std::unique_ptr<CDC>> tempDcs;
};
Maps& M() {
    // Allocated once and left alone at exit, so destructors of static wrappers can still reach the
    // maps and the mutex.
    static auto* maps = new Maps;
    return *maps;
}

// Drops temporaries whose handle no longer exists. Callers hold the mutex, since both maps are
// changed while being walked.
void PurgeTemporaries() {
    for (auto it = M().tempObjects.begin(); it != M().tempObjects.end();) {
        if (!FindGdiObject(it->first.first)) {
            // Cleared first because the destructor would otherwise call DeleteObject on a handle
            // this wrapper never owned.
            it->second->m_hObject = nullptr;
            // erase returns the next element; the erased iterator may not be advanced.
            it = M().tempObjects.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = M().tempDcs.begin(); it != M().tempDcs.end();) {
        if (!FindDc(it->first)) {
            it->second->m_hDC = nullptr;
            it = M().tempDcs.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds or makes the wrapper of type T for a handle, and gives null for a null or dead one. The
// result belongs to the maps or to its owner, so the caller must not delete it.
template <class T>
T* Wrap(HGDIOBJ h) {
    if (!h || !FindGdiObject(h)) return nullptr;
    std::lock_guard lock(M().mutex);
    PurgeTemporaries();
    auto p = M().permanent.find(h);
    // A permanent wrapper is used only if it really is a T. A pen attached to a plain CGdiObject
    // and asked for as a CPen falls through to a temporary.
    if (p != M().permanent.end())
        if (T* t = dynamic_cast<T*>(p->second)) return t;
    auto& slot = M().tempObjects[{h, std::type_index(typeid(T))}];
    if (!slot) {
        auto obj = std::make_unique<T>();
        obj->m_hObject = h;
        slot = std::move(obj);
    }
    // The cast holds because the type in the key is the type the slot was filled with.
    return static_cast<T*>(slot.get());
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

// Takes ownership of obj. A handle held before is only dropped from the map, not deleted, so
// freeing it is up to the caller. A null handle is refused and changes nothing, which is how the
// Create methods report failure.
BOOL CGdiObject::Attach(HGDIOBJ obj) {
    if (!obj) return FALSE;
    std::lock_guard lock(M().mutex);
    if (m_hObject && M().permanent[m_hObject] == this) M().permanent.erase(m_hObject);
    m_hObject = obj;
    M().permanent[obj] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    std::lock_guard lock(M().mutex);
    HGDIOBJ h = m_hObject;
    auto it = M().permanent.find(h);
    // The entry may belong to another wrapper that attached the same handle later, and that one
    // must stay registered.
    if (it != M().permanent.end() && it->second == this) M().permanent.erase(it);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detached before deletion, so no map entry points from a dead handle to this wrapper. A
    // second call finds null and returns FALSE.
    HGDIOBJ h = Detach();
    return ::platform::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int which) { return Attach(GetStockObject(which)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ obj) { return Wrap<CGdiObject>(obj); }
CPen* CPen::FromHandle(HPEN pen) { return Wrap<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Wrap<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return Wrap<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return Wrap<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN rgn) { return Wrap<CRgn>(rgn); }

// Makes a brush of its own with the colour as it is now, so the wrapper may delete it, but a later
// change of the system colour does not reach it.
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::platform::CreateSolidBrush(GetSysColor(index))); }

// The size is in tenths of a point, so 90 asks for 9 points.
BOOL CFont::CreatePointFont(int pointSizeTenths, const char* face, CDC* dc) {
    return Attach(::platform::CreatePointFont(pointSizeTenths, face, dc ? dc->m_hDC : nullptr));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char* face) {
    return Attach(::platform::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                         charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CBitmap::LoadBitmap(UINT resourceId) { return Attach(::platform::LoadBitmap(nullptr, MAKEINTRESOURCE(resourceId))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::platform::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm;
    // A wrapper without a usable bitmap answers 0 by 0 rather than leaving the size undefined.
    if (!GetBitmap(&bm)) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Temporaries leave their DC alone. Of the attached ones only memory DCs are deleted; DCs obtained
// from a window are given back by the derived classes, each with its matching release call.
CDC::~CDC() {
    if (!m_hDC || m_bTemporary) return;
    HDC h = Detach();
    if (auto dc = FindDc(h); dc && dc->kind == DcRec::Kind::Memory) ::platform::DeleteDC(h);
}

BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    std::lock_guard lock(M().mutex);
    m_hDC = m_hAttribDC = hdc;
    M().permanentDc[hdc] = this;
    return TRUE;
}

HDC CDC::Detach() {
    std::lock_guard lock(M().mutex);
    HDC h = m_hDC;
    auto it = M().permanentDc.find(h);
    if (it != M().permanentDc.end() && it->second == this) M().permanentDc.erase(it);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

CDC* CDC::FromHandle(HDC hdc) {
    std::lock_guard lock(M().mutex);
    PurgeTemporaries();
    if (!hdc || !FindDc(hdc)) return nullptr;
    auto p = M().permanentDc.find(hdc);
    // No cast is needed as with GDI objects, because lookups ask for a CDC and nothing more
    // specific.
    if (p != M().permanentDc.end()) return p->second;
    auto& slot = M().tempDcs[hdc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = hdc;
        // Keeps the destructor from detaching or deleting a DC that somebody else obtained.
        slot->m_bTemporary = true;
    }
    return slot.get();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::platform::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::platform::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(WindowFromDC(m_hDC)); }

// Returns the wrapper of the object selected before, often a temporary, so that the caller can
// select it back. A null argument passes a null handle on.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(::platform::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(::platform::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) { return CFont::FromHandle(::platform::SelectObject(m_hDC, font ? font->m_hObject : nullptr)); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(::platform::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
// A region becomes the clip instead of a selected object, so the result is the int from
// SelectClipRgn and there is no former wrapper to restore.
int CDC::SelectObject(CRgn* rgn) { return ::platform::SelectClipRgn(m_hDC, rgn ? rgn->m_hObject : nullptr); }
CGdiObject* CDC::SelectStockObject(int which) { return CGdiObject::FromHandle(::platform::SelectObject(m_hDC, GetStockObject(which))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(GetCurrentObject(m_hDC, OBJ_BITMAP)); }

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    SetWindowOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}
CPoint CDC::GetWindowOrg() const {
    POINT p{0, 0};
    GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{0, 0};
    SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}
CPoint CDC::GetViewportOrg() const {
    POINT p{0, 0};
    GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT old{0, 0};
    OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return CPoint(old);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
    // The classic implementation: an opaque ExtTextOut with no text, which sets the background colour.
    ::platform::SetBkColor(m_hDC, color);
    ::platform::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // Turns position and size into edges. A negative size gives edges in reverse order, which
    // Draw3dRect makes use of.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 counts back from the outer edge: with x = 10 and cx = 20 the rectangle runs
    // from 30 to 29, naming column 29, the last one inside.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(const char* text, int count) const {
    SIZE s{0, 0};
    GetTextExtentPoint32(m_hDC, text, count, &s);
    return CSize(s);
}

// The window handle is stored first, as both BeginPaint here and EndPaint in the destructor use
// it.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { Attach(::platform::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    // Leaves the base destructor a null handle, so it does nothing after EndPaint has finished
    // with the DC.
    Detach();
    ::platform::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::platform::GetDC(m_hWnd)); }
// Detach supplies the handle and empties the wrapper in one step, so ~CDC has nothing left to
// free.
CClientDC::~CClientDC() { ::platform::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::platform::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::platform::ReleaseDC(m_hWnd, Detach()); }

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    // A list created earlier is destroyed first, even if the new creation then fails.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(m_hImageList);
    // Cleared so that the destructor or another call does not destroy the list twice.
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? image->m_hObject : nullptr, mask ? mask->m_hObject : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
    return ImageList_AddMasked(m_hImageList, image ? image->m_hObject : nullptr, maskColor);
}

}  // namespace platform
