// The tool box on the GTK front end under a private X server: after each
// interface language is chosen, every text fits its control and the
// buttons' texts reach the screen. With XH_SCREENSHOT_DIR set, the
// screenshots are kept there as toolbox-<language id>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/FormatDlg.h"
#include "app/ToolBoxCardAccess.h"
#include "card/LangString.h"
#include "fit_LabelFit.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/gtk/GtkFrontEnd.h"
#include "platform/storage/DriveTable.h"
#include "support/XServer.h"

namespace {

constexpr int kLeft = 10, kTop = 10;

// Pixels of the control's rectangle on the screen that are text: dark on the button face.
int TextPixelsOnScreen(const testsupport::XServer& server, const std::vector<uint8_t>& rgb, HWND control) {
    RECT r;
    ::platform::GetWindowRect(control, &r);
    int dark = 0;
    // The rectangle is cut to the screen so that no pixel outside the image is read. Three columns
    // on each side are left out of the count.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, server.height()); ++y)
        for (int x = std::max<int>(r.left + 3, 0); x < std::min<int>(r.right - 3, server.width()); ++x) {
            const uint32_t pixel = testsupport::ScreenPixel(server, rgb, x, y);
            // The three channels are added and compared with 288, an average below 96. A grey of
            // 80 gives 240 and counts as text, and a grey of 96 gives exactly 288 and does not.
            dark += (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF) < 3 * 96;
        }
    return dark;
}

class ToolBoxOnScreen : public ::testing::Test {
protected:
    // Skipping returns from here at once and the test body does not run, so a machine without
    // these tools reports a skip and not a failure.
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xwd", "convert"})
            if (!testsupport::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
        if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
        // GTK reads the display and the backend when it starts, so they are set before the test
        // body creates its session. The home and runtime folders point into the temporary
        // directory to keep the user's own settings out.
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("HOME", dir.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        platform::RegisterCompiledTemplates();
        platform::UseDrives({});
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { SetUiLanguage(kEnglishLanguage); }

    testsupport::XServer server;
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(ToolBoxOnScreen, EveryLanguageShowsItsTextsAndFits) {
    platform::gtk::GtkSession session;
    ASSERT_TRUE(session.Ok());
    CSettingsFile settings{(dir / "Default_Folder.ini").string()};
    std::vector<XHCtrl*> controllers;
    PlayerToolBoxCardAccess card(controllers);
    ToolBoxTarget target;
    const char* keep = std::getenv("XH_SCREENSHOT_DIR");
    for (size_t row = 0; row < kToolBoxLanguageCount; ++row) {
        const uint16_t language = ToolBoxLanguageTable[row].language;
        // Each dialog starts in English, so the texts checked below come from the apply button and
        // not from the language of the previous round.
        SetUiLanguage(kEnglishLanguage);
        CFormatDlg dlg(card, settings, target);
        ASSERT_TRUE(dlg.Create(CFormatDlg::IDD));
        ::platform::SetWindowPos(dlg.m_hWnd, nullptr, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        // The row of the table is also used as the index in the combo box, so both must keep the
        // same order.
        HWND combo = ::GetDlgItem(dlg.m_hWnd, CFormatDlg::IDC_TB_LANGUAGE);
        HWND apply = ::GetDlgItem(dlg.m_hWnd, CFormatDlg::IDC_TB_LANGUAGE_APPLY);
        ::platform::SendMessage(combo, ::platform::CB_SETCURSEL, row, 0);
        ::platform::SendMessage(dlg.m_hWnd, ::platform::WM_COMMAND, MAKEWPARAM(CFormatDlg::IDC_TB_LANGUAGE_APPLY, ::platform::BN_CLICKED),
                                reinterpret_cast<LPARAM>(apply));
        // The messages are handled at once, but the drawing needs the event loop to run before a
        // screenshot can show it.
        session.Pump(500);
        EXPECT_EQ(GetUiLanguage(), language);
        EXPECT_EQ(GetWindowTextString(dlg.m_hWnd), LoadLangString(431, language));
        const std::vector<fittest::Misfit> misfits = fittest::TextsThatDoNotFit(dlg.m_hWnd);
        EXPECT_TRUE(misfits.empty()) << ToolBoxLanguageTable[row].name << " (" << language << "):\n"
                                     << fittest::Describe(misfits);
        std::vector<uint8_t> rgb;
        const std::string png = "toolbox-" + std::to_string(language) + ".png";
        // Without an image the pixel counts below would mean nothing, so a failure ends the test.
        // An empty path keeps no copy.
        ASSERT_TRUE(testsupport::Screenshot(server, dir, &rgb, keep ? (std::filesystem::path(keep) / png).string() : ""));
        for (int id : {CFormatDlg::IDC_TB_FORMAT, CFormatDlg::IDC_TB_RESTORE, CFormatDlg::IDC_TB_FW_UPLOAD,
                       CFormatDlg::IDC_TB_LANGUAGE_APPLY, CFormatDlg::IDC_TB_ABOUT})
            EXPECT_GT(TextPixelsOnScreen(server, rgb, ::GetDlgItem(dlg.m_hWnd, id)), 10) << language << " control " << id;
        dlg.DestroyWindow();
        // Lets the closed window leave the screen before the next one is shown in the same place.
        session.Pump(100);
    }
}

// Leak checks of the sanitizer build: GTK, GLib and D-Bus keep what they set
// up once per process, fontconfig its caches.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer asks this function for its rules, one per line, each naming a library whose
    // leaks are not reported.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n";
}
