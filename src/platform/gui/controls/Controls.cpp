/*
 * Registers the window classes of the standard controls in one call, because a window can be
 * created only from a class name that is already known. Both entry points do the same
 * registration.
 */
#include "platform/gui/controls/Controls.h"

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
    // A null pointer or a dwSize that does not match the struct registers nothing and answers
    // FALSE.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    InitCommonControls();
    return TRUE;
}

}  // namespace platform
