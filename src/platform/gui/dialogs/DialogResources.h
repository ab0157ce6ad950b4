#pragma once
// The program's dialog and menu templates (resources/dialogs, compiled by
// tools/rc-compile) as RT_DIALOG and RT_MENU resources of the resource table
// (Bitmap.h).

namespace platform {

// Registers every compiled template; defined in xh_resources_dialogs. The
// program calls it once at start, before its first dialog.
void RegisterCompiledTemplates();

}  // namespace platform
