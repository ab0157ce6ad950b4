// The GTK front end on a private X server (Xvfb): the demonstration dialog
// is shown, its screenshot is probed, and clicks sent through X (XTEST,
// xdotool) reach the OK button and open the combo box's list.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/controls/ListView.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/gtk/GtkFrontEnd.h"
#include "support/TestSupport.h"
#include "support/XServer.h"

using namespace platform;
using testsupport::TempDir;
using testsupport::XServer;

namespace {

// DemoProc gets no test object to write to, so the count is global. The click test polls it
// between pumps.
int g_okClicks = 0;

// Dialog procedure of both tests. TRUE for WM_INITDIALOG leaves the first focus to the dialog
// manager, and FALSE passes a message on to the default handling. OK is counted but does not close
// the dialog, so the test must destroy it.
INT_PTR DemoProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    // WM_COMMAND carries the control's id in the low word and its notification in the high word,
    // so both are compared: another notification from the OK button is no click.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        ++g_okClicks;
        return TRUE;
    }
    return FALSE;
}

// Turns a point in the window's client area into root-window coordinates, the ones that xdotool
// and the screenshot use. ClientToScreen changes the point in place.
POINT ScreenOf(HWND hwnd, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

// Moves the pointer and presses button 1 in one xdotool run. True means only that xdotool exited
// with 0; the dialog sees the click later, while the session pumps, so callers must poll for its
// effect.
bool Click(POINT p) {
    return testsupport::Run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"}).exitCode == 0;
}

// GTK connects to one display per process: every test shares one X server.
class GtkScreen : public ::testing::Test {
protected:
    // Builds the shared state in the order it is needed: programs, X server, environment, GTK
    // session, dialog templates. A failed step leaves its reason in s_missing and the later
    // pointers null, and SetUp then skips each test.
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
            if (!testsupport::HaveProgram(tool)) {
                s_missing = std::string(tool) + " is not installed";
                return;
            }
        s_server = new XServer;
        if (s_server->display().empty()) {
            s_missing = "Xvfb did not start";
            return;
        }
        s_dir = new TempDir;
        // The environment must be complete before GtkSession exists, because GTK reads it when it
        // opens its display. The x11 backend keeps GTK off a Wayland desktop, and the temporary
        // HOME and runtime directory keep the user's own settings out of the pixels.
        setenv("DISPLAY", s_server->display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("HOME", s_dir->path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", s_dir->path().c_str(), 1);
        s_session = new gtk::GtkSession;
        RegisterCompiledTemplates();
    }
    static void TearDownTestSuite() {
        // The session goes first, while the server its display connection leads to still runs.
        // After an early return from SetUpTestSuite some pointers are null, which delete accepts.
        delete s_session;
        delete s_dir;
        delete s_server;
        s_session = nullptr;
        s_dir = nullptr;
        s_server = nullptr;
    }
    void SetUp() override {
        // An empty s_missing means that SetUpTestSuite ran to its end, so s_session is not null on
        // the next line.
        if (!s_missing.empty()) GTEST_SKIP() << s_missing;
        ASSERT_TRUE(s_session->Ok());
    }
    // The demonstration dialog, shown at (100, 80).
    static HWND ShowDemo() {
        HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(9000), nullptr, DemoProc, 0);
        // SWP_NOSIZE makes the two zeros after the position meaningless, so the template's size
        // stays. Both tests fill their controls first and then call ShowWindow.
        if (dialog) SetWindowPos(dialog, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return dialog;
    }

    // Both the flag and the message: empty when the suite is ready, otherwise the reason for
    // skipping.
    static inline std::string s_missing;
    static inline XServer* s_server = nullptr;
    static inline TempDir* s_dir = nullptr;
    static inline gtk::GtkSession* s_session = nullptr;
};

}  // namespace

TEST_F(GtkScreen, DemoDialogOnScreenAndClickThroughX) {
    XServer& server = *s_server;
    TempDir& dir = *s_dir;
    gtk::GtkSession& session = *s_session;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    HWND dialog = ShowDemo();
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 1006);
    LVCOLUMN col;
    // The rest of the structure is left unset, so the mask must name just the fields filled in
    // below.
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<char*>("Recording");
    col.cx = 120;
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    ShowWindow(dialog, SW_SHOW);
    // Drawing happens while the session pumps, so a screenshot taken without this would miss the
    // dialog.
    session.Pump(1500);

    HWND ok = GetDlgItem(dialog, IDOK);
    // The header is a window of its own inside the list, so its probe uses the header's client
    // coordinates and not the list's.
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    RECT okRect, headerRect, listRect;
    GetClientRect(ok, &okRect);
    GetClientRect(header, &headerRect);
    GetClientRect(list, &listRect);
    struct Probe { HWND hwnd; int x, y; COLORREF want; };
    // The points keep clear of text and borders. In the list, x = 200 lies to the right of the
    // only column, which is 120 wide, and 4 pixels above the bottom is far below the header.
    const Probe probes[] = {
        {ok, 4, okRect.bottom / 2, GetSysColor(COLOR_BTNFACE)},               // the button's face
        {header, 3, headerRect.bottom / 2, GetSysColor(COLOR_BTNFACE)},       // the header item
        {list, 200, listRect.bottom - 4, GetSysColor(COLOR_WINDOW)},          // the list's body
        {dialog, 2, 2, GetSysColor(COLOR_BTNFACE)},                           // the dialog's background
    };
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(testsupport::Screenshot(server, dir, &rgb));
    for (const Probe& p : probes) {
        const POINT s = ScreenOf(p.hwnd, p.x, p.y);
        // Each point is compared twice, in the window's own layer image and in the X screenshot.
        // If only the second fails, the drawing was right but did not reach the screen.
        EXPECT_EQ(ProbeWindowPixel(p.hwnd, p.x, p.y), p.want) << "layer image at " << s.x << "," << s.y;
        EXPECT_EQ(testsupport::ScreenPixel(server, rgb, s.x, s.y), p.want) << "screen at " << s.x << "," << s.y;
    }

    const POINT centre = ScreenOf(ok, okRect.right / 2, okRect.bottom / 2);
    ASSERT_TRUE(Click(centre));
    // Ends as soon as the click is counted. A lost click ends the loop after 100 rounds and fails
    // the check below, so the test cannot hang here.
    for (int i = 0; i < 100 && g_okClicks == 0; ++i) session.Pump(50);
    EXPECT_EQ(g_okClicks, 1);
    DestroyWindow(dialog);
    session.Pump(100);
}

