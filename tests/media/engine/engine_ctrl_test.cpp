// The engine controller: source parsing, group jobs, output channels and
// the notifications it posts to its notify window.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "media/engine/EngineMessages.h"
#include "media/engine/XHCtrl.h"
#include "platform/base/VirtualClock.h"
#include "platform/draw/PresentWindow.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"
#include "platform/sound/SoundDevice.h"

using namespace platform;

namespace {

// Drives a controller in each test and watches it from two sides: a fake job worker records the
// calls it gets, and a window procedure records the notifications. Both report through globals,
// g_worker and g_received, which the tests read directly. Posted notifications show up only once
// the test pumps messages, while a sent one holds its calling thread until the window's thread has
// answered. The fixture supplies the headless session, the virtual clock and the notify window,
// and empties g_received before each test.
struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    _GpsValEntry point;
};
// Needs no lock: the window procedure runs on the thread that created the window, which is also
// the thread that reads this list.
std::vector<Received> g_received;

LRESULT NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Relies on the engine's message numbers lying between these two; everything outside the range
    // gets the default handling and is not recorded.
    if (msg >= WM_PLAY_END && msg <= WM_BACKUP_START) {
        Received r{msg, wParam, lParam, {}};
        // Here lParam is the address of a point, so the point is copied while the message is being
        // handled. Tests look at the copy and do not follow the pointer later.
        if (msg == WM_GPS_SAMPLE) std::memcpy(&r.point, reinterpret_cast<void*>(lParam), sizeof(r.point));
        g_received.push_back(r);
        // A recognisable answer: the SendNotify test expects exactly this value back, which shows
        // that the result came from this procedure.
        return 77;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A job worker that records what the controller asks of it.
class FakeWorker : public CSourceCtx {
public:
    explicit FakeWorker(XHCtrl* owner) : CSourceCtx(owner) {}
    // Stops the thread while this object is still whole. Once the base destructor runs, a virtual
    // call to Run would no longer reach the override here.
    ~FakeWorker() override { StopAndJoin(); }
    void SetDevicePath(const std::string& path) override { devicePath = path; }
    // Keeps the pointer without copying the entries, so that a test can check that its own array
    // was passed through.
    void SetGroupJob(GroupJobEntry* entries, int count, int code) override {
        jobEntries = entries;
        jobCount = count;
        jobCode = code;
    }
    bool Start() override {
        // Counts the attempt even when the start is then reported as failed.
        ++starts;
        return startSucceeds;
    }
    void Close() override { ++closes; }
    void Run() override {}

    std::string devicePath;
    GroupJobEntry* jobEntries = nullptr;
    // The -1 values mean "not called yet", since no test passes a negative count or code.
    int jobCount = -1, jobCode = -1, starts = 0, closes = 0;
    bool startSucceeds = true;
};

// Does not own the worker. The unique_ptr goes to the caller of MakeFakeWorker, so this pointer
// may be used only while that owner keeps the worker alive.
FakeWorker* g_worker = nullptr;
std::unique_ptr<CSourceCtx> MakeFakeWorker(XHCtrl& owner) {
    auto worker = std::make_unique<FakeWorker>(&owner);
    g_worker = worker.get();
    return worker;
}

class EngineCtrl : public ::testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        UseNullSound(&m_clock);
        WNDCLASS wc;
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = "XhEngineNotifyTest";
        RegisterClass(&wc);
        m_notify = CreateWindowEx(0, "XhEngineNotifyTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_notify, nullptr);
    }
    // Takes the clock away from the sound device before the fixture's members, the clock among
    // them, are destroyed.
    void TearDown() override { UseNullSound(nullptr); }

    headless::Session m_session;
    // Must be declared before the scope below, which refers to it; members are destroyed in
    // reverse order, so the scope ends first.
    VirtualClock m_clock;
    ClockThreadScope m_onClock{m_clock};  // the job waits run on virtual time
    HWND m_notify = nullptr;
};

// Copies the characters without a terminator; the zeroed entry supplies it. The length is not
// checked, so the name must be shorter than outputName.
GroupJobEntry NamedJob(const char16_t* name) {
    GroupJobEntry entry{};
    std::char_traits<char16_t>::copy(entry.outputName, name, std::char_traits<char16_t>::length(name));
    return entry;
}

