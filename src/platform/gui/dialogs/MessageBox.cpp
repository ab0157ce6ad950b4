/*
 * Shows a modal box built in code, or lets a script answer in its place. MessageBox asks the
 * script first; without an answer, Layout measures the text and makes a dialog template, and
 * BoxProc handles the dialog until a button ends it with its id. MessageBoxButtons decides which
 * buttons a type has, and layout, default choice and click handling all go through it. The script
 * is shared state under a mutex; the box's type travels with the call.
 */
#include "platform/gui/dialogs/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/base/Trace.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/controls/Static.h"
#include "platform/gui/core/Text.h"
#include "platform/gui/core/Window.h"

XH_TRACE_ROUTINE(MessageBoxTrace, "msgbox")

namespace platform {

namespace {

std::mutex g_mutex;
MessageBoxScript g_script;

constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;
constexpr const char* kFace = "MS Shell Dlg";
constexpr int kPoints = 8;

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

// The mark shown at the left: the classic icons' meaning as one letter.
const char* IconMark(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "X";
    case MB_ICONQUESTION: return "?";
    case MB_ICONEXCLAMATION: return "!";
    case MB_ICONASTERISK: return "i";
    default: return nullptr;
    }
}

// Lives on MessageBox's stack. BoxProc reads it during WM_INITDIALOG and keeps a copy of the type
// in the window.
struct BoxContext {
    UINT type;
};

INT_PTR BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        const auto* context = reinterpret_cast<const BoxContext*>(lParam);
        // The box's type stays with it for the button handler.
        SetWindowLongPtr(dialog, GWLP_USERDATA, static_cast<LONG_PTR>(context->type));
        // The focus is set here, so the answer is FALSE; TRUE would let the dialog place the focus
        // itself.
        SetFocus(GetDlgItem(dialog, MessageBoxDefault(context->type)));
        return FALSE;
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        int ids[3];
        const int n = MessageBoxButtons(static_cast<UINT>(GetWindowLongPtr(dialog, GWLP_USERDATA)), ids);
        const int id = LOWORD(wParam);
        // Escape (IDCANCEL) counts only when the box has a way to cancel.
        const bool known = std::find(ids, ids + n, id) != ids + n;
        // An MB_YESNO box has ids 6 and 7, so IDCANCEL matches neither and the box stays open;
        // with a lone OK button it counts as IDOK.
        if (known) EndDialog(dialog, id);
        else if (id == IDCANCEL && n == 1 && ids[0] == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

SIZE MeasureText(const std::string& text, int maxWidth) {
    LOGFONT lf;
    // 8 points at 96 dots per inch: (768 + 36) / 72 = 11 pixels, the 36 rounding to nearest.
    // Layout takes its base units from the same font, so both measures agree.
    lf.lfHeight = -((kPoints * 96 + 36) / 72);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kFace);
    HFONT font = CreateFontIndirect(&lf);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    RECT r = {0, 0, maxWidth, 0};
    // DT_CALCRECT sizes r without drawing. DT_NOPREFIX matches the SS_NOPREFIX of the text
    // control, so an ampersand is measured as it is shown.
    DrawText(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(font);
    return SIZE{r.right, r.bottom};
}

DialogItemTemplate Item(int id, WORD cls, const char* text, DWORD style, int x, int y, int cx, int cy) {
    DialogItemTemplate item;
    item.id = static_cast<DWORD>(id);
    item.windowClass.ordinal = cls;
    item.title.name = text;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = static_cast<short>(x);
    item.y = static_cast<short>(y);
    item.cx = static_cast<short>(cx);
    item.cy = static_cast<short>(cy);
    return item;
}

// Lays the box out in dialog units of its font.
DialogTemplateInfo Layout(const std::string& text, const std::string& caption, UINT type) {
    LOGFONT lf;
    lf.lfHeight = -((kPoints * 96 + 36) / 72);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kFace);
    HFONT font = CreateFontIndirect(&lf);
    const SIZE base = DialogBaseUnitsOfFont(font);
    DeleteObject(font);
    const SIZE px = MeasureText(text, 400);
    // Pixels to dialog units, rounded up so that the text is not cut: 100 pixels at base 6 give
    // (400 + 5) / 6 = 67, plus 2 spare units.
    const int textCx = (px.cx * 4 + base.cx - 1) / std::max<LONG>(1, base.cx) + 2;
    const int textCy = (px.cy * 8 + base.cy - 1) / std::max<LONG>(1, base.cy);
    int ids[3];
    const int n = MessageBoxButtons(type, ids);
    const bool icon = IconMark(type) != nullptr;
    const int left = icon ? 40 : 10;
    // Three buttons take 3 * 50 + 2 * 6 = 162 units, so their box is at least 182 wide.
    const int buttonsCx = n * 50 + (n - 1) * 6;
    const int cx = std::max(left + textCx + 10, buttonsCx + 20);
    // The text starts at y 10 and the buttons at top + 18, which leaves 8 units between them and 4
    // below the buttons.
    const int top = std::max(textCy, icon ? 20 : 8);
    DialogTemplateInfo t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    t.title = caption;
    t.hasFont = true;
    t.pointSize = kPoints;
    t.faceName = kFace;
    t.cx = static_cast<short>(cx);
    t.cy = static_cast<short>(top + 14 + 14 + 8);
    if (icon) t.items.push_back(Item(kIconId, 0x82, IconMark(type), SS_CENTER, 10, 10, 20, 20));
    t.items.push_back(Item(kTextId, 0x82, text.c_str(), SS_LEFT | SS_NOPREFIX, left, 10, textCx, textCy));
    int x = (cx - buttonsCx) / 2;
    const int def = MessageBoxDefault(type);
    for (int i = 0; i < n; ++i, x += 56)
        t.items.push_back(Item(ids[i], 0x80, ButtonText(ids[i]), (ids[i] == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                               x, top + 18, 50, 14));
    return t;
}

}  // namespace

void SetMessageBoxScript(MessageBoxScript script) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script = std::move(script);
}

