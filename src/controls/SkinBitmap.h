#pragma once
// Skin bitmaps: a file under UI/ of the working directory replaces the
// built-in bitmap of the same role.

#include "platform/gui/core/Afx.h"

// fileName: the replacement's name inside UI/, or null for none. Null when
// neither the file nor the resource loads.
HBITMAP LoadSkinBitmap(UINT resourceId, const char* fileName);
