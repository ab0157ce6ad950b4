/*
 * Answers whether there is a network and whether a host can be reached, through GIO's default
 * network monitor. GetNetworkState gives the installed replacement if there is one and otherwise a
 * single shared GIO object. The monitor's reach check is asynchronous, and its result arrives
 * through the caller's main context, which has to be iterated for that.
 */
#include "platform/net/NetworkState.h"

#include <gio/gio.h>

#include <memory>

namespace platform {

namespace {

class GioNetworkState : public NetworkState {
public:
    bool NetworkAvailable() override {
        GNetworkMonitor* monitor = g_network_monitor_get_default();
        return monitor && g_network_monitor_get_network_available(monitor);
    }

    void CheckReachable(const std::string& host, uint16_t port, std::function<void(bool)> done) override {
        GNetworkMonitor* monitor = g_network_monitor_get_default();
        if (!monitor || host.empty()) {
            done(false);
            return;
        }
        GSocketConnectable* address = g_network_address_new(host.c_str(), port);
        // The C callback can carry only a pointer, so done moves to the heap; the unique_ptr in
        // the callback frees it.
        auto* pending = new std::function<void(bool)>(std::move(done));
        g_network_monitor_can_reach_async(
            monitor, address, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::function<void(bool)>> callback(static_cast<std::function<void(bool)>*>(data));
                GError* error = nullptr;
                const bool reachable =
                    g_network_monitor_can_reach_finish(G_NETWORK_MONITOR(source), result, &error) != FALSE;
                if (error) g_error_free(error);
                (*callback)(reachable);
            },
            pending);
        g_object_unref(address);
    }
};

NetworkState* g_installed = nullptr;

}  // namespace

NetworkState& GetNetworkState() {
    static GioNetworkState machine;
    return g_installed ? *g_installed : machine;
}

void SetNetworkState(NetworkState* state) { g_installed = state; }

}  // namespace platform
