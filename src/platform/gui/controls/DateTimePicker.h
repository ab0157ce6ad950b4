#pragma once
// The date and time picker "SysDateTimePick32": it holds one date and time
// and shows it as text (date, or time with DTS_TIMEFORMAT); Up and Down
// change the day (the hour with DTS_TIMEFORMAT) and report DTN_DATETIMECHANGE.
// There is no drop-down calendar.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* DATETIMEPICK_CLASS = "SysDateTimePick32";

struct SYSTEMTIME {
    WORD wYear = 2000;
    WORD wMonth = 1;
    WORD wDayOfWeek = 6;
    WORD wDay = 1;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;   // lParam SYSTEMTIME*; answers GDT_VALID
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;   // wParam GDT_VALID, lParam SYSTEMTIME*
constexpr LRESULT GDT_ERROR = -1;
constexpr LRESULT GDT_VALID = 0;
constexpr LRESULT GDT_NONE = 1;

constexpr UINT DTN_FIRST = 0u - 740u;
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST + 1;

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};

void RegisterDateTimePickerClass();

}  // namespace platform