// ids needs room for three entries. An unknown type value is treated as a lone OK button.
int MessageBoxButtons(UINT type, int* ids) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: ids[0] = IDOK; ids[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT; ids[1] = IDRETRY; ids[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: ids[0] = IDYES; ids[1] = IDNO; ids[2] = IDCANCEL; return 3;
    case MB_YESNO: ids[0] = IDYES; ids[1] = IDNO; return 2;
    case MB_RETRYCANCEL: ids[0] = IDRETRY; ids[1] = IDCANCEL; return 2;
    default: ids[0] = IDOK; return 1;
    }
}

int MessageBoxDefault(UINT type) {
    int ids[3];
    const int n = MessageBoxButtons(type, ids);
    // MB_DEFBUTTON3 gives index 2; on a two-button box that is out of range and the first button
    // is taken.
    const int index = static_cast<int>((type & MB_DEFMASK) >> 8);
    return ids[index < n ? index : 0];
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxRequest request{owner, text ? text : "", caption ? caption : "Error", type};
    MessageBoxScript script;
    {
        // The script is copied here and called outside the lock, so it may itself call MessageBox
        // or SetMessageBoxScript without a deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        script = g_script;
    }
    if (script) {
        const int answer = script(request);
        if (answer) return answer;
    }
    BoxContext context{type};
    const DialogTemplateInfo info = Layout(request.text, request.caption, type);
    HWND top = owner ? GetTopLevel(owner) : nullptr;
    const INT_PTR result = DialogBoxFromInfo(nullptr, info, top, BoxProc, reinterpret_cast<LPARAM>(&context));
    // Button ids are positive, so 0 and -1 both count as failure.
    if (result <= 0) {
        MessageBoxTrace("message box could not be shown: %s\n", request.text.c_str());
        return 0;
    }
    return static_cast<int>(result);
}

}  // namespace platform
