#pragma once
// The layer's clock while GTK runs: real time, but every wait of the
// layer's message loops runs GTK's main loop until the layer's event is set
// (or the time is up), so native events keep flowing.

#include "platform/base/Clock.h"

namespace platform::gtk {

class GtkPumpClock : public Clock {
public:
    uint64_t NowNs() override;
    void SleepMs(uint32_t ms) override;
    bool WaitFor(Event& event, uint32_t timeoutMs) override;
};

// Wakes a wait of GtkPumpClock from another thread.
void WakeGtkWait();

}  // namespace platform::gtk
