// The painting model: order, clipping of children, invalidation, erasing,
// drawing outside WM_PAINT, window regions and the non-client area.

#include "GuiFixture.h"

using namespace guitest;
namespace hl = platform::headless;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// Besides being a drawing colour, black is what hl::Pixel reports where nothing has painted yet.
// The clip-children and rounded-region tests rely on that to recognise untouched pixels.
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Each test builds windows with MakeWindow, lets hl::Pump deliver the pending messages and then
// checks the result, mostly through hl::Pixel. Pixel coordinates count from the window's own
// corner, not the screen's, so a window placed at (100, 100) is still probed from (0, 0).
class Paint : public GuiTest {};

// A handler that validates without drawing.
Handler Silent(int* paints) {
    // The lambda keeps the raw pointer, so the counter must outlive the window. Handling
    // WM_ERASEBKGND keeps the class background from being drawn, so the window leaves the surface
    // under it as it was.
    return [paints](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_ERASEBKGND) return true;
        if (m != WM_PAINT) return false;
        ++*paints;
        // The update region has to be emptied here, because WM_PAINT keeps coming for as long as
        // it is not empty and the count would no longer mean one paint per invalidation.
        ValidateRect(h, nullptr);
        return true;
    };
}

}  // namespace

TEST_F(Paint, ParentPaintsBeforeChildrenAndChildrenStayOnTop) {
    std::vector<HWND> order;
    // Created without WS_VISIBLE, so nothing can be painted before both children exist and the
    // recorded order covers one complete first paint.
    HWND top = MakeWindow(WS_POPUP, 0, 0, 100, 100, nullptr, Painter(kBlue, &order));
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, top, Painter(kRed, &order), 1);
    HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, 50, 50, 30, 30, top, Painter(kGreen, &order), 2);
    ShowWindow(top, SW_SHOW);
    hl::Pump();
    ASSERT_EQ(order.size(), 3u);
    // Only the parent's place is fixed. The two siblings do not overlap, so their order between
    // themselves is left open.
    EXPECT_EQ(order[0], top);
    struct Probe {
        int x, y;
        COLORREF expect;
    };
    // The far edges are exclusive: the first child covers 10 up to 10 + 30 - 1 = 39, so (39, 39)
    // is still red and (40, 40) is already the parent's blue.
    const Probe probes[] = {{5, 5, kBlue}, {15, 15, kRed}, {39, 39, kRed}, {40, 40, kBlue}, {55, 55, kGreen}, {99, 99, kBlue}};
    for (const Probe& p : probes) EXPECT_EQ(hl::Pixel(top, p.x, p.y), p.expect) << p.x << "," << p.y;
    (void)a;
    (void)b;
}

TEST_F(Paint, ChildIsClippedToItsParentsClientArea) {
    HWND top = MakeWindow(WS_POPUP, 0, 0, 100, 100, nullptr, Painter(kGreen));
    HWND parent = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, Painter(kBlue));
    // Unclipped, this child would reach from 40 to 79. Its parent ends at 49, so only 40..49 may
    // turn red, and (70, 70), inside the unclipped rectangle, must stay green.
    MakeWindow(WS_CHILD | WS_VISIBLE, 40, 40, 40, 40, parent, Painter(kRed));
    ShowWindow(top, SW_SHOW);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(top, 45, 45), kRed);
    EXPECT_EQ(hl::Pixel(top, 49, 49), kRed);
    EXPECT_EQ(hl::Pixel(top, 50, 50), kGreen);
    EXPECT_EQ(hl::Pixel(top, 70, 70), kGreen);
    EXPECT_EQ(hl::Pixel(top, 30, 30), kBlue);
}

