// The GTK front end on a private X server (Xvfb): the demonstration dialog
// is shown, its screenshot is probed, and a click sent through X (XTEST,
// xdotool) reaches the OK button.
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

int g_okClicks = 0;

INT_PTR DemoProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        ++g_okClicks;
        return TRUE;
    }
    return FALSE;
}

POINT ScreenOf(HWND hwnd, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

}  // namespace

TEST(GtkFrontEnd, DemoDialogOnScreenAndClickThroughX) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
        if (!testsupport::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    XServer server;
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    TempDir dir;
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("HOME", dir.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);

    gtk::GtkSession session;
    ASSERT_TRUE(session.Ok());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    RegisterCompiledTemplates();
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(9000), nullptr, DemoProc, 0);
    ASSERT_NE(dialog, nullptr);
    SetWindowPos(dialog, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND list = GetDlgItem(dialog, 1006);
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<char*>("Recording");
    col.cx = 120;
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    ShowWindow(dialog, SW_SHOW);
    session.Pump(1500);

    HWND ok = GetDlgItem(dialog, IDOK);
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    RECT okRect, headerRect, listRect;
    GetClientRect(ok, &okRect);
    GetClientRect(header, &headerRect);
    GetClientRect(list, &listRect);
    struct Probe { HWND hwnd; int x, y; COLORREF want; };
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
        EXPECT_EQ(ProbeWindowPixel(p.hwnd, p.x, p.y), p.want) << "layer image at " << s.x << "," << s.y;
        EXPECT_EQ(testsupport::ScreenPixel(server, rgb, s.x, s.y), p.want) << "screen at " << s.x << "," << s.y;
    }

    const POINT centre = ScreenOf(ok, okRect.right / 2, okRect.bottom / 2);
    ASSERT_EQ(testsupport::Run({"xdotool", "mousemove", std::to_string(centre.x), std::to_string(centre.y), "click", "1"}).exitCode, 0);
    for (int i = 0; i < 100 && g_okClicks == 0; ++i) session.Pump(50);
    EXPECT_EQ(g_okClicks, 1);
    DestroyWindow(dialog);
    session.Pump(100);
}

// Leak checks of the sanitizer build: GTK, GLib and D-Bus keep what they set
// up once per process (GTK cannot be shut down), fontconfig its caches.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n";
}
