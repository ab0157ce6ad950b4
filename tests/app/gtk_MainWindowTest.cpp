// The main window on the GTK front end under a private X server, with SDL's
// disk sound driver and the real clock: drawn on screen, listing the card
// the simulator made, played, paused, sped up and stopped by clicks sent
// through X, a grid cell double-clicked, the card image taken away while
// playing and the window closed while playing. And the README's run
// command under X for a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <list>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "app/SettingsFile.h"
#include "app/XHPLAYDlg.h"
#include "gtk_Fixture.h"
#include "main_Fixture.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/gtk/GtkFrontEnd.h"
#include "platform/storage/DriveTable.h"
#include "support/ScopedEnv.h"
#include "support/SimFixtures.h"
#include "support/XServer.h"

extern char** environ;

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::XServer;
using gtktest::Centre;
using gtktest::GtkMainWindowTest;
using gtktest::ViewChange;

TEST_F(GtkMainWindowTest, PlaysTheCardOnScreenWithSoundAndClosesCleanly) {
    const fs::path card = maintest::CopyCard(dir, maintest::SharedFixtures().threeGroups, "card.img");
    platform::UseDrives({testsupport::ImageDrive('E', 0, card)});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());

    // The list's rows are the simulator's groups, in its order.
    const testsupport::Json& records = maintest::SharedFixtures().threeGroupsManifest["records"];
    ASSERT_EQ(window->List().GetItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const std::string start = window->List().GetItemText(row, 2);
        EXPECT_NE(start.find(row == 0 ? "08:00:00" : row == 1 ? "09:00:00" : "10:00:00"), std::string::npos) << start;
    }
    EXPECT_GE(records.size(), 3u);

    // Drawn on screen as in the window's own image: buttons, list, grid, background.
    const fs::path shots = testsupport::BinaryRoot() / "tests/app";
    std::vector<uint8_t> before = Shot((shots / "main-window-start.png").string());
    for (int id : {layout_id::kPlay, layout_id::kOpen, layout_id::kList, layout_id::kGrid}) {
        const POINT c = Centre(Item(id));
        POINT client = c;
        platform::ScreenToClient(Item(id), &client);
        EXPECT_EQ(testsupport::ScreenPixel(server, before, c.x, c.y), ProbeWindowPixel(Item(id), client.x, client.y))
            << "control " << id;
    }
    EXPECT_NE(testsupport::ScreenPixel(server, before, Centre(Item(layout_id::kPlay)).x, Centre(Item(layout_id::kPlay)).y), 0u);

    // PLAY through X: the picture moves and the sound driver gets samples.
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); })) << "PLAY was clicked";
    Pump(1200);
    std::vector<uint8_t> playing = Shot((shots / "main-window-playing.png").string());
    EXPECT_GT(ViewChange(server, before, playing, window->View().m_hWnd), 1.0) << "the view shows new frames";
    const auto sound = testsupport::ReadFile(dir / "sound.raw");
    size_t loud = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) loud += (sound[i] | sound[i + 1]) != 0;
    EXPECT_GT(loud, 1000u) << "the disk driver wrote sound";

    // A click on the second clip's cell cues it, a double-click plays it.
    RECT cell;
    ASSERT_TRUE(window->Grid().GetCellRect(2, 1, &cell));
    POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    platform::ClientToScreen(window->Grid().m_hWnd, &at);
    // Cueing a clip may outlast the double-click time, so the clip is cued first.
    ClickAt(at);
    EXPECT_EQ(window->CurrentClip(), 2);
    EXPECT_TRUE(window->Paused()) << "a click cues";
    ClickAt(at, 2);
    EXPECT_TRUE(WaitFor([&] { return window->CurrentClip() == 2 && PlayerIsPlaying(window->Player()); }))
        << "clip " << window->CurrentClip() << " at " << at.x << "," << at.y << " playing "
        << PlayerIsPlaying(window->Player());

    // FAST, pause, STOP.
    ClickAt(Centre(Item(layout_id::kFast)));
    EXPECT_EQ(window->SpeedIndex(), 5);
    ClickAt(Centre(Item(layout_id::kPlay)));
    EXPECT_TRUE(window->Paused());
    EXPECT_EQ(window->SpeedIndex(), 4);
    ClickAt(Centre(Item(layout_id::kStop)));
    EXPECT_FALSE(PlayerIsPlaying(window->Player()));

    // The card image taken away while playing: the card monitor reports it.
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); }));
    fs::rename(card, card.string() + ".gone");
    EXPECT_TRUE(WaitFor([&] { return window->UiStateValue() == kUiNoSource; }, 10000));
    EXPECT_EQ(window->List().GetItemCount(), 0);
    fs::rename(card.string() + ".gone", card);

    // Closed while playing a file: everything stops, the settings are written.
    window->OpenDroppedPaths({maintest::SharedFixtures().aviFile.string()});
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); }));
    ClickAt(Centre(Item(layout_id::kExit)));
    window->DestroyWindow();
    Pump(200);
    window.reset();
    EXPECT_EQ(PlayerCurrentCtrl(), nullptr);
    CSettingsFile stored((dir / "Default_Folder.ini").string());
    EXPECT_EQ(stored.ReadText("System", "LanguageID", ""), "1033");
}