TEST_F(Paint, ClipChildrenDecidesWhetherTheParentPaintsUnderAChild) {
    struct Case {
        DWORD parentStyle;
        COLORREF underChild;   // after the first paint (the child draws nothing)
        bool childRepainted;   // invalidating the parent repaints the child
    };
    // Without WS_CLIPCHILDREN the parent fills the child's area too, so blue shows through the
    // silent child, and invalidating the parent also invalidates the child. With the style the
    // child's area is left out of both, so it stays black and the child's count stays at 1.
    const Case cases[] = {{0, kBlue, true}, {WS_CLIPCHILDREN, kBlack, false}};
    for (const Case& c : cases) {
        int childPaints = 0;
        HWND top = MakeWindow(WS_POPUP | c.parentStyle, 0, 0, 60, 60, nullptr, Painter(kBlue));
        HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 20, 20, 20, top, Silent(&childPaints));
        ShowWindow(top, SW_SHOW);
        hl::Pump();
        EXPECT_EQ(hl::Pixel(top, 25, 25), c.underChild);
        EXPECT_EQ(childPaints, 1);
        InvalidateRect(top, nullptr, TRUE);
        hl::Pump();
        EXPECT_EQ(childPaints, c.childRepainted ? 2 : 1);
        DestroyWindow(top);
        (void)child;
    }
}

TEST_F(Paint, EraseIsSentOnlyWhenAsked) {
    struct Case {
        BOOL erase;
        int erases;
    };
    for (const Case& c : {Case{TRUE, 1}, Case{FALSE, 0}}) {
        int erases = 0;
        // Neither TRUE nor FALSE, so the final check passes only if BeginPaint really ran and
        // wrote the field.
        BOOL fErase = -1;
        HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m == WM_ERASEBKGND) {
                ++erases;
                *r = 1;
                // Reporting the erase as done makes BeginPaint leave ps.fErase FALSE. That is why
                // FALSE is expected in both cases, whether or not an erase was sent.
                return true;
            }
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                BeginPaint(h, &ps);
                fErase = ps.fErase;
                EndPaint(h, &ps);
                return true;
            }
            return false;
        });
        hl::Pump();
        // The first paint of a new window may erase as well, so it is pumped away and its count
        // dropped before the invalidation under test.
        erases = 0;
        InvalidateRect(w, nullptr, c.erase);
        hl::Pump();
        EXPECT_EQ(erases, c.erases);
        EXPECT_EQ(fErase, FALSE);
        // The handler refers to locals of this loop pass, so the window has to go before they do.
        DestroyWindow(w);
    }
}

TEST_F(Paint, ClassBackgroundErasesAndPaintAreaIsTheUpdateRegion) {
    const char* cls = TestClass("GuiTestGreen", 0, CreateSolidBrush(kGreen));
    RECT seen{};
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        seen = ps.rcPaint;
        RECT all{0, 0, 40, 40};
        HBRUSH b = CreateSolidBrush(kRed);
        FillRect(dc, &all, b);  // clipped to the update region
        DeleteObject(b);
        EndPaint(h, &ps);
        return true;
    }, 0, 0, cls);
    hl::Pump();
    RECT r{0, 0, 40, 40};
    HDC dc = GetDC(w);
    // Painting everything black behind the window's back makes the next paint visible: whatever
    // lies outside its update region keeps this black, while the earlier red would have hidden the
    // difference.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, TRUE);
    hl::Pump();
    // rcPaint is the bounding box of the update region, which here is exactly the invalidated
    // rectangle.
    EXPECT_TRUE(EqualRect(&seen, &part));
    EXPECT_EQ(hl::Pixel(w, 15, 15), kRed);
    EXPECT_EQ(hl::Pixel(w, 5, 5), kBlack);
    DestroyWindow(w);
}

