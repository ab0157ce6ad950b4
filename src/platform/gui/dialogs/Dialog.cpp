/*
 * Creates dialog windows from templates and runs them modal or modeless. A resource number or
 * template bytes are parsed and end in CreateFromInfo, which makes a hidden window, sizes it, adds
 * the controls and sends WM_INITDIALOG. Each dialog's DialogState hangs on its window as a
 * property; DialogClassProc offers messages to the dialog procedure first and passes the rest to
 * DefDlgProc, which frees the state at WM_NCDESTROY. EndDialog only marks a dialog as ended, and
 * for a modal one RunModal's loop then stops and destroys the window. The remaining functions
 * reach controls by their ID.
 */
#include "platform/gui/dialogs/Dialog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/base/Trace.h"
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/core/DialogKeys.h"
#include "platform/gui/dialogs/DialogTemplate.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Text.h"
#include "platform/gui/core/Window.h"

XH_TRACE_ROUTINE(DialogTrace, "dialog")

namespace platform {

namespace {

constexpr const char* kDialogProp = "xh.dialog.state";

// One per dialog. CreateFromInfo allocates it and hands it to the window, and DefDlgProc deletes
// it at WM_NCDESTROY, so a pointer to it is valid only as long as the window.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;        // the font the dialog and its controls use
    HFONT ownedFont = nullptr;   // made from the template; freed with the dialog
    // Pixels that 4 horizontal and 8 vertical dialog units take up in the creation font. A later
    // WM_SETFONT does not change them.
    SIZE baseUnits{};
    bool modal = false;
    // Set by EndDialog and tested by KeepModal. The window still exists at that point.
    bool ended = false;
    INT_PTR result = 0;
    // The answer left by SetDlgMsgResult for the message being handled.
    LRESULT msgResult = 0;
    // Set through DM_SETDEFID; 0 means none was set and DM_GETDEFID searches the buttons.
    int defId = 0;
};

// Null for a window that is not a dialog of this kind or has no state yet, so callers have to test
// it.
DialogState* StateOf(HWND hwnd) { return static_cast<DialogState*>(GetProp(hwnd, kDialogProp)); }

bool IsCtlColor(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

// Messages whose dialog-procedure answer is the result itself.
bool AnswersDirectly(UINT msg) {
    return IsCtlColor(msg) || msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON || msg == WM_CTLCOLOR;
}

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The state is attached at the first chance, so the dialog procedure also sees the
        // creation messages that follow. Messages that arrive earlier find no state and go to
        // DefDlgProc.
        if (cs && cs->lpCreateParams) SetProp(hwnd, kDialogProp, cs->lpCreateParams);
    }
    DialogState* s = StateOf(hwnd);
    if (s && s->proc) {
        // A dialog procedure may send its own dialog another message before it returns, which
        // enters this function again. The inner call starts from 0 and puts the outer value back:
        // if the outer handler had stored 5, it is 5 again once the inner message is done.
        const LRESULT saved = s->msgResult;
        s->msgResult = 0;
        const INT_PTR handled = s->proc(hwnd, msg, wParam, lParam);
        // The procedure may have destroyed the window, and the state with it, so the old pointer
        // must not be touched before it is looked up again.
        s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
        if (!s) return AnswersDirectly(msg) ? handled : 0;
        const LRESULT answer = s->msgResult;
        s->msgResult = saved;
        // A colour message answered with 0 falls through to the default handling. A 0 from
        // WM_INITDIALOG has to be returned as it is, because it tells CreateFromInfo not to set
        // the focus.
        if (AnswersDirectly(msg) && (handled || msg == WM_INITDIALOG)) return handled;
        // For other messages the return value only says "handled"; the result for the sender is
        // the stored one, 0 unless the procedure set it.
        if (handled) return answer;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
    WNDCLASS existing;
    // Runs before each dialog is created; a class that is already registered is kept.
    if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DialogClassProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is accepted in place of a brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

HFONT TemplateFont(const DialogTemplateInfo& t) {
    // The stock font is shared and must not be deleted, which is why CreateFromInfo records an
    // owned font only when hasFont is set.
    if (!t.hasFont) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONT lf;
    // Converts points to pixels at 96 per inch, rounding to nearest: 8 points give (768 + 36) / 72
    // = 11. The minus sign asks for a character height rather than a cell height.
    lf.lfHeight = -static_cast<LONG>((t.pointSize * 96 + 36) / 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.faceName.c_str());
    return CreateFontIndirect(&lf);
}

// With base units of 8 by 16, position 7, 7 and size 50, 14 give left 14, top 14, right 114 and
// bottom 42. The size is scaled on its own instead of scaling the far edge, so controls of equal
// size stay equal in pixels wherever they stand.
RECT DialogUnitsToPixels(SIZE base, int x, int y, int cx, int cy) {
    RECT r;
    r.left = x * base.cx / 4;
    r.top = y * base.cy / 8;
    r.right = r.left + cx * base.cx / 4;
    r.bottom = r.top + cy * base.cy / 8;
    return r;
}

std::string ItemText(const NameOrOrdinal& title) {
    // A title given as a number becomes text such as "#101", the usual way to name a resource by
    // number in a string.
    if (title.IsOrdinal()) return "#" + std::to_string(title.ordinal);
    return title.name;
}

std::string ItemClass(const NameOrOrdinal& cls) {
    if (cls.IsOrdinal()) return PredefinedClassName(cls.ordinal);
    return cls.name;
}

// Makes the controls in template order, which also becomes their tab order. A control that fails
// stops the creation unless the template has DS_NOFAILCREATE, in which case it is skipped.
// Controls made before a failure are left for the caller, who destroys the dialog.
bool CreateItems(HWND dialog, const DialogTemplateInfo& t, DialogState* s, HINSTANCE instance) {
    for (const DialogItemTemplate& item : t.items) {
        const RECT r = DialogUnitsToPixels(s->baseUnits, item.x, item.y, item.cx, item.cy);
        const std::string cls = ItemClass(item.windowClass);
        const std::string text = ItemText(item.title);
        // Plain templates hold 16-bit IDs, and sign extension turns 0xFFFF into -1, the usual ID
        // of static text. Extended templates hold the full 32 bits.
        const int id = t.extended ? static_cast<int>(item.id) : static_cast<int16_t>(item.id);
        HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), text.c_str(),
                                      item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                      dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance,
                                      item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
        if (!control) {
            DialogTrace("control %d of class \"%s\" could not be made\n", id, cls.c_str());
            if (!(t.style & DS_NOFAILCREATE)) return false;
            continue;
        }
        // No redraw is asked for, since the dialog is not yet visible.
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    }
    return true;
}

// Places the window so that its client area has the template's size.
void SizeToClient(HWND dialog, const DialogTemplateInfo& t, const RECT& client, HWND parent) {
    RECT window, inner;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &inner);
    // The frame is the difference between window and client size. If the window is 200 wide and
    // its client area 194, a wanted client width of 200 gives 200 + 200 - 194 = 206.
    const int width = client.right - client.left + (window.right - window.left) - inner.right;
    const int height = client.bottom - client.top + (window.bottom - window.top) - inner.bottom;
    POINT origin = {client.left, client.top};
    if (t.style & DS_CENTER) {
        RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // A popup is centred over its top-level owner, a child dialog or one without a parent on
        // the screen.
        if (parent && !(t.style & WS_CHILD)) GetWindowRect(GetTopLevel(parent), &area);
        origin.x = area.left + (area.right - area.left - width) / 2;
        origin.y = area.top + (area.bottom - area.top - height) / 2;
        // The centre was worked out in screen coordinates, but a child is placed in its parent's
        // client coordinates.
        if (t.style & WS_CHILD) ScreenToClient(parent, &origin);
    } else if (parent && !(t.style & WS_CHILD)) {
        // A popup's template position is relative to the owner's client area, while a top-level
        // window is placed in screen coordinates. A child's position needs no conversion.
        ClientToScreen(parent, &origin);
    }
    SetWindowPos(dialog, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first visible, enabled control with WS_TABSTOP (the dialog itself may still be hidden).
HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
    }
    return nullptr;
}

