// Message order, filters, cross-thread sends and owned payloads.

#include <atomic>
#include <thread>

#include "GuiFixture.h"
#include "platform/base/VirtualClock.h"

using namespace guitest;

namespace {

// Numbers from WM_APP upwards are left to applications. The two are adjacent, so a filter from
// kPing to kPong covers exactly both.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPong = WM_APP + 2;

class Messages : public GuiTest {};

// Counts its own destructions, which lets a test see when an owned payload is freed. The counter
// must outlive every payload that points to it.
struct Payload {
    explicit Payload(std::atomic<int>* c) : counter(c) {}
    ~Payload() { ++*counter; }
    std::atomic<int>* counter;
    int value = 42;
};

}  // namespace

TEST_F(Messages, SentFirstThenPostedInOrderThenPaintThenTimer) {
    platform::VirtualClock clock;
    // With a virtual clock the timer falls due when the test advances it, not when the machine is
    // slow.
    SetGuiClock(&clock);
    std::vector<std::string> log;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 20, 20, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == kPing) log.push_back("post" + std::to_string(wp));
        if (m == kPong) log.push_back("sent");
        if (m == WM_TIMER) log.push_back("timer");
        if (m == WM_PAINT) {
            log.push_back("paint");
            // Without validation the window would stay marked for painting and WM_PAINT would keep
            // coming back.
            ValidateRect(h, nullptr);
            return true;
        }
        return false;
    });
    ShowWindow(w, SW_SHOW);
    SetTimer(w, 7, 10, nullptr);
    // The timer is due before anything is retrieved, so its last place in the log comes from its
    // low priority, not from its time.
    clock.Advance(10);
    PostMessage(w, kPing, 1, 0);
    PostMessage(w, kPing, 2, 0);
    // The send must come from another thread; from this one it would call the window procedure
    // directly and skip the ordering under test.
    std::thread sender([&] { SendMessage(w, kPong, 0, 0); });
    // The send is served by the first retrieval, before the posted messages.
    while (log.empty()) WaitMessage();
    sender.join();
    PumpMessages();
    std::vector<std::string> expected{"sent", "post1", "post2", "paint", "timer"};
    EXPECT_EQ(log, expected);
    KillTimer(w, 7);
    // The clock is a local variable, so it is detached before it goes out of scope.
    SetGuiClock(nullptr);
    DestroyWindow(w);
}

TEST_F(Messages, PeekFiltersByWindowAndRange) {
    HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    HWND b = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    HWND child = MakeWindow(WS_CHILD, 0, 0, 5, 5, a, nullptr);
    PostMessage(b, kPing, 1, 0);
    PostMessage(child, kPong, 2, 0);
    PostMessage(a, kPing, 3, 0);
    struct Case {
        HWND filter;
        UINT min, max;
        WPARAM expect;
    };
    // The queue holds 1 for b, 2 for child and 3 for a. The first case skips b's message and takes
    // 2; limits of 0 and 0 mean no range filter. The second takes the oldest kPing, 1, and the
    // third the one left for a. Each call removes its message, so the order of the cases matters.
    const Case cases[] = {
        {a, 0, 0, 2},           // the child's message counts for its parent
        {nullptr, kPing, kPing, 1},
        {a, kPing, kPing, 3},
    };
    for (const Case& c : cases) {
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, c.filter, c.min, c.max, PM_REMOVE));
        EXPECT_EQ(m.wParam, c.expect);
    }
    MSG m;
    // All three posted messages have been taken, so nothing in the range is left for any window.
    EXPECT_FALSE(PeekMessage(&m, nullptr, kPing, kPong, PM_REMOVE));
}

TEST_F(Messages, CrossThreadSendReturnsTheReceiversResult) {
    // The extra 1000 shows how the call arrived: 20 + 3 + 1000 = 1023 for a send from another
    // thread, 1 + 1 = 2 for a direct call.
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        if (m != kPing) return false;
        *r = static_cast<LRESULT>(wp + lp + (InSendMessage() ? 1000 : 0));
        return true;
    });
    std::atomic<LRESULT> result{0};
    platform::Event done(true, false);
    std::thread worker([&] {
        result = SendMessage(w, kPing, 20, 3);
        done.Set();
    });
    // The worker's send cannot return until this thread runs the window procedure, so the wait has
    // to serve sent messages; a plain wait would block both threads.
    EXPECT_TRUE(WaitServingSentMessages(done, 10000));
    worker.join();
    EXPECT_EQ(result.load(), 1023);
    // A window of the same thread is called directly.
    EXPECT_EQ(SendMessage(w, kPing, 1, 1), 2);
    DestroyWindow(w);
}

// The worker sends to the window thread while the window thread waits for
// the worker to finish: the wait must serve the send.
TEST_F(Messages, WaitingForAWorkerServesItsSend) {
    std::atomic<int> served{0};
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != kPing) return false;
        ++served;
        *r = 5;
        return true;
    });
    platform::Event finished(true, false);
    std::atomic<LRESULT> got{0};
    std::thread worker([&] {
        got = SendMessage(w, kPing, 0, 0);
        finished.Set();
    });
    EXPECT_TRUE(WaitServingSentMessages(finished, 10000));
    worker.join();
    EXPECT_EQ(served.load(), 1);
    EXPECT_EQ(got.load(), 5);
    DestroyWindow(w);
}

