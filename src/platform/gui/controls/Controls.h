#pragma once
// The standard controls of the layer, registered once before any of them is
// made (dialogs do it themselves).

#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/controls/DateTimePicker.h"
#include "platform/gui/controls/Edit.h"
#include "platform/gui/controls/Header.h"
#include "platform/gui/controls/ListView.h"
#include "platform/gui/controls/Progress.h"
#include "platform/gui/controls/ScrollBarControl.h"
#include "platform/gui/controls/Static.h"
#include "platform/gui/controls/ToolTip.h"
#include "platform/gui/controls/Trackbar.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    DWORD dwICC = 0;
};

// Registers every control class (the flags are accepted and not needed).
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

}  // namespace platform
