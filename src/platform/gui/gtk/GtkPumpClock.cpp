#include "platform/gui/gtk/GtkPumpClock.h"

#include <gtk/gtk.h>

namespace platform::gtk {

namespace {

constexpr uint32_t kPollMs = 10;

gboolean KeepSource(gpointer) { return G_SOURCE_CONTINUE; }

}  // namespace

uint64_t GtkPumpClock::NowNs() { return SystemClock().NowNs(); }

void GtkPumpClock::SleepMs(uint32_t ms) { SystemClock().SleepMs(ms); }

bool GtkPumpClock::WaitFor(Event& event, uint32_t timeoutMs) {
    const uint64_t start = NowNs();
    for (;;) {
        if (event.Wait(0)) return true;
        uint32_t left = kInfinite;
        if (timeoutMs != kInfinite) {
            const uint64_t passed = (NowNs() - start) / 1000000u;
            if (passed >= timeoutMs) return false;
            left = static_cast<uint32_t>(timeoutMs - passed);
        }
        // One blocking iteration, ended at the latest by the time-out source.
        // Events set by other threads without waking GTK (a worker's end) are
        // seen within the poll interval.
        GSource* timer = g_timeout_source_new(left < kPollMs ? left : kPollMs);
        g_source_set_callback(timer, KeepSource, nullptr, nullptr);
        g_source_attach(timer, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
    }
}

void WakeGtkWait() { g_main_context_wakeup(nullptr); }

}  // namespace platform::gtk
