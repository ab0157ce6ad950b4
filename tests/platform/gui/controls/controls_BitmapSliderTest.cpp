/*
 * Tests a slider drawn from bitmaps, using BMP files built in memory so that every part has a
 * colour of its own. The fixture registers those files as resources, creates the slider with a
 * range of 0 to 100 and drops the messages from setting up. The tests then compare positions with
 * thumb pixels, and input with the moving and moved messages posted to the parent. Those notes
 * pile up until Clear, so the expected counts are running totals.
 */
#include "controls_Fixture.h"

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/BitmapSlider.h"
#include "platform/gui/core/Input.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

// A 24-bit BMP file of one colour, with an optional differing top-left pixel.
std::vector<uint8_t> Bmp(int w, int h, COLORREF fill, COLORREF corner) {
    // BMP rows are padded to a multiple of four bytes: 11 pixels take 33 bytes and are stored in
    // 36.
    const int row = (w * 3 + 3) & ~3;
    // The pixels follow a 14 byte file header and a 40 byte info header; an 11 x 11 image takes 54
    // + 36 * 11 = 450 bytes.
    const uint32_t size = 54 + static_cast<uint32_t>(row * h);
    std::vector<uint8_t> b(size, 0);
    // BMP numbers are stored lowest byte first, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = (x == 0 && y == h - 1) ? corner : fill;   // rows bottom-up: last row is the top
            uint8_t* p = &b[54 + static_cast<size_t>(y * row + x * 3)];
            // A 24-bit pixel is stored as blue, green, red.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return b;
}

const COLORREF kChannel = RGB(0, 0, 200), kPassed = RGB(0, 200, 0), kThumb = RGB(200, 0, 0), kKey = RGB(255, 0, 255);

struct Bitmaps {
    std::vector<uint8_t> channel = Bmp(200, 11, kChannel, kChannel);
    std::vector<uint8_t> passed = Bmp(200, 11, kPassed, kPassed);
    std::vector<uint8_t> thumb = Bmp(11, 11, kThumb, kKey);
    Bitmaps() {
        RegisterResource(RT_BITMAP, 341, channel.data(), channel.size());
        RegisterResource(RT_BITMAP, 344, passed.data(), passed.size());
        RegisterResource(RT_BITMAP, 347, thumb.data(), thumb.size());
    }
};

class BitmapSliderTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Static, so registration happens once for all the tests and the bytes handed over by
        // pointer stay alive after each test ends.
        static Bitmaps bitmaps;
        ASSERT_TRUE(m_slider.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 21}, CWnd::FromHandle(m_parent), 1088));
        ASSERT_TRUE(m_slider.SetBitmapChannel(341, 344));
        ASSERT_TRUE(m_slider.SetBitmapThumb(347, 0, TRUE));
        m_slider.DrawFocusRect(FALSE);
        m_slider.SetRange(0, 100);
        hl::Pump();
        Clear();
    }
    void TearDown() override {
        m_slider.DestroyWindow();
        ControlTest::TearDown();
    }
    // The slider posts its messages, so the queue has to be emptied before the notes are looked
    // at.
    std::vector<Note> Posted(UINT msg) {
        hl::Pump();
        return NotesOf(msg, 0);
    }
    CBitmapSlider m_slider;
};

}  // namespace

