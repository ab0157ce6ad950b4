/*
 * Gives each GUI thread a queue of posted messages, requests sent from other threads, timers and a
 * quit flag, created on first use and closed when the thread ends. Fetch picks the next message
 * for GetMessage, PeekMessage and WaitMessage; paint and timer messages are not stored but made
 * there on demand. DispatchMessage and SendMessage both reach the window procedure through
 * CallProc, which runs with no lock held. A sender to another thread queues a request, wakes the
 * target and serves its own incoming requests until the answer is there.
 */
#include "platform/gui/core/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

namespace {

// The character and the payload travel beside the MSG because a caller only sees the plain MSG.
// Fetch moves them into t_lastKey and t_inFlight, where TranslateMessage and DispatchMessage find
// them again.
struct QueuedMsg {
    MSG msg;
    std::shared_ptr<void> payload;
    uint32_t character = 0;
};

struct ThreadQueue;

// Shared by the sending and the receiving thread. The result is written before done is set with
// release order, so a sender that sees done with acquire order also sees the result.
struct SentRequest {
    MSG msg;
    std::atomic<bool> done{false};
    LRESULT result = 0;
    // Keeps the sender's queue alive for the final wake-up, since the sender may return and its
    // thread may end as soon as done is true.
    std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    // Absolute time on the GUI clock in nanoseconds, while interval is in milliseconds.
    uint64_t dueNs;
    TIMERPROC proc;
};

struct ThreadQueue {
    DWORD id = 0;
    // Guards everything below except wake; id is set before the queue is published.
    std::mutex mutex;
    Event wake{false, false};
    std::deque<QueuedMsg> posted;
    std::deque<std::shared_ptr<SentRequest>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    // Set once under the mutex when the thread ends; Post and SendMessage refuse the queue from
    // then on.
    bool dead = false;
};

std::mutex g_queuesMutex;
// Weak references, so that the owning thread's holder decides when the queue ends and a lookup for
// an ended thread yields null.
std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> g_queues;
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<UINT_PTR> g_nextTimerId{0x7F000000};
std::atomic<Clock*> g_clock{nullptr};

// Closes a queue and releases the senders still waiting on it, who get the initial result 0.
// Marking it dead and taking the requests under one lock means a request is either completed here
// or refused in SendMessage, so no sender is left waiting. The posted payloads are freed after the
// lock is released.
void CompleteAll(ThreadQueue& q) {
    std::deque<std::shared_ptr<SentRequest>> pending;
    std::deque<QueuedMsg> posted;
    {
        std::lock_guard lock(q.mutex);
        q.dead = true;
        pending.swap(q.sent);
        posted.swap(q.posted);
        q.timers.clear();
    }
    for (auto& req : pending) {
        req->done.store(true, std::memory_order_release);
        req->sender->wake.Set();
    }
}

// Ends the queue with its thread. The map entry goes first, so new lookups fail before the pending
// work is dropped.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue) return;
        {
            std::lock_guard lock(g_queuesMutex);
            g_queues.erase(queue->id);
        }
        CompleteAll(*queue);
    }
};

thread_local DWORD t_threadId = 0;
thread_local QueueHolder t_queue;
thread_local bool t_inSend = false;
thread_local DWORD t_msgPos = 0;
thread_local LONG t_msgTime = 0;
// Number of window procedures now running on this thread; 0 in the outermost message loop, 1 in a
// loop run from inside a handler.
thread_local int t_dispatchDepth = 0;

// Owner of a payload between the removal of its message from the queue and its dispatch. The depth
// tells nested loops apart, so a loop inside a handler does not free what an outer loop has
// fetched but not yet dispatched.
struct InFlight {
    UINT message;
    LPARAM lParam;
    int depth;
    std::shared_ptr<void> payload;
};
thread_local std::vector<InFlight> t_inFlight;

struct KeyChar {
    HWND hwnd = nullptr;
    LPARAM lParam = 0;
    UINT message = 0;
    uint32_t character = 0;
};
// Last key press fetched, with its character. TranslateMessage compares window, lParam and message
// before using it.
thread_local KeyChar t_lastKey;

ThreadQueue& Queue() {
    if (!t_queue.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->id = GetCurrentThreadId();
        std::lock_guard lock(g_queuesMutex);
        g_queues[q->id] = q;
        t_queue.queue = q;
    }
    return *t_queue.queue;
}

