/*
 * Decides whether a card's disk may be rewritten, and unmounts it or powers it off. The device
 * number ties the sources together: stat gives it for the card, sysfs for the partitions and
 * mountinfo for the mounts, while swaps are matched by path. CheckCardMayBeRewritten gathers these
 * and leaves the verdict to JudgeMounts, which works on plain data alone. DismountCard and
 * EjectCard both run that check before they act, and they read the system afresh instead of
 * keeping a snapshot.
 */
#include "platform/storage/CardMounts.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Trace.h"
#include "platform/storage/GrantedDevices.h"
#include "platform/storage/OffThreadCall.h"
#include "platform/storage/UdisksClient.h"

XH_TRACE_ROUTINE(MountTrace, "CardMounts")

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// mountinfo escapes blanks and backslashes as three octal digits.
std::string Unescape(const std::string& field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
            // Three digits of 3 bits each make one byte: "\040" gives 4 << 3 = 32, a space. A
            // backslash without three octal digits after it is kept as it stands.
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool ParseDevNumber(const std::string& text, uint64_t& device) {
    unsigned major = 0, minor = 0;
    char colon = 0;
    std::istringstream in(text);
    // Reads text such as "8:17" as major 8 and minor 17. On failure the device argument is left
    // untouched.
    if (!(in >> major >> colon >> minor) || colon != ':') return false;
    device = makedev(major, minor);
    return true;
}

bool StatBlockDevice(const std::string& path, uint64_t& device) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return false;
    // st_rdev is the device the node stands for; st_dev would be the file system that holds the
    // node.
    device = st.st_rdev;
    return true;
}

// The whole disk of a block device and all its partitions, from sysfs.
bool CollectDisk(const std::string& cardPath, const std::string& volumePath, DiskDevices& disk) {
    uint64_t cardDev = 0;
    if (!StatBlockDevice(cardPath, cardDev)) return false;
    // The result may be ignored: when the volume is no block device, disk.volume stays 0 and
    // mounts found on the disk's partitions count as foreign to the card.
    StatBlockDevice(volumePath, disk.volume);
    const fs::path sys = fs::path("/sys/dev/block") /
                         (std::to_string(major(cardDev)) + ":" + std::to_string(minor(cardDev)));
    std::error_code ec;
    // The entry under /sys/dev/block is a symbolic link; resolved, it is the disk's own directory,
    // where each partition has a subdirectory.
    const fs::path diskDir = fs::canonical(sys, ec);
    disk.devices.push_back(cardDev);
    disk.paths.push_back(cardPath);
    if (ec) return true;
    for (const auto& entry : fs::directory_iterator(diskDir, ec)) {
        uint64_t dev = 0;
        // Only partition directories hold a file named "partition", which skips others such as
        // "queue".
        if (!fs::exists(entry.path() / "partition")) continue;
        if (!ParseDevNumber(ReadText(entry.path() / "dev"), dev)) continue;
        disk.devices.push_back(dev);
        disk.paths.push_back("/dev/" + entry.path().filename().string());
    }
    return true;
}

bool IsRemovableDisk(const std::string& cardPath) {
    uint64_t dev = 0;
    if (!StatBlockDevice(cardPath, dev)) return false;
    const fs::path sys = fs::path("/sys/dev/block") /
                         (std::to_string(major(dev)) + ":" + std::to_string(minor(dev)));
    const auto word = [&](const char* name) {
        std::string w;
        // Extraction by word drops the newline that ends a sysfs value, so the comparisons below
        // can be exact.
        std::istringstream(ReadText(sys / name)) >> w;
        return w;
    };
    // A card in a built-in SD slot can report removable as 0, so its device type is accepted as
    // well.
    return word("removable") == "1" || word("device/type") == "SD";
}

// Through the desktop's disk service, which keeps its own record of what
// it mounted; without it (or for a volume it does not know) only root
// unmounts, by itself.
bool Unmount(const MountRecord& m) {
    const UdisksReply reply = CallOffWindowThread([&] { return UdisksUnmount(m.source, m.device); });
    if (reply.outcome == UdisksOutcome::Done) return true;
    MountTrace("udisks2 did not unmount %s: %s\n", m.source.c_str(), reply.message.c_str());
    // Root steps in only when the service is absent or does not know the device. Other failures
    // stand, and the flags of 0 mean that a busy file system is not forced off.
    const bool serviceCannot = reply.outcome == UdisksOutcome::NoService || reply.outcome == UdisksOutcome::UnknownDevice;
    return serviceCannot && geteuid() == 0 && umount2(m.mountPoint.c_str(), 0) == 0;
}

std::vector<MountRecord> LiveMounts() { return ParseMountInfo(ReadText("/proc/self/mountinfo")); }
std::vector<std::string> LiveSwaps() { return ParseSwaps(ReadText("/proc/swaps")); }

