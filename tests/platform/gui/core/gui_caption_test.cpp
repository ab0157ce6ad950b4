// The caption's buttons: drawn as the styles ask, found by the hit test,
// and a click sends the window its system command.

#include "GuiFixture.h"
#include "platform/gui/core/Image.h"

using namespace guitest;

namespace {

class Caption : public GuiTest {};

constexpr int kWidth = 200, kHeight = 100;
constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_VISIBLE;

// Button centres in window coordinates: the close button at the caption's
// right end, the minimise button one button further left.
POINT CloseCentre() {
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    return POINT{kWidth - frame - 10, frame + GetSystemMetrics(SM_CYCAPTION) / 2};
}
POINT MinimiseCentre() {
    const POINT close = CloseCentre();
    return POINT{close.x - 18, close.y};
}

COLORREF WindowPixel(HWND hwnd, POINT p) {
    platform::Image image;
    if (!platform::CopyWindowImage(hwnd, &image) || p.x >= image.width || p.y >= image.height) return CLR_INVALID;
    return platform::ColorrefFromPixel(image.At(p.x, p.y));
}

LRESULT HitAt(HWND hwnd, POINT inWindow) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + inWindow.x, r.top + inWindow.y));
}

// Window coordinates to the client coordinates the headless input takes.
POINT ClientOf(HWND hwnd, POINT inWindow) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT p{r.left + inWindow.x, r.top + inWindow.y};
    ScreenToClient(hwnd, &p);
    return p;
}

}  // namespace

TEST_F(Caption, ButtonsFollowTheStyles) {
    struct Case { DWORD style; bool close, minimise; };
    const Case cases[] = {
        {kCaptioned, false, false},
        {kCaptioned | WS_SYSMENU, true, false},
        {kCaptioned | WS_SYSMENU | WS_MINIMIZEBOX, true, true},
    };
    for (const Case& c : cases) {
        HWND w = MakeWindow(c.style, 50, 50, kWidth, kHeight, nullptr, nullptr);
        platform::headless::Pump();
        EXPECT_EQ(HitAt(w, CloseCentre()), c.close ? HTCLOSE : HTCAPTION) << std::hex << c.style;
        EXPECT_EQ(HitAt(w, MinimiseCentre()), c.minimise ? HTMINBUTTON : HTCAPTION) << std::hex << c.style;
        // A button shows its face on the caption's colour, with a dark glyph in the middle.
        const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
        for (const auto& [centre, drawn] : {std::pair{CloseCentre(), c.close}, std::pair{MinimiseCentre(), c.minimise}}) {
            const POINT face{centre.x - 5, centre.y - 4};
            EXPECT_EQ(WindowPixel(w, face) == GetSysColor(COLOR_BTNFACE), drawn) << std::hex << c.style;
            EXPECT_EQ(WindowPixel(w, face) == caption, !drawn) << std::hex << c.style;
        }
        if (c.close) {
            EXPECT_EQ(WindowPixel(w, CloseCentre()), GetSysColor(COLOR_BTNTEXT));
        }
        DestroyWindow(w);
    }
}

TEST_F(Caption, ClickOnAButtonSendsItsSystemCommand) {
    std::vector<WPARAM> commands;
    const Handler log = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_SYSCOMMAND) commands.push_back(wp & 0xFFF0);
        return false;
    };
    HWND w = MakeWindow(kCaptioned | WS_SYSMENU | WS_MINIMIZEBOX, 50, 50, kWidth, kHeight, nullptr, log);
    platform::headless::Pump();
    const POINT minimise = ClientOf(w, MinimiseCentre());
    platform::headless::Click(w, minimise.x, minimise.y);
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_MINIMIZE});
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));

    // Pressed on the button but released away from it: nothing.
    const POINT close = ClientOf(w, CloseCentre());
    platform::headless::MouseDown(w, close.x, close.y);
    EXPECT_EQ(WindowPixel(w, POINT{CloseCentre().x - 5, CloseCentre().y - 4}), GetSysColor(COLOR_BTNFACE));
    platform::headless::MouseUp(w, close.x - 60, close.y);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_TRUE(IsWindow(w));

    // The close button closes: the default answer to WM_CLOSE destroys the window.
    platform::headless::Click(w, close.x, close.y);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MINIMIZE, SC_CLOSE}));
    platform::headless::Pump();
    EXPECT_FALSE(IsWindow(w));
}
