#pragma once
// Asks the kernel to forget its cached copy of a byte range of a device or
// image, so the next reads really come from the card (the speed test).

#include <cstdint>
#include <string>

namespace platform {

// False when the path does not open or the kernel refused.
bool DropCachedPages(const std::string& path, uint64_t offset, uint64_t length);

}  // namespace platform
