/*
 * Reads firmware files for the upload: once as checksums that identify and check the file, once as
 * the image to write. Both go through FirmwareLength, which refuses a file of the wrong size
 * before a buffer is allocated.
 */
#include "app/FormatFirmware.h"

#include <fstream>

#include "app/FormatDlg.h"

namespace {

// The length, or 0 when the file does not open or is out of range; the
// range check comes first so that no bad file is ever read into memory.
uint64_t FirmwareLength(std::ifstream& file, const std::string& path) {
    // Opening at the end lets tellg give the length.
    file.open(path, std::ios::binary | std::ios::ate);
    if (!file) return 0;
    const std::streamoff length = file.tellg();
    if (length < static_cast<std::streamoff>(kFwFileMinBytes) ||
        length > static_cast<std::streamoff>(kFwFileMaxBytes))
        return 0;
    return static_cast<uint64_t>(length);
}

bool ReadAt(std::ifstream& file, uint64_t offset, uint8_t* out, uint64_t count) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<uint64_t>(file.gcount()) == count;
}

}  // namespace

uint32_t CFormatDlg::FwFileChecksum(const std::string& path, ChecksumMode mode) {
    std::ifstream file;
    const uint64_t length = FirmwareLength(file, path);
    if (length == 0) return 0;
    // Rounded up to an even size so that a last odd byte pairs with zero: bytes 01 02 03 sum to
    // 0x0201 + 0x0003 = 0x0204. In checked-area mode the unread rest stays zero and adds nothing.
    std::vector<uint8_t> buffer(length + (length & 1), 0);
    const bool read = mode == kWholeFile ? ReadAt(file, 0, buffer.data(), length)
                                         : ReadAt(file, kFwFileCheckedOffset, buffer.data(), kFwFileCheckedBytes);
    if (!read) return 0;
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
        sum += static_cast<uint32_t>(buffer[i]) | static_cast<uint32_t>(buffer[i + 1]) << 8;
    return sum;
}

bool ReadFirmwareFile(const std::string& path, std::vector<uint8_t>* image) {
    std::ifstream file;
    const uint64_t length = FirmwareLength(file, path);
    if (length == 0) return false;
    // Padded with zeros to whole 512-byte sectors: 1000 bytes become 1024.
    image->assign((length + 511) / 512 * 512, 0);
    return ReadAt(file, 0, image->data(), length);
}
