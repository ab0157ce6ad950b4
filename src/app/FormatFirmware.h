#pragma once
// Firmware image files for the tool box's upload.

#include <cstdint>
#include <string>
#include <vector>

// The file's sizes the recorder takes, in bytes.
constexpr uint64_t kFwFileMinBytes = 0xA0000;
constexpr uint64_t kFwFileMaxBytes = 0x7FFE00;
// The area the check value covers.
constexpr uint64_t kFwFileCheckedOffset = 4096;
constexpr uint64_t kFwFileCheckedBytes = 0x9F000;

// The file, zero-padded to whole 512-byte sectors; false when it cannot be
// read or its size is out of range.
bool ReadFirmwareFile(const std::string& path, std::vector<uint8_t>* image);
