#pragma once
// The card job worker: opens the card on a device handle of its own, scans
// the card's table into its list of recordings (in play-list order) and
// runs one job (delete, unlock, repair...) on its thread, reporting through
// the owner's notifications.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card/CStoReader.h"
#include "card/CardLayout.h"
#include "media/engine/CSourceCtx.h"
#include "media/jobs/CardJobOwner.h"
#include "media/jobs/FileEntry.h"
#include "media/jobs/GroupKmlWriter.h"
#include "media/jobs/JobCodes.h"
#include "media/jobs/PlayListKmlWriter.h"

class BackupPart;
struct SlotSideData;

class CSourceBoxCtx : public CSourceCtx, public CStoReader {
public:
    static constexpr size_t kSectorBufferBytes = 2359296;

    CSourceBoxCtx(XHCtrl* controller, CardJobOwner& owner);
    ~CSourceBoxCtx() override;

    void SetDevicePath(const std::string& volumePath) override;
    // Stored only while the worker holds no thread.
    void SetGroupJob(GroupJobEntry* entries, int count, int jobCode) override;
    // Scans the card unless it is open already (or the job needs no card),
    // then starts the job's thread. False when the scan finds no recording
    // or the thread does not start.
    bool Start() override;
    int Stop(uint32_t ms) override;
    // Stop with 10000 ms, then closes the card handle once no job runs.
    void Close() override;

    // The first recording of the list, or null with *error set: -1 the card
    // (or its table) cannot be read, -6 no memory, -7 not the recorder's card.
    // User-interface thread, while no job runs.
    const FileEntry* OpenCardAndScan(int* error);
    // The backup and the group KML write each group's track through it;
    // without one they write from the owner's play list, and fail when the
    // owner has none. Stays the caller's.
    void SetKmlWriter(GroupKmlWriter* writer) { m_kmlWriter = writer; }

    // The last scan's recordings in play-list order (user-interface thread).
    const std::vector<FileEntry>& ScannedList() const { return m_scanned; }
    uint64_t TableOffset() const { return m_tableOffset; }

protected:
    void Run() override;
    bool WaitForBodyEnd(platform::Event& finished, uint32_t ms) override {
        return m_jobOwner.WaitForJobEnd(finished, ms, m_clock);
    }

private:
    enum class Step { Next, Stop, Fail };

    bool RunJob(int code);
    bool DeleteByGroup();
    bool UnlockByGroup();
    bool RepairByGroup();
    bool RepairRecording(FileEntry& recording);
    bool BackupByGroup();
    enum class Copy { Done, EndGroup, CardFailed, FileFailed, JobFailed };
    Copy CopyRecording(const FileEntry& recording, BackupPart& part, const std::string& prefix, int& partNumber);
    Copy CopyChunks(uint64_t slot, const std::vector<uint8_t>& index, uint32_t entries, BackupPart& part);
    bool ReadSideData(uint64_t slot, SlotSideData& side);
    bool KmlByGroup();
    bool KmlByGpsLog();
    // The writer set, else one made in `own` over the owner's play list;
    // null when there is neither.
    GroupKmlWriter* GroupWriter(std::optional<PlayListKmlWriter>& own);
    // The record's "%s.kml"; false when its name is refused or the file
    // cannot be written.
    bool WriteJobKml(GroupKmlWriter& writer, const GroupJobEntry& job);

    bool ReadCardTable(std::vector<FileEntry>& found, int* error);
    bool ReadAt(uint64_t position, void* buffer, size_t bytes);
    bool WriteAt(uint64_t position, const void* buffer, size_t bytes);
    bool ReadLockMap();
    bool ClearLocksAndWrite();
    bool DismountVolume();
    uint64_t SlotOf(const FileEntry& recording) const;
    // The slot's length as its table record gives it: no job writes past it.
    uint32_t SlotBytesOf(const FileEntry& recording) const { return m_slotBytes[recording.listIndex]; }
    // False, with a trace, when a recording a delete would erase has no room
    // for its header sector.
    bool DeleteTargetsFit();
    // Skips the job entry's first index, then hands each of its recordings
    // to step, counting both down in the entry.
    Step WalkJobEntry(GroupJobEntry& job, const std::function<Step(FileEntry&)>& step);
    void ClearJob();

    CardJobOwner& m_jobOwner;
    GroupKmlWriter* m_kmlWriter = nullptr;
    std::atomic<int> m_jobCode{0};
    GroupJobEntry* m_jobEntries = nullptr;
    std::atomic<int> m_jobCount{0};
    std::string m_volumePath;
    int m_driveNumber = -1;
    std::unique_ptr<uint8_t[]> m_sectorBuffer;
    uint64_t m_tableOffset = 0;
    std::vector<FileEntry> m_scanned;
    std::array<uint32_t, kFileEntryCount> m_slotBytes{};  // by list index, from the last scan
    std::vector<FileEntry> m_working;
};
