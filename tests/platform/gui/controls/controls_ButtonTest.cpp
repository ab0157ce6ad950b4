/*
 * Drives button controls with simulated mouse and keyboard input and checks both sides of each
 * action: the state of the button and the notifications its parent receives. The fixture's parent
 * window records the messages as notes, which the tests count or inspect after the input. Painting
 * is checked by emptying the message queue first and then reading pixels or draw requests.
 */
#include "controls_Fixture.h"

#include "platform/gui/controls/Button.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/SystemInfo.h"

using namespace controltest;
namespace hl = platform::headless;

TEST_F(ControlTest, ButtonClicksByKind) {
    struct Case {
        DWORD style;
        int clicks;
        size_t notifications;
        UINT checkAfter;
    };
    // A three-state button goes from unchecked to checked to indeterminate and back, so two clicks
    // end on indeterminate and three on unchecked. Push and owner-drawn buttons notify but never
    // hold a check.
    const Case cases[] = {
        {BS_PUSHBUTTON, 1, 1, BST_UNCHECKED},
        {BS_DEFPUSHBUTTON, 2, 2, BST_UNCHECKED},
        {BS_CHECKBOX, 1, 1, BST_UNCHECKED},          // not automatic: the parent decides
        {BS_AUTOCHECKBOX, 1, 1, BST_CHECKED},
        {BS_AUTOCHECKBOX, 2, 2, BST_UNCHECKED},
        {BS_AUTO3STATE, 2, 2, BST_INDETERMINATE},
        {BS_AUTO3STATE, 3, 3, BST_UNCHECKED},
        {BS_AUTORADIOBUTTON, 1, 1, BST_CHECKED},
        {BS_GROUPBOX, 1, 0, BST_UNCHECKED},          // clicks go through a group box
        {BS_OWNERDRAW, 1, 1, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND b = Make(WC_BUTTON, "Button", c.style, 10, 10, 80, 24, 100);
        for (int i = 0; i < c.clicks; ++i) hl::Click(b, 40, 12);
        EXPECT_EQ(Count(WM_COMMAND, BN_CLICKED), c.notifications) << c.style;
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checkAfter)) << c.style;
        for (const Note& n : NotesOf(WM_COMMAND, BN_CLICKED)) {
            EXPECT_EQ(n.id, 100);
            // The parent gets the button's handle in lParam beside the id, so it can tell which
            // control sent the message.
            EXPECT_EQ(reinterpret_cast<HWND>(n.lParam), b);
        }
        DestroyWindow(b);
    }
}

TEST_F(ControlTest, ButtonReleaseOutsideOrDisabledDoesNotClick) {
    HWND b = Make(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    hl::MouseDown(b, 40, 12);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The point is relative to the button and lies outside its 80 x 24 pixels. The button still
    // sees the move, because it holds the mouse while pressed, and shows itself released.
    hl::MouseMove(b, 200, 100);
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    hl::MouseUp(b, 200, 100);
    EXPECT_EQ(Count(WM_COMMAND, BN_CLICKED), 0u);

    EnableWindow(b, FALSE);
    hl::Click(b, 40, 12);
    // A click by message is ignored while the button is disabled, just as one by mouse is. The
    // total of 1 at the end comes only from the click after enabling.
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Count(WM_COMMAND, BN_CLICKED), 0u);
    EnableWindow(b, TRUE);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Count(WM_COMMAND, BN_CLICKED), 1u);
}

TEST_F(ControlTest, ButtonSpaceBarClicks) {
    HWND b = Make(WC_BUTTON, "Check", BS_AUTOCHECKBOX, 10, 10, 80, 24, 7);
    // Key input goes to the window with the focus, so without this the button would not see the
    // space bar.
    SetFocus(b);
    hl::Key(VK_SPACE, ' ');
    EXPECT_EQ(Count(WM_COMMAND, BN_CLICKED), 1u);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(ControlTest, AutoRadioButtonsUncheckTheirGroupOnly) {
    // WS_GROUP opens a group that runs in order of creation up to the next control with that
    // style: A, B and C here, with D starting another.
    HWND a = Make(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 80, 20, 11);
    HWND b = Make(WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 35, 80, 20, 12);
    HWND c = Make(WC_BUTTON, "C", BS_AUTORADIOBUTTON, 10, 60, 80, 20, 13);
    HWND d = Make(WC_BUTTON, "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 85, 80, 20, 14);
    // D is checked beforehand so that a click which cleared buttons beyond its own group would be
    // noticed.
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    struct Step { HWND click; UINT a, b, c; };
    // The last step clicks B while it is already checked: a radio button stays checked and does
    // not toggle.
    const Step steps[] = {{a, 1, 0, 0}, {c, 0, 0, 1}, {b, 0, 1, 0}, {b, 0, 1, 0}};
    for (const Step& s : steps) {
        hl::Click(s.click, 20, 10);
        EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(s.a));
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(s.b));
        EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), static_cast<LRESULT>(s.c));
        EXPECT_EQ(SendMessage(d, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED)) << "other group";
    }
}

TEST_F(ControlTest, OwnerDrawButtonAsksItsParentToDraw) {
    HWND b = Make(WC_BUTTON, "", BS_OWNERDRAW, 10, 10, 60, 30, 42);
    InvalidateRect(b, nullptr, TRUE);
    // Painting is done from the message queue; until it has been emptied the parent may not have
    // been asked to draw.
    hl::Pump();
    ASSERT_GE(g_notes.size(), 1u);
    auto draws = NotesOf(WM_DRAWITEM, 0);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().ctlType, ODT_BUTTON);
    EXPECT_EQ(draws.back().id, 42);
    EXPECT_FALSE(draws.back().itemState & ODS_SELECTED);
    EXPECT_EQ(hl::Pixel(b, 30, 15), RGB(0, 0, 0));   // the parent filled it black
    // Drops the earlier requests, so the selected state below must come from a drawing made after
    // the press.
    Clear();
    hl::MouseDown(b, 30, 15);
    hl::Pump();
    draws = NotesOf(WM_DRAWITEM, 0);
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    hl::MouseUp(b, 30, 15);
}

TEST_F(ControlTest, PushButtonFaceAndDefaultFrame) {
    // The empty caption keeps text away from the middle pixel, which therefore shows the plain
    // face. The pixel at the left edge shows the frame that marks a default button.
    HWND b = Make(WC_BUTTON, "", BS_DEFPUSHBUTTON, 10, 10, 60, 30, 1);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(b, 30, 15), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(hl::Pixel(b, 0, 15), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
}
