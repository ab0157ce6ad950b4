// xhtool firmware / speedtest.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Command.h"
#include "MaintDrive.h"
#include "card/CDiskSystem.h"
#include "card/Firmware.h"

namespace {

// More than any slot can take: such a file is refused unread.
constexpr std::streamoff kMaxFirmwareFile = 8 << 20;

// The slot argument: only the digits of 0, 120 or 125.
bool ParseSlot(const std::string& text, uint32_t& slot) {
    // The three-character cap runs before std::stoul, so the conversion cannot overflow or throw:
    // "999" converts and is then refused by the slot comparison. Leading zeros pass within the
    // cap, so "000" gives slot 0.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    slot = static_cast<uint32_t>(std::stoul(text));
    return slot == 0 || slot == kFirmwareSlotAMiB || slot == kFirmwareSlotBMiB;
}

// Arguments and file are checked before the target is resolved, so a bad slot or unreadable file
// ends the run with exit code 2 before a CDiskSystem exists. Without a third argument the slot
// stays 0. Exit code 1 is left for an upload that returns nonzero.
int RunFirmware(const xhtool::Args& args) {
    std::string drive;
    if (args.size() != 2 && args.size() != 3) return xhtool::kUsage;
    uint32_t slot = 0;
    if (args.size() == 3 && !ParseSlot(args[2], slot)) {
        std::fprintf(stderr, "xhtool: firmware slot '%s' is not one of 0, %u or %u\n", args[2].c_str(),
                     kFirmwareSlotAMiB, kFirmwareSlotBMiB);
        return 2;
    }
    // Opening with ate puts the position at the end, so tellg gives the file size before a byte is
    // read. A file of exactly 8388608 bytes still passes the limit.
    std::ifstream in(args[1], std::ios::binary | std::ios::ate);
    if (!in || in.tellg() > kMaxFirmwareFile) {
        std::fprintf(stderr, "xhtool: cannot use firmware file %s\n", args[1].c_str());
        return 2;
    }
    std::vector<uint8_t> image(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // A short read sets the stream's fail state, and the short circuit then skips the target, so
    // an incomplete image never gets as far as the upload.
    if (!in || !xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    // Both values cover the same bytes that are handed to UploadFirmware, so they must be computed
    // after the read.
    const uint32_t tag = FirmwareTag(image.data(), image.size());
    const uint32_t check = FirmwareCheckValue(image.data(), image.size());
    CDiskSystem disk;
    const int result = disk.UploadFirmware(drive, image.data(), image.size(), tag, check, slot);
    std::printf("result %d tag 0x%08x check 0x%08x\n", result, tag, check);
    return result == 0 ? 0 : 1;
}

int RunSpeedTest(const xhtool::Args& args) {
    std::string drive;
    if (args.size() != 1) return xhtool::kUsage;
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    SpeedTestResult r;
    const int result = disk.SpeedTest(drive, nullptr, nullptr, &r);
    std::printf("result %d read_kib_per_s %u write_kib_per_s %u\n", result, r.readKBps, r.writeKBps);
    return result == 0 ? 0 : 1;
}

// Constructing this object during static initialization enters the command in the table that main
// searches.
const xhtool::Registration firmware{"firmware", "IMAGE_OR_DEVICE FILE.bin [SLOT: 0, 120 or 125]",
                                    "uploads recorder firmware into a firmware slot", &RunFirmware};
const xhtool::Registration speedtest{"speedtest", "IMAGE_OR_DEVICE",
                                     "measures read and write speed in the card's last 128 MiB",
                                     &RunSpeedTest};

}  // namespace
