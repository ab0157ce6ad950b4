#pragma once
// The player interface as the main window drives it: a notify window that
// records the engine's messages, views in memory, a simulator card offered
// as drive E, and the controller and player on a virtual clock.

#include <gtest/gtest.h>

#include <vector>

#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"
#include "media/jobs/jobs_JobCard.h"
#include "media/playback/PlayCtrlThreads.h"
#include "platform/base/VirtualClock.h"
#include "platform/draw/PresentWindow.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"

namespace playertest {

struct Note {
    uint32_t msg;
    intptr_t wParam;
    intptr_t lParam;
};

class PlayerInterface : public ::testing::Test {
public:
    // What the notify window received, in order.
    static std::vector<Note>& Recorded();

protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's start: controller, notify window, views, player.
    void Start();
    // The main window's shut-down.
    void ShutDown();
    // The card opening of the main window; QDiskSystem::Init's result.
    int OpenCard(const std::string& password = "");

    // Handles messages while virtual time runs until one matches; false
    // when none came within a minute of virtual time.
    template <class Pred>
    bool WaitNote(Pred pred) {
        for (int i = 0; i < 12000; ++i) {
            platform::headless::Pump();
            for (const Note& n : m_notes)
                if (pred(n)) return true;
            m_clock.SleepMs(5);
        }
        return false;
    }
    // The same in real time, for the card jobs (which run on real time).
    bool WaitJobEnd();
    bool Seen(uint32_t msg) const;
    std::vector<Note> Notes(uint32_t msg) const;

    platform::headless::Session m_session;
    platform::VirtualClock m_clock;
    // This thread stands on the clock like an engine thread: time moves
    // only while it waits on the clock or joins an engine thread, so it
    // acts on what it waited for before the recording runs on.
    EngineClockScope m_onClock{m_clock};
    std::vector<Note>& m_notes = Recorded();
    platform::HWND m_notify = nullptr;
    platform::MemoryWindow m_view0{160, 120, 640, 480}, m_view1{160, 120, 640, 480};
    XHCtrl* m_ctrl = nullptr;
    MediaPlayCtrl* m_player = nullptr;

};

}  // namespace playertest
