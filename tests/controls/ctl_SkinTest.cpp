#include <unistd.h>

#include <filesystem>

#include "controls/MainDlgLink.h"
#include "controls/VxSkinButton.h"
#include "controls/VxSkinDialog.h"
#include "ctl_Bmp.h"
#include "ctl_Fixture.h"
#include "ctl_FakeMainDlg.h"
#include "support/TestSupport.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

constexpr COLORREF kTL = RGB(255, 0, 0), kTR = RGB(0, 255, 0), kBL = RGB(0, 0, 255), kBR = RGB(255, 255, 0);

// Gives each quarter its own colour, so that one pixel on the screen tells which part of the
// bitmap was drawn there.
COLORREF Quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    return bottom ? (right ? kBR : kBL) : (right ? kTR : kTL);
}

// A skinned window made without a template; records posted caption presses.
class CTestSkinDialog : public CVxSkinDialog {
public:
    BOOL Make(int w, int h) {
        // CS_DBLCLKS is what makes a window receive double clicks. A bare popup has no frame, so
        // client positions equal window positions.
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "skin", WS_POPUP | WS_VISIBLE, 20, 20, w, h, nullptr, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A press in the client area reaches the dialog again as a caption press, which is how the
        // window is dragged; counting it here shows that the drag was started.
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) ++m_captionPresses;
        return CVxSkinDialog::WindowProc(message, wParam, lParam);
    }
    int m_captionPresses = 0;
};

// Runs the test in a fresh working directory (skin files are looked up there).
class SkinTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        // The resource table keeps pointers to the bytes: they live as long as the program.
        static const std::vector<uint8_t> background = MakeBmp(40, 40, [](int x, int y) { return Quadrant(x, y, 40, 40); });
        RegisterResource(RT_BITMAP, 148, background.data(), background.size());
    }
    void TearDown() override {
        // Leaves the temporary directory before the fixture's member for it is destroyed.
        std::filesystem::current_path(m_old);
        // The main dialog is a local of the test body and is already gone by now, so the pointer
        // to it must not stay behind.
        SetMainDlg(nullptr);
        SetScreenSize(1280, 1024);
        ControlsTest::TearDown();
    }
    void WriteSkin(const char* name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(m_dir.path() / "UI");
        testsupport::WriteFile(m_dir.path() / "UI" / name, bytes);
    }
    testsupport::TempDir m_dir;
    std::filesystem::path m_old;
};

}  // namespace

TEST_F(SkinTest, BackgroundIsCutIntoCornersAndStretchedEdges) {
    CTestSkinDialog dlg;
    // Corners and bitmap are set before the window is made, so the region checked at the end
    // exists as soon as it is shown.
    dlg.SetRoundCorners(11, 11);
    EXPECT_TRUE(dlg.SetBitmap(148));
    EXPECT_EQ(dlg.m_nBitmapWidth, 40);
    ASSERT_TRUE(dlg.Make(200, 150));
    hl::Pump();
    // The corners are drawn at their own size: with 21 pixels each, the right ones start at 200 -
    // 21 = 179 and the lower ones at 150 - 21 = 129.
    EXPECT_EQ(hl::Pixel(dlg, 10, 10), kTL);
    EXPECT_EQ(hl::Pixel(dlg, 185, 10), kTR);      // top right corner at 179
    EXPECT_EQ(hl::Pixel(dlg, 10, 140), kBL);      // bottom left corner at 129
    EXPECT_EQ(hl::Pixel(dlg, 185, 140), kBR);
    EXPECT_EQ(hl::Pixel(dlg, 100, 10), kTR);      // top edge from the strip right of the middle
    EXPECT_EQ(hl::Pixel(dlg, 100, 140), kBR);     // bottom edge
    EXPECT_EQ(hl::Pixel(dlg, 10, 75), kBL);       // left edge from the strip below the middle
    EXPECT_EQ(hl::Pixel(dlg, 185, 75), kBR);      // right edge
    // Rounded corners: the region leaves the very corner out.
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    // ERROR would mean that the window has no region at all.
    ASSERT_NE(GetWindowRgn(dlg, region), ERROR);
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(100, 75));
}

