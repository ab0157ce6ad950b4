#pragma once
// The card reader: opens a recorder card by the letter of its drive,
// checks the card's layout, loads the table of recordings with their lock
// state, hands out card files by name and notices the card's removal
// (the monitor thread, CardMonitor.cpp).
//
// Init, Close and LoadFileEntry run on the user-interface thread; card
// files open and close on any thread; the entry list and the open-file
// list are guarded by one lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "card/CardTableWalk.h"
#include "card/GinThread.h"
#include "card/QDiskFileIO.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Event.h"

struct IO_LIST {
    QDiskFileIO* file;
    char mode;  // 'r' or 'w'
};

using CardRemovedCallback = std::function<void(int)>;

class QDiskSystem : public QDiskFileIO, public GinThread<QDiskSystem> {
public:
    QDiskSystem() = default;
    ~QDiskSystem() override;

    // 0; -1 the drive-letter query failed; -2 the card did not open; -8 it
    // did not open for lack of permission; -3 sector 0; -4 the boot
    // sectors; -5 not the recorder's format; -6 the file-entry table.
    int Init(char driveLetter);
    // Closes the card: its open files (after any read running on them), the
    // monitor. Always 0.
    int Close() override;
    // 0 or -1. Replaces the entry list.
    int LoadFileEntry();
    // A copy of the listed records, taken under the lock.
    std::vector<DirFileEntry> GetFileEntries() const;
    // The table record of list entry i as the card holds it (its own
    // attribute, no loaded values), and its table position.
    bool GetTableRecord(size_t listIndex, DirFileEntry& record, uint16_t* tablePosition = nullptr) const;
    // 0 or -1: the card file whose first 8 name characters match, opened on
    // its own device handle and set to its slot.
    int OpenFileEntry(const std::string& name, QDiskFileIO* file, char mode);
    void ForgetFile(QDiskFileIO* file);
    void SetCardRemovedCallback(CardRemovedCallback callback);

    int LoadMBR();
    int LoadVBR();
    bool CheckXHFormat();
    // Bytes from VBR_START_ADDR to the table; 0 when volume 2 cannot hold it.
    uint64_t GetVBRSize();

    // The drive letter's physical drive and partition number: 0 or -1.
    static int GetDeviceNumber(char driveLetter, int* deviceNumber, int* partitionNumber);

    int DriveNumber() const { return m_driveNumber.load(); }
    uint64_t TableAddress() const;
    uint64_t CardBytes() const;
    size_t OpenFileCount() const;

protected:
    void Run(QDiskSystem*) override { WatchCard(); }

private:
    void WatchCard();
    bool ProbeCard();
    void ReportRemoval();
    int FailInit(int code);

    uint8_t m_mbr[512] = {};
    BootSector bs_fat_1 = {};
    BootSector m_vbr2 = {};
    char m_volume1Type = '0';
    char m_volume2Type = '0';
    std::vector<DirFileEntry> m_entries;
    std::vector<ListedRecord> m_listed;
    DirFileEntry m_table[kFileEntryCount] = {};
    std::atomic<int> m_driveNumber{-1};
    int m_partitionNumber = -1;
    uint64_t m_tableAddress = 0;
    uint64_t m_cardBytes = 0;
    std::vector<IO_LIST> m_openFiles;
    CardRemovedCallback m_cardRemoved;
    mutable platform::CriticalSection m_lock;
    // What the monitor compares each probe with, set before it starts.
    platform::DeviceIdentity m_probeIdentity;
    uint64_t m_probeSize = 0;
    // Set by Close: the monitor ends at once instead of after its sleep.
    platform::Event m_stopMonitor{true, false};
};

// The program's one card reader, and the pointer through which card files
// reach it.
extern QDiskSystem disk_inst;
extern QDiskSystem* g_pDiskInst;
