/*
 * A progress bar is moved to known positions, and both its computed width and its drawn pixels are
 * compared with what the range predicts. The bar is 200 pixels wide with a range of 0 to 100 at
 * first, so one step is two pixels. Contrasting colours for the bar, the background and the two
 * kinds of text let the tests tell them apart by counting pixels. Repaints are counted as well,
 * since a move that changes no pixel must not draw.
 */
#include "controls/TextProgressCtrl.h"
#include "ctl_Fixture.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

// A bar that counts its paints.
class CCountingProgress : public CTextProgressCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counts before handing the message on, so the base class still paints as usual.
        if (message == WM_PAINT) ++m_paints;
        return CTextProgressCtrl::WindowProc(message, wParam, lParam);
    }
    int m_paints = 0;
};

class ProgressTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &m_parent, 1010));
        m_bar.SetBarColor(RGB(0, 0, 255));
        m_bar.SetBarTextColor(RGB(255, 255, 0));
        m_bar.SetBkTextColor(RGB(255, 0, 0));
        hl::Pump();
    }
    template <class Pred>
    int Count(Pred pred) {
        int n = 0;
        // Scans the size given at creation, 200 by 20, so a test that resizes the bar must put
        // that size back before counting.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 20; ++y) n += pred(hl::Pixel(m_bar, x, y));
        return n;
    }
    // Pixels that are neither the bar's nor the background's colour: text.
    int TextPixels() {
        return Count([](COLORREF c) { return c != RGB(0, 0, 255) && c != RGB(255, 255, 255); });
    }
    std::string Text() {
        char buf[64] = {};
        m_bar.GetWindowText(buf, sizeof buf);
        return buf;
    }
    CCountingProgress m_bar;
};

}  // namespace

TEST_F(ProgressTest, PositionsFillTheirShareAndShowThePercentage) {
    struct Case { int pos; int filled; };
    for (const Case k : {Case{0, 0}, Case{50, 100}, Case{100, 200}}) {
        // SetPos returns the previous position, or -1 if there is no window.
        EXPECT_NE(m_bar.SetPos(k.pos), -1);
        EXPECT_EQ(m_bar.m_nBarWidth, k.filled);
        if (k.filled > 0) {
            // The last filled pixel and the first empty one pin the edge exactly; the conditions
            // skip the one that would lie outside the bar at 0 and 100.
            EXPECT_EQ(hl::Pixel(m_bar, k.filled - 1, 1), RGB(0, 0, 255)) << k.pos;
        }
        if (k.filled < 200) {
            EXPECT_EQ(hl::Pixel(m_bar, k.filled, 1), RGB(255, 255, 255)) << k.pos;
        }
    }
    // Text over the empty part blends red into white; over the bar, yellow into blue.
    auto redOnWhite = [](COLORREF c) { return GetRValue(c) == 255 && GetGValue(c) < 200 && GetGValue(c) == GetBValue(c); };
    auto yellowOnBlue = [](COLORREF c) { return GetRValue(c) > 60 && GetRValue(c) == GetGValue(c) && GetBValue(c) < 250; };
    m_bar.SetPos(0);
    EXPECT_GT(Count(redOnWhite), 3);
    EXPECT_EQ(Count(yellowOnBlue), 0);
    m_bar.SetPos(100);
    EXPECT_GT(Count(yellowOnBlue), 3);
    EXPECT_EQ(Count(redOnWhite), 0);
}

TEST_F(ProgressTest, OnlyAChangeOfAPixelRepaints) {
    m_bar.SetPos(50);
    const int paints = m_bar.m_paints;
    // Position 500 of 1000 is again 100 pixels, and 502 gives 100.4, cut to 100, so neither draws.
    // 505 reaches 101.
    m_bar.SetRange(0, 1000);
    m_bar.SetPos(500);
    m_bar.SetPos(502);
    EXPECT_EQ(m_bar.m_paints, paints);
    m_bar.SetPos(505);
    // Read without pumping, so the repaint has to happen within SetPos.
    EXPECT_EQ(m_bar.m_paints, paints + 1);
    // Going to 201 and back restores the size, yet the next SetPos must draw although 505 gives
    // 101 pixels as before.
    m_bar.SetWindowPos(nullptr, 0, 0, 201, 20, SWP_NOMOVE | SWP_NOZORDER);
    m_bar.SetWindowPos(nullptr, 0, 0, 200, 20, SWP_NOMOVE | SWP_NOZORDER);
    hl::Pump();
    const int afterResize = m_bar.m_paints;
    m_bar.SetPos(505);
    EXPECT_EQ(m_bar.m_paints, afterResize + 1);
}

TEST_F(ProgressTest, PositionsOutsideTheRangeAreDrawnAsComputed) {
    EXPECT_EQ(m_bar.SetPos(150), 0);
    EXPECT_EQ(m_bar.m_nPos, 150);
    // The width is not held to the bar: 150 percent of 200 is 300, and -20 percent is -40.
    EXPECT_EQ(m_bar.m_nBarWidth, 300);
    m_bar.SetPos(-20);
    EXPECT_EQ(m_bar.m_nBarWidth, -40);
    // An empty range leaves nothing to divide by, so the width is 0.
    m_bar.SetRange(5, 5);
    EXPECT_EQ(m_bar.SetPos(7), -20);
    EXPECT_EQ(m_bar.m_nBarWidth, 0);
    m_bar.SetRange(0, 100);
    // In 32 bits INT_MAX times 200 wraps to -200, and even the true width, 4294967294, does not
    // fit an int. The result must be positive all the same.
    m_bar.SetPos(INT_MAX);
    EXPECT_GT(m_bar.m_nBarWidth, 0);
}

TEST_F(ProgressTest, AnOwnTextReplacesThePercentageUntilItIsCleared) {
    m_bar.SetPos(40);
    const int percentPixels = TextPixels();
    m_bar.SetWindowText("Backing up WWWWWWWW");
    hl::Pump();
    EXPECT_EQ(Text(), "Backing up WWWWWWWW");
    EXPECT_GT(TextPixels(), percentPixels);
    char small[5] = {};
    // Five bytes hold four characters and the terminator, which the returned length leaves out.
    EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 4);
    EXPECT_STREQ(small, "Back");
    m_bar.SetWindowText("");
    hl::Pump();
    // An empty text brings the percentage back, so the pixel count must match the one taken at the
    // start.
    EXPECT_EQ(TextPixels(), percentPixels);
    CTextProgressCtrl unmade;
    EXPECT_EQ(unmade.SetPos(10), -1);
    EXPECT_EQ(unmade.m_nPos, 0);
}
