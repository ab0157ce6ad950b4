#pragma once
// The desktop's disk service (udisks2 on the system bus) for card devices
// the user may not open: it opens them after the desktop's authentication
// agent has asked the user, and unmounts and powers off removable disks.
// Each call makes its own connection to the system bus (GIO honours
// DBUS_SYSTEM_BUS_ADDRESS) and blocks until the service answers, however
// long the user takes; callers that must stay responsive run it off their
// thread (GrantedDevices.h).

#include <cstdint>
#include <string>

namespace platform {

enum class UdisksOutcome {
    Done,
    NotAuthorized,  // the policy refused, or the user failed to authenticate
    Dismissed,      // the user cancelled the prompt
    NoService,      // no system bus, or no udisks2 on it
    UnknownDevice,  // the service has no block device of that path or number
    Failed,         // any other error of the service
};

struct UdisksReply {
    UdisksOutcome outcome = UdisksOutcome::Failed;
    std::string message;  // why, in the service's words or ours; empty when done
    int fd = -1;          // OpenDevice: the descriptor, owned by the caller
};

// The block device is found by its device number (st_rdev; 0: unknown) or
// by its device path. Every call lets the service ask the user.
UdisksReply UdisksOpenDevice(const std::string& devicePath, uint64_t deviceNumber, bool readWrite);
UdisksReply UdisksUnmount(const std::string& devicePath, uint64_t deviceNumber);
// Powers off the drive that holds the block device.
UdisksReply UdisksPowerOff(const std::string& devicePath, uint64_t deviceNumber);

}  // namespace platform
