/*
 * Implements the button window class: push, check, radio, group box and owner-drawn buttons, told
 * apart by the window's style bits at each message. ButtonMessage is the centre: input updates a
 * ButtonState, SetPushed invalidates the window, and Paint redraws from that state and the style.
 * A finished mouse press, a released space bar and BM_CLICK all end in Click, which changes the
 * check of the auto types through BM_SETCHECK and then notifies the parent. Checks set directly
 * with BM_SETCHECK send no notification.
 */
#include "platform/gui/controls/Button.h"

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/DialogKeys.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

// What a button remembers between messages. Its type is not kept here but read from the window
// style each time, so BM_SETSTYLE takes effect without updating this state.
struct ButtonState {
    // Written by BM_SETCHECK, which limits it to the values the button type allows.
    UINT check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed
    bool tracking = false;  // the mouse went down on it and holds the capture
    // Set by the space key going down; without it a space key-up does not click.
    bool spaceDown = false;
    // Set by WM_SETFONT and not deleted here, so the sender must keep the font alive while it is
    // in use.
    HFONT font = nullptr;
    // Set by BM_SETIMAGE, which hands the previous handle back to the sender instead of deleting
    // it.
    HGDIOBJ image = nullptr;
};

// Side in pixels of the square that holds a check box or radio circle; the fixed offsets in the
// drawing functions below are chosen within it.
constexpr int kBoxSize = 13;

