/*
 * Gives each kind of GDI handle a class whose inline methods pass the stored handle to the
 * platform function of the same name. The ::platform:: prefix is needed there because the member
 * name would otherwise hide the free function. Creation runs through Attach, which registers the
 * wrapper so that FromHandle can find it again. Drawing usually means obtaining a DC, selecting
 * objects while keeping the returned former ones, drawing, and selecting those back before the
 * wrappers in use go out of scope.
 */
#pragma once
// The framework's drawing classes: GDI object wrappers (CPen, CBrush, CFont,
// CBitmap, CRgn), device contexts (CDC, CPaintDC, CClientDC, CWindowDC) and
// CImageList. A wrapper owns the handle it created or attached and deletes
// it in its destructor. FromHandle gives a wrapper for a handle without one;
// such temporaries live until the handle is deleted (DC: released).

#include <string>

#include "platform/gui/core/AfxTypes.h"
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/ImageList.h"
#include "platform/gui/core/Text.h"

namespace platform {

// Declarations are enough here: CWnd appears only as a pointer and a friend, and CFont and CBitmap
// take a CDC* before that class is defined.
class CWnd;
class CDC;

// Base of the owning wrappers. The virtual destructor lets temporaries be destroyed through a base
// pointer and gives FromHandle a type to test with dynamic_cast.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    // A copy would own the same handle, and both destructors would delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    // Lends the handle without giving up ownership; it is good only as long as the wrapper keeps
    // it.
    operator HGDIOBJ() const { return m_hObject; }
    // Null means that nothing is attached. The member is read directly, so there has to be an
    // object to call this on.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ obj);
    // Hands ownership to the caller, who then has to delete the handle; the wrapper is empty and
    // can be used again.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Returns what the platform function returns, with size the number of bytes available at out.
    int GetObject(int size, void* out) const { return ::platform::GetObject(m_hObject, size, out); }
    BOOL CreateStockObject(int which);
    static CGdiObject* FromHandle(HGDIOBJ obj);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot return the result, so a failed creation shows only as a null m_hObject.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::platform::CreatePen(style, width, color)); }
    // Returned without a cast, so HPEN has to stay convertible from HGDIOBJ; the other typed
    // operators rely on the same.
    operator HPEN() const { return m_hObject; }
    static CPen* FromHandle(HPEN pen);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, because a COLORREF is a plain number and any integer could otherwise turn into a
    // brush unnoticed.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::platform::CreateSolidBrush(color)); }
    BOOL CreateSysColorBrush(int index);
    operator HBRUSH() const { return m_hObject; }
    static CBrush* FromHandle(HBRUSH brush);
};

// No constructor creates the font; one of the Create methods has to succeed before it is selected.
class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::platform::CreateFontIndirect(lf)); }
    // dc may be null, in which case a null DC handle is passed on.
    BOOL CreatePointFont(int pointSizeTenths, const char* face, CDC* dc = nullptr);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* face);
    // Fills lf with the description of the font, which can be altered and passed to
    // CreateFontIndirect for a variant such as bold.
    int GetLogFont(LOGFONT* lf) const { return GetObject(sizeof(LOGFONT), lf); }
    operator HFONT() const { return m_hObject; }
    static CFont* FromHandle(HFONT font);
};

// An owned bitmap. To draw into it, select it into a memory DC made with CreateCompatibleDC.
class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::platform::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    // Pass the DC whose format is wanted. As in GDI, a new memory DC holds a monochrome bitmap, so
    // the window's DC is the usual choice for colour.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    // Size in pixels taken from GetBitmap, or 0 by 0 if that fails.
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return m_hObject; }
    static CBitmap* FromHandle(HBITMAP bitmap);
};

