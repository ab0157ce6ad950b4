#pragma once
// The standard controls of the layer, registered once before any of them is
// made (dialogs do it themselves).

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DateTimePicker.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Header.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Progress.h"
#include "platform/gui/ScrollBarControl.h"
#include "platform/gui/Static.h"
#include "platform/gui/ToolTip.h"
#include "platform/gui/Trackbar.h"
#include "platform/gui/WinTypes.h"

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
