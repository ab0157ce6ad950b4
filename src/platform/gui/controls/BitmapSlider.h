#pragma once
// CBitmapSlider: the seek and volume sliders of the main window, drawn from
// bitmaps. A channel bitmap (with an optional "active" twin that is drawn
// left of the thumb, the part already passed) and a thumb bitmap (with an
// optional twin shown while it is dragged), either opaque or with one colour
// transparent (CLR_DEFAULT: the colour of the bitmap's top-left pixel).
// The thumb's centre runs from half a thumb width to the width minus half a
// thumb width over the range. A press anywhere jumps the thumb there and
// starts a drag; while dragging the parent gets WM_BITMAPSLIDER_MOVING
// (10449) at every change, and WM_BITMAPSLIDER_MOVED (10450) when the button
// is released (or the capture is lost). Arrow keys step by 1, Page Up/Down
// by the page size, Home/End go to the ends, each followed by 10450.
// Both messages are posted: WPARAM the control id, LPARAM the position.
// A disabled slider takes no input.

#include "platform/gui/core/Wnd.h"

namespace platform {

constexpr UINT WM_BITMAPSLIDER_MOVING = 10449;
constexpr UINT WM_BITMAPSLIDER_MOVED = 10450;

class CBitmapSlider : public CWnd {
public:
    CBitmapSlider() = default;
    ~CBitmapSlider() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Bitmap resource ids; 0 for no active twin. FALSE when a bitmap is missing.
    BOOL SetBitmapChannel(UINT id, UINT activeId = 0, BOOL transparent = FALSE,
                          COLORREF transparentColor = CLR_DEFAULT);
    BOOL SetBitmapThumb(UINT id, UINT activeId = 0, BOOL transparent = FALSE,
                        COLORREF transparentColor = CLR_DEFAULT);

    void SetRange(int min, int max, BOOL redraw = FALSE);
    void SetRangeMin(int min, BOOL redraw = FALSE) { SetRange(min, m_max, redraw); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SetRange(m_min, max, redraw); }
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    void SetPos(int pos);   // clamped to the range
    int GetPos() const { return m_pos; }
    void SetPageSize(int size) { m_page = size; }
    int GetPageSize() const { return m_page; }
    void DrawFocusRect(BOOL draw = TRUE, BOOL redraw = FALSE);
    BOOL Enable(BOOL enable = TRUE);
    BOOL IsDragging() const { return m_dragging; }

    // Client x of the thumb's centre for a position, and the position at a client x.
    int PosToPixel(int pos) const;
    int PixelToPos(int x) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    struct Picture {
        HBITMAP normal = nullptr;
        HBITMAP active = nullptr;
        bool transparent = false;
        COLORREF key = CLR_DEFAULT;
        int width = 0;
        int height = 0;
    };
    static BOOL Load(Picture& p, UINT id, UINT activeId, BOOL transparent, COLORREF key);
    static void Free(Picture& p);
    void Draw(HDC hdc, const Picture& p, HBITMAP bitmap, int x, int y, int srcX, int width) const;
    void Post(UINT message) const;
    void Track(int x, bool notify);
    void Finish();

    Picture m_channel;
    Picture m_thumb;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_page = 10;
    bool m_dragging = false;
    bool m_focusRect = true;
};

}  // namespace platform
