#pragma once
// Bitmaps from BMP files (24- and 32-bit, and 1-, 4- and 8-bit with a
// palette), at their own size, and resources compiled into the program by
// type and id. Bad files give null, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/core/Image.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;

// Resource types by their classic numbers.
constexpr uintptr_t RT_CURSOR = 1;
constexpr uintptr_t RT_BITMAP = 2;
constexpr uintptr_t RT_ICON = 3;
constexpr uintptr_t RT_MENU = 4;
constexpr uintptr_t RT_DIALOG = 5;
constexpr uintptr_t RT_STRING = 6;

// The program's resources: a table filled at start-up by the code that the
// build generates from resources/ (or by tests). The bytes are not copied
// and must stay alive.
void RegisterResource(uintptr_t type, uintptr_t id, const void* data, size_t size);
bool FindResourceBytes(uintptr_t type, uintptr_t id, const uint8_t** data, size_t* size);

// Parses a BMP file's bytes (with its 14-byte file header) into an image.
bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* error);
bool LoadBmpFile(const std::string& path, Image* out, std::string* error);

// File names may use '\' as the separator; they are relative to the working
// directory unless absolute.
HBITMAP LoadBitmapFromFile(const std::string& path);
// name: MAKEINTRESOURCE(id) of an RT_BITMAP resource (BMP bytes, with or
// without the file header), or with LR_LOADFROMFILE a file name.
HGDIOBJ LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
// The handle names an RT_ICON resource (the bytes of an icon file whose
// images are 32-bit with alpha); it needs no freeing.
HICON LoadIcon(HINSTANCE instance, const char* name);
// The icon's image nearest to size x size pixels and its coverage (0-255
// per pixel); false when the icon has no such image.
bool LoadIconImage(HICON icon, int size, Image* image, std::vector<uint8_t>* alpha);
// Draws the icon at its image nearest to 32 x 32 (or at size x size),
// blended over what the DC holds.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconSized(HDC hdc, int x, int y, HICON icon, int size);
// A new bitmap holding a copy of the image.
HBITMAP CreateBitmapFromImage(const Image& image);
// The pixels of a bitmap (for tests and image lists); null for a non-bitmap.
const Image* BitmapImage(HBITMAP bitmap);

}  // namespace platform
