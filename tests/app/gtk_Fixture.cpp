/*
 * Runs the main window on a private X display and works it from outside: xdotool sends the clicks,
 * and screenshots come back as pixel bytes for comparison. SetUp prepares the environment before
 * OpenWindow starts the GTK session. Pump, ClickAt and Item rely on what OpenWindow creates, so a
 * test calls it first.
 */
#include "gtk_Fixture.h"

#include <cstdlib>

#include "card/LangString.h"
#include "main_Fixture.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "resources/images/ImageResources.h"

namespace gtktest {

bool HaveXTools() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
        if (!testsupport::HaveProgram(tool)) return false;
    return true;
}

POINT Centre(HWND hwnd) {
    RECT r;
    platform::GetClientRect(hwnd, &r);
    POINT p = {r.right / 2, r.bottom / 2};
    platform::ClientToScreen(hwnd, &p);
    return p;
}

// Samples every fourth pixel in both directions, at the view's present screen position for both
// shots, so the view must not move between them.
double ViewChange(const testsupport::XServer& x, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                  HWND view) {
    RECT r;
    platform::GetClientRect(view, &r);
    POINT origin = {0, 0};
    platform::ClientToScreen(view, &origin);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < r.bottom; y += 4)
        for (int xx = 0; xx < r.right; xx += 4) {
            const uint32_t p = testsupport::ScreenPixel(x, a, origin.x + xx, origin.y + y);
            const uint32_t q = testsupport::ScreenPixel(x, b, origin.x + xx, origin.y + y);
            // Compares the three 8-bit channels separately: 0x102030 against 0x102433 adds 4 + 3.
            for (int s = 0; s < 24; s += 8) sum += std::abs(int((p >> s) & 255) - int((q >> s) & 255));
            n += 3;
        }
    // An empty view gives 0 instead of a division by zero.
    return n ? sum / n : 0;
}

void GtkMainWindowTest::SetUp() {
    // A skip returns from SetUp at once, and the test body does not run.
    if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool, xwd and ImageMagick run this test";
    if (!maintest::SharedFixtures().made) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixtures";
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    env.emplace_back("DISPLAY", server.display());
    env.emplace_back("GDK_BACKEND", "x11");
    env.emplace_back("HOME", dir.path().string());
    env.emplace_back("XDG_RUNTIME_DIR", dir.path().string());
    env.emplace_back("SDL_AUDIODRIVER", "disk");
    env.emplace_back("SDL_DISKAUDIOFILE", (dir / "sound.raw").string());
}

void GtkMainWindowTest::OpenWindow() {
    session = std::make_unique<platform::gtk::GtkSession>();
    ASSERT_TRUE(session->Ok());
    platform::RegisterCompiledTemplates();
    platform::RegisterCompiledImages();
    SetUiLanguage(kEnglishLanguage);
    // A test that needs other settings writes this ini file before calling OpenWindow.
    settings = std::make_unique<CSettingsFile>((dir / "Default_Folder.ini").string());
    window = std::make_unique<CXHPLAYDlg>(*settings);
    ASSERT_TRUE(window->Create(CXHPLAYDlg::IDD));
    platform::ShowWindow(window->m_hWnd, SW_SHOW);
    Pump(1500);
}

void GtkMainWindowTest::ClickAt(POINT p, int clicks) {
    testsupport::Run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "--repeat",
                      std::to_string(clicks), "--delay", "80", "1"});
    // The click arrives through the X server, so the session needs time to handle it.
    Pump(300);
}

std::vector<uint8_t> GtkMainWindowTest::Shot(const std::string& keep) {
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(testsupport::Screenshot(server, dir, &rgb, keep));
    return rgb;
}

}  // namespace gtktest
