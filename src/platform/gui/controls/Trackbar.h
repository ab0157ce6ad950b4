#pragma once
// The slider class "msctls_trackbar32": range, position, line and page
// steps. Changes made with the mouse or keys reach the parent as
// WM_HSCROLL (WM_VSCROLL with TBS_VERT) with a TB_ code and the slider as
// lParam; each paint is announced with NM_CUSTOMDRAW.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";

constexpr UINT TBM_GETPOS = 0x0400;
constexpr UINT TBM_GETRANGEMIN = 0x0401;
constexpr UINT TBM_GETRANGEMAX = 0x0402;
constexpr UINT TBM_SETPOS = 0x0405;        // wParam redraw, lParam position
constexpr UINT TBM_SETRANGE = 0x0406;      // wParam redraw, lParam MAKELONG(min, max)
constexpr UINT TBM_SETRANGEMIN = 0x0407;
constexpr UINT TBM_SETRANGEMAX = 0x0408;
constexpr UINT TBM_SETTICFREQ = 0x0414;
constexpr UINT TBM_SETPAGESIZE = 0x0415;   // answers the old size
constexpr UINT TBM_GETPAGESIZE = 0x0416;
constexpr UINT TBM_SETLINESIZE = 0x0417;
constexpr UINT TBM_GETLINESIZE = 0x0418;
constexpr UINT TBM_GETTHUMBRECT = 0x0419;
constexpr UINT TBM_GETCHANNELRECT = 0x041A;

constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

void RegisterTrackbarClass();

}  // namespace platform