namespace {

// Starts a program with the test's environment, its output and errors in log.
pid_t SpawnLogged(const std::string& program, const std::string& log) {
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {program.c_str(), nullptr};
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Waits (up to a minute) until the window stands at the screen's top left
// with its toolbar row and its view drawn.
bool WaitForWindowDrawn(const XServer& server, const TempDir& dir) {
    for (int i = 0; i < 120; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<uint8_t> rgb;
        if (!testsupport::Screenshot(server, dir, &rgb)) continue;
        int viewLit = 0, barLit = 0;
        for (int x = 90; x < 560; x += 10) viewLit += testsupport::ScreenPixel(server, rgb, x, 200) != 0;
        for (int x = 20; x < 900; x += 10) barLit += testsupport::ScreenPixel(server, rgb, x, 605) != 0;
        if (viewLit > 20 && barLit > 20) return true;
    }
    return false;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The README's run command shows the window on the demo card and a frame in it.
TEST_F(GtkMainWindowTest, TheRunCommandShowsTheWindowOnTheDemoCard) {
    const fs::path run = testsupport::SourceRoot() / "scripts/run.sh";
    env.emplace_back("XH_BUILD_DIR", testsupport::BinaryRoot().string());
    // The run command configures the build folder again: keep its kind.
#if defined(__SANITIZE_ADDRESS__)
    env.emplace_back("XH_SANITIZE", "ON");
#else
    env.emplace_back("XH_SANITIZE", "OFF");
#endif
    env.emplace_back("XH_SETTINGS_FILE", (dir / "settings.ini").string());
    const fs::path log = dir / "run.log";
    const pid_t pid = SpawnLogged(run.string(), log.string());
    ASSERT_NE(pid, 0);
    const bool shown = WaitForWindowDrawn(server, dir);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(shown) << ReadText(log);
}

// The built program, asked to, says at exit how many frames it presented
// while playing: PLAY clicked on a card with one recording of 90 frames,
// played to its end (the first frame is shown on opening), then closed.
TEST_F(GtkMainWindowTest, TheProgramReportsTheFramesItPresentedWhilePlaying) {
    const testsupport::SimRecording recording = testsupport::MakeSimRecording(
        dir, "clip", {"--seconds", "3", "--fps", "30", "--size", "320x240", "--start", "2024-05-17 08:30:00"});
    ASSERT_EQ(recording.manifest["video_frames"].integer(), 90);
    testsupport::MakeSimCard(dir, "card.img",
                             {"--sectors", "4613734", "--files", "1", "--slot-file", "0=" + recording.file.string()});
    std::ofstream(dir / "drives.txt") << "E 0 \"" << (dir / "card.img").string() << "\"\n";
    env.emplace_back("XH_DRIVE_TABLE", (dir / "drives.txt").string());
    env.emplace_back("XH_SETTINGS_FILE", (dir / "settings.ini").string());
    env.emplace_back("XH_REPORT_FRAMES", "1");
    const fs::path log = dir / "xhplay.log";
    const pid_t pid = SpawnLogged((testsupport::BinaryRoot() / "src/app/xhplay").string(), log.string());
    ASSERT_NE(pid, 0);
    const bool shown = WaitForWindowDrawn(server, dir);
    if (shown) {
        testsupport::Run({"xdotool", "mousemove", "410", "605", "click", "1"});  // PLAY
        std::this_thread::sleep_for(std::chrono::seconds(6));
        testsupport::Run({"xdotool", "mousemove", "908", "10", "click", "1"});  // the window's close button
    }
    int status = -1;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    const std::string out = ReadText(log);
    ASSERT_TRUE(shown) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "closed cleanly: " << out;
    const std::string head = "xhplay: frames presented while playing: ";
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    const int presented = std::atoi(out.c_str() + at + head.size());
    EXPECT_LE(presented, 89) << out;
    EXPECT_GE(presented, 60) << "most frames are presented even on a busy machine: " << out;
}

// The toolkit and the map page's browser engine keep some of what they allocate for the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
           "leak:libjavascriptcoregtk-4.1.so\nleak:libwebkit2gtk-4.1.so\n";
}
