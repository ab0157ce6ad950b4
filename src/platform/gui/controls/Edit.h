#pragma once
// The "Edit" class, single line: typing, selection with mouse and keys,
// clipboard, a text limit, read-only, digits-only and password styles. A
// password edit shows its mask character and never gives its text to the
// clipboard (copy and cut do nothing).

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* WC_EDIT = "Edit";

constexpr UINT EM_GETSEL = 0x00B0;      // start and end (low and high word; also *wParam, *lParam)
constexpr UINT EM_SETSEL = 0x00B1;      // start, end; -1 as start removes the selection
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;   // in characters; 0: the largest limit
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;

void RegisterEditClass();

}  // namespace platform
