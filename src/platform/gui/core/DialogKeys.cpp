/*
 * Turns keyboard messages for a dialog into focus moves and WM_COMMAND notifications.
 * IsDialogMessage first asks the receiving control through WM_GETDLGCODE which keys it wants, then
 * either acts on the key or passes the message on to TranslateMessage and DispatchMessage. Tab and
 * arrow keys go to the two search functions, which list the dialog's direct children afresh on
 * each call, so no state is kept between messages.
 */
#include "platform/gui/core/DialogKeys.h"

#include <vector>

#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Window.h"

namespace platform {

namespace {

// The dialog's default button query (its message number and answer tag).
constexpr UINT kGetDefaultId = WM_USER + 0;
constexpr WORD kHasDefaultId = 0x534B;

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// Enter presses the focused push button, else the dialog's default button, else IDOK.
int EnterCommand(HWND dialog, HWND focus, UINT code) {
    // Either bit marks the focused control as a push button, so its own id wins and the dialog is
    // not asked.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return GetDlgCtrlID(focus);
    // The answer carries the tag in its high word and the id in its low word: 0x534B0007 gives id
    // 7. Without the tag the low word is ignored, so an unhandled query ends in IDOK.
    LRESULT r = SendMessage(dialog, kGetDefaultId, 0, 0);
    if (HIWORD(static_cast<uintptr_t>(r)) == kHasDefaultId) return LOWORD(static_cast<uintptr_t>(r));
    return IDOK;
}

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// The direct child of the dialog that holds the control.
HWND DialogChild(HWND dialog, HWND control) {
    while (control && GetAncestorParent(control) != dialog) control = GetAncestorParent(control);
    // Null when the walk runs out of parents without meeting the dialog, as when the control is
    // the dialog itself.
    return control;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    if (all.empty()) return nullptr;
    int n = static_cast<int>(all.size());
    int start = -1;
    HWND child = DialogChild(dialog, control);
    for (int i = 0; i < n; ++i)
        if (all[static_cast<size_t>(i)] == child) start = i;
    // For an unknown control the start is chosen so that the first step lands on the first child
    // going forward, or on the last going back.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the dividend from going negative: with n = 4, start = 0 and step = 1,
        // going back gives 7 % 4 = 3. The last step returns to the start, so a lone tab stop finds
        // itself.
        int i = previous ? (start - step + n * 2) % n : (start + step) % n;
        HWND c = all[static_cast<size_t>(i)];
        if (Usable(c) && (Style(c) & WS_TABSTOP)) return c;
    }
    return child;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    if (all.empty()) return nullptr;
    int n = static_cast<int>(all.size());
    HWND child = DialogChild(dialog, control);
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<size_t>(i)] == child) at = i;
    // The group runs from the control with WS_GROUP at or before it up to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(Style(all[static_cast<size_t>(first)]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(Style(all[static_cast<size_t>(last + 1)]) & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int step = 1; step <= size; ++step) {
        // Offsets count from the start of the group and wrap inside it. For a group at 2..4 with
        // at = 2, one step back gives (0 - 1 + 6) % 3 = 2, which is index 4.
        int off = previous ? (at - first - step + size * 2) % size : (at - first + step) % size;
        HWND c = all[static_cast<size_t>(first + off)];
        if (Usable(c)) return c;
    }
    return child;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
        bool all = (code & DLGC_WANTALLKEYS) != 0;
        switch (msg->wParam) {
        case VK_TAB:
            // Leaving the switch here sends the key to the control through the dispatch at the
            // end.
            if (all || (code & DLGC_WANTTAB)) break;
            if (HWND next = GetNextDlgTabItem(dialog, msg->hwnd, (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE))
                SetFocus(next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (all || (code & DLGC_WANTARROWS)) break;
            if (HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP))
                SetFocus(next);
            return TRUE;
        case VK_ESCAPE:
            if (all) break;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        case VK_RETURN: {
            if (all) break;
            int id = EnterCommand(dialog, msg->hwnd, code);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            return TRUE;
        }
        default: break;
        }
    } else if (msg->message == WM_CHAR) {
        UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
        // Characters of the dialog keys are dropped unless the control asked for them; the message
        // still counts as handled.
        bool swallowed = (msg->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS))) ||
                         ((msg->wParam == 27 || msg->wParam == 13) && !(code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS)));
        if (swallowed) return TRUE;
    }
    // The message is dispatched here, so a caller that gets TRUE must not dispatch it again.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

}  // namespace platform