TEST_F(EngineCtrl, OpenSourceParsesSchemeAndRemainder) {
    // Blanks around the source are dropped, "car2" matches in any letter case, and the remainder
    // is whatever follows "://", even for other schemes. Without that separator the remainder is
    // empty.
    struct Case {
        std::string source;
        int cardFlag;
        std::string remainder;
    } cases[] = {
        {"  CAR2://3  ", 1, "3"},
        {"car2://0", 1, "0"},
        {"Car2://12", 1, "12"},
        {"file://home/a.avi", 0, "home/a.avi"},
        {"car3://1", 0, "1"},
        {"no scheme", 0, ""},
        {"   ", 0, ""},
    };
    XHCtrl ctrl(nullptr, m_clock);
    for (const Case& c : cases) {
        EXPECT_EQ(ctrl.OpenSource(c.source), c.cardFlag) << c.source;
        EXPECT_EQ(ctrl.CardFlag(), c.cardFlag) << c.source;
        EXPECT_EQ(ctrl.SourceRemainder(), c.remainder) << c.source;
    }
    // The last case was only blanks, so the stored source is empty after trimming.
    EXPECT_EQ(ctrl.Source(), "");
    // An overlong remainder is cut, not refused: 400 digits go in and 259 stay.
    ctrl.OpenSource("car2://" + std::string(400, '7'));
    EXPECT_EQ(ctrl.SourceRemainder(), std::string(259, '7'));
}

TEST_F(EngineCtrl, GroupJobIsRefusedWithoutOutputName) {
    XHCtrl ctrl(&MakeFakeWorker, m_clock);
    GroupJobEntry unnamed{};
    // A null array and an empty name are both turned down before the worker is started, and the
    // split value 5 is not stored either.
    EXPECT_FALSE(ctrl.BackupFATByGroup(nullptr, 1, 4, 5));
    EXPECT_FALSE(ctrl.BackupFATByGroup(&unnamed, 1, 4, 5));
    EXPECT_EQ(g_worker->starts, 0);
    EXPECT_EQ(ctrl.ActiveJobWorker(), nullptr);
    EXPECT_FALSE(ctrl.HasBackupSplit());
}

TEST_F(EngineCtrl, GroupJobIsHandedToTheWorker) {
    XHCtrl ctrl(&MakeFakeWorker, m_clock);
    GroupJobEntry jobs[2] = {NamedJob(u"/backup/G2024"), NamedJob(u"/backup/G2025")};
    ctrl.SetDevicePath("\\\\.\\E:");
    EXPECT_EQ(g_worker->devicePath, "\\\\.\\E:");
    EXPECT_TRUE(ctrl.BackupFATByGroup(jobs, 2, 6, 3));
    // Compares addresses: the worker gets the caller's own array, which must therefore outlive the
    // job.
    EXPECT_EQ(g_worker->jobEntries, jobs);
    EXPECT_EQ(g_worker->jobCount, 2);
    EXPECT_EQ(g_worker->jobCode, 6);
    EXPECT_EQ(g_worker->starts, 1);
    EXPECT_EQ(g_worker->closes, 0);
    EXPECT_EQ(ctrl.ActiveJobWorker(), g_worker);
    // The fourth argument stays with the controller; the worker is given only the array, the count
    // and the code.
    EXPECT_EQ(ctrl.BackupSplit(), 3);

    g_worker->startSucceeds = false;
    EXPECT_FALSE(ctrl.BackupFATByGroup(jobs, 1, 4, 9));
    EXPECT_EQ(g_worker->closes, 1) << "a job that cannot start is closed";
    // The split is stored even though the start failed, so it does not tell whether a job is
    // running.
    EXPECT_EQ(ctrl.BackupSplit(), 9);

    ctrl.OpenSource("car2://1");
    EXPECT_EQ(g_worker->closes, 2) << "a new source stops the job first";
}

TEST_F(EngineCtrl, WithoutWorkerNoJobStarts) {
    XHCtrl ctrl(nullptr, m_clock);
    GroupJobEntry job = NamedJob(u"x");
    EXPECT_FALSE(ctrl.BackupFATByGroup(&job, 1, 4, 0));
    ctrl.StopJob();
    EXPECT_EQ(ctrl.ActiveJobWorker(), nullptr);
}

