/*
 * Builds the list of card drives and looks entries up by number or letter. The list normally joins
 * the table file with a scan of removable disks and then drops entries that the card checks
 * refuse, unless UseDrives has set a fixed list. Lookups build the list anew, so they follow cards
 * that come and go but cost a scan each time.
 */
#include "platform/storage/DriveTable.h"

#include <cctype>
#include <mutex>
#include <optional>
#include <set>

#include "platform/storage/CardMounts.h"
#include "platform/storage/DriveTableFile.h"
#include "platform/storage/RemovableDisks.h"

namespace platform {
namespace {

// A static inside a function is built at its first use, so callers need not care about
// initialisation order between source files.
std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

// No value means the system's drives; an empty list is still an override and means that there are
// none. Hold OverrideMutex while using the reference.
std::optional<std::vector<DriveEntry>>& Override() {
    static std::optional<std::vector<DriveEntry>> drives;
    return drives;
}

}  // namespace

std::vector<DriveEntry> MergeDrives(const std::vector<DriveEntry>& fromFile, const std::vector<DriveEntry>& scanned) {
    std::vector<DriveEntry> drives;
    std::set<char> letters;
    std::set<int> numbers;
    std::set<std::string> paths;
    for (const DriveEntry& e : fromFile) {
        // A skipped entry reserves neither its letter nor its number.
        if (!e.removable || e.system) continue;
        drives.push_back(e);
        letters.insert(e.letter);
        numbers.insert(e.number);
        paths.insert(e.cardPath);
    }
    int nextNumber = 0;
    char nextLetter = 'D';
    for (DriveEntry e : scanned) {
        // The file's entry wins over a scanned one with the same card path.
        if (!e.removable || e.system || paths.count(e.cardPath)) continue;
        while (numbers.count(nextNumber)) ++nextNumber;
        while (nextLetter <= 'Z' && letters.count(nextLetter)) ++nextLetter;
        // Letters end at Z, and the remaining scanned disks are left out. If the file holds number
        // 0 and letter D, the first scanned disk becomes number 1 and letter E.
        if (nextLetter > 'Z') break;
        e.number = nextNumber++;
        e.letter = nextLetter++;
        numbers.insert(e.number);
        letters.insert(e.letter);
        drives.push_back(e);
    }
    return drives;
}

std::vector<DriveEntry> ListDrives() {
    {
        // The lock covers only the copy of the override; the slower file read and scan run without
        // it.
        std::lock_guard<std::mutex> lock(OverrideMutex());
        if (Override()) return *Override();
    }
    std::vector<DriveEntry> drives = MergeDrives(ReadDriveTableFile(DriveTableFilePath()), ScanRemovableDisks());
    // A device named in the table may still be a fixed or a system disk,
    // carry a device the system uses, or name a volume that is not on it.
    std::erase_if(drives, [](const DriveEntry& e) {
        const CardWriteRefusal r = CheckCardMayBeRewritten(e);
        return r == CardWriteRefusal::SystemDisk || r == CardWriteRefusal::NotRemovable ||
               r == CardWriteRefusal::InUse || r == CardWriteRefusal::VolumeElsewhere;
    });
    return drives;
}

bool FindDriveByNumber(int number, DriveEntry& entry) {
    // Rejects -1, the number of an entry that was never assigned one.
    if (number < 0) return false;
    for (const DriveEntry& e : ListDrives()) {
        if (e.number == number) {
            entry = e;
            return true;
        }
    }
    return false;
}

bool FindDriveByLetter(char letter, DriveEntry& entry) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const DriveEntry& e : ListDrives()) {
        if (e.letter == wanted) {
            entry = e;
            return true;
        }
    }
    return false;
}

void UseDrives(const std::vector<DriveEntry>& drives) {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    Override() = drives;
}

void UseSystemDrives() {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    Override().reset();
}

}  // namespace platform