// The type bits form one number, not separate flags, so the result must be compared with ==.
DWORD Type(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void SetPushed(HWND hwnd, ButtonState* s, bool pushed) {
    // Mouse moves call this repeatedly; only a real change costs a repaint.
    if (s->pushed == pushed) return;
    s->pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Auto radio buttons: checking one unchecks the others of its group.
void CheckInGroup(HWND hwnd) {
    HWND dialog = GetAncestorParent(hwnd);
    if (dialog) {
        // The walk through the group is circular, so it ends on coming back to the starting
        // button, or on null.
        for (HWND other = GetNextDlgGroupItem(dialog, hwnd, FALSE); other && other != hwnd;
             other = GetNextDlgGroupItem(dialog, other, FALSE)) {
            // Groups may hold other controls too; only auto radio buttons are unchecked.
            if (GetClassNameString(other) == WC_BUTTON &&
                (static_cast<DWORD>(GetWindowLong(other, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    // Runs last, and also without a parent, so the clicked button ends up checked either way.
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// The check changes before the parent is told, so a BN_CLICKED handler that asks for it reads the
// new value. Types without automatic behaviour leave the check to the parent.
void Click(HWND hwnd, ButtonState* s) {
    switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate, unchecked.
        SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(hwnd);
        break;
    default:
        break;
    }
    NotifyCommand(hwnd, BN_CLICKED);
}

void DrawCheckMark(HDC hdc, const RECT& box, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    // Three copies of the line, each one pixel lower, give a mark three pixels thick. For a box at
    // 0,0 the first runs from 3,5 down to 5,7 and up towards 10,2, whose last point LineTo leaves
    // out.
    for (int i = 0; i < 3; ++i) {
        MoveToEx(hdc, box.left + 3, box.top + 5 + i, nullptr);
        LineTo(hdc, box.left + 5, box.top + 7 + i);
        LineTo(hdc, box.left + 10, box.top + 2 + i);
    }
    // The pen has to leave the device context before it can be deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawBox(HDC hdc, RECT box, UINT check, bool pushed, bool enabled) {
    // BF_ADJUST shrinks box to the inside of the two-pixel edge, so a 13-pixel box leaves 9 pixels
    // to fill.
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &box, GetSysColorBrush(pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == BST_CHECKED || check == BST_INDETERMINATE) {
        // Undoes that shrinking, because DrawCheckMark measures from the outer corner.
        RECT outer = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
        // Indeterminate uses the same mark in grey, so it looks like a disabled checked mark.
        DrawCheckMark(hdc, outer, GetSysColor(check == BST_CHECKED && enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
}

// Paints filled ellipses from the outside in, each covering the middle of the last: for a 13-pixel
// box the diameters are about 13 for the ring, 9 for the inside and 5 for the dot.
void DrawRadio(HDC hdc, const RECT& box, UINT check, bool pushed, bool enabled) {
    HRGN outer = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
    HRGN inner = CreateEllipticRgn(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
    FillRgn(hdc, outer, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRgn(hdc, inner, GetSysColorBrush(pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == BST_CHECKED) {
        HRGN dot = CreateEllipticRgn(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        FillRgn(hdc, dot, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DeleteObject(dot);
    }
    DeleteObject(inner);
    DeleteObject(outer);
}

UINT TextFormat(DWORD style, UINT defaultHorizontal) {
    UINT format = DT_SINGLELINE;
    if (style & BS_MULTILINE) format = DT_WORDBREAK;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as mask and as value. With neither
    // bit set, the caller's default applies: centred for push buttons, left for check and radio
    // buttons.
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= defaultHorizontal; break;
    }
    // DrawText honours DT_VCENTER only for single-line text.
    if (!(style & BS_MULTILINE)) format |= DT_VCENTER;
    return format;
}

// Leaves all drawing to the parent. The structure can live on the stack because SendMessage
// returns only after the parent has handled it.
void PaintOwnerDraw(HWND hwnd, ButtonState* s, HDC hdc, const RECT& client) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) | (s->check == BST_CHECKED ? ODS_CHECKED : 0);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = client;
    if (HWND parent = GetAncestorParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Works inwards: each frame or edge shrinks r, and the face then fills what is left. Check and
// radio buttons with BS_PUSHLIKE are painted here too.
void PaintPush(HWND hwnd, ButtonState* s, HDC hdc, RECT r, DWORD style) {
    const bool enabled = IsWindowEnabled(hwnd);
    FillControlBackground(hwnd, hdc, WM_CTLCOLORBTN, r);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    // A checked push-like button keeps the flat pressed frame after release, but only a pressed
    // one shifts its content by a pixel.
    if (s->pushed || s->check == BST_CHECKED) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&r, -1, -1);
    } else {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT text = r;
    if (s->pushed) OffsetRect(&text, 1, 1);
    // A bitmap replaces the text only when both the style and an image are set; otherwise the text
    // is drawn.
    if (s->image && (style & BS_BITMAP)) {
        BITMAP bm;
        if (GetObject(s->image, sizeof bm, &bm)) {
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, s->image);
            // Centres the bitmap: 16 pixels in a face 40 wide start 12 from its left edge. A
            // larger bitmap gets a negative offset and sticks out equally on both sides.
            BitBlt(hdc, text.left + (text.right - text.left - bm.bmWidth) / 2,
                   text.top + (text.bottom - text.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawControlText(hdc, s->font, GetWindowTextString(hwnd), &text, TextFormat(style, DT_CENTER), enabled);
    }
    if (GetFocus() == hwnd) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintCheckOrRadio(HWND hwnd, ButtonState* s, HDC hdc, const RECT& client, DWORD style) {
    const bool enabled = IsWindowEnabled(hwnd);
    FillControlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, client);
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the box vertically: a client height of 21 leaves 8 spare pixels, so the box starts 4
    // down.
    const int top = client.top + (client.bottom - client.top - kBoxSize) / 2;
    RECT box = {leftText ? client.right - kBoxSize : client.left, top, 0, top + kBoxSize};
    // The right edge depends on the left one, so it is filled in after the initializer.
    box.right = box.left + kBoxSize;
    if (IsRadioType(style & BS_TYPEMASK)) DrawRadio(hdc, box, s->check, s->pushed, enabled);
    else DrawBox(hdc, box, s->check, s->pushed, enabled);
    RECT text = client;
    // Keeps four pixels between box and text, on whichever side the text lies.
    if (leftText) text.right = box.left - 4;
    else text.left = box.right + 4;
    DrawControlText(hdc, s->font, GetWindowTextString(hwnd), &text, TextFormat(style, DT_LEFT), enabled);
    if (GetFocus() == hwnd) {
        RECT focus = text;
        DrawText(hdc, GetWindowTextString(hwnd).c_str(), -1, &focus, DT_CALCRECT | DT_SINGLELINE);
        InflateRect(&focus, 1, 1);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintGroup(HWND hwnd, ButtonState* s, HDC hdc, const RECT& client) {
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    RECT frame = client;
    // Lowers the frame by half the text height so that its top line runs through the middle of the
    // caption: a height of 16 puts it at 8.
    frame.top += tm.tmHeight / 2;
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string text = GetWindowTextString(hwnd);
    if (text.empty()) return;
    RECT label = {client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s->font));
    RECT measure = label;
    DrawText(hdc, text.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(hdc, oldFont);
    measure.right += 2;
    measure.left -= 2;
    // Fills over the frame just drawn, widened by two pixels on each side, to cut the gap for the
    // caption. It must come after the frame and before the text.
    FillControlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, measure);
    DrawControlText(hdc, s->font, text, &label, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

void Paint(HWND hwnd, ButtonState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_OWNERDRAW) PaintOwnerDraw(hwnd, s, hdc, client);
    else if (type == BS_GROUPBOX) PaintGroup(hwnd, s, hdc, client);
    else if (IsCheckType(type) || IsRadioType(type)) {
        // Push-like applies only to check and radio types; for the others this style bit is not
        // consulted.
        if (style & BS_PUSHLIKE) PaintPush(hwnd, s, hdc, client, style);
        else PaintCheckOrRadio(hwnd, s, hdc, client, style);
    } else PaintPush(hwnd, s, hdc, client, style);
    EndPaint(hwnd, &ps);
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    // During capture the mouse can be left of or above the window. The signed macros keep such
    // coordinates negative, where LOWORD would turn -1 into 65535.
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT ButtonMessage(HWND hwnd, ButtonState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD type = Type(hwnd);
    switch (msg) {
    case WM_NCHITTEST:
        // Lets the mouse reach the controls that a group box surrounds.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    // Tells the dialog's keyboard handling what this is, for instance which push button is the
    // default and which ones can become it.
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling goes first so that the repaint sees the new text or enabled state.
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus cancels a space press, so releasing the key later does not click.
        if (msg == WM_KILLFOCUS && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(hwnd, s, false);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        if (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyCommand(hwnd, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        // These buttons report the second press as a double click and start no new press, so the
        // following button-up is ignored. Others fall through and treat it as an ordinary press,
        // which makes two quick presses two clicks.
        if (type == BS_OWNERDRAW || IsRadioType(type) || (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY)) {
            NotifyCommand(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        SetCapture(hwnd);
        s->tracking = true;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetPushed(hwnd, s, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button raises it and dragging back presses it again, while tracking
        // continues.
        if (s->tracking && GetCapture() == hwnd) SetPushed(hwnd, s, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!s->tracking) return 0;
        // Taken before SetPushed clears the flag it depends on.
        const bool click = s->pushed && Inside(hwnd, lParam);
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds no press to cancel.
        s->tracking = false;
        SetPushed(hwnd, s, false);
        ReleaseCapture();
        // Comes last, so the parent's handler runs with the button up and the capture released.
        if (click) Click(hwnd, s);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture taken away in mid-press cancels the press without a click.
        if (s->tracking) {
            s->tracking = false;
            SetPushed(hwnd, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat sends this again while the key is held; the state is already set, so nothing
        // is redrawn.
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            s->spaceDown = true;
            SetPushed(hwnd, s, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(hwnd, s, false);
            Click(hwnd, s);
            return 0;
        }
        break;
    case WM_CHAR:
        // The space was already handled as key down and key up, so its character is dropped.
        if (wParam == ' ') return 0;
        break;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click(hwnd, s);
        return 0;
    case BM_GETCHECK:
        return s->check;
    case BM_SETCHECK: {
        UINT check = static_cast<UINT>(wParam);
        // Narrows the request to what the type can show: 5 becomes checked, and indeterminate
        // stays only for the three-state types. Radio buttons know just unchecked and checked.
        if (IsRadioType(type) && check != BST_UNCHECKED) check = BST_CHECKED;
        if (check > BST_INDETERMINATE) check = BST_CHECKED;
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
        if (check != s->check) {
            s->check = check;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        // A checked auto radio button is the group's tab stop.
        if (type == BS_AUTORADIOBUTTON) {
            const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(check ? style | WS_TABSTOP : style & ~WS_TABSTOP));
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check value fills the low two bits and the flags sit above it: checked, pushed and
        // focused give 1 + 4 + 8 = 13.
        return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look only; no press starts and no click follows.
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Button styles occupy the low 16 bits; the upper half, with window styles such as
        // WS_VISIBLE, is kept.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_SETIMAGE: {
        HGDIOBJ old = s->image;
        s->image = reinterpret_cast<HGDIOBJ>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(s->image);
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, and the two redraw flags repaint the whole
    // button on a size change, which centred content needs.
    RegisterControlClass(WC_BUTTON, ControlProc<ButtonState, ButtonMessage>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1);
}

}  // namespace platform
