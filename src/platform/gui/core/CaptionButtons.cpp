// The caption's buttons: close with WS_SYSMENU, minimise beside it with
// WS_MINIMIZEBOX. A press on one is followed through to its release, as a
// button is, and then sends the window its system command.

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/WindowTree.h"

namespace platform::detail {

namespace {

constexpr int kMargin = 2;  // around each button inside the caption

// The button pressed on this thread and not yet released.
struct Press {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
};
thread_local Press t_press;

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void DrawGlyph(HDC dc, const RECT& face, LRESULT hit) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    const int w = face.right - face.left, h = face.bottom - face.top;
    const int left = face.left + w / 4 + 1, right = face.right - w / 4 - 1;
    const int top = face.top + h / 4, bottom = face.bottom - h / 4;
    if (hit == HTCLOSE) {
        // Two pixels wide, as the strokes of the classic cross.
        for (int dx = 0; dx < 2; ++dx) {
            Line(dc, left + dx, top, right + dx - 1, bottom);
            Line(dc, right - dx - 1, top, left - dx, bottom);
        }
    } else {
        for (int dy = 0; dy < 2; ++dy) Line(dc, left, bottom - dy, right, bottom - dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

RECT CaptionButtonRect(const RECT& caption, DWORD style, LRESULT hit) {
    if (!(style & WS_SYSMENU)) return RECT{};
    if (hit == HTMINBUTTON && !(style & WS_MINIMIZEBOX)) return RECT{};
    if (hit != HTCLOSE && hit != HTMINBUTTON) return RECT{};
    const int height = caption.bottom - caption.top - 2 * kMargin;
    const int width = height + 2;
    RECT r{caption.right - kMargin - width, caption.top + kMargin, caption.right - kMargin, caption.bottom - kMargin};
    if (hit == HTMINBUTTON) OffsetRect(&r, -(width + kMargin), 0);
    return r;
}

LRESULT CaptionButtonAt(const RECT& caption, DWORD style, POINT p) {
    for (LRESULT hit : {HTCLOSE, HTMINBUTTON}) {
        const RECT r = CaptionButtonRect(caption, style, hit);
        if (PtInRect(&r, p)) return hit;
    }
    return HTNOWHERE;
}

void PaintCaptionButtons(HWND hwnd, HDC dc, const RECT& caption, DWORD style) {
    for (LRESULT hit : {HTCLOSE, HTMINBUTTON}) {
        RECT face = CaptionButtonRect(caption, style, hit);
        if (IsRectEmpty(&face)) continue;
        const bool pressed = t_press.hwnd == hwnd && t_press.hit == hit;
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &face, brush);
        DeleteObject(brush);
        RECT edge = face;
        DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (pressed) OffsetRect(&face, 1, 1);
        DrawGlyph(dc, face, hit);
    }
}

bool CaptionButtonMouse(HWND hwnd, UINT msg, LRESULT hit) {
    const bool button = hit == HTCLOSE || hit == HTMINBUTTON;
    if (msg == WM_NCLBUTTONDOWN) {
        if (!button) return false;
        t_press = Press{hwnd, hit};
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return true;
    }
    if (msg != WM_NCLBUTTONUP || !t_press.hwnd) return false;
    const Press press = t_press;
    t_press = Press{};
    if (!IsWindow(press.hwnd)) return false;
    RedrawWindow(press.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    // Released elsewhere: nothing happens, as with any button.
    if (press.hwnd != hwnd || press.hit != hit) return button;
    POINT cursor;
    GetCursorPos(&cursor);
    SendMessage(hwnd, WM_SYSCOMMAND, hit == HTCLOSE ? SC_CLOSE : SC_MINIMIZE, MAKELPARAM(cursor.x, cursor.y));
    return true;
}

}  // namespace platform::detail