TEST_F(Paint, DrawingThroughAWindowDcStaysUntilTheNextPaint) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, Painter(kBlue));
    hl::Pump();
    HDC dc = GetDC(w);
    RECT r{0, 0, 10, 10};
    HBRUSH b = CreateSolidBrush(kRed);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    // Drawing through GetDC invalidates nothing, so this pump must not bring a WM_PAINT that would
    // cover the red square with blue.
    hl::Pump();
    EXPECT_EQ(hl::Pixel(w, 5, 5), kRed);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_EQ(hl::Pixel(w, 5, 5), kRed);  // not before the paint
    // UpdateWindow sends WM_PAINT directly when the update region is not empty, so no pump is
    // needed before the next probe.
    UpdateWindow(w);
    EXPECT_EQ(hl::Pixel(w, 5, 5), kBlue);
    DestroyWindow(w);
}

TEST_F(Paint, HiddenWindowsGetNoPaint) {
    int paints = 0;
    HWND w = MakeWindow(WS_POPUP, 0, 0, 30, 30, nullptr, Silent(&paints));
    // Invalidating a hidden window must not produce a paint now, nor an extra one later: after
    // ShowWindow the count is exactly 1.
    InvalidateRect(w, nullptr, TRUE);
    hl::Pump();
    EXPECT_EQ(paints, 0);
    ShowWindow(w, SW_SHOW);
    hl::Pump();
    EXPECT_EQ(paints, 1);
    DestroyWindow(w);
}

TEST_F(Paint, RoundedWindowRegionClipsPaintingAndHitTesting) {
    HWND w = MakeWindow(WS_POPUP, 100, 100, 60, 40, nullptr, Painter(kRed));
    // After a successful SetWindowRgn the region belongs to the system, so the handle is neither
    // used again nor deleted here.
    SetWindowRgn(w, CreateRoundRectRgn(0, 0, 60, 40, 11, 11), TRUE);
    ShowWindow(w, SW_SHOW);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(w, 0, 0), kBlack);
    EXPECT_EQ(hl::Pixel(w, 59, 39), kBlack);
    EXPECT_EQ(hl::Pixel(w, 6, 0), kRed);
    EXPECT_EQ(hl::Pixel(w, 30, 20), kRed);
    // WindowFromPoint takes screen coordinates. (100, 100) is the window's own (0, 0), which the
    // rounded corner cuts away, while (130, 120) is its (30, 20), well inside.
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{130, 120}), w);
    DestroyWindow(w);
}

TEST_F(Paint, NonClientAreaTakesTheClassicMetrics) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        int clientW, clientH;
    };
    // A border takes 1 pixel on each side, a client edge 2 on each side, and a scroll bar 17 on
    // its one side. The last row combines them: 100 - 2 - 4 - 17 = 77 wide and 80 - 2 - 4 = 74
    // high.
    const Case cases[] = {
        {0, 0, 100, 80},
        {WS_BORDER, 0, 98, 78},
        {0, WS_EX_CLIENTEDGE, 96, 76},
        {WS_BORDER, WS_EX_CLIENTEDGE, 94, 74},
        {WS_VSCROLL, 0, 83, 80},
        {WS_HSCROLL | WS_VSCROLL, 0, 83, 63},
        {WS_BORDER | WS_VSCROLL, WS_EX_CLIENTEDGE, 77, 74},
    };
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, Painter(kGreen));
    for (const Case& c : cases) {
        HWND w = MakeWindow(WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100, 80, top, Painter(kBlue), 0, c.exStyle);
        RECT r;
        GetClientRect(w, &r);
        // A client rectangle starts at (0, 0), so right and bottom are its width and height.
        EXPECT_EQ(r.right, c.clientW) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(r.bottom, c.clientH) << std::hex << c.style << " " << c.exStyle;
        hl::Pump();
        POINT origin{0, 0};
        // Maps the client corner into the parent's coordinates, which depends on the frame: (10,
        // 10) for a bare child, (11, 11) with a border and (13, 13) with border and client edge.
        MapWindowPoints(w, top, &origin, 1);
        EXPECT_EQ(hl::Pixel(top, origin.x, origin.y), kBlue);
        if (c.style & WS_BORDER) {
            EXPECT_EQ(hl::Pixel(top, 10, 10), kBlack);
        }
        // The next case is placed at the same spot, so this child must be gone before it is
        // created.
        DestroyWindow(w);
    }
    DestroyWindow(top);
}

