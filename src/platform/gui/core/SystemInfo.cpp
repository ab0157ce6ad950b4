/*
 * Answers queries for metrics, system colours, parameters and the OS version from constants and a
 * few process-wide settings instead of asking the host system. The screen size and wheel lines are
 * atomics that setters overwrite and queries load one at a time. The colours live in a table
 * guarded by a mutex and filled from the classic scheme on first use, so readers and writers both
 * go through the same lazy fill. A colour change is written under the lock and announced to the
 * top-level windows after the lock is released.
 */
#include "platform/gui/core/SystemInfo.h"

#include <atomic>
#include <cstring>
#include <algorithm>
#include <mutex>

#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/Window.h"

namespace platform {

namespace {

std::atomic<int> g_screenWidth{1280};
std::atomic<int> g_screenHeight{1024};
std::atomic<UINT> g_wheelLines{3};

// The classic scheme at 96 DPI.
constexpr COLORREF kClassic[31] = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(181, 181, 181),  // (unused)
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

// Guards both g_colors and g_colorsSet. It is not recursive, so code that holds it must not call
// GetSysColor.
std::mutex g_colorMutex;
COLORREF g_colors[31];
bool g_colorsSet = false;

// Takes no lock itself: the caller must already hold g_colorMutex, otherwise two threads could
// both fill the table and wipe out a colour set in between.
void EnsureColors() {
    if (!g_colorsSet) {
        std::memcpy(g_colors, kClassic, sizeof(g_colors));
        g_colorsSet = true;
    }
}

// The height of -11 is 8 pt at 96 DPI: 8 * 96 / 72 = 10.67, rounded to 11, negative because it is
// a character height. Text.cpp later maps Tahoma to an installed family.
void MessageFont(LOGFONT& lf) {
    lf = LOGFONT{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Tahoma");
}

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return g_screenWidth.load();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return g_screenHeight.load();
    // The height left below a caption of 19 pixels: 1024 - 19 = 1005 at the default size.
    case SM_CYFULLSCREEN: return g_screenHeight.load() - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: return 1;
    default: return 0;
    }
}

void SetScreenSize(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
}

COLORREF GetSysColor(int index) {
    // An index out of range yields 0, which is also plain black, so a caller can't tell the two
    // apart.
    if (index < 0 || index >= 31) return 0;
    std::lock_guard lock(g_colorMutex);
    EnsureColors();
    return g_colors[index];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    {
        std::lock_guard lock(g_colorMutex);
        EnsureColors();
        for (int i = 0; i < count; ++i)
            if (indexes[i] >= 0 && indexes[i] < 31) g_colors[indexes[i]] = colors[i] & 0xFFFFFF;
    }
    // The lock is already released here. Window handlers usually answer this message by reading
    // colours again, and GetSysColor on the same thread would deadlock if the mutex were still
    // held.
    HWND tops[256];
    // The result is clamped so that the loop below stays inside tops even if the returned count is
    // larger than the array.
    int n = std::min(EnumTopLevelWindows(tops, 256), 256);
    for (int i = 0; i < n; ++i) SendMessage(tops[i], WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

// Setting the flag as well keeps a later EnsureColors from copying the table again over newer
// changes. Unlike SetSysColors, this sends no message to the windows.
void ResetSysColors() {
    std::lock_guard lock(g_colorMutex);
    std::memcpy(g_colors, kClassic, sizeof(g_colors));
    g_colorsSet = true;
}

BOOL SystemParametersInfo(UINT action, UINT, void* out, UINT) {
    if (!out) return FALSE;
    switch (action) {
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(out) = g_wheelLines.load(); return TRUE;
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(out) = RECT{0, 0, g_screenWidth.load(), g_screenHeight.load()};
        return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICS*>(out);
        // The sizes come from the struct's default initialisers; only the fonts need filling in,
        // and only the main caption is bold.
        NONCLIENTMETRICS metrics;
        MessageFont(metrics.lfCaptionFont);
        metrics.lfCaptionFont.lfWeight = FW_BOLD;
        MessageFont(metrics.lfSmCaptionFont);
        MessageFont(metrics.lfMenuFont);
        MessageFont(metrics.lfStatusFont);
        MessageFont(metrics.lfMessageFont);
        // The whole struct is assigned next, so the caller's own cbSize is carried over first to
        // survive it.
        metrics.cbSize = m->cbSize;
        *m = metrics;
        return TRUE;
    }
    default: return FALSE;
    }
}

void SetWheelScrollLines(UINT lines) { g_wheelLines = lines; }

BOOL GetVersionEx(OSVERSIONINFO* info) {
    if (!info) return FALSE;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::strcpy(info->szCSDVersion, "Service Pack 1");
    return TRUE;
}

}  // namespace platform
