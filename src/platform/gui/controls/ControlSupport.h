#pragma once
// Pieces every standard control shares: its state object kept with the
// window and the procedure around it, the notifications to its parent,
// and the font it draws with.

#include <string>

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Text.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/Window.h"

namespace platform::controls {

inline constexpr const char* kStateProp = "xh.control.state";

// The state object is made at WM_NCCREATE and deleted at WM_NCDESTROY.
template <class State>
State* StateOf(HWND hwnd) {
    return static_cast<State*>(GetProp(hwnd, kStateProp));
}

template <class State>
void AttachState(HWND hwnd, State* state) {
    SetProp(hwnd, kStateProp, state);
}

template <class State>
void DeleteState(HWND hwnd) {
    delete static_cast<State*>(RemoveProp(hwnd, kStateProp));
}

// The window procedure of a control with a state object: the state is made
// at WM_NCCREATE, which Handle then receives first to fill it in, and deleted
// after WM_NCDESTROY; messages before WM_NCCREATE go to DefWindowProc.
template <class State, LRESULT (*Handle)(HWND, State*, UINT, WPARAM, LPARAM)>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    State* s = StateOf<State>(hwnd);
    if (!s) {
        if (msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
        s = new State;
        AttachState(hwnd, s);
    }
    if (msg == WM_NCDESTROY) {
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        DeleteState<State>(hwnd);
        return r;
    }
    return Handle(hwnd, s, msg, wParam, lParam);
}

// WM_COMMAND with the control's id and the code to its parent.
LRESULT NotifyCommand(HWND control, UINT code);
// WM_NOTIFY to the parent; fills the header's sender fields.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code);

// The font set by WM_SETFONT, else the default GUI font.
HFONT ControlFont(HFONT set);

// Registers a control class once (global, double-clicks when asked).
// backgroundColor: a system colour index for the class brush, or -1 for none.
void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, int backgroundColor);

}  // namespace platform::controls

namespace platform::controls {

// Text in the control's font; greyed when the control is disabled.
void DrawControlText(HDC hdc, HFONT font, const std::string& text, RECT* r, UINT format, bool enabled);
// Asks the parent for the background brush (WM_CTLCOLORxxx) and fills the
// rectangle with it, or with the system colour when the parent gives none.
void FillControlBackground(HWND control, HDC hdc, UINT ctlColorMessage, const RECT& r,
                           int defaultColor = COLOR_BTNFACE);
// A colour set on the control, or the system colour while it is CLR_DEFAULT.
COLORREF ColorOrSystem(COLORREF color, int systemColor);
// Fills with ColorOrSystem (the system colour through its stock brush).
void FillWithColor(HDC hdc, const RECT& r, COLORREF color, int systemColor);

// UTF-8 and code points (invalid bytes become U+FFFD).
std::u32string ToCodePoints(const std::string& utf8);
std::string ToUtf8(const std::u32string& text);
// Copies text into a WM_GETTEXT buffer of 'size' bytes, cut at a character
// boundary; returns the bytes copied without the final 0.
LRESULT CopyTextOut(const std::string& text, char* buf, size_t size);

}  // namespace platform::controls