// The calling thread gets its queue created if needed; another thread must already have one,
// otherwise the result is null. The returned reference keeps the queue usable even if its thread
// ends meanwhile.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
    if (threadId == GetCurrentThreadId()) {
        Queue();
        return t_queue.queue;
    }
    std::lock_guard lock(g_queuesMutex);
    auto it = g_queues.find(threadId);
    return it == g_queues.end() ? nullptr : it->second.lock();
}

DWORD WindowThread(HWND hwnd) {
    std::lock_guard lock(detail::TreeLock());
    detail::WindowRec* w = detail::Find(hwnd);
    return w ? w->threadId : 0;
}

// Copies the procedure under the tree lock and calls it after releasing the lock, so a handler may
// look up windows or send messages itself. A window that no longer exists answers 0.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc;
    {
        std::lock_guard lock(detail::TreeLock());
        detail::WindowRec* w = detail::Find(hwnd);
        if (!w) return 0;
        proc = w->proc;
    }
    ++t_dispatchDepth;
    LRESULT r = proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
    --t_dispatchDepth;
    return r;
}

// Handles the messages other threads sent to this one. TRUE when any.
bool ServeSent(ThreadQueue& q) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentRequest> req;
        {
            // Takes one request at a time and drops the lock before the handler runs, so the
            // handler can post to this same queue.
            std::lock_guard lock(q.mutex);
            if (q.sent.empty()) break;
            req = q.sent.front();
            q.sent.pop_front();
        }
        any = true;
        // Saved and restored because a handler may itself send and serve further requests while it
        // waits.
        bool wasInSend = t_inSend;
        t_inSend = true;
        req->result = CallProc(req->msg.hwnd, req->msg.message, req->msg.wParam, req->msg.lParam);
        t_inSend = wasInSend;
        req->done.store(true, std::memory_order_release);
        req->sender->wake.Set();
    }
    return any;
}

// A range of 0, 0 lets all numbers through. With 0x0100 to 0x0109, WM_CHAR (0x0102) passes and
// WM_TIMER (0x0113) does not.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
    if (min || max) {
        if (m.message < min || m.message > max) return false;
    }
    if (!filter) return true;
    return m.hwnd == filter || IsChild(filter, m.hwnd);
}

bool InRange(UINT message, UINT min, UINT max) { return (!min && !max) || (message >= min && message <= max); }

bool NeedsPaint(HWND hwnd) {
    std::lock_guard lock(detail::TreeLock());
    detail::WindowRec* w = detail::Find(hwnd);
    if (!w || w->destroying) return false;
    if (!w->update.Empty() || w->internalPaint || w->frame) return true;
    return false;
}

void StampMessage(MSG& m) {
    POINT p;
    GetCursorPos(&p);
    m.pt = p;
    m.time = GuiClock().TickCount();
}

// Finds the next message in the order posted, quit, paint, timer, after serving sent requests.
// With remove false, posted messages, the quit flag and due timers stay as they are.
bool Fetch(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    ThreadQueue& q = Queue();
    ServeSent(q);
    // A new removal at this depth means the previous message of this loop is finished, so payloads
    // that were never dispatched are freed here, before the queue lock is taken.
    if (remove) std::erase_if(t_inFlight, [](const InFlight& f) { return f.depth == t_dispatchDepth; });
    {
        std::unique_lock lock(q.mutex);
        // Matches takes the tree lock inside the queue lock; nothing takes
        // them the other way round.
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!Matches(it->msg, filter, min, max)) continue;
            *out = it->msg;
            if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN)
                t_lastKey = KeyChar{out->hwnd, out->lParam, out->message, it->character};
            if (remove) {
                if (it->payload) t_inFlight.push_back(InFlight{out->message, out->lParam, t_dispatchDepth, it->payload});
                q.posted.erase(it);
            }
            t_msgPos = MAKELONG(static_cast<WORD>(out->pt.x), static_cast<WORD>(out->pt.y));
            t_msgTime = static_cast<LONG>(out->time);
            return true;
        }
        // Quit is reported once no posted message matches, and the filters do not hold it back. It
        // comes before paint and timers.
        if (q.quit) {
            *out = MSG{};
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(q.quitCode);
            if (remove) q.quit = false;
            return true;
        }
    }
    // Nothing is removed for a paint message: the window is found again by later calls until its
    // update state is cleared, by painting or at the end of DispatchMessage.
    if (InRange(WM_PAINT, min, max)) {
        for (HWND h : detail::WindowsOfThread(q.id)) {
            if (filter && h != filter && !IsChild(filter, h)) continue;
            if (!NeedsPaint(h) || !IsWindowVisible(h)) continue;
            *out = MSG{};
            out->hwnd = h;
            out->message = WM_PAINT;
            StampMessage(*out);
            return true;
        }
    }
    if (InRange(WM_TIMER, min, max)) {
        uint64_t now = GuiClock().NowNs();
        std::unique_lock lock(q.mutex);
        for (Timer& t : q.timers) {
            if (t.dueNs > now) continue;
            if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
            *out = MSG{};
            out->hwnd = t.hwnd;
            out->message = WM_TIMER;
            out->wParam = t.id;
            out->lParam = reinterpret_cast<LPARAM>(t.proc);
            // Counts from now and not from the old due time, so missed ticks merge into one. A 100
            // ms timer due at 100 and fetched at 130 is next due at 230.
            if (remove) t.dueNs = now + static_cast<uint64_t>(t.interval) * 1000000u;
            // The timer must not be touched after this, since another thread may change the list.
            lock.unlock();
            StampMessage(*out);
            return true;
        }
    }
    return false;
}

