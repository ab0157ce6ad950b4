/*
 * Keeps one line of text as code points with a selection between two positions, and turns keys,
 * mouse and messages into changes of that state. Typing, deleting, pasting and EM_REPLACESEL go
 * through Replace, which applies case and limit and then has Changed scroll, repaint and notify;
 * caret moves go through SetSelection. Both positions must stay within the text, since they are
 * used as indices into it. Paint and CharAt measure the same Shown string, so mouse positions
 * match what is drawn, masked or not. Read-only is tested by the callers of Replace, not inside
 * it.
 */
#include "platform/gui/controls/Edit.h"

#include <algorithm>

#include "platform/gui/shell/Clipboard.h"
#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

constexpr size_t kLargestLimit = 0x7FFFFFFE;
constexpr int kMargin = 1;

// Positions and the limit count code points, while WM_GETTEXT and WM_GETTEXTLENGTH work in UTF-8
// bytes: a letter of two bytes is one position but adds 2 to the reported length.
struct EditState {
    std::u32string text;
    size_t anchor = 0;   // selection runs from anchor to caret
    size_t caret = 0;
    size_t limit = 30000;
    // 0 shows the text itself; another value stands in for each character on screen and makes
    // CopySelection refuse.
    char32_t mask = 0;
    bool modified = false;
    bool selecting = false;  // mouse drag
    int scroll = 0;          // pixels of text hidden at the left
    HFONT font = nullptr;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

size_t SelStart(const EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelEnd(const EditState* s) { return std::max(s->anchor, s->caret); }

// What is shown: the text, or as many mask characters.
std::u32string Shown(const EditState* s) {
    return s->mask ? std::u32string(s->text.size(), s->mask) : s->text;
}

// Measures the first count characters as one string, converted because the text functions take
// UTF-8 bytes and a byte length.
int Width(HDC hdc, const std::u32string& text, size_t count) {
    if (count == 0) return 0;
    const std::string utf8 = ToUtf8(text.substr(0, count));
    SIZE size{};
    GetTextExtentPoint32(hdc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    return size.cx;
}

// Keeps the caret inside the visible width.
void ScrollToCaret(HWND hwnd, EditState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    const int x = Width(hdc, Shown(s), s->caret);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    // One pixel besides the two margins is reserved for the caret bar, so a client width of 103
    // leaves 100. With the caret at 130 and scroll 0, scroll becomes 30; moving the caret back to
    // 10 then sets it to 10. The lower bound of 1 covers very narrow windows.
    const int visible = std::max(1, static_cast<int>(client.right) - 2 * kMargin - 1);
    if (x - s->scroll > visible) s->scroll = x - visible;
    if (x < s->scroll) s->scroll = x;
}

// The state is settled before the notifications go out, so a parent that asks for the text or
// EM_GETMODIFY in its handler sees the new values. WM_SETTEXT sends the same two codes itself
// because it has to clear modified instead.
void Changed(HWND hwnd, EditState* s) {
    s->modified = true;
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyCommand(hwnd, EN_UPDATE);
    NotifyCommand(hwnd, EN_CHANGE);
}

// Replaces the selection with the text, within the limit. False when
// nothing could be inserted because of the limit.
bool Replace(HWND hwnd, EditState* s, std::u32string insert, bool notify) {
    const DWORD style = StyleOf(hwnd);
    for (char32_t& c : insert) {
        // Only ASCII letters change case; other letters are stored as they came.
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    }
    // Line breaks are removed before the room is worked out, so they do not use up any of the
    // limit.
    insert.erase(std::remove_if(insert.begin(), insert.end(), [](char32_t c) { return c == '\r' || c == '\n'; }),
                 insert.end());
    const size_t start = SelStart(s), end = SelEnd(s);
    // Room is counted as if the selection were already gone: limit 10, 8 characters and 3 selected
    // leave 5, so an insert of 7 keeps its first 5. The comparison comes before the unsigned
    // subtraction because a lowered limit can leave the text longer than allowed; room is then 0.
    const size_t room = s->limit > s->text.size() - (end - start) ? s->limit - (s->text.size() - (end - start)) : 0;
    const bool cut = insert.size() > room;
    if (cut) insert.resize(room);
    // An empty insert stops here only when nothing is selected; with a selection it goes on, which
    // is how the delete paths work.
    if (insert.empty() && start == end) {
        if (cut) NotifyCommand(hwnd, EN_MAXTEXT);
        return !cut;
    }
    s->text.replace(start, end - start, insert);
    s->caret = s->anchor = start + insert.size();
    // Without notify, the modified flag, the scrolling and the repaint are skipped too, since
    // Changed does all of them.
    if (notify) Changed(hwnd, s);
    if (cut) NotifyCommand(hwnd, EN_MAXTEXT);
    return true;
}

// Clamps both ends to the text, so callers may pass positions past the end. The caret may lie
// before the anchor; SelStart and SelEnd put them in order.
void SetSelection(HWND hwnd, EditState* s, size_t anchor, size_t caret) {
    s->anchor = std::min(anchor, s->text.size());
    s->caret = std::min(caret, s->text.size());
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// WM_CUT and Ctrl+X delete only when this returns true, so masked text, an empty selection or a
// failed clipboard call leaves the text in place.
bool CopySelection(HWND, EditState* s) {
    if (s->mask || SelStart(s) == SelEnd(s)) return false;
    return SetClipboardText(ToUtf8(s->text.substr(SelStart(s), SelEnd(s) - SelStart(s))));
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void Paste(HWND hwnd, EditState* s) {
    std::string text;
    if (ReadOnly(hwnd) || !GetClipboardText(&text)) return;
    std::u32string insert = ToCodePoints(text);
    if (StyleOf(hwnd) & ES_NUMBER) {
        // All or nothing: "12a" inserts nothing rather than 12. The test runs before Replace
        // strips line breaks, so a trailing one also rejects the paste.
        if (!std::all_of(insert.begin(), insert.end(), [](char32_t c) { return c >= '0' && c <= '9'; })) return;
    }
    Replace(hwnd, s, insert, true);
}

size_t CharAt(HWND hwnd, EditState* s, int x) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    const std::u32string shown = Shown(s);
    const int target = x - kMargin + s->scroll;
    size_t best = 0;
    int previous = 0;
    for (size_t i = 1; i <= shown.size(); ++i) {
        const int w = Width(hdc, shown, i);
        // The nearer edge of a character wins. With edges at 0, 8 and 16, a target of 11 passes
        // the first midpoint 4 but not the second, 12, and gives position 1; a target of 12 gives
        // 2. A target left of the text gives 0.
        if (target < (previous + w) / 2) break;
        best = i;
        previous = w;
    }
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return best;
}

void OnKeyDown(HWND hwnd, EditState* s, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    size_t caret = s->caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow key on a selection only collapses it to that side; the caret
        // does not step further.
        if (!shift && SelStart(s) != SelEnd(s)) caret = SelStart(s);
        else if (caret > 0) --caret;
        break;
    case VK_RIGHT:
        if (!shift && SelStart(s) != SelEnd(s)) caret = SelEnd(s);
        else if (caret < s->text.size()) ++caret;
        break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = s->text.size(); break;
    case VK_DELETE:
        if (ReadOnly(hwnd)) return;
        if (SelStart(s) == SelEnd(s)) {
            if (s->caret >= s->text.size()) return;
            // Selecting the next character lets Replace delete it like any other selection;
            // Backspace does the same with the previous one.
            s->anchor = s->caret + 1;
        }
        if (shift) CopySelection(hwnd, s);
        Replace(hwnd, s, U"", true);
        return;
    case VK_INSERT:
        if (shift) Paste(hwnd, s);
        else if (GetKeyState(VK_CONTROL) < 0) CopySelection(hwnd, s);
        return;
    default:
        return;
    }
    // With Shift the old anchor stays and the selection grows or shrinks; without it both ends
    // meet at the new caret.
    SetSelection(hwnd, s, shift ? s->anchor : caret, caret);
}

// Ctrl with a letter arrives as its place in the alphabet (A is 1, V is 22), so those shortcuts
// are handled here and not in OnKeyDown.
void OnChar(HWND hwnd, EditState* s, char32_t c) {
    switch (c) {
    case 1:   // Ctrl+A
        SetSelection(hwnd, s, 0, s->text.size());
        return;
    case 3:   // Ctrl+C
        CopySelection(hwnd, s);
        return;
    case 0x16:   // Ctrl+V
        Paste(hwnd, s);
        return;
    case 0x18:   // Ctrl+X
        if (!ReadOnly(hwnd) && CopySelection(hwnd, s)) Replace(hwnd, s, U"", true);
        return;
    case 8:   // Backspace
        if (ReadOnly(hwnd)) return;
        if (SelStart(s) == SelEnd(s)) {
            if (s->caret == 0) return;
            s->anchor = s->caret - 1;
        }
        Replace(hwnd, s, U"", true);
        return;
    default:
        break;
    }
    // Control characters without a case above, such as Tab, Enter and Escape, must not end up in
    // the text.
    if (c < 0x20 || c == 0x7F || ReadOnly(hwnd)) return;
    if ((StyleOf(hwnd) & ES_NUMBER) && (c < '0' || c > '9')) return;
    Replace(hwnd, s, std::u32string(1, c), true);
}

void Paint(HWND hwnd, EditState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd);
    // A read-only edit gets the static colours of a disabled one, but its text is not greyed.
    const bool grey = !enabled || ReadOnly(hwnd);
    FillControlBackground(hwnd, hdc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, client,
                          grey ? COLOR_BTNFACE : COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s->font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    const int y = (client.bottom - tm.tmHeight) / 2;
    const std::u32string shown = Shown(s);
    const std::string utf8 = ToUtf8(shown);
    SetBkMode(hdc, TRANSPARENT);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const int x0 = kMargin - s->scroll;
    TextOut(hdc, x0, y, utf8.c_str(), static_cast<int>(utf8.size()));
    const bool focused = GetFocus() == hwnd;
    if (focused && SelStart(s) != SelEnd(s)) {
        // The whole line is already drawn; the selected part is drawn again over the highlight
        // bar, starting at the measured end of the text before it, so the letters stay in place.
        const int a = x0 + Width(hdc, shown, SelStart(s)), b = x0 + Width(hdc, shown, SelEnd(s));
        RECT sel = {a, y, b, y + tm.tmHeight};
        FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const std::string part = ToUtf8(shown.substr(SelStart(s), SelEnd(s) - SelStart(s)));
        TextOut(hdc, a, y, part.c_str(), static_cast<int>(part.size()));
    }
    // The caret is a plain one-pixel bar, drawn last so that the highlight cannot cover it. It
    // shows only with the focus, which is why both focus messages invalidate the window.
    if (focused) {
        const int x = x0 + Width(hdc, shown, s->caret);
        RECT caret = {x, y, x + 1, y + tm.tmHeight};
        FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT EditMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && (static_cast<DWORD>(cs->style) & ES_PASSWORD)) s->mask = U'*';
        if (cs && cs->lpszName) s->text = ToCodePoints(cs->lpszName);
        DefWindowProc(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        s->text = ToCodePoints(lParam ? reinterpret_cast<const char*>(lParam) : "");
        // Text over the limit is cut here without EN_MAXTEXT. Caret, anchor and scroll then return
        // to 0, as the old positions may lie outside the new text.
        if (s->text.size() > s->limit) s->text.resize(s->limit);
        s->anchor = s->caret = 0;
        s->scroll = 0;
        s->modified = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCommand(hwnd, EN_UPDATE);
        NotifyCommand(hwnd, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT:
        return CopyTextOut(ToUtf8(s->text), reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ToUtf8(s->text).size());
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCommand(hwnd, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const size_t at = CharAt(hwnd, s, GET_X_LPARAM(lParam));
        SetSelection(hwnd, s, (wParam & MK_SHIFT) ? s->anchor : at, at);
        s->selecting = true;
        // Capture keeps the moves coming after the pointer leaves the window, so a drag past the
        // edge can go on selecting and scrolling.
        SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        SetSelection(hwnd, s, 0, s->text.size());
        return 0;
    case WM_MOUSEMOVE:
        if (s->selecting && GetCapture() == hwnd) SetSelection(hwnd, s, s->anchor, CharAt(hwnd, s, GET_X_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (s->selecting) {
            s->selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->selecting = false;
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, wParam);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, s, static_cast<char32_t>(wParam));
        return 0;
    case WM_COPY:
        CopySelection(hwnd, s);
        return 0;
    case WM_CUT:
        if (!ReadOnly(hwnd) && CopySelection(hwnd, s)) Replace(hwnd, s, U"", true);
        return 0;
    case WM_PASTE:
        Paste(hwnd, s);
        return 0;
    case WM_CLEAR:
        if (!ReadOnly(hwnd)) Replace(hwnd, s, U"", true);
        return 0;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelStart(s)), end = static_cast<DWORD>(SelEnd(s));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        // The pointers receive the full positions, but the packed answer has 16 bits for each.
        // Larger ones stop at the maximum instead of wrapping: 70000 is returned as 65535.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
        const intptr_t start = static_cast<intptr_t>(wParam), end = lParam;
        if (start == -1) {
            SetSelection(hwnd, s, s->caret, s->caret);
        } else {
            // A negative end means the end of the text, so 0 and -1 select everything. The first
            // value becomes the anchor and the second the caret.
            const size_t a = static_cast<size_t>(start < 0 ? 0 : start);
            const size_t b = end < 0 ? s->text.size() : static_cast<size_t>(end);
            SetSelection(hwnd, s, a, b);
        }
        return 0;
    }
    case EM_REPLACESEL:
        Replace(hwnd, s, ToCodePoints(lParam ? reinterpret_cast<const char*>(lParam) : ""), true);
        return 0;
    case EM_SETLIMITTEXT:
        // Text already longer than a new limit is kept; the limit applies to later insertions and
        // to WM_SETTEXT.
        s->limit = wParam ? static_cast<size_t>(wParam) : kLargestLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case EM_SETPASSWORDCHAR:
        s->mask = static_cast<char32_t>(wParam);
        {
            const DWORD style = StyleOf(hwnd);
            // Keeps the style bit in step with the mask for code that reads the style; painting
            // and copying go by the mask alone.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_PASSWORD : style & ~ES_PASSWORD));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(s->mask);
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(hwnd);
        // The style bit is the only record of this setting, and ReadOnly looks it up at each call.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s->modified;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() { RegisterControlClass(WC_EDIT, ControlProc<EditState, EditMessage>, CS_DBLCLKS, -1); }

}  // namespace platform
