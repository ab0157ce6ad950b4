// Firmware upload into a firmware slot and the card speed test.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "card/FatBootSector.h"
#include "card/Firmware.h"
#include "card/LittleEndian.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/PageCache.h"

// Writes a firmware image into one slot of a recorder card, and measures the card's read and write
// speed. Both look the drive up first, refuse cards of 2 GiB or less, and work through the
// inherited device until they flush and close it. A step that fails clears a flag that skips the
// remaining transfers, so the close is reached on that path too.
XH_TRACE_ROUTINE(FirmwareTrace, "CDiskSystem")

namespace {

constexpr size_t kSpeedChunk = 65536;
constexpr int kReadChunks = 10;
// The test covers 10 + 2000 chunks of 64 KiB, about 125.6 MiB, which fits in the 128 MiB it may
// use. Raising either count needs a check against that limit.
constexpr int kWriteChunks = 2000;

}  // namespace

int CDiskSystem::UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size,
                                uint32_t tag, uint32_t checkValue, uint32_t slot) {
    const char letter = driveText.empty() ? 0 : driveText[0];
    int number = -1;
    if (!GetPhysicalDrive(letter, &number, nullptr, nullptr, true, nullptr)) return -1;
    // Every check comes before the card is unmounted or written.
    if (!IsValidFirmwareImage(image, size, checkValue)) return -5;
    FirmwareSlotPlan plan;
    const FirmwarePlacement placement = PlanFirmwareSlot(image, size, slot, plan);
    if (placement == FirmwarePlacement::TooSmall) return -5;
    if (placement != FirmwarePlacement::Ok) {
        FirmwareTrace("UploadFirmware: slot %u has no room for %zu bytes\n", slot, size);
        return -1;
    }
    // The non-throwing form lets a lack of memory come back as -6 instead of an exception.
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kFirmwareChunkBytes]);
    if (!chunk) return -6;
    SectorBytes header{};
    if (!OpenDevice(number, kDeviceReadWrite)) return -1;
    SectorBytes s0{}, s1{};
    // The card is identified before PrepareRewrite, so a card of another format is neither
    // unmounted nor written.
    if (!ReadAt(0, s0.data(), s0.size()) || !ReadAt(512, s1.data(), s1.size())) {
        CloseDevice();
        return -1;
    }
    if (!IsRecorderVolume1(s0.data(), s1.data())) {
        CloseDevice();
        return -7;
    }
    // The slot begins with one header sector: the tag, then the padded size, both little-endian,
    // and zeros after them.
    PutLe32(&header[0], tag);
    PutLe32(&header[4], plan.paddedSize);
    bool ok = PrepareRewrite(letter) && WriteAt(plan.address, header.data(), header.size());
    for (uint32_t i = 0; ok && i < plan.chunks; ++i) {
        const size_t from = size_t{i} * kFirmwareChunkBytes;
        // Past the end of the image n is 0 and the chunk goes out as zeros. An image of two and a
        // half chunks fills half of the third; the clearing below keeps bytes of the second out of
        // the rest.
        const size_t n = from < size ? std::min(kFirmwareChunkBytes, size - from) : 0;
        std::memset(chunk.get(), 0, kFirmwareChunkBytes);
        if (n) std::memcpy(chunk.get(), image + from, n);
        // The 512 skips the header sector.
        ok = WriteAt(plan.address + 512 + from, chunk.get(), kFirmwareChunkBytes);
    }
    ok = ok && FlushDevice();
    CloseDevice();
    if (!ok) return -1;
    // Runs on the closed device and takes the drive text again. Its result is not looked at, so
    // the upload still returns 0 if the time zone could not be stored.
    SetTimeZone(driveText, static_cast<int8_t>(m_timeZoneHours()));
    return 0;
}

int CDiskSystem::SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                           SpeedTestResult* result) {
    const char letter = driveText.empty() ? 0 : driveText[0];
    int number = -1;
    uint64_t cardSectors = 0;
    if (!GetPhysicalDrive(letter, &number, nullptr, &cardSectors, true, nullptr)) return -1;
    platform::DriveEntry drive;
    if (!platform::FindDriveByLetter(letter, drive) || !OpenCardForRewrite(letter, number)) return -1;
    // Cannot wrap below zero: the query has refused cards small enough for that.
    const uint64_t start = (cardSectors - kVolume2Sector) * 512;  // the card's last 128 MiB
    std::vector<uint8_t> buffer(kSpeedChunk);
    SpeedTestResult r;
    uint64_t a = start;
    // Reads from the page cache would flatter the figure; a cache that
    // cannot be dropped only makes it optimistic.
    platform::DropCachedPages(drive.cardPath, start, kVolume2Address);
    bool ok = true;
    const uint64_t t0 = platform::MonotonicNs();
    for (int i = 0; ok && i < kReadChunks; ++i, a += kSpeedChunk) ok = ReadAt(a, buffer.data(), buffer.size());
    r.readNs = platform::MonotonicNs() - t0;
    r.bytesRead = uint64_t{kReadChunks} * kSpeedChunk;
    // The write figure times the writes only; each chunk is written back as read.
    for (int j = 0; ok && j < kWriteChunks; ++j, a += kSpeedChunk) {
        // Read outside the timer. The address runs on from the read loop, so these chunks start
        // 640 KiB after the start.
        ok = ReadAt(a, buffer.data(), buffer.size());
        const uint64_t t = platform::MonotonicNs();
        ok = ok && WriteAt(a, buffer.data(), buffer.size());
        r.writeNs += platform::MonotonicNs() - t;
        // Chunk 0 reports 1 and chunk 1999 reports 100.
        if (progress) progress(user, j / 20 + 1);
    }
    const uint64_t tf = platform::MonotonicNs();
    // The flush counts as writing time, because data may still be waiting in a cache when the last
    // write returns.
    ok = ok && FlushDevice();
    r.writeNs += platform::MonotonicNs() - tf;
    r.bytesWritten = uint64_t{kWriteChunks} * kSpeedChunk;
    CloseDevice();
    // A failed run leaves the caller's result untouched; the byte counts above assume full loops.
    if (!ok) return -1;
    r.readKBps = KiBPerSecond(r.bytesRead, r.readNs);
    r.writeKBps = KiBPerSecond(r.bytesWritten, r.writeNs);
    if (result) *result = r;
    return 0;
}
