#pragma once
// The scroll bar control "ScrollBar" (SB_CTL): its state is the window's
// SB_CTL scroll information (SetScrollInfo); arrows, page areas and the
// thumb send WM_HSCROLL (WM_VSCROLL with SBS_VERT) to the parent with the
// bar as lParam, ending each action with SB_ENDSCROLL.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* WC_SCROLLBAR = "ScrollBar";

void RegisterScrollBarClass();

}  // namespace platform
