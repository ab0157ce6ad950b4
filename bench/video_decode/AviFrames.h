#pragma once
// The video chunks of an AVI file's movi list, read whole into memory.

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::vector<uint8_t>> ReadAviVideoFrames(const std::string& path);
