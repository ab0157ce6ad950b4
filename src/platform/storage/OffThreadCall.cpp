#include "platform/storage/OffThreadCall.h"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// GTK runs on the main thread, and only when nobody else holds its context.
bool MayTurnMainLoop() { return gettid() == getpid() && g_main_context_acquire(nullptr); }

}  // namespace

UdisksReply CallOffWindowThread(const std::function<UdisksReply()>& call) {
    std::packaged_task<UdisksReply()> task(call);
    std::future<UdisksReply> reply = task.get_future();
    std::thread worker(std::move(task));
    if (MayTurnMainLoop()) {
        while (reply.wait_for(kPollInterval) != std::future_status::ready) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        }
        g_main_context_release(nullptr);
    }
    worker.join();
    return reply.get();
}

}  // namespace platform