// An owned region, used as a clip, as a shape to fill or frame, or for hit tests.
class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::platform::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* r) { return Attach(::platform::CreateRectRgnIndirect(r)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return Attach(::platform::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::platform::CreateEllipticRgn(l, t, r, b)); }
    // Writes the result into this region, which must therefore exist already, for instance as an
    // empty rectangle. a is required; b may be null for modes that use one source, such as
    // RGN_COPY.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::platform::CombineRgn(m_hObject, a->m_hObject, b ? b->m_hObject : nullptr, mode);
    }
    // Changes the existing region in place and keeps its handle, so no new object has to be
    // attached.
    void SetRectRgn(int l, int t, int r, int b) { ::platform::SetRectRgn(m_hObject, l, t, r, b); }
    int OffsetRgn(int dx, int dy) { return ::platform::OffsetRgn(m_hObject, dx, dy); }
    BOOL PtInRegion(int x, int y) const { return ::platform::PtInRegion(m_hObject, x, y); }
    int GetRgnBox(RECT* r) const { return ::platform::GetRgnBox(m_hObject, r); }
    operator HRGN() const { return m_hObject; }
    static CRgn* FromHandle(HRGN rgn);
};

// Wraps a device context. It can be used alone for memory DCs and temporaries, or through the
// derived classes that pair obtaining a DC with releasing it.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // Attach, Detach and FromHandle set this together with m_hDC. The drawing and query methods
    // here use m_hDC alone.
    HDC m_hAttribDC = nullptr;
    // Starts as FALSE and is not touched by Attach or Detach.
    BOOL m_bPrinting = FALSE;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    // Returns the attached wrapper if there is one, else a temporary; null for a DC that does not
    // exist.
    static CDC* FromHandle(HDC hdc);
    BOOL IsPrinting() const { return m_bPrinting; }

    // Gives a memory DC, which the destructor deletes on its own. A null dc passes a null handle.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    // Keep the returned number for RestoreDC, which then undoes changes to clip, colours, origins
    // and selected objects together.
    int SaveDC() { return ::platform::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::platform::RestoreDC(m_hDC, saved); }
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* rgn);
    CGdiObject* SelectStockObject(int which);
    // Works on raw handles and returns the former one as a raw handle, so no temporary wrapper is
    // made.
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::platform::SelectObject(m_hDC, obj); }
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // The origin setters return the former origin, so a caller can put it back after drawing.
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    void LPtoDP(POINT* points, int count = 1) const { ::platform::LPtoDP(m_hDC, points, count); }
    // Treats the rectangle as two points, left/top and right/bottom. This depends on RECT having
    // its four fields in that order with the same type as those of POINT.
    void LPtoDP(RECT* r) const { ::platform::LPtoDP(m_hDC, reinterpret_cast<POINT*>(r), 2); }
    void DPtoLP(POINT* points, int count = 1) const { ::platform::DPtoLP(m_hDC, points, count); }
    void DPtoLP(RECT* r) const { ::platform::DPtoLP(m_hDC, reinterpret_cast<POINT*>(r), 2); }

    int GetClipBox(RECT* r) const { return ::platform::GetClipBox(m_hDC, r); }
    // Can only narrow the current clip. To widen it again, restore a saved DC or select another
    // region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::platform::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::platform::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    // Does the same as the SelectObject overload for regions.
    int SelectClipRgn(CRgn* rgn) { return ::platform::SelectClipRgn(m_hDC, rgn ? rgn->m_hObject : nullptr); }
    BOOL PtVisible(int x, int y) const { return ::platform::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(const RECT* r) const { return ::platform::RectVisible(m_hDC, r); }

    // Returns the former colour, as SetBkColor does, for putting it back later.
    COLORREF SetTextColor(COLORREF c) { return ::platform::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::platform::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::platform::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::platform::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::platform::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::platform::GetBkMode(m_hDC); }
    int SetROP2(int mode) { return ::platform::SetROP2(m_hDC, mode); }
    int GetROP2() const { return ::platform::GetROP2(m_hDC); }
    int SetStretchBltMode(int mode) { return ::platform::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::platform::SetTextAlign(m_hDC, align); }
    int GetDeviceCaps(int index) const { return ::platform::GetDeviceCaps(m_hDC, index); }

    COLORREF GetPixel(int x, int y) const { return ::platform::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::platform::SetPixel(m_hDC, x, y, c); }
    // Sets the current position, where the next LineTo starts, and returns the former one.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::platform::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::platform::Polyline(m_hDC, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::platform::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }

    // A null brush is passed on as a null handle here, whereas FillRgn and FrameRgn read through
    // the pointer and need a real brush.
    void FillRect(const RECT* r, CBrush* brush) { ::platform::FillRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }
    void FrameRect(const RECT* r, CBrush* brush) { ::platform::FrameRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }
    // Leaves color behind as the DC's background colour, which matters to opaque text drawn
    // afterwards.
    void FillSolidRect(const RECT* r, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void InvertRect(const RECT* r) { ::platform::InvertRect(m_hDC, r); }
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::platform::FillRgn(m_hDC, rgn->m_hObject, brush->m_hObject); }
    BOOL PaintRgn(CRgn* rgn) { return ::platform::PaintRgn(m_hDC, rgn->m_hObject); }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
        return ::platform::FrameRgn(m_hDC, rgn->m_hObject, brush->m_hObject, w, h);
    }
    BOOL InvertRgn(CRgn* rgn) { return ::platform::InvertRgn(m_hDC, rgn->m_hObject); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::platform::PatBlt(m_hDC, x, y, w, h, rop); }
    // src may be null for raster operations that need no source, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::platform::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::platform::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }
    // The mask is a reference because it is required, while src may still be null.
    BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop4) {
        return ::platform::MaskBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, mask.m_hObject, mx, my, rop4);
    }
    // r is not const: with BF_ADJUST it comes back reduced to the area inside the edge.
    BOOL DrawEdge(RECT* r, UINT edge, UINT flags) { return ::platform::DrawEdge(m_hDC, r, edge, flags); }
    void DrawFocusRect(const RECT* r) { ::platform::DrawFocusRect(m_hDC, r); }
    void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
    // Draws a frame one pixel wide inside the given size and leaves the interior untouched.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    BOOL TextOut(int x, int y, const char* text, int count) { return ::platform::TextOut(m_hDC, x, y, text, count); }
    // Passes the length of the string, so a zero byte inside it does not end the text.
    BOOL TextOut(int x, int y, const std::string& text) { return TextOut(x, y, text.c_str(), static_cast<int>(text.size())); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int* dx) {
        return ::platform::ExtTextOut(m_hDC, x, y, options, r, text, count, dx);
    }
    // r is not const because DT_CALCRECT writes the measured size into it instead of drawing.
    int DrawText(const char* text, int count, RECT* r, UINT format) {
        return ::platform::DrawText(m_hDC, text, count, r, format);
    }
    int DrawText(const std::string& text, RECT* r, UINT format) {
        return DrawText(text.c_str(), static_cast<int>(text.size()), r, format);
    }
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const std::string& text) const { return GetTextExtent(text.c_str(), static_cast<int>(text.size())); }
    BOOL GetTextMetrics(TEXTMETRIC* tm) const { return ::platform::GetTextMetrics(m_hDC, tm); }