// The combo box's list is a window of its own over the dialog: what X shows
// there is the list's image, not a black box.
TEST_F(GtkScreen, OpenDropListOnScreen) {
    HWND dialog = ShowDemo();
    ASSERT_NE(dialog, nullptr);
    HWND combo = GetDlgItem(dialog, 1005);
    for (const char* item : {"Alpha", "Beta", "Gamma"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Selects Alpha, so the first row of the open list is the highlighted one that the first probe
    // expects.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    ShowWindow(dialog, SW_SHOW);
    s_session->Pump(1000);

    RECT comboRect;
    GetClientRect(combo, &comboRect);
    // Four pixels in from the right edge is where the combo box has its arrow, which opens the
    // list.
    ASSERT_TRUE(Click(ScreenOf(combo, comboRect.right - 4, comboRect.bottom / 2)));
    for (int i = 0; i < 100 && !SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0); ++i) s_session->Pump(50);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = nullptr;
    HWND tops[256];
    const int n = EnumTopLevelWindows(tops, 256);
    // The list is no child of the dialog, so it is searched for among the top-level windows by its
    // class name. The visibility test passes over the closed list of another combo box.
    for (int i = 0; i < n; ++i)
        if (IsWindowVisible(tops[i]) && GetClassNameString(tops[i]) == "ComboLBox") list = tops[i];
    ASSERT_NE(list, nullptr);
    // The dropped state can be set before the list is painted, so there is more pumping before the
    // screenshot.
    s_session->Pump(500);

    RECT listRect;
    GetClientRect(list, &listRect);
    const int row = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    struct Probe { int x, y; COLORREF want; };
    // Probes near the right edge miss the item texts. With a row height of 16 the first two would
    // lie at y = 8 and y = 24, the middles of rows one and two; a height of 0 would put both on
    // one line, hence the check above.
    const Probe probes[] = {
        {listRect.right - 3, row / 2, GetSysColor(COLOR_HIGHLIGHT)},      // the selected item
        {listRect.right - 3, row + row / 2, GetSysColor(COLOR_WINDOW)},   // the next item
        {listRect.right - 3, listRect.bottom - 2, GetSysColor(COLOR_WINDOW)},
    };
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(testsupport::Screenshot(*s_server, *s_dir, &rgb));
    for (const Probe& p : probes) {
        const POINT s = ScreenOf(list, p.x, p.y);
        EXPECT_EQ(ProbeWindowPixel(list, p.x, p.y), p.want) << "layer image at " << s.x << "," << s.y;
        EXPECT_EQ(testsupport::ScreenPixel(*s_server, rgb, s.x, s.y), p.want) << "screen at " << s.x << "," << s.y;
    }
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(dialog);
    s_session->Pump(100);
}

// Leak checks of the sanitizer build: GTK, GLib and D-Bus keep what they set
// up once per process (GTK cannot be shut down), fontconfig its caches.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its C name. A pattern matches any frame in the stack of an
    // allocation, so a leak of the program's own that was allocated through one of these libraries
    // is hidden as well.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n";
}
