#pragma once
// System metrics at the classic 96-DPI values, system colours, the screen
// size (settable, so tests can play a 1024 x 768 or a 1280 x 1024 screen)
// and the few system parameters the windows read.

#include "platform/gui/core/Text.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

int GetSystemMetrics(int index);
void SetScreenSize(int width, int height);  // default 1280 x 1024
COLORREF GetSysColor(int index);
// Changes system colours and sends WM_SYSCOLORCHANGE to the top-level windows.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);
// Back to the classic colours (tests).
void ResetSysColors();

struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 1;
    int iScrollWidth = 17;
    int iScrollHeight = 17;
    int iCaptionWidth = 18;
    int iCaptionHeight = 18;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 12;
    int iSmCaptionHeight = 15;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 18;
    int iMenuHeight = 18;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};

// SPI_GETWHEELSCROLLLINES (UINT*: 3), SPI_GETNONCLIENTMETRICS
// (NONCLIENTMETRICS*: message font 8 pt Tahoma-like sans), SPI_GETWORKAREA (RECT*).
BOOL SystemParametersInfo(UINT action, UINT param, void* out, UINT winIni);
void SetWheelScrollLines(UINT lines);  // tests

// The system version the windows see: 6.1 (build 7601) of the NT platform.
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
BOOL GetVersionEx(OSVERSIONINFO* info);
inline BOOL GetVersionExW(OSVERSIONINFO* info) { return GetVersionEx(info); }

}  // namespace platform