TEST_F(Paint, ScrollBarStateFollowsSetScrollInfo) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, nullptr, Painter(kBlue));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 95;
    // The return value is the position actually stored. With a page of 20 the last reachable
    // position is 99 - 20 + 1 = 80, so the 95 asked for is cut back.
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 80);  // clamped to max - page + 1
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 80);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(w, 90, 50), GetSysColor(COLOR_SCROLLBAR)) << "client pixels cover only 83 columns";
    DestroyWindow(w);
}

TEST_F(Paint, ScrollBarArrowsPagesAndThumbSendScrollCodes) {
    std::vector<std::pair<UINT, int>> codes;
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 50, 50, 100, 117, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        // The position sits in the high word of wParam and is widened through int16_t to keep its
        // sign. Returning false afterwards leaves the message to default handling.
        if (m == WM_VSCROLL) codes.emplace_back(LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
        return false;
    });
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    // The bar occupies x 83..99; arrows 0..16 and 100..116; the thumb starts at the top of the track.
    struct Case {
        int y;
        UINT code;
    };
    // The three heights hit the upper arrow, the lower arrow and the track below the thumb. The
    // handler does not set a new scroll position in response, so the thumb is still at the top for
    // the drag that follows.
    for (Case c : {Case{5, SB_LINEUP}, Case{110, SB_LINEDOWN}, Case{80, SB_PAGEDOWN}}) {
        codes.clear();
        InputMouseMove(POINT{50 + 90, 50 + c.y});
        InputMouseButton(POINT{50 + 90, 50 + c.y}, VK_LBUTTON, true);
        hl::Pump();
        InputMouseButton(POINT{50 + 90, 50 + c.y}, VK_LBUTTON, false);
        hl::Pump();
        // One click gives exactly two messages, the action on the press and SB_ENDSCROLL on the
        // release.
        ASSERT_EQ(codes.size(), 2u) << c.y;
        EXPECT_EQ(codes[0].first, c.code) << c.y;
        EXPECT_EQ(codes[1].first, SB_ENDSCROLL);
    }
    codes.clear();
    InputMouseMove(POINT{140, 50 + 18});
    InputMouseButton(POINT{140, 50 + 18}, VK_LBUTTON, true);
    hl::Pump();
    InputMouseMove(POINT{140, 50 + 60});
    // Both moves are queued before a single pump, and each must still give its own SB_THUMBTRACK.
    // This one ends far below the bar, so the position stops at the maximum, 99 - 10 + 1 = 90.
    InputMouseMove(POINT{140, 50 + 200});
    InputMouseButton(POINT{140, 50 + 200}, VK_LBUTTON, false);
    hl::Pump();
    // Two tracks, then SB_THUMBPOSITION and SB_ENDSCROLL from the release. The press on the thumb
    // sends nothing by itself.
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0].first, SB_THUMBTRACK);
    EXPECT_GT(codes[0].second, 0);
    EXPECT_EQ(codes[1], (std::pair<UINT, int>{SB_THUMBTRACK, 90}));
    EXPECT_EQ(codes[2], (std::pair<UINT, int>{SB_THUMBPOSITION, 90}));
    EXPECT_EQ(codes[3].first, SB_ENDSCROLL);
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(w, SB_VERT, &si);
    // The last tracked position can still be read after the drag has ended.
    EXPECT_EQ(si.nTrackPos, 90);
    DestroyWindow(w);
}

TEST_F(Paint, SetRedrawFalseStopsPaintingUntilAllowedAgain) {
    int paints = 0;
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, Silent(&paints));
    hl::Pump();
    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    hl::Pump();
    EXPECT_EQ(paints, 1);
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    // There is no second InvalidateRect, so allowing redraw again must be enough to bring the
    // held-back paint.
    hl::Pump();
    EXPECT_EQ(paints, 2);
    DestroyWindow(w);
}
