#pragma once
// The program's dialog templates (resources/dialogs, compiled by
// tools/rc-compile) as RT_DIALOG resources of the resource table (Bitmap.h).

namespace platform {

// Registers every compiled template; defined in xh_resources_dialogs. The
// program calls it once at start, before its first dialog.
void RegisterCompiledDialogs();

}  // namespace platform