// The order matters: classes are registered before windows are made, the font gives the base
// units, and these give every size. The controls must exist before WM_INITDIALOG, and the window
// is shown last.
HWND CreateFromInfo(HINSTANCE instance, const DialogTemplateInfo& t, HWND parent, DLGPROC proc, LPARAM param,
                    bool modal) {
    RegisterDialogClass();
    InitCommonControls();
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->modal = modal;
    state->font = TemplateFont(t);
    if (t.hasFont) state->ownedFont = state->font;
    state->baseUnits = DialogBaseUnitsOfFont(state->font);
    const RECT client = DialogUnitsToPixels(state->baseUnits, t.x, t.y, t.cx, t.cy);
    const std::string cls = t.windowClass.IsEmpty() ? WC_DIALOG : ItemClass(t.windowClass);
    DialogState* s = state.get();
    // A popup is owned by a top-level window, even if the caller passed a control inside one. A
    // child dialog keeps the exact parent.
    HWND owner = parent && !(t.style & WS_CHILD) ? GetTopLevel(parent) : parent;
    // WS_VISIBLE is held back so that the user does not see the dialog before WM_INITDIALOG has
    // filled it.
    HWND dialog = CreateWindowEx(t.exStyle, cls.c_str(), t.title.c_str(), t.style & ~WS_VISIBLE, client.left,
                                 client.top, client.right - client.left, client.bottom - client.top, owner,
                                 nullptr, instance, s);
    // The template may name a window class of its own. If that class's procedure did not attach
    // the state, the dialog could not work, so it counts as a failure.
    if (!dialog || StateOf(dialog) != s) {
        if (dialog) DestroyWindow(dialog);
        if (state->ownedFont) DeleteObject(state->ownedFont);
        DialogTrace("dialog window of class \"%s\" could not be made\n", cls.c_str());
        return nullptr;
    }
    state.release();   // the window owns it now
    SizeToClient(dialog, t, client, owner);
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    if (!CreateItems(dialog, t, s, instance)) {
        // Destroying the window also frees the state, through WM_NCDESTROY.
        DestroyWindow(dialog);
        return nullptr;
    }
    HWND first = FirstTabStop(dialog);
    const LRESULT focus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog procedure may have destroyed the dialog during WM_INITDIALOG.
    if (!IsWindow(dialog)) return nullptr;
    // A nonzero answer asks for the focus on the first tab stop; 0 means the procedure has placed
    // it itself. The control is tested again because the procedure may have removed it.
    if (focus && first && IsWindow(first)) SetFocus(first);
    // A dialog ended during WM_INITDIALOG stays hidden.
    if ((t.style & WS_VISIBLE) && !StateOf(dialog)->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

const uint8_t* TemplateOf(const char* name, size_t* size) {
    const uint8_t* data = nullptr;
    // Only numeric names are accepted; a real string pointer is refused before any lookup.
    if (!IS_INTRESOURCE(name) ||
        !FindResourceBytes(RT_DIALOG, reinterpret_cast<uintptr_t>(name), &data, size)) {
        DialogTrace("no dialog template %lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(name)));
        return nullptr;
    }
    return data;
}

struct ModalContext {
    HWND dialog;
};

bool KeepModal(void* context) {
    HWND dialog = static_cast<ModalContext*>(context)->dialog;
    // The window is tested first, because handling a message may have destroyed it and freed its
    // state.
    DialogState* s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
    return s && !s->ended;
}

BOOL ModalPreTranslate(void* context, MSG* msg) {
    // Gives the dialog its keyboard handling, such as Tab, Enter and Esc, before a message is
    // dispatched normally.
    return IsDialogMessage(static_cast<ModalContext*>(context)->dialog, msg);
}

INT_PTR RunModal(HWND dialog, HWND parent) {
    HWND owner = parent ? GetTopLevel(parent) : nullptr;
    // Only an owner that was enabled is disabled and later enabled again. One that an outer modal
    // dialog has already disabled stays that way when this one closes.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    DialogState* s = StateOf(dialog);
    // If EndDialog was called during WM_INITDIALOG, the window is never shown and the result is
    // already there.
    if (!s->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    ModalContext context{dialog};
    const BOOL quitting = !RunMessageLoop(KeepModal, ModalPreTranslate, &context);
    s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
    // EndDialog's result wins. Without one, a loop that stopped for quitting gives IDCANCEL, and a
    // window destroyed in some other way gives -1.
    const INT_PTR result = s && s->ended ? s->result : (quitting ? IDCANCEL : -1);
    // The owner is enabled before the dialog goes away; otherwise it could not be activated in its
    // place and another window would come to the front.
    if (disableOwner) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace

HWND CreateDialogFromInfo(HINSTANCE instance, const DialogTemplateInfo& info, HWND parent, DLGPROC proc, LPARAM param) {
    return CreateFromInfo(instance, info, parent, proc, param, false);
}

INT_PTR DialogBoxFromInfo(HINSTANCE instance, DialogTemplateInfo info, HWND parent, DLGPROC proc, LPARAM param) {
    info.style &= ~WS_VISIBLE;   // shown by the modal loop after the owner is disabled
    HWND dialog = CreateFromInfo(instance, info, parent, proc, param, true);
    // The modal functions report a dialog that could not be made as -1, which keeps it apart from
    // a result of 0.
    if (!dialog) return -1;
    return RunModal(dialog, parent);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* templ, size_t size, HWND parent, DLGPROC proc,
                               LPARAM param) {
    DialogTemplateInfo t;
    if (!ParseDialogTemplate(templ, size, &t)) {
        DialogTrace("damaged dialog template\n");
        return nullptr;
    }
    return CreateFromInfo(instance, t, parent, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param) {
    size_t size = 0;
    const uint8_t* data = TemplateOf(name, &size);
    return data ? CreateDialogIndirectParam(instance, data, size, parent, proc, param) : nullptr;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* templ, size_t size, HWND parent, DLGPROC proc,
                               LPARAM param) {
    DialogTemplateInfo t;
    if (!ParseDialogTemplate(templ, size, &t)) {
        DialogTrace("damaged dialog template\n");
        return -1;
    }
    return DialogBoxFromInfo(instance, std::move(t), parent, proc, param);
}

INT_PTR DialogBoxParam(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param) {
    size_t size = 0;
    const uint8_t* data = TemplateOf(name, &size);
    return data ? DialogBoxIndirectParam(instance, data, size, parent, proc, param) : -1;
}

// Does not destroy the window, so the handler that called it can go on using the dialog. RunModal
// destroys a modal one after its loop stops; a modeless one is only hidden, and its creator has to
// destroy it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = IsWindow(dialog) ? StateOf(dialog) : nullptr;
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    if (!s->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL SetDlgMsgResult(HWND dialog, UINT msg, LRESULT result) {
    DialogState* s = StateOf(dialog);
    if (!s) return FALSE;
    // For these messages the procedure's return value is itself the result, so it is handed back
    // for the caller to return. For others the value is stored and TRUE marks the message as
    // handled.
    if (AnswersDirectly(msg)) return static_cast<BOOL>(result);
    s->msgResult = result;
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* s = StateOf(dialog);
    switch (msg) {
    case WM_NCDESTROY: {
        // The default processing runs while the state is still attached. After the block below the
        // state pointer is dead.
        const LRESULT r = DefWindowProc(dialog, msg, wParam, lParam);
        if (s) {
            RemoveProp(dialog, kDialogProp);
            if (s->ownedFont) DeleteObject(s->ownedFont);
            delete s;
        }
        return r;
    }
    case WM_SETFONT:
        // The new font still belongs to the sender. The template's font stays in ownedFont, so it
        // is freed even after being replaced.
        if (s) s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(dialog, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_ERASEBKGND: {
        // The dialog procedure can choose the background by answering WM_CTLCOLORDLG with a brush;
        // without one the button face colour is used.
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CLOSE:
        // Closing the window is treated as a click on Cancel, so it takes the same path and the
        // dialog's code decides what happens.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID: {
        // An ID set through DM_SETDEFID wins; otherwise the first button with the default style
        // counts. The high word DC_HASDEFID marks a valid answer, and a plain 0 means there is
        // none.
        int id = s ? s->defId : 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); !id && child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetClassNameString(child) == WC_BUTTON &&
                (static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                id = GetDlgCtrlID(child);
        return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
        if (s) s->defId = static_cast<int>(wParam);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Keeps the look of the buttons in step with the new ID: the old default becomes a
            // plain push button and the new one gets the default style. Other button types, such
            // as check boxes, are left as they are even if their ID matches.
            if (GetClassNameString(child) != WC_BUTTON) continue;
            const DWORD type = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & BS_TYPEMASK;
            const bool isDefault = GetDlgCtrlID(child) == static_cast<int>(wParam);
            if (type == BS_DEFPUSHBUTTON && !isDefault) SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            if (type == BS_PUSHBUTTON && isDefault) SendMessage(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(dialog, msg, wParam, lParam);
}

// The width is the average over the 52 letters, rounded: a total of 390 pixels gives 390 / 26 =
// 15, twice the average, and (15 + 1) / 2 = 8. The height is the font's full height.
SIZE DialogBaseUnitsOfFont(HFONT font) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE extent{};
    GetTextExtentPoint32(hdc, kLetters, 52, &extent);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The old font goes back in before the DC is released, so that the measured font is not left
    // selected and can be deleted later.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

BOOL MapDialogRect(HWND dialog, RECT* r) {
    DialogState* s = StateOf(dialog);
    // Works only on a dialog made here, as the base units come from its state.
    if (!s || !r) return FALSE;
    *r = DialogUnitsToPixels(s->baseUnits, r->left, r->top, r->right - r->left, r->bottom - r->top);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    const SIZE base = DialogBaseUnitsOfFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // Width in the low word, height in the high word, always for the system font and not for a
    // particular dialog's.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answers 0.
    return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buf, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // The buffer is emptied, so a caller that ignores the return value does not read old text.
        if (buf && size > 0) buf[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buf, size));
}

std::string GetDlgItemTextString(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? GetWindowTextString(item) : std::string();
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    const std::string text = GetDlgItemTextString(dialog, id);
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    char* end = nullptr;
    // Parsing into 64 bits leaves room to test the 32-bit range afterwards.
    const long long v = std::strtoll(p, &end, 10);
    while (end && *end == ' ') ++end;
    // Empty text fails because nothing was parsed, "12a" because of what follows the number, and
    // "-1" when an unsigned value is wanted. " 42 " passes, since spaces on both sides are
    // skipped. Failure returns 0, so only translated tells it from a real 0.
    const bool ok = end && end != p && *end == 0 && (isSigned ? v >= INT32_MIN && v <= INT32_MAX : v >= 0 && v <= UINT32_MAX);
    if (translated) *translated = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    // A missing control reads as 0, that is, unchecked.
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // The group must have consecutive IDs. With first 10, last 12 and check 11, buttons 10 and 12
    // are cleared and 11 is set. A check outside the range clears them all, and IDs without a
    // control are passed over.
    for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

}  // namespace platform