// Two threads each send to the other's window while their own send waits.
TEST_F(Messages, MutualSendsDoNotDeadlock) {
    // Written by the worker and read in a handler on the main thread, hence atomic.
    std::atomic<HWND> workerWindow{nullptr};
    HWND mine = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != kPing) return false;
        *r = 1 + SendMessage(workerWindow.load(), kPong, 0, 0);  // back to the worker while it waits
        return true;
    });
    std::atomic<LRESULT> result{0};
    platform::Event ready(true, false);
    platform::Event finished(true, false);
    std::thread worker([&] {
        HWND own = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m != kPong) return false;
            *r = 10;
            return true;
        });
        // Stored before ready is set, so the handler on the other side finds a valid window.
        workerWindow = own;
        ready.Set();
        result = SendMessage(mine, kPing, 0, 0);
        // A window has to be destroyed by the thread that created it, so the worker does this
        // itself before it reports that it is finished.
        DestroyWindow(own);
        finished.Set();
    });
    // A plain wait is enough here, because the worker sets ready before it sends anything.
    ready.Wait();
    EXPECT_TRUE(WaitServingSentMessages(finished, 10000));
    worker.join();
    // The worker's window answers 10 to the nested send and the main window adds 1, so 11 proves
    // that both handlers ran.
    EXPECT_EQ(result.load(), 11);
    DestroyWindow(mine);
}

TEST_F(Messages, PostFromManyThreadsKeepsEachThreadsOrder) {
    std::vector<std::pair<int, int>> got;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
        if (m == kPing) got.emplace_back(static_cast<int>(wp), static_cast<int>(lp));
        return m == kPing;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([w, t] {
            for (int i = 0; i < 100; ++i) PostMessage(w, kPing, static_cast<WPARAM>(t), i);
        });
    // Posting does not wait for the receiver, so the threads can finish before any message is
    // handled and all 400 are then in the queue.
    for (auto& t : threads) t.join();
    PumpMessages();
    ASSERT_EQ(got.size(), 400u);
    // Holds the next number expected from each thread. Messages of different threads may mix
    // freely; within one thread they must count 0, 1, 2 and so on.
    int next[4] = {0, 0, 0, 0};
    for (auto [t, i] : got) EXPECT_EQ(i, next[t]++);
    DestroyWindow(w);
}

TEST_F(Messages, OwnedPayloadIsFreedAfterDispatchOrWhenDropped) {
    std::atomic<int> freed{0};
    int seen = 0;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
        if (m != kPing) return false;
        // The payload arrives as a raw pointer in lParam. The handler may read it but must not
        // delete it, as the queue still owns it.
        seen = reinterpret_cast<Payload*>(lp)->value;
        EXPECT_EQ(freed.load(), 0);  // alive while handled
        return true;
    });
    EXPECT_TRUE(PostMessageOwned(w, kPing, 0, std::make_unique<Payload>(&freed)));
    PumpMessages();
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(freed.load(), 1);

    // Dropped with its window.
    EXPECT_TRUE(PostMessageOwned(w, kPing, 0, std::make_unique<Payload>(&freed)));
    // The message is still queued at this point, so destroying the window has to free the payload
    // without a dispatch.
    DestroyWindow(w);
    EXPECT_EQ(freed.load(), 2);
    // Refused for a window that is gone.
    EXPECT_FALSE(PostMessageOwned(w, kPing, 0, std::make_unique<Payload>(&freed)));
    // The unique_ptr was handed over even though the post was refused, so the payload must be gone
    // here as well.
    EXPECT_EQ(freed.load(), 3);
}

TEST_F(Messages, OwnedPayloadRemovedButNotDispatchedIsFreedByTheNextRetrieval) {
    std::atomic<int> freed{0};
    HWND w = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    PostMessageOwned(w, kPing, 0, std::make_unique<Payload>(&freed));
    PostMessage(w, kPong, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, kPing, kPing, PM_REMOVE));  // dropped, as a loop that skips a message does
    EXPECT_EQ(reinterpret_cast<Payload*>(m.lParam)->value, 42);     // still readable until the next retrieval
    EXPECT_EQ(freed.load(), 0);
    // This second retrieval ends the life of the first message's payload; m.lParam from the
    // earlier call must not be used after it.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kPong);
    EXPECT_EQ(freed.load(), 1);
    DestroyWindow(w);
}

TEST_F(Messages, OwnedPayloadOfAThreadThatEndsIsFreed) {
    std::atomic<int> freed{0};
    std::thread t([&] {
        // With no window the message goes to the queue of the posting thread itself.
        PostMessageOwned(nullptr, kPing, 0, std::make_unique<Payload>(&freed));
        MSG m;
        // Looking without removing leaves the message queued, so its payload can be freed only by
        // the end of the thread.
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    });
    t.join();
    EXPECT_EQ(freed.load(), 1);
}

TEST_F(Messages, TranslateTurnsKeysIntoCharacters) {
    std::vector<UINT> chars;
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_CHAR) chars.push_back(static_cast<UINT>(wp));
        return false;
    });
    // Key input goes to the window with the focus, so without this the handler would see no
    // characters.
    SetFocus(w);
    platform::headless::Type("a1");
    // An arrow key has no character, so it must add nothing to the list.
    platform::headless::Key(VK_LEFT);
    EXPECT_EQ(chars, (std::vector<UINT>{'a', '1'}));
    DestroyWindow(w);
}

TEST_F(Messages, QuitEndsGetMessage) {
    PostMessage(nullptr, kPing, 0, 0);
    // The quit request is held back until the posted messages are taken: the first GetMessage
    // still returns kPing, the second returns FALSE with the exit code 3 in wParam.
    PostQuitMessage(3);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, kPing);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}
