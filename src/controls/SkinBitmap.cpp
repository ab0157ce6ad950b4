/*
 * Tries the skin file first and falls back to the built-in resource when the file cannot be
 * loaded.
 */
#include "controls/SkinBitmap.h"

#include <string>

HBITMAP LoadSkinBitmap(UINT resourceId, const char* fileName) {
    if (fileName) {
        const std::string path = std::string("UI/") + fileName;
        if (HGDIOBJ file = LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) return file;
    }
    return LoadBitmap(nullptr, MAKEINTRESOURCE(resourceId));
}
