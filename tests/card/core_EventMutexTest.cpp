/*
 * Exercises a lock that belongs to no particular thread: one thread may take it and another
 * release it, yet it admits one holder at a time. The normal order is Init, pairs of Lock and
 * Unlock, then Destroy; calls outside that order print a line to standard output and return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "card/EventMutex.h"

using namespace std::chrono_literals;

TEST(EventMutex, AnotherThreadMayUnlock) {
    EventMutex m;
    m.Init("");
    m.Lock();
    std::thread other([&] { m.Unlock(); });
    other.join();
    m.Lock();  // would hang if the foreign unlock were lost
    m.Unlock();
    EXPECT_EQ(m.LockCount(), 0);
    m.Destroy();
}

TEST(EventMutex, AdmitsOneHolder) {
    EventMutex m;
    m.Init("queue");
    m.Lock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        m.Lock();
        entered.store(true);
        m.Unlock();
    });
    // Gives the other thread time to reach its Lock, where it has to stay until the Unlock below.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(entered.load());
    m.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    m.Destroy();
}

// The counter is a plain int, so 2 * 20000 increments add up to 40000 only if the lock keeps each
// read and write together.
TEST(EventMutex, GuardsACounter) {
    EventMutex m;
    m.Init("");
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            m.Lock();
            ++counter;
            m.Unlock();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    m.Destroy();
}

// Each row gets a new mutex and its whole output is compared, so a second message would fail too.
// In the row that destroys twice, only the second Destroy may print.
TEST(EventMutex, MisuseIsPrintedNotFatal) {
    struct Case { const char* name; void (*use)(EventMutex&); const char* printed; };
    const Case cases[] = {
        {"lock before init", [](EventMutex& m) { m.Lock(); }, "mutex lock error \n"},
        {"unlock before init", [](EventMutex& m) { m.Unlock(); }, "mutex unlock error \n"},
        {"destroy twice", [](EventMutex& m) { m.Init(""); m.Destroy(); m.Destroy(); }, "mutex destroy error \n"},
        {"normal use", [](EventMutex& m) { m.Init(""); m.Lock(); m.Unlock(); m.Destroy(); }, ""},
    };
    for (const Case& c : cases) {
        EventMutex m;
        testing::internal::CaptureStdout();
        c.use(m);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
}

TEST(EventMutex, KeepsAtMost63NameCharacters) {
    EventMutex m;
    m.Init(std::string(100, 'n'));
    EXPECT_EQ(m.Name(), std::string(63, 'n'));
    m.Destroy();
}