TEST_F(SkinTest, AFileUnderUiReplacesTheResourceAtItsOwnSize) {
    WriteSkin("bg.bmp", MakeBmp(60, 20, [](int x, int) { return x < 30 ? RGB(10, 20, 30) : RGB(40, 50, 60); }));
    CTestSkinDialog dlg;
    dlg.SetBitmap(148);
    // The size comes from the file, 60 by 20, and not from the 40 by 40 resource.
    EXPECT_EQ(dlg.m_nBitmapWidth, 60);
    EXPECT_EQ(dlg.m_nBitmapHeight, 20);
    ASSERT_TRUE(dlg.Make(200, 150));
    hl::Pump();
    EXPECT_EQ(hl::Pixel(dlg, 5, 5), RGB(10, 20, 30));
    EXPECT_EQ(hl::Pixel(dlg, 185, 5), RGB(40, 50, 60));
}

TEST_F(SkinTest, WithoutASkinTheWindowStaysRectangularAndStillDrags) {
    CTestSkinDialog dlg;
    ASSERT_TRUE(dlg.Make(200, 150));
    hl::Pump();
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(dlg, region), ERROR);
    hl::MouseDown(dlg, 50, 50);
    hl::MouseUp(dlg, 50, 50);
    EXPECT_EQ(dlg.m_captionPresses, 1);
    // With moving switched off the press is no longer passed on as a caption press, so the count
    // stays at 1.
    dlg.m_bMovable = FALSE;
    // The next click is at the same spot and could otherwise count as the second half of a double
    // click.
    SeparateClicks();
    hl::Click(dlg, 50, 50);
    EXPECT_EQ(dlg.m_captionPresses, 1);
}

TEST_F(SkinTest, DoubleClickTogglesLargeAndSmallOnlyOnScreensWiderThan1024) {
    FakeMainDlg main;
    SetMainDlg(&main);
    CTestSkinDialog dlg;
    ASSERT_TRUE(dlg.Make(200, 150));
    hl::Pump();
    struct Case { int w, h; int calls; };
    // A width of 1024 is not enough, and 1280 by 720 fails on its height; 1280 by 768 is the first
    // of these to pass both limits.
    for (const Case k : {Case{1024, 768, 0}, Case{1280, 720, 0}, Case{1280, 768, 1}}) {
        SetScreenSize(k.w, k.h);
        main.m_calls = 0;
        SeparateClicks();
        dlg.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
        EXPECT_EQ(main.m_calls, k.calls) << k.w << "x" << k.h;
    }
    // One double click got through in the loop and chose mode 0, so the next must switch to the
    // other mode, 2.
    EXPECT_EQ(main.m_mode, 0);
    dlg.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(main.m_mode, 2);
}

namespace {

constexpr COLORREF kFrames[5] = {RGB(10, 0, 0), RGB(0, 10, 0), RGB(0, 0, 10), RGB(10, 10, 0), RGB(255, 255, 255)};

class SkinButtonTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // 180 pixels hold four frames of 45, each in its own colour: x = 100 falls in frame 2.
        static const std::vector<uint8_t> strip = MakeBmp(180, 24, [](int x, int) { return kFrames[x / 45]; });
        RegisterResource(RT_BITMAP, 153, strip.data(), strip.size());
    }
    HWND MakeButton(DWORD type, int x, int id, DWORD extra = 0) {
        // 60 by 30 is larger than one frame, so a change to the frame's size can be seen.
        return CreateWindowEx(0, WC_BUTTON, "", WS_CHILD | WS_VISIBLE | type | extra, x, 10, 60, 30, m_parent,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

}  // namespace

TEST_F(SkinButtonTest, TheButtonSizesItselfToOneFrame) {
    CVxSkinButton button;
    ASSERT_TRUE(button.SubclassWindow(MakeButton(BS_PUSHBUTTON, 10, 100)));
    // The button draws itself, so taking over the window must replace its type with owner-draw.
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    button.SetSkin(153);
    CRect r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(45, 24));
    int w = 0, h = 0;
    button.GetFrameSize(&w, &h);
    EXPECT_EQ(w, 45);
    // The last argument adds a fifth frame to the strip, so 180 pixels now give 36 each.
    button.SetSkin(153, 0, 0, 0, TRUE);
    button.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(36, 24));
    // No such bitmap exists, so the frame, and with it the button, shrinks to nothing.
    button.SetSkin(4242);
    button.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(0, 0));
}

