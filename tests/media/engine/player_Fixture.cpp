/*
 * Drives the player interface for the tests and gathers what the engine reports in one shared
 * list. SetUp creates the notify window and Start hands it to a new controller, after which the
 * window procedure appends engine messages to the list while this thread handles messages. The
 * waiting and searching helpers read that same list. Start must come before OpenCard, which uses
 * the controller and the player, and TearDown takes down whatever a test has left.
 */
#include "player_Fixture.h"

#include <chrono>
#include <thread>

#include "media/engine/EngineMessages.h"
#include "media/engine/XHCtrl.h"
#include "platform/sound/SoundDevice.h"
#include "sinks_GlobalRenderer.h"

using namespace platform;

namespace playertest {

namespace {

// The range test relies on the engine's message numbers lying between these two. Other messages
// get the default handling and are not recorded.
LRESULT NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_PLAY_END && msg <= WM_BACKUP_START) {
        PlayerInterface::Recorded().push_back({msg, intptr_t(wParam), intptr_t(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// The window procedure has no fixture object to write to, so the list is static. It outlives a
// test, which is why SetUp clears it.
std::vector<Note>& PlayerInterface::Recorded() {
    static std::vector<Note> notes;
    return notes;
}

void PlayerInterface::SetUp() {
    m_notes.clear();
    UseNullSound(&m_clock);
    WNDCLASS wc;
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "XhPlayerInterfaceNotify";
    RegisterClass(&wc);
    m_notify = CreateWindowEx(0, "XhPlayerInterfaceNotify", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(m_notify, nullptr);
}

void PlayerInterface::TearDown() {
    // A test that destroys its controller itself must set m_ctrl to null, or it would be destroyed
    // twice.
    if (m_ctrl) ShutDown();
    PlayerCloseCard();
    CloseGlobalRenderer();
    UseNullSound(nullptr);
}

void PlayerInterface::Start() {
    m_ctrl = PlayerCreateCtrl(m_clock);
    ASSERT_NE(m_ctrl, nullptr);
    ASSERT_EQ(PlayerSetNotifyWindow(m_ctrl, m_notify), m_ctrl);
    m_ctrl->SetVideoViews(&m_view0, &m_view1);
    m_player = PlayerGetMediaPlayCtrl(m_ctrl);
    ASSERT_NE(m_player, nullptr);
    PlayerSetRotate(m_ctrl, 0);
}

// The player goes first and the running job is stopped before the controller it belongs to is
// destroyed.
void PlayerInterface::ShutDown() {
    PlayerStop(m_player);
    PlayerCloseFile(m_player);
    PlayerReleaseMediaPlayCtrl(m_player);
    PlayerStopJob(m_ctrl);
    PlayerDestroyCtrl(m_ctrl);
    m_player = nullptr;
    m_ctrl = nullptr;
}

// Ends jobs, playback and the previous card before opening, so a test may call it again after a
// refused password.
int PlayerInterface::OpenCard(const std::string& password) {
    PlayerStopJob(m_ctrl);
    PlayerOpenSource(m_ctrl, "car2://" + std::to_string(jobstest::kDriveNumber));
    PlayerStop(m_player);
    PlayerCloseFile(m_player);
    PlayerCloseCard();
    PlayerStopJob(m_ctrl);
    PlayerSetSourceKind(m_player, 2);
    return PlayerOpenCard("E:\\", password);
}

bool PlayerInterface::WaitJobEnd() {
    // Gives up after 6000 waits of 5 ms, at least 30 seconds of real time.
    for (int i = 0; i < 6000; ++i) {
        headless::Pump();
        if (Seen(WM_JOB_FINISHED) || Seen(WM_JOB_ERROR)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool PlayerInterface::Seen(uint32_t msg) const { return !Notes(msg).empty(); }

std::vector<Note> PlayerInterface::Notes(uint32_t msg) const {
    std::vector<Note> found;
    for (const Note& n : m_notes)
        if (n.msg == msg) found.push_back(n);
    return found;
}

}  // namespace playertest
