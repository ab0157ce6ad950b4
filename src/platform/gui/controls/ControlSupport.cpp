/*
 * Gives the controls their shared services: messages to the parent, class registration, text and
 * background drawing, and conversion between UTF-8 and code points. Nothing here keeps state
 * between calls. The parent is told with SendMessage, so its handler has finished, and may have
 * changed the control, when the notify functions return.
 */
#include "platform/gui/controls/ControlSupport.h"

#include "platform/gui/core/Input.h"

namespace platform::controls {

LRESULT NotifyCommand(HWND control, UINT code) {
    HWND parent = GetAncestorParent(control);
    if (!parent) return 0;
    const WORD id = static_cast<WORD>(GetDlgCtrlID(control));
    // The low word carries the control's id and the high word the code: id 5 with code 1 gives
    // 0x00010005.
    return SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)),
                       reinterpret_cast<LPARAM>(control));
}

// Fills in the header and passes on the parent's answer. When the header is the first member of a
// larger structure, the parent can reach the rest through the same address.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code) {
    HWND parent = GetAncestorParent(control);
    if (!parent) return 0;
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HFONT ControlFont(HFONT set) {
    return set ? set : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, int backgroundColor) {
    WNDCLASS existing;
    // A name that is already known keeps its first registration, so repeated calls do no harm.
    if (GetClassInfo(nullptr, name, &existing)) return;
    WNDCLASS wc;
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows expects a system colour plus 1 here, so that colour 0 differs from no brush. A
    // negative colour registers none.
    wc.hbrBackground = backgroundColor >= 0 ? reinterpret_cast<HBRUSH>(static_cast<intptr_t>(backgroundColor + 1))
                                            : nullptr;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace platform::controls

#include "platform/gui/core/SystemInfo.h"

namespace platform::controls {

void DrawControlText(HDC hdc, HFONT font, const std::string& text, RECT* r, UINT format, bool enabled) {
    HGDIOBJ old = SelectObject(hdc, ControlFont(font));
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    // Enabled text keeps the colour the caller has set; only the grey for disabled text is put in
    // and taken out again here.
    const COLORREF oldColor = enabled ? GetTextColor(hdc) : SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), -1, r, format);
    if (!enabled) SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, old);
}

// Lets the parent choose the brush and, in the same message, the text colours. The defaults apply
// only when it returns no brush. The colours stay in the device context for the text drawn next,
// and the brush is not deleted because it belongs to the parent or the system.
void FillControlBackground(HWND control, HDC hdc, UINT ctlColorMessage, const RECT& r, int defaultColor) {
    HWND parent = GetAncestorParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
    if (!brush) {
        SetTextColor(hdc, GetSysColor(defaultColor == COLOR_WINDOW ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(hdc, GetSysColor(defaultColor));
        brush = GetSysColorBrush(defaultColor);
    }
    FillRect(hdc, &r, brush);
}

COLORREF ColorOrSystem(COLORREF color, int systemColor) {
    return color == CLR_DEFAULT ? GetSysColor(systemColor) : color;
}

void FillWithColor(HDC hdc, const RECT& r, COLORREF color, int systemColor) {
    HBRUSH brush = color == CLR_DEFAULT ? GetSysColorBrush(systemColor) : CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    // Only the brush created above is freed; system colour brushes must not be deleted.
    if (color != CLR_DEFAULT) DeleteObject(brush);
}

}  // namespace platform::controls

namespace platform::controls {

// Decodes C3 A9 as (0x03 << 6) | 0x29 = 0xE9. A malformed byte becomes U+FFFD and only that byte
// is skipped, so decoding picks up again at the next valid lead byte.
std::u32string ToCodePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Picks one to four bytes by the size of the code point; 0xE9 falls in the second range and gives
// C3 A9.
std::string ToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

LRESULT CopyTextOut(const std::string& text, char* buf, size_t size) {
    if (!buf || size == 0) return 0;
    // The size includes the terminator. The loop below backs off to the start of a character: "aé"
    // is 3 bytes, so with size 3 n starts at 2, hits a continuation byte and drops to 1, leaving
    // "a".
    size_t n = text.size() < size ? text.size() : size - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.copy(buf, n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace platform::controls
