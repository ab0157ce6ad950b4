// FormatXH and RestoreFat32: every limit is checked before the first write.
#include <algorithm>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "card/Fat16Writer.h"
#include "card/FatBootSector.h"
#include "card/FormatImage.h"
#include "platform/base/Trace.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/CardMounts.h"
#include "platform/storage/OwnExecutable.h"

XH_TRACE_ROUTINE(FormatXhTrace, "CDiskSystem")

namespace {

// Volume 1 ends where firmware slot A begins: its FAT cannot address more,
// and a larger size would claim the firmware slots and volume 2.
constexpr uint64_t kVolume1Bytes = kFirmwareSlotA;
constexpr size_t kCopyChunk = 1 << 20;

void Report(FormatProgressFn progress, void* user, int percent) {
    if (progress) progress(user, percent);
}

// Volume 2 as it will be written, read back the way PrepareXHFiles reads it.
bool Volume2Fits(uint64_t cardSectors) {
    VolumeGeometry g;
    if (!CalcVolumeGeometry(cardSectors, VolumeKind::XhVolume2, g)) return false;
    const SectorBytes boot = BuildFat32BootSector(g, VolumeKind::XhVolume2);
    FatVolumeInfo info;
    return ReadFatVolumeInfo(boot.data(), info) && XhFileCount(info.dataClusters) > 0;
}

// Volume 1's system area with the program file added, and where its data goes.
struct Volume1Plan {
    std::vector<uint8_t> systemArea;
    Fat16Placement placement;
};

bool PlanVolume1(const uint8_t* image, size_t length, const platform::OwnExecutable& program,
                 Volume1Plan& plan) {
    if (!image || length < 512 || length % 512 || length > kVolume1Bytes) return false;
    plan.systemArea.assign(image, image + length);
    const platform::FileStamp m = program.Modified();
    return AddFat16RootFile(plan.systemArea, program.FileName(), program.Size(), kVolume1Bytes,
                            ToFatDateTime(m.year, m.month, m.day, m.hour, m.minute, m.second),
                            plan.placement);
}

}  // namespace

int CDiskSystem::FormatXH(const std::string& driveText, const uint8_t* image, size_t imageLength,
                          FormatProgressFn progress, void* user, int* errorCode) {
    int ignored = 0;
    int& error = errorCode ? *errorCode : ignored;
    error = -1;
    const char letter = driveText.empty() ? 0 : driveText[0];
    int number = -1;
    uint64_t cardSectors = 0;
    if (!GetPhysicalDrive(letter, &number, nullptr, &cardSectors, true, &error)) return 0;

    // Everything that could stop the format is decided before the first write.
    platform::OwnExecutable program;
    Volume1Plan volume1;
    if (!Volume2Fits(cardSectors)) {
        FormatXhTrace("FormatXH: %llu sectors exceed the layout\n",
                      static_cast<unsigned long long>(cardSectors));
        return 0;
    }
    if (!program.Open() || !PlanVolume1(image, imageLength, program, volume1)) {
        FormatXhTrace("FormatXH: the program file does not fit volume 1\n");
        return 0;
    }
    std::vector<uint8_t> copy(kCopyChunk);
    if (!OpenCardForRewrite(letter, number)) return 0;
    Report(progress, user, 5);

    // Volume 1 first without the program: the volume is valid before its data.
    bool ok = WriteAt(0, image, imageLength) && FormatVolume2(cardSectors, progress, user);
    const uint64_t size = program.Size();
    for (uint64_t done = 0; ok && done < size; done += copy.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(copy.size(), size - done));
        const size_t whole = (n + 511) / 512 * 512;
        std::fill(copy.begin() + static_cast<std::ptrdiff_t>(n), copy.begin() + static_cast<std::ptrdiff_t>(whole), 0);
        ok = program.ReadAt(done, copy.data(), n) &&
             WriteAt(volume1.placement.dataOffset + done, copy.data(), whole);
    }
    ok = ok && WriteAt(0, volume1.systemArea.data(), volume1.systemArea.size()) && FlushDevice();
    CloseDevice();
    if (!ok) {
        FormatXhTrace("FormatXH: a transfer failed\n");
        return 0;
    }
    Report(progress, user, 100);
    platform::DriveEntry drive;
    if (platform::FindDriveByLetter(letter, drive)) platform::EjectCard(drive);
    return 1;
}

int CDiskSystem::RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) {
    const char letter = driveText.empty() ? 0 : driveText[0];
    int number = -1;
    uint64_t cardSectors = 0;
    VolumeGeometry g;
    if (!GetPhysicalDrive(letter, &number, nullptr, &cardSectors, false, nullptr)) return 0;
    if (!CalcVolumeGeometry(cardSectors, VolumeKind::PlainFat32, g)) return 0;
    if (!OpenCardForRewrite(letter, number)) return 0;
    const bool ok = MakeVolume(cardSectors, VolumeKind::PlainFat32, progress, user) && FlushDevice();
    CloseDevice();
    if (!ok) return 0;
    Report(progress, user, 100);
    return 1;
}
