// Overlay texts: what their changes repaint, and how they are drawn into a
// device context (only visible ones, only while the GPS information shows).
#include <gtest/gtest.h>
#include <vector>

#include "app/OverlayText.h"
#include "platform/gui/headless/Headless.h"

namespace {

struct PaintLog {
    int erases = 0;
    int paints = 0;
    RECT painted{};
};
// A window procedure gets no fixture pointer, so it reaches the running test's log through this
// global. It has to be set from before the window is created until after it is destroyed, as
// messages arrive at both ends.
PaintLog* g_log = nullptr;

LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        ++g_log->erases;
        // Nonzero reports the background as erased, so the request is not left pending for the
        // next paint.
        return 1;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint sends WM_ERASEBKGND itself when an erase was asked for, and it validates the
        // update region. Without it WM_PAINT would keep coming back.
        BeginPaint(hwnd, &ps);
        ++g_log->paints;
        g_log->painted = ps.rcPaint;
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        WNDCLASS wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "OverlayParent";
        RegisterClass(&wc);
        hwnd = CreateWindowEx(0, "OverlayParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // Delivers the paint caused by showing the new window, then clears the log, so each test
        // counts only what it causes itself. The assignment keeps the address g_log points to.
        platform::headless::Pump();
        log = PaintLog{};
        parent = CWnd::FromHandle(hwnd);
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        g_log = nullptr;
    }

    // Declared first, so the session exists before the window is made and ends after the other
    // members.
    platform::headless::Session session;
    PaintLog log;
    HWND hwnd = nullptr;
    CWnd* parent = nullptr;
};

// A white memory image to draw into.
class MemoryImage {
public:
    MemoryImage(int width, int height) : m_dc(CreateCompatibleDC(nullptr)) {
        // The bitmap is made from the screen's context because a new memory context holds a
        // monochrome bitmap, and one compatible with that would lose the colours.
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(m_dc, &all, white);
        DeleteObject(white);
    }
    ~MemoryImage() {
        // A bitmap cannot be deleted while it is selected, so the original one goes back in first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    // Counts the pixels of exactly this colour; right and bottom are exclusive, as in any RECT.
    int Count(const RECT& r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(m_dc, x, y) == c;
        return n;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

}  // namespace

TEST_F(OverlayTest, VisibilityRepaintsWithErasingAndTextWithout) {
    COverlayText text;
    text.SetParent(parent);
    // Left, top, width and height: the painted rectangle expected below ends at 20 + 80 = 100 and
    // 10 + 16 = 26.
    text.SetRect(20, 10, 80, 16);
    EXPECT_EQ(text.GetLeft(), 20);
    EXPECT_EQ(text.GetTop(), 10);

    text.SetVisible(true);
    platform::headless::Pump();
    EXPECT_EQ(log.paints, 1);
    EXPECT_EQ(log.erases, 1);
    EXPECT_EQ(log.painted.left, 20);
    EXPECT_EQ(log.painted.top, 10);
    EXPECT_EQ(log.painted.right, 100);
    EXPECT_EQ(log.painted.bottom, 26);

    log = PaintLog{};
    // Both changes are made before the pump, so their invalidations merge into one paint, and the
    // erase asked for by hiding survives the text change that follows.
    text.SetVisible(false);
    text.SetText("N 22.5");
    platform::headless::Pump();
    EXPECT_EQ(log.paints, 1) << "a hidden text still repaints its rectangle";
    EXPECT_EQ(log.erases, 1) << "from hiding it";

    log = PaintLog{};
    // The text is still hidden here, and the change alone asks for a paint without an erase.
    text.SetText("N 22.6");
    platform::headless::Pump();
    EXPECT_EQ(log.paints, 1);
    EXPECT_EQ(log.erases, 0);
}

TEST_F(OverlayTest, WithoutParentChangesOnlyTheItem) {
    COverlayText text;
    text.SetText("E 114.1");
    // With no parent there is no window to invalidate, yet the item keeps its new state.
    text.SetVisible(true);
    platform::headless::Pump();
    EXPECT_EQ(log.paints, 0);
    EXPECT_EQ(text.GetText(), "E 114.1");
    EXPECT_TRUE(text.IsVisible());
}

TEST_F(OverlayTest, DrawsVisibleTextsInTheirColourOnBlack) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF green = RGB(0, 255, 0);
    COverlayText shown;
    shown.SetColor(red);
    shown.SetRect(4, 4, 100, 20);
    shown.SetVisible(true);
    shown.SetText("Speed 88");
    COverlayText hidden;
    hidden.SetColor(green);
    hidden.SetRect(4, 40, 100, 20);
    hidden.SetText("Speed 99");
    HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    const RECT shownArea{4, 4, 104, 24};
    const RECT hiddenArea{4, 40, 104, 60};
    // The null entry checks that drawing skips it.
    const std::vector<const COverlayText*> texts{&shown, &hidden, nullptr};

    MemoryImage off(120, 70);
    DrawOverlayTexts(off.dc(), font, false, texts);
    EXPECT_EQ(off.Count(shownArea, RGB(255, 255, 255)), 100 * 20) << "nothing while the GPS information is hidden";

    MemoryImage on(120, 70);
    DrawOverlayTexts(on.dc(), font, true, texts);
    // The number of glyph pixels depends on the font in use, so a loose lower bound is enough; the
    // untouched areas are compared exactly.
    EXPECT_GT(on.Count(shownArea, red), 20);
    EXPECT_GT(on.Count(shownArea, RGB(0, 0, 0)), 20) << "black behind the text";
    EXPECT_EQ(on.Count(hiddenArea, RGB(255, 255, 255)), 100 * 20);
    EXPECT_EQ(on.Count(RECT{0, 0, 120, 70}, green), 0);
    // Nothing was drawn through the first context, so it still has the defaults both started with
    // and serves as the reference.
    EXPECT_EQ(GetTextColor(on.dc()), GetTextColor(off.dc())) << "the context is left as it was";
    EXPECT_EQ(GetBkMode(on.dc()), GetBkMode(off.dc()));
    DeleteObject(font);
}