TEST_F(BitmapSliderTest, PositionsMapToThumbPixels) {
    struct Case { int pos; int centre; };
    // The 11 pixel thumb on a 200 pixel channel has its centre between 5 and 194, a travel of 189.
    // Position 50 gives 50 * 189 / 100 = 94.5, cut to 94. Positions -5 and 400 are held to the
    // ends of the range.
    const Case cases[] = {{0, 5}, {50, 5 + 94}, {100, 5 + 189}, {-5, 5}, {400, 194}};
    for (const Case& c : cases) {
        m_slider.SetPos(c.pos);
        EXPECT_EQ(m_slider.PosToPixel(m_slider.GetPos()), c.centre) << c.pos;
        hl::Pump();
        EXPECT_EQ(hl::Pixel(m_slider.m_hWnd, c.centre, 5), kThumb) << c.pos;
    }
    m_slider.SetPos(50);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(m_slider.m_hWnd, 20, 5), kPassed);
    EXPECT_EQ(hl::Pixel(m_slider.m_hWnd, 180, 5), kChannel);
    // The thumb's top-left pixel is its transparent colour: the channel shows.
    EXPECT_EQ(hl::Pixel(m_slider.m_hWnd, 99 - 5, 0), kPassed);
    // The way back rounds to the nearest: (99 - 5) * 100 / 189 is about 49.7 and gives 50. Cutting
    // it off would make the position drift to 49.
    EXPECT_EQ(m_slider.PixelToPos(99), 50);
    // With an empty range there is no span to divide by; the thumb rests at the left end.
    m_slider.SetRange(0, 0);
    EXPECT_EQ(m_slider.GetPos(), 0);
    EXPECT_EQ(m_slider.PosToPixel(0), 5);
}

TEST_F(BitmapSliderTest, DragPostsMovingThenMovedOnce) {
    // The thumb covers pixels 0 to 10, so this press lands on the channel. It moves the thumb
    // there and starts a drag at once.
    hl::MouseDown(m_slider.m_hWnd, 24, 5);
    auto moving = Posted(WM_BITMAPSLIDER_MOVING);
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_EQ(moving[0].wParam, 1088u);
    EXPECT_EQ(moving[0].lParam, m_slider.PixelToPos(24));
    EXPECT_TRUE(m_slider.IsDragging());
    hl::MouseMove(m_slider.m_hWnd, 99, 5);
    hl::MouseMove(m_slider.m_hWnd, 99, 6);   // no change of position: no message
    moving = Posted(WM_BITMAPSLIDER_MOVING);
    ASSERT_EQ(moving.size(), 2u);
    EXPECT_EQ(moving[1].lParam, 50);
    EXPECT_TRUE(Posted(WM_BITMAPSLIDER_MOVED).empty());
    // The release still reaches the slider outside its 200 pixels, and the position is held to
    // 100.
    hl::MouseUp(m_slider.m_hWnd, 300, 5);   // released past the end
    const auto moved = Posted(WM_BITMAPSLIDER_MOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].lParam, 100);
    EXPECT_EQ(m_slider.GetPos(), 100);
    EXPECT_FALSE(m_slider.IsDragging());
}

TEST_F(BitmapSliderTest, KeysAndDisabledState) {
    m_slider.SetPageSize(25);
    m_slider.SetPos(50);
    ::platform::SetFocus(m_slider.m_hWnd);
    struct Step { UINT key; int pos; };
    // A page is 25, so 51 goes to 26. Left at 0 changes nothing and must not post, which leaves
    // four messages for five keys.
    const Step steps[] = {{VK_RIGHT, 51}, {VK_PRIOR, 26}, {VK_HOME, 0}, {VK_LEFT, 0}, {VK_END, 100}};
    size_t expected = 0;
    int last = 50;
    for (const Step& s : steps) {
        hl::Key(s.key);
        EXPECT_EQ(m_slider.GetPos(), s.pos);
        if (s.pos != last) ++expected;
        last = s.pos;
        EXPECT_EQ(Posted(WM_BITMAPSLIDER_MOVED).size(), expected) << s.key;
    }
    Clear();
    m_slider.Enable(FALSE);
    // The position is 100 here, so either the click or the Home key would show if it got through.
    hl::Click(m_slider.m_hWnd, 20, 5);
    hl::Key(VK_HOME);
    EXPECT_TRUE(Posted(WM_BITMAPSLIDER_MOVING).empty());
    EXPECT_TRUE(Posted(WM_BITMAPSLIDER_MOVED).empty());
    EXPECT_EQ(m_slider.GetPos(), 100);
}
