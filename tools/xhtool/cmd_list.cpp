// xhtool list DEVICE_OR_IMAGE: what the card reader sees on a card.
//
// DEVICE_OR_IMAGE is a path (a card image file or a block device), which
// becomes the only drive of this run (letter X, number 0, no drive table
// involved), or a drive letter of the drive table ("E" or "E:").
//
// Output (stable; tests read it):
//   init CODE                    or   init CODE: REASON   when the card did not open
//   index name ext slot size lock attr cluster status
//   0 PICT0001 AVI 134545408 134217728 0x00 0x20 3 ok
// one line per listed recording: list index, the 8 name bytes and 3
// extension bytes (blanks trimmed, other bytes outside ASCII as \xNN),
// slot byte address, size, lock flags, the table's attribute byte, first
// cluster, and "ok", "empty" (the slot's first sector is zero: nothing
// recorded) or why the slot cannot be read (cluster-below-2, past-card,
// unreadable). The exit code is 0 when Init gave 0, else 1.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Command.h"
#include "card/CardLayout.h"
#include "card/CardTableWalk.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/storage/DriveTable.h"

namespace {

std::string Printable(const char* bytes, size_t n) {
    std::string text(bytes, n);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    std::string out;
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        }
    }
    return out.empty() ? "-" : out;
}

const char* InitReason(int code) {
    switch (code) {
        case -1: return "no such card drive, device or image";
        case -2: return "the card did not open";
        case -3: return "no boot record in sector 0";
        case -4: return "no recorder layout (a plain FAT volume?)";
        case -5: return "not the recorder's format (the label does not begin with XHFS)";
        case -6: return "the table of recordings is unreadable";
        case -8: return "access denied";
    }
    return "unknown failure";
}

const char* ProblemWord(CardRecordProblem problem) {
    switch (problem) {
        case CardRecordProblem::None: return "ok";
        case CardRecordProblem::ClusterBelow2: return "cluster-below-2";
        case CardRecordProblem::PastCard: return "past-card";
    }
    return "?";
}

// A readable slot whose first sector is zero holds no recording.
const char* SlotStatus(const DirFileEntry& e, uint64_t table, uint64_t cardBytes) {
    const CardRecordProblem problem = CheckCardRecord(e, table, cardBytes);
    if (problem != CardRecordProblem::None || e.size == 0) return ProblemWord(problem);
    QDiskFileIO slot;
    if (!slot.OpenDevice(disk_inst.DriveNumber(), kDeviceRead)) return "unreadable";
    slot.SetRange(SlotAddress(table, e.FirstCluster()), e.size);
    uint8_t first[kCardSectorSize] = {};
    const size_t n = std::min<size_t>(sizeof first, e.size);
    const bool read = slot.Read(first, n) == int64_t(n);
    slot.Close();
    if (!read) return "unreadable";
    return std::all_of(first, first + n, [](uint8_t b) { return b == 0; }) ? "empty" : "ok";
}

char DriveLetterFor(const std::string& arg) {
    bool letter = (arg.size() == 1 || (arg.size() == 2 && arg[1] == ':')) &&
                  std::isalpha(static_cast<unsigned char>(arg[0]));
    if (letter) return arg[0];
    platform::DriveEntry e;
    e.letter = 'X';
    e.number = 0;
    e.cardPath = e.volumePath = arg;
    platform::UseDrives({e});
    return e.letter;
}

int Run(const xhtool::Args& args) {
    if (args.size() != 1) return xhtool::kUsage;
    int code = disk_inst.Init(DriveLetterFor(args[0]));
    if (code != 0) {
        std::printf("init %d: %s\n", code, InitReason(code));
        return 1;
    }
    std::printf("init 0\n");
    std::printf("index name ext slot size lock attr cluster status\n");
    const uint64_t table = disk_inst.TableAddress();
    const uint64_t cardBytes = disk_inst.CardBytes();
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const DirFileEntry& e = entries[i];
        DirFileEntry record = e;
        disk_inst.GetTableRecord(i, record);
        unsigned long long slot = e.FirstCluster() >= 2 ? SlotAddress(table, e.FirstCluster()) : 0;
        std::printf("%u %s %s %llu %u 0x%02x 0x%02x %u %s\n", e.ListIndex(), Printable(e.name, 8).c_str(),
                    Printable(e.ext, 3).c_str(), slot, e.size, e.LockByte(), record.attribute, e.FirstCluster(),
                    SlotStatus(e, table, cardBytes));
    }
    disk_inst.Close();
    return 0;
}

const xhtool::Registration reg{"list", "DEVICE_OR_IMAGE",
                               "opens a card (image path, block device or drive letter) and lists its recordings",
                               &Run};

}  // namespace
