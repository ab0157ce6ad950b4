#pragma once
// Whether the machine has a network, and whether a host can be reached,
// for the windows that need a service on the network before they open.
// The answer to a reach check comes later, on the thread that asked (its
// main loop), so a window thread never waits on the network.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class NetworkState {
public:
    virtual ~NetworkState() = default;
    virtual bool NetworkAvailable() = 0;
    // done(true) when host:port can be reached; called once, later.
    virtual void CheckReachable(const std::string& host, uint16_t port, std::function<void(bool)> done) = 0;
};

// The machine's (GIO's network monitor), unless a test installed another.
NetworkState& GetNetworkState();
// Installs a stand-in (null: the machine's again). Not owned.
void SetNetworkState(NetworkState* state);

}  // namespace platform