private:
    friend class CWnd;
    // Set by FromHandle alone. It marks a wrapper that does not own its DC, which the destructor
    // then leaves as it is.
    bool m_bTemporary = false;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    // wnd must not be null, as its handle is read at once. Create one only while handling
    // WM_PAINT, since BeginPaint also validates the update region.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and given back to EndPaint. rcPaint in it tells which part needs
    // drawing.
    PAINTSTRUCT m_ps;

private:
    // A copy of the handle, so the destructor does not depend on the CWnd wrapper still being
    // there.
    HWND m_hWnd;
};

// Holds a DC for the client area from construction to destruction, for drawing outside WM_PAINT. A
// null wnd passes a null handle to GetDC, which stands for the screen.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

// Like CClientDC, but its DC covers the whole window with frame and caption, so its origin is the
// window's corner.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};

// Owns an image list handle. It is kept apart from the GDI wrappers: there is no map, no
// FromHandle and no Attach.
class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    // Not copyable, since both copies would destroy the same list.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    // May be called again on a list in use; the old images are then gone.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int Add(CBitmap* image, CBitmap* mask);
    // Takes a colour in place of a mask bitmap: pixels of maskColor become the transparent ones.
    int Add(CBitmap* image, COLORREF maskColor);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    // dc must not be null, unlike the bitmaps given to Add.
    BOOL Draw(CDC* dc, int index, POINT p, UINT style) {
        return ImageList_Draw(m_hImageList, index, dc->m_hDC, p.x, p.y, style);
    }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
};

}  // namespace platform