// Milliseconds until the next timer, kInfinite when none.
uint32_t NextTimerMs(ThreadQueue& q) {
    uint64_t now = GuiClock().NowNs();
    std::lock_guard lock(q.mutex);
    uint64_t best = UINT64_MAX;
    for (const Timer& t : q.timers) best = std::min(best, t.dueNs);
    if (best == UINT64_MAX) return kInfinite;
    if (best <= now) return 0;
    // Rounds up so the wait does not end before the timer is due: 1,500,000 ns left gives 2 ms.
    // The cap below keeps a very long wait from being read as kInfinite.
    uint64_t ms = (best - now + 999999) / 1000000;
    return static_cast<uint32_t>(std::min<uint64_t>(ms, kInfinite - 1));
}

// Adds to the end of the queue and wakes its thread. False for a null or dead queue, in which case
// the item and its payload are freed. The front end is told only when the post comes from another
// thread.
bool Post(const std::shared_ptr<ThreadQueue>& q, QueuedMsg item) {
    if (!q) return false;
    {
        std::lock_guard lock(q->mutex);
        if (q->dead) return false;
        q->posted.push_back(std::move(item));
    }
    q->wake.Set();
    if (q->id != GetCurrentThreadId())
        if (FrontEnd* fe = GetFrontEnd()) fe->QueueWoken();
    return true;
}

QueuedMsg Stamped(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    QueuedMsg item;
    item.msg.hwnd = hwnd;
    item.msg.message = msg;
    item.msg.wParam = wParam;
    item.msg.lParam = lParam;
    // Cursor position and time are those of the moment of posting, not of fetching.
    StampMessage(item.msg);
    return item;
}

// To the queue of the window's thread; without a window, to this thread's.
BOOL PostToWindowThread(HWND hwnd, QueuedMsg item) {
    if (!hwnd) return Post(QueueOf(GetCurrentThreadId()), std::move(item)) ? TRUE : FALSE;
    DWORD thread = WindowThread(hwnd);
    if (!thread) return FALSE;
    return Post(QueueOf(thread), std::move(item)) ? TRUE : FALSE;
}

}  // namespace

