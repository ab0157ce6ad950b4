// The card monitor: while a card is open, probe it every 1.6 s and report
// once when it can no longer be opened and read, or when another card
// stands in its place (another device identity or size, or another sector 0).
#include <cstring>

#include "card/QDiskSystem.h"

namespace {
constexpr int kSleepsPerProbe = 16;
constexpr uint32_t kSleepMs = 100;
}  // namespace

bool QDiskSystem::ProbeCard() {
    QDiskFileIO probe;
    if (!probe.OpenDevice(m_driveNumber.load(), kDeviceRead)) return false;
    uint8_t sector[512];
    uint64_t size = 0;
    bool same = probe.SetDevicePointer64(0) && probe.ReadDevice(sector, sizeof sector) &&
                probe.GetDeviceSize(size) && size == m_probeSize && probe.DeviceIdentity() == m_probeIdentity &&
                std::memcmp(sector, m_mbr, sizeof sector) == 0;
    probe.CloseDevice();
    return same;
}

void QDiskSystem::ReportRemoval() {
    CardRemovedCallback callback;
    {
        platform::CriticalSectionLock lock(m_lock);
        callback = m_cardRemoved;
    }
    if (callback) callback(1);
}

void QDiskSystem::WatchCard() {
    while (!StopRequested()) {
        for (int i = 0; i < kSleepsPerProbe; ++i) {
            if (m_stopMonitor.Wait(kSleepMs) || StopRequested()) return;
        }
        if (m_driveNumber.load() == -1) continue;
        if (!ProbeCard()) {
            ReportRemoval();
            return;
        }
    }
}
