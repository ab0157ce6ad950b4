/*
 * Drives the windowing layer from tests without a display. A Session installs a front end that
 * counts image changes and remembers the last cursor, and its destructor clears up and uninstalls
 * it. The mouse helpers turn client coordinates into screen coordinates, and all input goes to the
 * layer's Input functions, followed by a pump. Pixels are read back from the layer's window
 * images.
 */
#include "platform/gui/headless/Headless.h"

#include <glib.h>

#include "platform/gui/core/Image.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Window.h"

namespace platform::headless {

void HeadlessFrontEnd::ImageChanged(HWND, const RECT&) { ++m_imageChanges; }
void HeadlessFrontEnd::CursorChanged(HCURSOR cursor) { m_cursor = cursor; }

Session::Session() { SetFrontEnd(&m_frontEnd); }

Session::~Session() {
    // Windows a test left behind go with it, so the next test starts clean.
    HWND tops[512];
    int n = EnumTopLevelWindows(tops, 512);
    // The loop is bounded by both n and the array size, so a count above 512 never reads past
    // tops.
    for (int i = 0; i < n && i < 512; ++i)
        if (GetWindowThreadProcessId(tops[i], nullptr) == GetCurrentThreadId()) DestroyWindow(tops[i]);
    InputCancelMode();
    SetFocus(nullptr);
    // Messages left by the steps above are dispatched while m_frontEnd is still installed; it is
    // uninstalled only afterwards, before the member dies.
    PumpMessages();
    SetFrontEnd(nullptr);
}

namespace {
POINT Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    // With a null window the point is taken as screen coordinates already.
    if (hwnd) ClientToScreen(hwnd, &p);
    return p;
}
}  // namespace

int Pump() { return PumpMessages(); }

void MouseMove(HWND hwnd, int x, int y) {
    InputMouseMove(Screen(hwnd, x, y));
    Pump();
}

void MouseDown(HWND hwnd, int x, int y, UINT button) {
    POINT p = Screen(hwnd, x, y);
    InputMouseMove(p);
    InputMouseButton(p, button, true);
    Pump();
}

void MouseUp(HWND hwnd, int x, int y, UINT button) {
    POINT p = Screen(hwnd, x, y);
    InputMouseMove(p);
    InputMouseButton(p, button, false);
    Pump();
}

void Click(HWND hwnd, int x, int y, UINT button) {
    MouseDown(hwnd, x, y, button);
    MouseUp(hwnd, x, y, button);
}

void DoubleClick(HWND hwnd, int x, int y, UINT button) {
    Click(hwnd, x, y, button);
    Click(hwnd, x, y, button);
}

void Wheel(HWND hwnd, int x, int y, int delta) {
    POINT p = Screen(hwnd, x, y);
    InputMouseMove(p);
    InputMouseWheel(p, delta);
    Pump();
}

void KeyDown(UINT vk, uint32_t character) {
    InputKey(vk, true, character);
    Pump();
}

void KeyUp(UINT vk) {
    InputKey(vk, false, 0);
    Pump();
}

void Key(UINT vk, uint32_t character) {
    KeyDown(vk, character);
    KeyUp(vk);
}

void Type(const std::string& utf8) {
    const char* p = utf8.c_str();
    while (*p) {
        gunichar c = g_utf8_get_char_validated(p, -1);
        // Malformed or cut-off UTF-8 ends the typing; the characters before it have already been
        // sent.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
        UINT vk = 0;
        // Letters share the key of their capital: 'a' gives 97 - 97 + 65 = 65. Characters outside
        // these cases keep vk 0 and travel only as the character.
        if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') vk = c;
        else if (c == '\r' || c == '\n') vk = VK_RETURN;
        Key(vk, c == '\n' ? '\r' : c);
        p = g_utf8_next_char(p);
    }
}

COLORREF Pixel(HWND hwnd, int x, int y) { return ProbeWindowPixel(hwnd, x, y); }

bool SaveWindowPng(HWND hwnd, const std::string& path) {
    Image img;
    if (!CopyWindowImage(GetTopLevel(hwnd), &img)) return false;
    return SavePng(img, path);
}

}  // namespace platform::headless