bool Contains(const std::vector<uint64_t>& v, uint64_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

const char* CardWriteRefusalText(CardWriteRefusal refusal) {
    switch (refusal) {
        case CardWriteRefusal::None: return "ok";
        case CardWriteRefusal::NotFound: return "the card's device was not found";
        case CardWriteRefusal::NotRemovable: return "not a removable disk";
        case CardWriteRefusal::SystemDisk: return "the disk holds a system folder or swap";
        case CardWriteRefusal::OtherMounted: return "another partition of the disk is mounted";
        case CardWriteRefusal::UnmountFailed: return "the card's volume could not be unmounted";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new refusal lacks its text.
    return "unknown";
}

std::vector<MountRecord> ParseMountInfo(const std::string& text) {
    std::vector<MountRecord> mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string id, parent, devText, root, point;
        // In "36 35 8:17 / /media/card rw shared:1 - vfat /dev/sdb1 rw" these five fields end at
        // /media/card. A line that is too short or has no valid device number is skipped.
        if (!(f >> id >> parent >> devText >> root >> point)) continue;
        MountRecord m;
        if (!ParseDevNumber(devText, m.device)) continue;
        m.mountPoint = Unescape(point);
        // Optional fields end with "-", then type and source.
        std::string word, type;
        // The number of optional fields varies, even down to none, so the source can be found only
        // by searching for the "-".
        while (f >> word && word != "-") {}
        f >> type >> m.source;
        m.source = Unescape(m.source);
        mounts.push_back(m);
    }
    return mounts;
}

std::vector<std::string> ParseSwaps(const std::string& text) {
    std::vector<std::string> swaps;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // heading
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string path;
        if (f >> path) swaps.push_back(Unescape(path));
    }
    return swaps;
}

// Compares whole paths, so "/home" counts but "/home/user/card" does not.
bool IsSystemMountPoint(const std::string& p) {
    static const char* const kSystem[] = {"/", "/boot", "/boot/efi", "/usr", "/var", "/home",
                                          "/etc", "/opt", "/srv", "/tmp", "/root"};
    for (const char* s : kSystem)
        if (p == s) return true;
    return false;
}

CardWriteRefusal JudgeMounts(const DiskDevices& disk, const std::vector<MountRecord>& mounts,
                             const std::vector<std::string>& swaps) {
    // Swap is checked first and by path, since /proc/swaps gives no device numbers.
    for (const auto& s : swaps)
        if (std::find(disk.paths.begin(), disk.paths.end(), s) != disk.paths.end())
            return CardWriteRefusal::SystemDisk;
    CardWriteRefusal verdict = CardWriteRefusal::None;
    for (const auto& m : mounts) {
        if (!Contains(disk.devices, m.device)) continue;
        if (IsSystemMountPoint(m.mountPoint)) return CardWriteRefusal::SystemDisk;
        // Only noted, not returned, because a later mount of the same disk may be a system folder,
        // and SystemDisk must win whatever the order. Mounts of the card's own volume are no
        // obstacle.
        if (m.device != disk.volume) verdict = CardWriteRefusal::OtherMounted;
    }
    return verdict;
}

CardWriteRefusal CheckCardMayBeRewritten(const DriveEntry& drive) {
    if (drive.image) return CardWriteRefusal::None;
    if (drive.system) return CardWriteRefusal::SystemDisk;
    // Both the entry's flag and sysfs must call the disk removable. If either does not, the path
    // is looked at again to tell a missing device and a plain file from a fixed disk.
    if (!drive.removable || !IsRemovableDisk(drive.cardPath)) {
        struct stat st{};
        if (stat(drive.cardPath.c_str(), &st) != 0) return CardWriteRefusal::NotFound;
        // A regular file named as a card (an image the table did not mark).
        if (S_ISREG(st.st_mode)) return CardWriteRefusal::None;
        return CardWriteRefusal::NotRemovable;
    }
    DiskDevices disk;
    if (!CollectDisk(drive.cardPath, drive.volumePath, disk)) return CardWriteRefusal::NotFound;
    return JudgeMounts(disk, LiveMounts(), LiveSwaps());
}

CardWriteRefusal DismountCard(const DriveEntry& drive) {
    const CardWriteRefusal check = CheckCardMayBeRewritten(drive);
    if (check != CardWriteRefusal::None) return check;
    DiskDevices disk;
    // After a passed check this fails for a card that is no block device, such as an image file,
    // which has nothing to unmount.
    if (!CollectDisk(drive.cardPath, drive.volumePath, disk)) return CardWriteRefusal::None;
    // The same volume may be mounted at several places, so the loop goes through all its records
    // and stops at the first failure.
    for (const auto& m : LiveMounts()) {
        if (!Contains(disk.devices, m.device)) continue;
        if (!Unmount(m)) {
            MountTrace("unmount of %s failed\n", m.mountPoint.c_str());
            return CardWriteRefusal::UnmountFailed;
        }
    }
    // The mount table is read again, because a successful unmount call does not show that nothing
    // of the disk is mounted now.
    for (const auto& m : LiveMounts())
        if (Contains(disk.devices, m.device)) return CardWriteRefusal::UnmountFailed;
    return CardWriteRefusal::None;
}

bool EjectCard(const DriveEntry& drive) {
    uint64_t dev = 0;
    // An image, or a path that is no block device any more, needs no power-off and counts as
    // ejected.
    if (drive.image || !StatBlockDevice(drive.cardPath, dev)) return true;
    const CardWriteRefusal refusal = CheckCardMayBeRewritten(drive);
    if (refusal != CardWriteRefusal::None) {
        MountTrace("no power-off of %s: %s\n", drive.cardPath.c_str(), CardWriteRefusalText(refusal));
        return false;
    }
    // Both paths are forgotten before the power-off is asked for, and this is not undone if the
    // request fails.
    ForgetGrantedDevice(drive.cardPath);
    ForgetGrantedDevice(drive.volumePath);
    const UdisksReply reply = CallOffWindowThread([&] { return UdisksPowerOff(drive.cardPath, dev); });
    if (reply.outcome != UdisksOutcome::Done)
        MountTrace("udisks2 did not power off %s: %s\n", drive.cardPath.c_str(), reply.message.c_str());
    return reply.outcome == UdisksOutcome::Done;
}

}  // namespace platform
