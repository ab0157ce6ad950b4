#include "platform/gui/Controls.h"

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

namespace platform {

void InitCommonControls() {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterComboBoxClass();
    RegisterProgressClass();
    RegisterTrackbarClass();
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterDateTimePickerClass();
    RegisterToolTipClass();
    RegisterScrollBarClass();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    InitCommonControls();
    return TRUE;
}

}  // namespace platform
