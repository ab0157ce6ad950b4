/*
 * Drives a trackbar, a progress bar, a date-time picker, a tooltip and a scroll bar control with
 * window messages and simulated input, then checks both the state they report and the
 * notifications they send. Most tests create the control with Make, act on it, and read the
 * recorded notifications back through Count or NotesOf. Clear empties that record, so a check for
 * an exact number depends on where the last Clear stands. Steps within a test build on the
 * position or date that the steps before them left behind.
 */
#include "controls_Fixture.h"

#include "platform/gui/core/Input.h"
#include "platform/gui/controls/DateTimePicker.h"
#include "platform/gui/controls/Progress.h"
#include "platform/gui/controls/ScrollBarControl.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/controls/ToolTip.h"
#include "platform/gui/controls/Trackbar.h"

using namespace controltest;
namespace hl = platform::headless;

TEST_F(ControlTest, TrackbarKeysSendScrollCodes) {
    HWND t = Make(TRACKBAR_CLASS, "", 0, 10, 10, 200, 30, 1109);
    // The low word is the minimum and the high word the maximum, so positions run from 1 to 20 and
    // Home must land on 1, not 0.
    SendMessage(t, TBM_SETRANGE, FALSE, MAKELONG(1, 20));
    SendMessage(t, TBM_SETPAGESIZE, 0, 5);
    SendMessage(t, TBM_SETPOS, TRUE, 10);
    SetFocus(t);
    struct Step { UINT key; UINT code; int pos; };
    // Each row starts from the position the row before it left: 10, 11, 10, 15, 20, 20, 1.
    // Reordering the rows changes the expected positions.
    const Step steps[] = {
        {VK_RIGHT, TB_LINEDOWN, 11}, {VK_LEFT, TB_LINEUP, 10}, {VK_NEXT, TB_PAGEDOWN, 15},
        {VK_NEXT, TB_PAGEDOWN, 20},  {VK_END, TB_BOTTOM, 20},  {VK_HOME, TB_TOP, 1},
    };
    for (const Step& s : steps) {
        // The counts below are for one key press, so the notifications of the previous step have
        // to go first.
        Clear();
        hl::Key(s.key);
        EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), s.pos);
        // No move (already at the end) sends only the end of the track.
        const size_t moved = s.key == VK_END ? 0u : 1u;
        EXPECT_EQ(Count(WM_HSCROLL, s.code), moved) << s.key;
        EXPECT_EQ(Count(WM_HSCROLL, TB_ENDTRACK), 1u);
    }
}

TEST_F(ControlTest, TrackbarThumbDrag) {
    HWND t = Make(TRACKBAR_CLASS, "", 0, 10, 10, 216, 30, 7);
    SendMessage(t, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
    RECT thumb;
    SendMessage(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Grabbing the thumb at its centre keeps the press on the thumb itself; a press beside it
    // would page instead of starting a drag.
    const int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    hl::MouseDown(t, cx, cy);
    hl::MouseMove(t, cx + 100, cy);   // half of the 200-pixel channel
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 50);
    // The number of tracking notifications may vary with the moves, so one is enough here, while
    // the release must give exactly one final position.
    EXPECT_GE(Count(WM_HSCROLL, TB_THUMBTRACK), 1u);
    hl::MouseUp(t, cx + 100, cy);
    EXPECT_EQ(Count(WM_HSCROLL, TB_THUMBPOSITION), 1u);
    EXPECT_EQ(Count(WM_HSCROLL, TB_ENDTRACK), 1u);
    // A press on the channel pages toward it.
    Clear();
    // x = 5 lies left of the thumb, which the drag left at 50. No page size was set, so a page is
    // the default fifth of the range: 100 / 5 = 20, and 50 - 20 = 30.
    hl::Click(t, 5, cy);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(Count(WM_HSCROLL, TB_PAGEUP), 1u);
}

TEST_F(ControlTest, ProgressRangePositionAndBar) {
    HWND p = Make(PROGRESS_CLASS, "", 0, 10, 10, 100, 16, 1061);
    SendMessage(p, PBM_SETRANGE32, 0, 200);
    struct Step { UINT msg; WPARAM w; LRESULT answer; int pos; };
    // The answers are the previous values: PBM_SETPOS and PBM_DELTAPOS give the old position,
    // PBM_SETSTEP the old step, which is 10 by default. A step of 100 takes 75 to 175; the next
    // would reach 275, 75 past the end, and lands on 75. Setting 999 is held to the maximum of
    // 200.
    const Step steps[] = {
        {PBM_SETPOS, 50, 0, 50},  {PBM_DELTAPOS, 25, 50, 75}, {PBM_SETSTEP, 100, 10, 75},
        {PBM_STEPIT, 0, 75, 175}, {PBM_STEPIT, 0, 175, 75},   // wraps past the end
        {PBM_SETPOS, 999, 75, 200},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessage(p, s.msg, s.w, 0), s.answer) << s.msg;
        EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), s.pos) << s.msg;
    }
    // 100 of 200 fills half of the 100-pixel bar, so x = 10 falls in the bar colour and x = 90 in
    // the background.
    SendMessage(p, PBM_SETPOS, 100, 0);
    SendMessage(p, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
    SendMessage(p, PBM_SETBKCOLOR, 0, RGB(0, 0, 255));
    // Painting happens when messages are pumped; without this the pixels would be read before the
    // new colours are drawn.
    hl::Pump();
    EXPECT_EQ(hl::Pixel(p, 10, 8), RGB(255, 0, 0));
    EXPECT_EQ(hl::Pixel(p, 90, 8), RGB(0, 0, 255));
    // TRUE asks for the lower limit and FALSE for the upper one.
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, FALSE, 0), 200);
}

