#pragma once
// The "Static" class: text labels, frames and rectangles, etched lines,
// bitmaps and owner-drawn statics. Statics let clicks through to what lies
// under them unless they have SS_NOTIFY, which reports STN_CLICKED and
// STN_DBLCLK to the parent.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* WC_STATIC = "Static";

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;   // wParam IMAGE_BITMAP or IMAGE_ICON; answers the old image
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr UINT STN_ENABLE = 2;
constexpr UINT STN_DISABLE = 3;

void RegisterStaticClass();

}  // namespace platform