namespace detail {

void EnsureThreadQueue() { Queue(); }

// Drops the posted messages and timers of a window. Sent requests stay queued; once the window is
// gone, CallProc answers them with 0.
void QueueForget(HWND hwnd, DWORD threadId) {
    auto q = QueueOf(threadId);
    if (!q) return;
    // Declared outside the lock's scope so that payload destructors run after the queue is
    // unlocked.
    std::deque<QueuedMsg> dropped;
    {
        std::lock_guard lock(q->mutex);
        for (auto it = q->posted.begin(); it != q->posted.end();) {
            if (it->msg.hwnd == hwnd) {
                dropped.push_back(std::move(*it));
                it = q->posted.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    }
}

// Input messages travel through the queue of the window's thread.
bool PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint32_t character) {
    QueuedMsg item = Stamped(hwnd, msg, wParam, lParam);
    item.character = character;
    return Post(QueueOf(WindowThread(hwnd)), std::move(item));
}

}  // namespace detail

DWORD GetCurrentThreadId() {
    // Ids start at 1, which leaves 0 free to mean "no such window" in WindowThread.
    if (!t_threadId) t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    if (processId) *processId = 1;
    return WindowThread(hwnd);
}

// The clock is not owned and must outlive its use here; null goes back to the system clock. Due
// times already stored are not converted.
void SetGuiClock(Clock* clock) { g_clock.store(clock); }

Clock& GuiClock() {
    Clock* c = g_clock.load();
    return c ? *c : SystemClock();
}

BOOL PostMessageOwned(HWND hwnd, UINT msg, WPARAM wParam, std::shared_ptr<void> payload) {
    // The pointer must be read before the payload is moved on the next line.
    QueuedMsg item = Stamped(hwnd, msg, wParam, reinterpret_cast<LPARAM>(payload.get()));
    item.payload = std::move(payload);
    return PostToWindowThread(hwnd, std::move(item));
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostToWindowThread(hwnd, Stamped(hwnd, msg, wParam, lParam));
}

// Fails for another thread that has not created its queue yet; EnsureThreadQueue or a first
// message call on that thread creates it.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Post(QueueOf(threadId), Stamped(nullptr, msg, wParam, lParam)) ? TRUE : FALSE;
}

// On the window's own thread this is a direct call that bypasses the queue. Across threads it
// blocks until the request is done, and 0 also stands for a missing window or an ended thread.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD thread = WindowThread(hwnd);
    if (!thread) return 0;
    if (thread == GetCurrentThreadId()) return CallProc(hwnd, msg, wParam, lParam);
    auto target = QueueOf(thread);
    if (!target) return 0;
    ThreadQueue& own = Queue();
    auto req = std::make_shared<SentRequest>();
    req->msg.hwnd = hwnd;
    req->msg.message = msg;
    req->msg.wParam = wParam;
    req->msg.lParam = lParam;
    req->sender = t_queue.queue;
    {
        std::lock_guard lock(target->mutex);
        if (target->dead) return 0;
        target->sent.push_back(req);
    }
    target->wake.Set();
    if (FrontEnd* fe = GetFrontEnd()) fe->QueueWoken();
    while (!req->done.load(std::memory_order_acquire)) {
        // Serving comes before waiting, because the target may be blocked on a request it has sent
        // to this thread.
        if (ServeSent(own)) continue;
        own.wake.Wait(kInfinite);
    }
    // Later waits of this thread re-check their queue, so a consumed wake-up is harmless.
    own.wake.Set();
    return req->result;
}

BOOL InSendMessage() { return t_inSend ? TRUE : FALSE; }

