/*
 * Implements a picker that keeps one SYSTEMTIME per window and draws it as text built on demand.
 * Creation seeds it from the local clock; afterwards it changes through the arrow keys or
 * DTM_SETSYSTEMTIME. All three paths go through Normalise, so the stored weekday fits the stored
 * date. A later change invalidates the window and Paint formats the new value, but only a key
 * change notifies the parent.
 */
#include "platform/gui/controls/DateTimePicker.h"

#include <cstdio>
#include <ctime>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

struct PickerState {
    SYSTEMTIME time;
    HFONT font = nullptr;
};

// Checks ranges alone: 31 February passes here and is caught later, when DTM_SETSYSTEMTIME
// compares the normalised day. Weekday and milliseconds are not looked at.
bool Valid(const SYSTEMTIME& t) {
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31 &&
           t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

// Normalised through the C calendar (day overflow, weekday).
SYSTEMTIME Normalise(SYSTEMTIME t, int dayDelta, int hourDelta) {
    std::tm tm{};
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay + dayDelta;
    tm.tm_hour = t.wHour + hourDelta;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    // Both conversions treat the fields as UTC, so no daylight saving shift alters the wall-clock
    // value. 31 January with dayDelta 1 goes in as day 32 and comes back as 1 February; hour 23
    // with hourDelta 1 comes back as hour 0 of the next day.
    const time_t v = timegm(&tm);
    std::tm out{};
    gmtime_r(&v, &out);
    // Writes back only what a day or hour step can alter; minutes, seconds and milliseconds stay
    // as passed in.
    t.wYear = static_cast<WORD>(out.tm_year + 1900);
    t.wMonth = static_cast<WORD>(out.tm_mon + 1);
    t.wDay = static_cast<WORD>(out.tm_mday);
    t.wDayOfWeek = static_cast<WORD>(out.tm_wday);
    t.wHour = static_cast<WORD>(out.tm_hour);
    return t;
}

std::string Text(HWND hwnd, const SYSTEMTIME& t) {
    char buf[32];
    // Compared with the whole style value, so a style that shares only some of its bits does not
    // count as the time format.
    if ((GetWindowLong(hwnd, GWL_STYLE) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    else
        std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", t.wYear, t.wMonth, t.wDay);
    return buf;
}

void Paint(HWND hwnd, PickerState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillControlBackground(hwnd, hdc, WM_CTLCOLOREDIT, client, IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE);
    RECT text = client;
    text.left += 2;
    DrawControlText(hdc, s->font, Text(hwnd, s->time), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(hwnd));
    EndPaint(hwnd, &ps);
}

LRESULT PickerMessage(HWND hwnd, PickerState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        const time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        // The initialiser follows the field order year, month, weekday, day. The weekday goes in
        // as 0 and Normalise supplies the real one.
        s->time = Normalise(SYSTEMTIME{static_cast<WORD>(tm.tm_year + 1900), static_cast<WORD>(tm.tm_mon + 1), 0,
                                       static_cast<WORD>(tm.tm_mday), static_cast<WORD>(tm.tm_hour),
                                       static_cast<WORD>(tm.tm_min), static_cast<WORD>(tm.tm_sec), 0},
                            0, 0);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETTEXT:
        return CopyTextOut(Text(hwnd, s->time), reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Text(hwnd, s->time).size());
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so a separate erase would only cause flicker.
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_KEYDOWN: {
        const bool timeOnly = (GetWindowLong(hwnd, GWL_STYLE) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        const int delta = wParam == VK_UP ? 1 : wParam == VK_DOWN ? -1 : 0;
        if (!delta) return DefWindowProc(hwnd, msg, wParam, lParam);
        // The new value is stored before the parent hears of it, so a DTM_GETSYSTEMTIME sent from
        // its handler reads the changed time.
        s->time = Normalise(s->time, timeOnly ? 0 : delta, timeOnly ? delta : 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        NMDATETIMECHANGE nm;
        nm.st = s->time;
        NotifyParent(hwnd, &nm.nmhdr, DTN_DATETIMECHANGE);
        return 0;
    }
    case DTM_GETSYSTEMTIME:
        if (!lParam) return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = s->time;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        const auto* t = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (wParam != static_cast<WPARAM>(GDT_VALID) || !t || !Valid(*t)) return FALSE;
        // 30 February 2023 normalises to 2 March; 2 differs from 30, so the message fails and the
        // stored time stays as it was.
        const SYSTEMTIME next = Normalise(*t, 0, 0);
        if (next.wDay != t->wDay) return FALSE;   // a day the month does not have
        s->time = next;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterDateTimePickerClass() {
    RegisterControlClass(DATETIMEPICK_CLASS, ControlProc<PickerState, PickerMessage>, 0, -1);
}

}  // namespace platform
