// The card reader's lists: the table of recordings and the open card files.
#include <algorithm>
#include <cstring>

#include "card/CardTableWalk.h"
#include "card/QDiskSystem.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(QDiskFilesTrace, "card")

int QDiskSystem::LoadFileEntry() {
    // Held across the device reads, so other threads see either the old list or the finished new
    // one. The lists are emptied first: after a failure there are no entries, and OpenFileEntry
    // refuses any name.
    platform::CriticalSectionLock lock(m_lock);
    m_entries.clear();
    m_listed.clear();
    uint64_t d = GetVBRSize();
    if (d == 0) {
        QDiskFilesTrace("QDiskSystem::LoadFileEntry() - Get VBR Size 0 \n");
        return -1;
    }
    m_tableAddress = VBR_START_ADDR + d;
    DirFileEntry (&table)[kFileEntryCount] = m_table;
    // A single read fills the whole array, so its size must match the table on the card exactly.
    static_assert(sizeof m_table == kFileEntryTableBytes);
    if (!SetDevicePointer64(m_tableAddress) || !ReadDevice(table, sizeof table)) {
        QDiskFilesTrace("QDiskSystem::LoadFileEntry() - Read File Entry Failed \n");
        CloseDevice();
        return -1;
    }
    LockMapSector lockMap{};
    if (!SetDevicePointer64(m_tableAddress + kLockMapOffset) || !ReadDevice(&lockMap, sizeof lockMap)) {
        QDiskFilesTrace("QDiskSystem::LoadFileEntry() - Read Lock Map Failed \n");
        // A missing lock map does not fail the load. The recordings are still listed, with zero in
        // the two fields taken from the map.
        lockMap = LockMapSector{};
    }
    m_listed = ListTableRecords(table);
    for (const ListedRecord& listed : m_listed) {
        // A copy, so that m_table keeps the record as read from the card for GetTableRecord. One
        // entry is added per listed record, which keeps m_entries and m_listed in step: index i
        // means the same recording in both.
        DirFileEntry entry = table[listed.tablePosition];
        const LockMapEntry& lockEntry = lockMap.entries[listed.lockMapIndex];
        entry.wrtDate = lockEntry.byte0;
        entry.ntRes = static_cast<uint8_t>(listed.lockMapIndex);
        entry.attribute = lockEntry.lockFlags;
        m_entries.push_back(entry);
    }
    SetDevicePointer64(0);
    return 0;
}

std::vector<DirFileEntry> QDiskSystem::GetFileEntries() const {
    platform::CriticalSectionLock lock(m_lock);
    return m_entries;
}

bool QDiskSystem::GetTableRecord(size_t listIndex, DirFileEntry& record, uint16_t* tablePosition) const {
    platform::CriticalSectionLock lock(m_lock);
    // On false neither output has been touched.
    if (listIndex >= m_listed.size()) return false;
    record = m_table[m_listed[listIndex].tablePosition];
    if (tablePosition) *tablePosition = m_listed[listIndex].tablePosition;
    return true;
}

int QDiskSystem::OpenFileEntry(const std::string& name, QDiskFileIO* file, char mode) {
    platform::CriticalSectionLock lock(m_lock);
    if (m_entries.empty() || m_driveNumber.load() == -1 || !file) return -1;
    // Record names are 8 bytes, blank-padded; only those count.
    char wanted[8];
    // "REC1" is compared as "REC1" and four blanks, "REC00001.AVI" as "REC00001". Case counts, and
    // the first match wins.
    std::memset(wanted, ' ', sizeof wanted);
    std::memcpy(wanted, name.data(), std::min(name.size(), sizeof wanted));
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const DirFileEntry& e) { return std::memcmp(e.name, wanted, sizeof wanted) == 0; });
    if (it == m_entries.end()) return -1;
    // The record comes from the card and may be damaged, so it is checked before its cluster and
    // size are used to set a range.
    if (CardRecordProblem problem = CheckCardRecord(*it, m_tableAddress, m_cardBytes);
        problem != CardRecordProblem::None) {
        QDiskFilesTrace("QDiskSystem::OpenFileEntry() - %.8s: %s\n", it->name, CardRecordProblemText(problem));
        return -1;
    }
    // A file that is already open keeps its handle and only gets a new range. The lock stays held
    // until the file is listed, so Close cannot run in between and miss it.
    if (!file->IsOpen() && !file->OpenDevice(m_driveNumber.load(), kDeviceReadWrite)) return -1;
    file->SetRange(SlotAddress(m_tableAddress, it->FirstCluster()), it->size);
    auto open = std::find_if(m_openFiles.begin(), m_openFiles.end(),
                             [file](const IO_LIST& item) { return item.file == file; });
    // One item per file: opening it again changes the mode and adds no second item.
    if (open == m_openFiles.end())
        m_openFiles.push_back({file, mode});
    else
        open->mode = mode;
    return 0;
}

void QDiskSystem::ForgetFile(QDiskFileIO* file) {
    platform::CriticalSectionLock lock(m_lock);
    // A file that is not listed is no error; nothing is erased.
    std::erase_if(m_openFiles, [file](const IO_LIST& item) { return item.file == file; });
}

size_t QDiskSystem::OpenFileCount() const {
    platform::CriticalSectionLock lock(m_lock);
    return m_openFiles.size();
}

void QDiskSystem::SetCardRemovedCallback(CardRemovedCallback callback) {
    platform::CriticalSectionLock lock(m_lock);
    m_cardRemoved = std::move(callback);
}

int QDiskSystem::Close() {
    {
        platform::CriticalSectionLock lock(m_lock);
        // Makes a repeated Close, or one after a failed Init, do nothing.
        if (m_driveNumber.load() == -1) return 0;
        // Each file's device closes only between two of its reads.
        for (const IO_LIST& item : m_openFiles) item.file->RevokeDevice();
        m_openFiles.clear();
        // Set under the lock, so an OpenFileEntry that was waiting for it finds -1 and refuses.
        m_driveNumber = -1;
    }
    // Done after m_lock is released, because Stop waits for the monitor and would hang if that
    // thread were waiting for the lock. The event is set first to wake it, and reset after Stop so
    // that the next monitor does not find it set.
    m_stopMonitor.Set();
    Stop();
    m_stopMonitor.Reset();
    return 0;
}