TEST_F(SkinButtonTest, FramesFollowTheStateAndAFileReplacesTheStrip) {
    CVxSkinButton check;
    ASSERT_TRUE(check.SubclassWindow(MakeButton(BS_AUTOCHECKBOX, 10, 101)));
    EXPECT_EQ(check.m_nCheckKind, 2);
    check.SetSkin(153);
    check.Invalidate();
    hl::Pump();
    EXPECT_EQ(hl::Pixel(check, 20, 12), kFrames[0]);
    check.SetCheck(1);
    hl::Pump();
    EXPECT_EQ(check.GetCheck(), 1);
    // Frame 0 is the plain state and frame 2 the checked one.
    EXPECT_EQ(hl::Pixel(check, 20, 12), kFrames[2]);
    check.EnableWindow(FALSE);
    check.Invalidate();
    hl::Pump();
    // Disabled wins over checked: the button is still checked here but shows frame 3.
    EXPECT_EQ(hl::Pixel(check, 20, 12), kFrames[3]);

    WriteSkin("Play.bmp", MakeBmp(80, 10, [](int, int) { return RGB(1, 2, 3); }));
    // The file is looked up when the skin is set, so the same number must be set again. Its 80
    // pixels make four frames of 20.
    check.SetSkin(153);
    check.Invalidate();
    hl::Pump();
    EXPECT_EQ(hl::Pixel(check, 10, 5), RGB(1, 2, 3));
    int w = 0, h = 0;
    check.GetFrameSize(&w, &h);
    EXPECT_EQ(CSize(w, h), CSize(20, 10));
}

TEST_F(SkinButtonTest, ACheckBoxTogglesOnClicksOverItAndOnTheSpaceBar) {
    CVxSkinButton check;
    ASSERT_TRUE(check.SubclassWindow(MakeButton(BS_AUTOCHECKBOX, 10, 101)));
    check.SetSkin(153);
    hl::Pump();
    hl::Click(check, 5, 5);
    EXPECT_EQ(check.GetCheck(), 1);
    SeparateClicks();
    hl::MouseDown(check, 5, 5);
    // Released beyond the 45 by 24 button, so the click is dropped and the check stays.
    hl::MouseUp(check, 100, 60);
    EXPECT_EQ(check.GetCheck(), 1);
    check.SetFocus();
    hl::Key(VK_SPACE, ' ');
    EXPECT_EQ(check.GetCheck(), 0);

    CVxSkinButton push;
    ASSERT_TRUE(push.SubclassWindow(MakeButton(BS_PUSHBUTTON, 100, 102)));
    // A push button has no check state and ignores the call.
    push.SetCheck(1);
    EXPECT_EQ(push.GetCheck(), 0);
    m_parent.m_notices.clear();
    hl::Click(push, 5, 5);
    ASSERT_FALSE(m_parent.m_notices.empty());
    EXPECT_EQ(m_parent.m_notices.back().code, static_cast<int>(BN_CLICKED));
    EXPECT_EQ(m_parent.m_notices.back().id, 102);
}

TEST_F(SkinButtonTest, CheckingARadioButtonClearsTheOthersOfItsGroupAfterwards) {
    CVxSkinButton radios[3];
    // WS_GROUP on the first button alone puts all three into one group.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(radios[i].SubclassWindow(MakeButton(BS_AUTORADIOBUTTON, 10 + 60 * i, 110 + i, i == 0 ? WS_GROUP : 0)));
    EXPECT_EQ(radios[0].m_nCheckKind, 4);
    radios[0].SetCheck(1);
    // Delivers the clearing messages of the first check, so that none of them is still waiting
    // when the next button is checked.
    hl::Pump();
    radios[2].SetCheck(1);
    // The others are cleared by posted messages, after the current one.
    EXPECT_EQ(radios[0].GetCheck(), 1);
    hl::Pump();
    EXPECT_EQ(radios[0].GetCheck(), 0);
    EXPECT_EQ(radios[1].GetCheck(), 0);
    EXPECT_EQ(radios[2].GetCheck(), 1);
}
