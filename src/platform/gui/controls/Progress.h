#pragma once
// The progress bar class "msctls_progress32": range, position, step, bar and
// background colours.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

constexpr UINT PBM_SETRANGE = 0x0401;     // lParam: low word min, high word max; answers the old range
constexpr UINT PBM_SETPOS = 0x0402;       // answers the old position
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;
constexpr UINT PBM_SETRANGE32 = 0x0406;   // wParam min, lParam max
constexpr UINT PBM_GETRANGE = 0x0407;     // wParam TRUE: answers the minimum, else the maximum
constexpr UINT PBM_GETPOS = 0x0408;
constexpr UINT PBM_SETBARCOLOR = 0x0409;
constexpr UINT CCM_SETBKCOLOR = 0x2001;
constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

void RegisterProgressClass();

}  // namespace platform
