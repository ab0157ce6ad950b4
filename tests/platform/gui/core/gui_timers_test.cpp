// Timers on the virtual clock: due times, coalescing, kill, thread timers.

#include "GuiFixture.h"
#include "platform/base/VirtualClock.h"

using namespace guitest;

namespace {

class Timers : public GuiTest {
protected:
    // The GUI clock is swapped in before the test body runs, so a period set by SetTimer is
    // measured on virtual time and passes only when a test calls Advance.
    void SetUp() override { SetGuiClock(&clock); }
    void TearDown() override {
        // The clock is a member of the fixture and dies with it, so the GUI must stop pointing at
        // it first. The base teardown therefore already runs without it.
        SetGuiClock(nullptr);
        GuiTest::TearDown();
    }
    platform::VirtualClock clock;
};

// A timer procedure is a plain function pointer and cannot capture a local, so its ticks go to a
// global. The global outlives a test, which is why the user clears it first.
std::vector<UINT_PTR> g_procTicks;
void TimerProc(HWND, UINT, UINT_PTR id, DWORD) { g_procTicks.push_back(id); }

}  // namespace

TEST_F(Timers, FireWhenDueAndCoalesceMissedTicks) {
    std::vector<UINT_PTR> ticks;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_TIMER) ticks.push_back(wp);
        return m == WM_TIMER;
    });
    EXPECT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
    struct Step {
        uint64_t advanceMs;
        size_t ticksAfter;
    };
    // The steps add up to 99, 100, 150, 450 and 550 ms. At 450 the due times 200, 300 and 400 have
    // all passed, yet one tick arrives, and the next is counted from 450.
    const Step steps[] = {
        {99, 0},   // not yet due
        {1, 1},    // due at 100
        {50, 1},   // next at 200
        {300, 2},  // three periods missed: one WM_TIMER
        {100, 3},  // the next is a period after the last delivery
    };
    for (const Step& s : steps) {
        clock.Advance(s.advanceMs);
        PumpMessages();
        EXPECT_EQ(ticks.size(), s.ticksAfter) << "after +" << s.advanceMs << " ms";
    }
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    clock.Advance(1000);
    PumpMessages();
    EXPECT_EQ(ticks.size(), 3u);
    DestroyWindow(w);
}

TEST_F(Timers, SetTimerAgainRestartsThePeriod) {
    int ticks = 0;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        ticks += m == WM_TIMER;
        return m == WM_TIMER;
    });
    SetTimer(w, 1, 100, nullptr);
    clock.Advance(80);
    // The first call would be due at 100. Setting the same id again at 80 moves that to 180, so
    // nothing has fired at 160 and one tick comes at 180.
    SetTimer(w, 1, 100, nullptr);
    clock.Advance(80);
    PumpMessages();
    EXPECT_EQ(ticks, 0);
    clock.Advance(20);
    PumpMessages();
    EXPECT_EQ(ticks, 1);
    DestroyWindow(w);
}

TEST_F(Timers, TimerComesOnlyWhenTheQueueIsEmpty) {
    std::vector<UINT> order;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_TIMER || m == WM_APP) order.push_back(m);
        return false;
    });
    SetTimer(w, 1, 10, nullptr);
    clock.Advance(10);
    // The timer is already due before either message is posted. It still comes last, because
    // WM_TIMER is made only when no posted message is left.
    PostMessage(w, WM_APP, 0, 0);
    PostMessage(w, WM_APP, 0, 0);
    PumpMessages();
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_APP, WM_TIMER}));
    DestroyWindow(w);
}

TEST_F(Timers, DestroyedWindowLosesItsTimersAndProcTimersCallTheProc) {
    int ticks = 0;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        ticks += m == WM_TIMER;
        return false;
    });
    SetTimer(w, 1, 10, nullptr);
    DestroyWindow(w);
    g_procTicks.clear();
    // Without a window the requested id is ignored and a new one is returned, so the check and
    // KillTimer both need the returned value.
    UINT_PTR id = SetTimer(nullptr, 0, 30, &TimerProc);
    EXPECT_NE(id, 0u);
    clock.Advance(30);
    PumpMessages();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(g_procTicks, std::vector<UINT_PTR>{id});
    KillTimer(nullptr, id);
}

TEST_F(Timers, GetMessageSleepsOnTheClockUntilTheTimer) {
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    SetTimer(w, 9, 250, nullptr);
    std::thread pusher([&] {
        // The advance is held back until a waiter is on the clock, so GetMessage is woken from its
        // sleep and does not find a timer already due.
        clock.WaitUntilWaiting(1);
        clock.Advance(250);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    pusher.join();
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(clock.NowNs(), 250'000'000u);
    DestroyWindow(w);
}