void PostQuitMessage(int exitCode) {
    ThreadQueue& q = Queue();
    {
        // Only sets a flag, so messages already posted are still delivered before WM_QUIT.
        std::lock_guard lock(q.mutex);
        q.quit = true;
        q.quitCode = exitCode;
    }
    q.wake.Set();
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG m;
    if (!Fetch(&m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return FALSE;
    if (msg) *msg = m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    ThreadQueue& q = Queue();
    MSG m;
    for (;;) {
        // The queue is examined before each wait, so work that arrived earlier is found whatever
        // became of its wake-up.
        if (Fetch(&m, hwnd, filterMin, filterMax, true)) break;
        uint32_t wait = NextTimerMs(q);
        GuiClock().WaitFor(q.wake, wait);
    }
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    ThreadQueue& q = Queue();
    MSG m;
    while (!Fetch(&m, nullptr, 0, 0, false)) GuiClock().WaitFor(q.wake, NextTimerMs(q));
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    std::shared_ptr<void> payload;
    // Takes over the payload whose pointer is this lParam. The local reference keeps it alive
    // through the handler, even if that handler runs its own loop, and frees it on return.
    for (auto it = t_inFlight.begin(); it != t_inFlight.end(); ++it) {
        if (it->message == msg->message && it->lParam == msg->lParam) {
            payload = std::move(it->payload);
            t_inFlight.erase(it);
            break;
        }
    }
    // A timer with a callback bypasses the window procedure; one whose window has gone since the
    // fetch is dropped.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    LRESULT r = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // Without this, Fetch would produce WM_PAINT for the same window again and again.
    if (msg->message == WM_PAINT && NeedsPaint(msg->hwnd)) {
        // A handler that did not paint: validate, as the default handling would.
        std::lock_guard lock(detail::TreeLock());
        if (detail::WindowRec* w = detail::Find(msg->hwnd)) {
            w->update.Clear();
            w->internalPaint = false;
            w->frame = false;
            w->erase = false;
        }
    }
    return r;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (t_lastKey.hwnd != msg->hwnd || t_lastKey.lParam != msg->lParam || t_lastKey.message != msg->message ||
        !t_lastKey.character)
        return FALSE;
    uint32_t ch = t_lastKey.character;
    // Cleared so that translating the same key press twice yields one character.
    t_lastKey = KeyChar{};
    auto q = QueueOf(WindowThread(msg->hwnd));
    if (!q) return FALSE;
    QueuedMsg item;
    item.msg = *msg;
    item.msg.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    item.msg.wParam = ch;
    {
        std::lock_guard lock(q->mutex);
        // Goes to the front, ahead of input already waiting. With a WM_KEYUP queued, a key press
        // carrying 0x61 gives WM_CHAR 0x61 first and the WM_KEYUP after it.
        q->posted.push_front(std::move(item));
    }
    q->wake.Set();
    return TRUE;
}

DWORD GetMessagePos() { return t_msgPos; }
LONG GetMessageTime() { return t_msgTime; }

// Two events matter here, so it sleeps on the queue's event for at most 1 ms at a time and polls
// the other. A time-out of 0 serves sent messages once, tests the event and returns.
BOOL WaitServingSentMessages(Event& event, uint32_t timeoutMs) {
    ThreadQueue& q = Queue();
    Clock& clock = GuiClock();
    uint64_t start = clock.NowNs();
    for (;;) {
        ServeSent(q);
        if (event.Wait(0)) return TRUE;
        if (timeoutMs != kInfinite && clock.NowNs() - start >= static_cast<uint64_t>(timeoutMs) * 1000000u)
            return FALSE;
        q.wake.Wait(1);
    }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    DWORD thread = hwnd ? WindowThread(hwnd) : GetCurrentThreadId();
    if (!thread) return 0;
    auto q = QueueOf(thread);
    if (!q) return 0;
    if (!hwnd) id = g_nextTimerId.fetch_add(1);
    // An interval of 0 becomes 1 ms, so a timer is not due again at the very time it was rearmed.
    UINT interval = std::max<UINT>(elapseMs, 1);
    uint64_t due = GuiClock().NowNs() + static_cast<uint64_t>(interval) * 1000000u;
    {
        std::lock_guard lock(q->mutex);
        // Setting a timer with the same window and id replaces it and restarts its interval.
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != q->timers.end()) *it = Timer{hwnd, id, interval, due, proc};
        else q->timers.push_back(Timer{hwnd, id, interval, due, proc});
    }
    // A thread already waiting must work out its wait again, as the new timer may be due sooner.
    q->wake.Set();
    return hwnd ? (id ? id : 1) : id;
}

// No WM_TIMER is left in the queue afterwards, because timer messages are made at fetch time.
// FALSE when there was no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    DWORD thread = hwnd ? WindowThread(hwnd) : GetCurrentThreadId();
    auto q = QueueOf(thread ? thread : GetCurrentThreadId());
    if (!q) return FALSE;
    std::lock_guard lock(q->mutex);
    size_t before = q->timers.size();
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return q->timers.size() != before ? TRUE : FALSE;
}

// A null predicate means run until WM_QUIT. The predicate is asked before each message, so a
// change made while GetMessage waits takes effect after the next message.
BOOL RunMessageLoop(ContinueFn keepRunning, PreTranslateFn preTranslate, void* context) {
    MSG msg;
    while (!keepRunning || keepRunning(context)) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (preTranslate && preTranslate(context, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

int PumpMessages() {
    int count = 0;
    MSG msg;
    // The limit ends a run in which handlers keep producing new messages, such as a window that
    // invalidates itself whenever it paints.
    while (count < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Fetch has cleared the quit flag, so it is set again for the loop outside. WM_QUIT is
            // not counted.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

}  // namespace platform
