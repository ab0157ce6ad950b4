// Delete and unlock: the lock map's flags of the chosen groups are
// cleared; delete then zeroes the header sector of each chosen recording.
#include <algorithm>
#include <cstring>

#include "card/CardLayout.h"
#include "media/engine/EngineMessages.h"
#include "media/jobs/CSourceBoxCtx.h"
#include "platform/base/Trace.h"
#include "platform/storage/CardMounts.h"
#include "platform/storage/DriveTable.h"

// Both jobs edit the card in place through the worker's own handle, and neither writes before
// DismountVolume has succeeded. ReadLockMap loads the map's sector into m_sectorBuffer, and
// ClearLocksAndWrite changes it there and writes it back, so nothing else may use the buffer
// between the two. WalkJobEntry turns a job entry into recordings of the working list and uses the
// entry up as it goes; the backup walks its groups with it too.
XH_TRACE_ROUTINE(LockTrace, "CSourceBoxCtx")

namespace {

constexpr uint32_t kLockMapEntries = kCardSectorSize / sizeof(LockMapEntry);

// "\\.\X:" names the card's volume by its drive letter.
bool VolumeLetter(const std::string& volumePath, char& letter) {
    // Six characters exactly: the four of the prefix, the letter at index 4 and the colon at 5. A
    // trailing backslash is refused.
    if (volumePath.size() != 6 || volumePath.compare(0, 4, "\\\\.\\") != 0 || volumePath[5] != ':') return false;
    letter = volumePath[4];
    return true;
}

}  // namespace

bool CSourceBoxCtx::DismountVolume() {
    char letter = 0;
    platform::DriveEntry drive;
    if (!VolumeLetter(m_volumePath, letter) || !platform::FindDriveByLetter(letter, drive)) {
        LockTrace("CSourceBoxCtx - no volume %s\n", m_volumePath.c_str());
        return false;
    }
    // The volume must belong to the card this worker scanned and writes.
    if (drive.number != m_driveNumber) {
        LockTrace("CSourceBoxCtx - volume %s is not on drive %d\n", m_volumePath.c_str(), m_driveNumber);
        return false;
    }
    const platform::CardWriteRefusal refusal = platform::DismountCard(drive, m_hDevice.Identity());
    if (refusal != platform::CardWriteRefusal::None) {
        LockTrace("CSourceBoxCtx - dismount of %s refused: %s\n", m_volumePath.c_str(),
                  platform::CardWriteRefusalText(refusal));
        return false;
    }
    return true;
}

bool CSourceBoxCtx::ReadLockMap() {
    return IsDeviceOpen() && ReadAt(m_tableOffset + kLockMapOffset, m_sectorBuffer.get(), kCardSectorSize);
}

bool CSourceBoxCtx::ClearLocksAndWrite() {
    uint8_t* map = m_sectorBuffer.get();
    for (int j = 0; j < m_jobCount; ++j) {
        const GroupJobEntry& job = m_jobEntries[j];
        if (job.lockMapIndex >= kLockMapEntries) continue;
        // The first recording's flag decides for the whole group: if it is not locked, the group's
        // entries stay as they are.
        if ((map[2 * job.lockMapIndex + 1] & kLockMask) == 0) continue;
        // A count of 0 stands for a single recording, as in WalkJobEntry.
        const uint32_t count = std::max<uint32_t>(job.fileCount, 1);
        // Added in 64 bits so that a huge count cannot wrap, then cut at the end of the map. Index
        // 10 with count 3 clears bytes 21, 23 and 25.
        const uint32_t end = std::min<uint64_t>(uint64_t{job.lockMapIndex} + count, kLockMapEntries);
        for (uint32_t i = job.lockMapIndex; i < end; ++i) map[2 * i + 1] = 0;
    }
    return WriteAt(m_tableOffset + kLockMapOffset, map, kCardSectorSize) && FlushDevice();
}

bool CSourceBoxCtx::UnlockByGroup() {
    if (!ReadLockMap()) return false;
    if (!DismountVolume()) return false;
    if (!ClearLocksAndWrite()) {
        LockTrace("CSourceBoxCtx::UnlockByGroup - lock map write failed\n");
        return false;
    }
    ClearJob();
    m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
    return true;
}

CSourceBoxCtx::Step CSourceBoxCtx::WalkJobEntry(GroupJobEntry& job, const std::function<Step(FileEntry&)>& step) {
    // An entry of 0 and 0 means the first recording alone. A completed walk can leave an entry in
    // just this state, so walking it again would hit the wrong recording.
    if (job.firstListIndex == 0 && job.fileCount == 0) {
        LockTrace("CSourceBoxCtx record only one file\n");
        return m_working.empty() ? Step::Next : step(m_working.front());
    }
    for (FileEntry& recording : m_working) {
        // With a first index of 3 and a count of 2, three recordings are passed over and the
        // fourth and fifth go to step.
        if (job.firstListIndex > 0) {
            --job.firstListIndex;
            continue;
        }
        if (job.fileCount == 0) break;
        --job.fileCount;
        const Step result = step(recording);
        if (result != Step::Next) return result;
    }
    return Step::Next;
}

bool CSourceBoxCtx::DeleteTargetsFit() {
    bool fit = true;
    auto check = [&](FileEntry& recording) {
        if (SlotBytesOf(recording) < kCardSectorSize) {
            LockTrace("CSourceBoxCtx::DeleteByGroup - recording %u has no room for its header\n",
                      unsigned{recording.listIndex});
            // The walk goes on, so each recording that does not fit gets its trace.
            fit = false;
        }
        return Step::Next;
    };
    // A dry walk on copies: the real walk counts the records down.
    for (int j = 0; j < m_jobCount; ++j) {
        GroupJobEntry copy = m_jobEntries[j];
        WalkJobEntry(copy, check);
    }
    return fit;
}

bool CSourceBoxCtx::DeleteByGroup() {
    // Checked ahead of everything else, so a refused job leaves both locks and recordings
    // untouched.
    if (!DeleteTargetsFit()) return false;
    if (!DismountVolume()) return false;
    if (!ReadLockMap()) return false;
    // This must precede the walk below, which counts down the fileCount that the lock clearing
    // reads.
    if (!ClearLocksAndWrite()) {
        LockTrace("CSourceBoxCtx::DeleteByGroup - lock map write failed\n");
        return false;
    }
    const uint8_t zeros[kCardSectorSize] = {};
    auto erase = [&](FileEntry& recording) -> Step {
        if (!m_running) return Step::Stop;
        // Flushed for each recording, so progress is reported only after the flush has succeeded.
        if (!WriteAt(SlotOf(recording), zeros, sizeof zeros) || !FlushDevice()) return Step::Fail;
        m_jobOwner.PostJobMessage(WM_JOB_PROGRESS, 0);
        return Step::Next;
    };
    for (int j = 0; j < m_jobCount && m_running; ++j) {
        if (m_working.empty()) return false;
        const Step result = WalkJobEntry(m_jobEntries[j], erase);
        if (result == Step::Fail) {
            LockTrace("CSourceBoxCtx::DeleteByGroup - header write failed\n");
            return false;
        }
        // A stopped delete still ends as finished; the headers zeroed so far stay zeroed.
        if (result == Step::Stop) break;
    }
    ClearJob();
    m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
    return true;
}
