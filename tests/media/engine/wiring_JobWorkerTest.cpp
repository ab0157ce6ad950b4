// The controller with its real job worker: a delete or unlock job on a
// simulator card reports to the notify window with the controller as WPARAM.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "media/engine/CardJobWorker.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/XHCtrl.h"
#include "media/jobs/jobs_JobCard.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"

using namespace platform;
using namespace jobstest;

namespace {

struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// A global because the window procedure is a plain function with no fixture to reach. SetUp
// empties it, so a test sees only its own messages.
std::vector<Received> g_received;

LRESULT NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Relies on the engine's message numbers lying between these two; anything outside the range
    // gets the default handling and is not recorded.
    if (msg >= WM_PLAY_END && msg <= WM_BACKUP_START) {
        g_received.push_back({msg, wParam, lParam});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Group one at 0 to 2 with its first recording locked, group two at 3 to 5
// whose first is not.
const std::vector<std::string> kSixRecordings = {"--files", "6", "--lock", "0=0x02", "--lock", "1=0x08",
                                                 "--lock", "3=0x01", "--lock", "4=0x08"};

GroupJobEntry NamedJob(uint32_t first, uint32_t count) {
    GroupJobEntry entry = Job(first, first, count);
    entry.outputName[0] = u'x';
    return entry;
}

// Runs each test with a simulator card, a controller and a hidden notify window. Members are
// destroyed in reverse order, so the controller goes before the card its worker uses, and the
// headless session goes last.
class Wiring : public ::testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = "XhWiringNotifyTest";
        RegisterClass(&wc);
        m_notify = CreateWindowEx(0, "XhWiringNotifyTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_notify, nullptr);
        m_ctrl.SetNotifyWindow(m_notify);
    }

    // Handles the notify window's messages until the job reported its end.
    void PumpUntilJobEnded() {
        // Either outcome counts as an end, so a failed job is seen at once in the list of messages
        // rather than after the full wait.
        auto ended = [] {
            for (const Received& r : g_received)
                if (r.msg == WM_JOB_FINISHED || r.msg == WM_JOB_ERROR) return true;
            return false;
        };
        for (int i = 0; i < 6000 && !ended(); ++i) {
            // Posted messages reach g_received only when pumped. With 6000 rounds of 5 ms the wait
            // lasts at least 30 seconds before it gives up.
            headless::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(ended()) << "the job did not end";
        // The worker is stopped and the queue pumped once more, so that a message sent after the
        // end would also show up in Ids().
        m_ctrl.StopJob();
        headless::Pump();
    }

    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const Received& r : g_received) {
            // Every recorded message must name this controller as its sender, so the check is made
            // here for all tests that compare ids.
            EXPECT_EQ(r.wParam, reinterpret_cast<WPARAM>(&m_ctrl));
            ids.push_back(r.msg);
        }
        return ids;
    }

    headless::Session m_session;
    JobCard m_card{{}, kSixRecordings};
    HWND m_notify = nullptr;
    XHCtrl m_ctrl{&MakeCardJobWorker};
};

}  // namespace

TEST_F(Wiring, DeleteThroughTheControllerErasesTheGroupAndReportsEachRecording) {
    ASSERT_EQ(m_ctrl.OpenSource("car2://" + std::to_string(kDriveNumber)), 1);
    EXPECT_EQ(m_ctrl.CardDriveNumber(), kDriveNumber);
    m_ctrl.SetDevicePath(kVolumePath);
    std::vector<GroupJobEntry> jobs{NamedJob(3, 3)};
    // The entry covers recordings 3 to 5, the second group. The drive comes from the source opened
    // above and the volume path from SetDevicePath, so both steps precede the job.
    ASSERT_TRUE(m_ctrl.BackupFATByGroup(jobs.data(), int(jobs.size()), AVI_EVENT_DELETE_BY_GROUP, 0));
    EXPECT_NE(m_ctrl.ActiveJobWorker(), nullptr);
    PumpUntilJobEnded();
    EXPECT_EQ(Ids(), (std::vector<UINT>{WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_FINISHED}));
    // Deleting leaves the first 512 bytes of each recording's slot zeroed. Slot 0 belongs to the
    // other group and must keep its contents.
    for (size_t p = 3; p < 6; ++p) EXPECT_EQ(m_card.Bytes(m_card.SlotAddress(p), 512), std::vector<uint8_t>(512, 0));
    EXPECT_NE(m_card.Bytes(m_card.SlotAddress(0), 512), std::vector<uint8_t>(512, 0));
}

TEST_F(Wiring, UnlockThroughTheControllerClearsTheLockedGroup) {
    ASSERT_EQ(m_ctrl.OpenSource("car2://" + std::to_string(kDriveNumber)), 1);
    m_ctrl.SetDevicePath(kVolumePath);
    std::vector<GroupJobEntry> jobs{NamedJob(0, 3), NamedJob(3, 3)};
    ASSERT_TRUE(m_ctrl.BackupFATByGroup(jobs.data(), int(jobs.size()), AVI_EVENT_UNLOCK_BY_GROUP, 0));
    PumpUntilJobEnded();
    // Unlocking reports no progress for single recordings, only the end.
    EXPECT_EQ(Ids(), std::vector<UINT>{WM_JOB_FINISHED});
    // The flags were 2, 8, 0 and 1, 8, 0. The first group's leading recording is locked, so its
    // whole group is cleared, the 0x08 included. The second group's leading recording is not, so
    // that group stays as it was, even though its second recording carries the same 0x08.
    EXPECT_EQ(LockFlags(m_card, 6), (std::vector<uint8_t>{0, 0, 0, 0x01, 0x08, 0}));
}

TEST_F(Wiring, SourceThatIsNoCardGivesNoDriveAndNoJob) {
    // Another scheme, a card source without a number, and one whose number does not start with a
    // digit.
    struct Case {
        const char* source;
    } cases[] = {{"file://7"}, {"car2://"}, {"car2://x7"}};
    for (const Case& c : cases) {
        m_ctrl.OpenSource(c.source);
        EXPECT_EQ(m_ctrl.CardDriveNumber(), -1) << c.source;
        // The snapshot is taken anew for each source, so a change to the card is blamed on the
        // source that caused it.
        const auto before = m_card.Snapshot("before.img");
        std::vector<GroupJobEntry> jobs{NamedJob(0, 3)};
        EXPECT_FALSE(m_ctrl.BackupFATByGroup(jobs.data(), 1, AVI_EVENT_DELETE_BY_GROUP, 0)) << c.source;
        EXPECT_TRUE(m_card.ChangedSince(before).empty()) << c.source;
    }
    // Messages still queued would otherwise be missed, and the list would look empty without
    // proof.
    headless::Pump();
    EXPECT_TRUE(g_received.empty());
}
