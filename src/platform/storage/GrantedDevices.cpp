/*
 * Keeps the descriptors that udisks2 grants for block devices, one per path and mode, and gives
 * callers duplicates of them. An open first examines what the path names now; a cached grant for
 * the same card is used at once, a stale one is dropped, and only then is the service asked, off
 * the window thread. The text of a service refusal goes to the caller and is also kept for
 * LastDeviceRefusal.
 */
#include "platform/storage/GrantedDevices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <utility>

#include "platform/base/Trace.h"
#include "platform/storage/OffThreadCall.h"
#include "platform/storage/UdisksClient.h"

XH_TRACE_ROUTINE(GrantTrace, "storage")

namespace platform {
namespace {

// What the device path named when the grant was made.
struct Grant {
    // Owned by the entry in g_grants and closed by Drop.
    int fd = -1;
    uint64_t node = 0;    // st_ino of the device node
    uint64_t number = 0;  // st_rdev
    std::string diskSeq;  // the kernel's disk sequence number (sysfs), empty where it has none
    bool SameCard(const Grant& other) const {
        return node == other.node && number == other.number && diskSeq == other.diskSeq;
    }
};

// Held across the service's call too, so two threads never ask twice.
std::mutex g_mutex;
std::map<std::pair<std::string, bool>, Grant> g_grants;
// A lock of its own lets LastDeviceRefusal answer while another thread holds g_mutex through a
// long prompt.
std::mutex g_refusalMutex;
std::string g_lastRefusal;

// Where the kernel has no diskseq file the string stays empty, and SameCard then rests on the node
// and device number alone.
bool DescribeDevice(const std::string& path, Grant& grant) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return false;
    grant.node = static_cast<uint64_t>(st.st_ino);
    grant.number = static_cast<uint64_t>(st.st_rdev);
    std::ifstream in("/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) +
                     "/diskseq");
    in >> grant.diskSeq;
    return true;
}

std::string RefusalText(const UdisksReply& reply, const std::string& path) {
    static const std::string kHint =
        "; members of the disk group may open card readers themselves "
        "(sudo adduser $USER disk, then log in again)";
    switch (reply.outcome) {
        case UdisksOutcome::NotAuthorized:
            return "udisks2 did not authorise access to " + path + " (" + reply.message + ")";
        case UdisksOutcome::Dismissed: return "the authentication prompt for " + path + " was cancelled";
        case UdisksOutcome::NoService:
            return "no permission to open " + path + ", and no udisks2 on the system bus to ask" + kHint;
        case UdisksOutcome::UnknownDevice: return reply.message + kHint;
        case UdisksOutcome::Failed:
        case UdisksOutcome::Done: break;
    }
    return "udisks2 could not open " + path + " (" + reply.message + ")";
}

// Closing the copy leaves the cached descriptor open. Both share one file offset, which
// RawDevice's positioned reads and writes do not use.
int Duplicate(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

void Drop(std::map<std::pair<std::string, bool>, Grant>::iterator it) {
    ::close(it->second.fd);
    // The descriptor is closed before the erase, which destroys its only record. Duplicates
    // already given out stay open.
    g_grants.erase(it);
}

}  // namespace

bool IsBlockDevicePath(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

int OpenGrantedDevice(const std::string& path, bool readWrite, std::string& refusal) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Grant now;
    if (!DescribeDevice(path, now)) {
        refusal = path + " is not a block device";
        return -1;
    }
    const auto key = std::make_pair(path, readWrite);
    if (auto it = g_grants.find(key); it != g_grants.end()) {
        if (it->second.SameCard(now)) return Duplicate(it->second.fd);
        Drop(it);
    }
    const UdisksReply reply =
        CallOffWindowThread([&] { return UdisksOpenDevice(path, now.number, readWrite); });
    if (reply.outcome != UdisksOutcome::Done) {
        refusal = RefusalText(reply, path);
        NoteDeviceRefusal(refusal);
        GrantTrace("%s\n", refusal.c_str());
        return -1;
    }
    now.fd = reply.fd;
    // The identity was taken before the prompt, so if the card was swapped while the user was
    // answering, the next open finds a mismatch and asks again.
    g_grants[key] = now;
    return Duplicate(now.fd);
}

void ForgetGrantedDevice(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Read-only and read-write grants are separate entries, so both must go.
    for (bool readWrite : {false, true})
        if (auto it = g_grants.find({path, readWrite}); it != g_grants.end()) Drop(it);
}

void NoteDeviceRefusal(const std::string& refusal) {
    std::lock_guard<std::mutex> lock(g_refusalMutex);
    g_lastRefusal = refusal;
}

std::string LastDeviceRefusal() {
    std::lock_guard<std::mutex> lock(g_refusalMutex);
    return g_lastRefusal;
}

}  // namespace platform
