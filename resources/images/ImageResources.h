#pragma once
// The skin's bitmaps (RT_BITMAP: BMP files) and icons (RT_ICON: icon files
// holding 32-bit images with alpha), made by the build from the pictures in
// resources/images.

namespace platform {

// Registers every bitmap and icon with the resource table.
void RegisterCompiledImages();

}  // namespace platform