TEST_F(EngineCtrl, CreateEnginesBuildsBothChannels) {
    // Declared before the controller so that the views outlive the object that is given their
    // addresses.
    MemoryWindow view0(320, 240, 1280, 720), view1(320, 240, 1280, 720);
    XHCtrl ctrl(nullptr, m_clock);
    ctrl.SetVideoViews(&view0, &view1);
    ASSERT_TRUE(ctrl.CreateEngines());
    for (int channel = 0; channel < 2; ++channel) {
        ASSERT_NE(ctrl.VideoQueue(channel), nullptr);
        EXPECT_EQ(ctrl.VideoQueue(channel)->GetDataSize(), 3145728u);
        EXPECT_EQ(ctrl.VideoQueue(channel)->FrameLimit(), 3600);
        EXPECT_EQ(ctrl.VideoQueue(channel)->GetCount(), 0u);
        ASSERT_NE(ctrl.AudioQueue(channel), nullptr);
        EXPECT_EQ(ctrl.AudioQueue(channel)->GetDataSize(), 441000u);
        ASSERT_NE(ctrl.FpsCtrl(channel), nullptr);
        EXPECT_DOUBLE_EQ(ctrl.FpsCtrl(channel)->FrameMs(), 1000.0 / 30.0);
        ASSERT_NE(ctrl.VideoCtx(channel), nullptr);
        ASSERT_NE(ctrl.AudioCtx(channel), nullptr);
        EXPECT_TRUE(ctrl.AudioCtx(channel)->HasBuffer());
    }
    // A second call that allocated again would normally move this area, so an equal address shows
    // that the queue was left alone.
    uint8_t* area = ctrl.VideoQueue(0)->GetData();
    EXPECT_TRUE(ctrl.CreateEngines());
    EXPECT_EQ(ctrl.VideoQueue(0)->GetData(), area) << "existing objects are kept";
    // Channels are 0 and 1; an index past them yields null.
    EXPECT_EQ(ctrl.VideoQueue(2), nullptr);
}

TEST_F(EngineCtrl, NotificationsCarryTheControllerAndTheValue) {
    XHCtrl ctrl(nullptr, m_clock);
    ctrl.SetNotifyWindow(m_notify);
    ctrl.PostNotify(WM_PLAY_LENGTH, 1800);
    ctrl.PostNotify(WM_PLAY_RESET, 0);
    ctrl.NotifyPosition(42);
    ctrl.NotifyGpsClear();
    _GpsValEntry point{12, 1, 24.5, 121.25, 60.0, 90.0};
    ctrl.NotifyGpsSample(point);
    EXPECT_TRUE(g_received.empty()) << "posted, not sent";
    headless::Pump();
    ASSERT_EQ(g_received.size(), 5u);
    const UINT expected[] = {WM_PLAY_LENGTH, WM_PLAY_RESET, WM_PLAY_POSITION, WM_GPS_CLEAR, WM_GPS_SAMPLE};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_received[i].msg, expected[i]);
        // The controller's address travels with each message, so a receiver can tell which
        // controller it came from.
        EXPECT_EQ(g_received[i].wParam, reinterpret_cast<WPARAM>(&ctrl));
    }
    EXPECT_EQ(g_received[0].lParam, 1800);
    EXPECT_EQ(g_received[2].lParam, 42);
    EXPECT_EQ(g_received[4].point.frameIndex, 12u);
    EXPECT_DOUBLE_EQ(g_received[4].point.longitude, 121.25);
}

TEST_F(EngineCtrl, GpsSampleToAGoneWindowIsFreed) {
    XHCtrl ctrl(nullptr, m_clock);
    ctrl.SetNotifyWindow(m_notify);
    _GpsValEntry point{1, 0, 0, 0, 0, 0};
    ctrl.NotifyGpsSample(point);
    // The window goes before the pump, so NotifyProc gets no chance to handle the sample and the
    // copy must be released some other way.
    DestroyWindow(m_notify);
    headless::Pump();  // the sanitizer build reports a leaked copy
    EXPECT_TRUE(g_received.empty());
}

TEST_F(EngineCtrl, SendNotifyFromAWorkerWaitsForTheWindowThread) {
    XHCtrl ctrl(nullptr, m_clock);
    ctrl.SetNotifyWindow(m_notify);
    std::atomic<intptr_t> answer{0};
    // SendNotify returns only after NotifyProc has run on this thread, so the loop below must pump
    // before the join. Joining first would leave both threads waiting for each other.
    std::thread worker([&] { answer = ctrl.SendNotify(WM_JOB_PROGRESS, 0); });
    while (g_received.empty()) PumpMessages();
    worker.join();
    EXPECT_EQ(answer.load(), 77);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].msg, WM_JOB_PROGRESS);
}

}  // namespace