TEST_F(ControlTest, DateTimePickerHoldsAValidDate) {
    HWND d = Make(DATETIMEPICK_CLASS, "", 0, 10, 10, 100, 20, 1027);
    SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 2;
    t.wDay = 28;
    t.wHour = 23;
    ASSERT_TRUE(SendMessage(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
    EXPECT_EQ(GetWindowTextString(d), "2024/02/28");
    SetFocus(d);
    // The up key raises the day here, since the test has selected no other part of the date.
    hl::Key(VK_UP);
    SYSTEMTIME got;
    EXPECT_EQ(SendMessage(d, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
    EXPECT_EQ(got.wMonth, 2);
    EXPECT_EQ(got.wDay, 29);   // a leap year
    // Nothing has been cleared since the control was made, so this also shows that setting the
    // date by message sends no change notification; the single one comes from the key.
    EXPECT_EQ(Count(WM_NOTIFY, DTN_DATETIMECHANGE), 1u);
    // One more day from 29 February carries into the next month and gives 1 March.
    hl::Key(VK_UP);
    SendMessage(d, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.wMonth, 3);
    EXPECT_EQ(got.wDay, 1);
    // 30 February is refused although 30 is a possible day number: the day is checked against its
    // month.
    t.wMonth = 2;
    t.wDay = 30;
    EXPECT_FALSE(SendMessage(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
    t.wMonth = 13;
    EXPECT_FALSE(SendMessage(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
}

TEST_F(ControlTest, ToolTipShowsForARelayedToolAndHidesOnPress) {
    HWND play = Make(WC_BUTTON, "", BS_PUSHBUTTON, 10, 10, 40, 20, 1012);
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    TOOLINFO ti;
    // With this flag uId holds a window handle, so a relayed message finds its tool by the window
    // it is addressed to.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_parent;
    ti.uId = reinterpret_cast<UINT_PTR>(play);
    ti.lpszText = const_cast<char*>("Pause");
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))) << "one tool per id";
    ti.lpszText = const_cast<char*>("Play");
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    // The text is read back into a separate buffer, so the comparison cannot succeed merely
    // because ti still points at the string that was set.
    char text[16] = {};
    ti.lpszText = text;
    SendMessage(tip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, "Play");

    // The tooltip learns of the mouse through relayed messages, so the test builds one by hand as
    // a message loop would pass it on.
    MSG m;
    m.hwnd = play;
    m.message = WM_MOUSEMOVE;
    m.lParam = MAKELPARAM(5, 5);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    // The tip appears after its initial delay, so the loop gives it up to 200 rounds and stops as
    // soon as it shows.
    for (int i = 0; i < 200 && !IsWindowVisible(tip); ++i) {
        SeparateClicks();
        hl::Pump();
    }
    EXPECT_TRUE(IsWindowVisible(tip));
    m.message = WM_LBUTTONDOWN;
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    // There is no pump between the press and this check: the tip has to hide while the relayed
    // message is handled.
    EXPECT_FALSE(IsWindowVisible(tip));
    // Moving onto something that is no tool shows nothing.
    m.hwnd = m_parent;
    m.message = WM_MOUSEMOVE;
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    SeparateClicks();
    hl::Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
    DestroyWindow(tip);
}

TEST_F(ControlTest, ScrollBarControlReportsItsParts) {
    HWND bar = Make(WC_SCROLLBAR, "", SBS_HORZ, 10, 10, 200, 17, 55);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    // A page of 10 in the range 0 to 99 makes 99 - 10 + 1 = 90 the last position the thumb can
    // reach.
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    struct Case { int x; UINT code; };
    // On the 200-pixel bar, 5 and 195 hit the arrows at the ends and 150 hits the channel right of
    // the thumb. The control reports these clicks without moving its own thumb, so it is still at
    // the left end for the drag below.
    const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {150, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        SeparateClicks();
        Clear();
        hl::Click(bar, c.x, 8);
        // A fatal check, because the next line takes the first element of the list.
        ASSERT_EQ(Count(WM_HSCROLL, c.code), 1u) << c.x;
        EXPECT_EQ(NotesOf(WM_HSCROLL, c.code)[0].id, 55);
        EXPECT_EQ(Count(WM_HSCROLL, SB_ENDSCROLL), 1u);
    }
    // Dragging the thumb (at the left end) to the far right tracks the last position.
    SeparateClicks();
    Clear();
    hl::MouseDown(bar, 20, 8);
    // 400 is far beyond the bar's width, so the reported position must be held to the end of the
    // track.
    hl::MouseMove(bar, 400, 8);
    hl::MouseUp(bar, 400, 8);
    const auto done = NotesOf(WM_HSCROLL, SB_THUMBPOSITION);
    ASSERT_EQ(done.size(), 1u);
    // The scroll code is in the low word of wParam and the position in the high word.
    EXPECT_EQ(HIWORD(done[0].wParam), 90);
    EXPECT_GE(Count(WM_HSCROLL, SB_THUMBTRACK), 1u);
}
