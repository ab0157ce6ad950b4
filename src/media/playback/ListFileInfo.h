#pragma once
// One entry of a folder listing and of the play list.

#include <cstdint>
#include <string>

struct ListFileInfo {
    std::string path;
    uint32_t sizeLow = 0;
    uint32_t sizeHigh = 0;
};
