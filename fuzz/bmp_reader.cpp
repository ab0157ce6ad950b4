// BMP files, and bitmap resources (with or without the file header).
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Image image;
    std::string error;
    platform::DecodeBmp(data, size, &image, &error);
    platform::RegisterResource(platform::RT_BITMAP, 1, data, size);
    platform::HGDIOBJ bitmap = platform::LoadImage(nullptr, platform::MAKEINTRESOURCE(1), platform::IMAGE_BITMAP, 0, 0, 0);
    if (bitmap) platform::DeleteObject(bitmap);
    return 0;
}
