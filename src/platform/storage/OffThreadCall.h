#pragma once
// Runs a blocking call of the disk service on a worker thread. On the
// program's main thread the GLib main loop keeps turning meanwhile, so the
// windows repaint and stay responsive while a prompt waits for the user
// (their input is queued, not handled, until the call returns).

#include <functional>

#include "platform/storage/UdisksClient.h"

namespace platform {

UdisksReply CallOffWindowThread(const std::function<UdisksReply()>& call);

}  // namespace platform
