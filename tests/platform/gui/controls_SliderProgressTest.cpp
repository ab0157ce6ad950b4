/*
 * Sends key presses, mouse actions and control messages to a trackbar and a progress bar, and
 * checks the resulting positions, scroll notifications and painted colours. The trackbar tests
 * look at the control's own position and at what Count finds recorded for the parent; Clear
 * separates one action's notifications from the next. The progress test relies on message answers
 * and on pixels read after a pump.
 */
#include "controls_Fixture.h"

#include "platform/gui/Input.h"
#include "platform/gui/Progress.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Trackbar.h"

using namespace controltest;
namespace hl = platform::headless;

TEST_F(ControlTest, TrackbarKeysSendScrollCodes) {
    HWND t = Make(TRACKBAR_CLASS, "", 0, 10, 10, 200, 30, 1109);
    SendMessage(t, TBM_SETRANGE, FALSE, MAKELONG(1, 20));
    SendMessage(t, TBM_SETPAGESIZE, 0, 5);
    SendMessage(t, TBM_SETPOS, TRUE, 10);
    SetFocus(t);
    struct Step { UINT key; UINT code; int pos; };
    // The rows form one run from position 10: arrows move by 1, pages by the 5 set above, and 15 +
    // 5 reaches the maximum of 20, which leaves End with nowhere to go.
    const Step steps[] = {
        {VK_RIGHT, TB_LINEDOWN, 11}, {VK_LEFT, TB_LINEUP, 10}, {VK_NEXT, TB_PAGEDOWN, 15},
        {VK_NEXT, TB_PAGEDOWN, 20},  {VK_END, TB_BOTTOM, 20},  {VK_HOME, TB_TOP, 1},
    };
    for (const Step& s : steps) {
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
    const int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    hl::MouseDown(t, cx, cy);
    // The range is 0 to 100, so 100 of 200 pixels is half the range, position 50.
    hl::MouseMove(t, cx + 100, cy);   // half of the 200-pixel channel
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 50);
    EXPECT_GE(Count(WM_HSCROLL, TB_THUMBTRACK), 1u);
    hl::MouseUp(t, cx + 100, cy);
    EXPECT_EQ(Count(WM_HSCROLL, TB_THUMBPOSITION), 1u);
    EXPECT_EQ(Count(WM_HSCROLL, TB_ENDTRACK), 1u);
    // A press on the channel pages toward it.
    Clear();
    // The press is left of the thumb, so it pages down in value by the default page, a fifth of
    // the range: 50 - 20 = 30.
    hl::Click(t, 5, cy);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(Count(WM_HSCROLL, TB_PAGEUP), 1u);
}

TEST_F(ControlTest, ProgressRangePositionAndBar) {
    HWND p = Make(PROGRESS_CLASS, "", 0, 10, 10, 100, 16, 1061);
    SendMessage(p, PBM_SETRANGE32, 0, 200);
    struct Step { UINT msg; WPARAM w; LRESULT answer; int pos; };
    // Each answer is the value before the change, so it matches the position of the row above,
    // except for PBM_SETSTEP, which answers with the old step of 10.
    const Step steps[] = {
        {PBM_SETPOS, 50, 0, 50},  {PBM_DELTAPOS, 25, 50, 75}, {PBM_SETSTEP, 100, 10, 75},
        {PBM_STEPIT, 0, 75, 175}, {PBM_STEPIT, 0, 175, 75},   // wraps past the end
        {PBM_SETPOS, 999, 75, 200},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessage(p, s.msg, s.w, 0), s.answer) << s.msg;
        EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), s.pos) << s.msg;
    }
    // Half of the range puts the edge of the bar near x = 50, well away from both probed pixels.
    SendMessage(p, PBM_SETPOS, 100, 0);
    SendMessage(p, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
    SendMessage(p, PBM_SETBKCOLOR, 0, RGB(0, 0, 255));
    hl::Pump();
    EXPECT_EQ(hl::Pixel(p, 10, 8), RGB(255, 0, 0));
    EXPECT_EQ(hl::Pixel(p, 90, 8), RGB(0, 0, 255));
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessage(p, PBM_GETRANGE, FALSE, 0), 200);
}
