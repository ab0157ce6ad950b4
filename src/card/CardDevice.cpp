/*
 * Adds a running byte position to a raw device: a successful transfer moves it by n, a failed one
 * leaves it, so a repeat addresses the same bytes, and opening resets it to 0.
 */
#include "card/CardDevice.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_opens{0};
}  // namespace

uint64_t CardDevice::OpenCount() { return g_opens.load(); }

bool CardDevice::Open(int driveNumber, unsigned access) {
    g_opens.fetch_add(1);
    m_position = 0;
    return m_device.OpenDrive(driveNumber, (access & kDeviceWrite) != 0);
}

bool CardDevice::Read(void* buffer, size_t n) {
    if (!m_device.ReadAt(m_position, buffer, n)) return false;
    m_position += n;
    return true;
}

bool CardDevice::Write(const void* buffer, size_t n) {
    if (!m_device.WriteAt(m_position, buffer, n)) return false;
    m_position += n;
    return true;
}
