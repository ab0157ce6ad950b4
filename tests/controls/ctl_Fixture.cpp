/*
 * Implements the parent window and the fixture that the control tests share. Commands and
 * notifications from child controls end up as plain records in m_notices, in order of arrival, and
 * notifications are answered with a value the test chooses. The fixture creates the parent before
 * each test and destroys it afterwards, pumping messages both times so that nothing stays queued.
 */
#include "ctl_Fixture.h"

#include <chrono>
#include <thread>

#include "controls/GridTypes.h"

namespace ctltest {

BEGIN_MESSAGE_MAP(CTestParent, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CTestParent::Create(int width, int height) {
    // Without CS_DBLCLKS the window would get no double-click messages.
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                    nullptr);
}

BOOL CTestParent::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A command the base class handles is not recorded.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    m_notices.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam), -1, -1});
    return TRUE;
}

BOOL CTestParent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    Notice n{WM_NOTIFY, static_cast<int>(hdr->idFrom), static_cast<int>(hdr->code), -1, -1};
    // The in-place editor's report carries a GridDispInfo, while the grid sends the same code with
    // a GridNotifyInfo. The control id tells them apart, so this test must come before the general
    // one; the wrong cast would read other fields.
    if (hdr->code == GVN_ENDLABELEDIT && hdr->idFrom == IDC_INPLACE_CONTROL) {
        const auto* info = reinterpret_cast<const GridDispInfo*>(lParam);
        n.row = info->item.row;
        n.col = info->item.col;
        n.lParam = info->item.lParam;
        n.text = info->item.strText;
    } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK || hdr->code == GVN_SELCHANGING ||
               hdr->code == GVN_SELCHANGED || hdr->code == GVN_BEGINLABELEDIT || hdr->code == GVN_ENDLABELEDIT) {
        const auto* info = reinterpret_cast<const GridNotifyInfo*>(lParam);
        n.row = info->iRow;
        n.col = info->iColumn;
    }
    m_notices.push_back(n);
    *result = m_notifyAnswer;
    // TRUE marks the message as handled, so the sender gets m_notifyAnswer.
    return TRUE;
}

void CTestParent::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_crBack);
}

void ControlsTest::SetUp() {
    InitCommonControls();
    SetDoubleClickTime(40);  // clicks 100 ms apart stay single clicks
    ASSERT_TRUE(m_parent.Create(400, 300));
    platform::headless::Pump();
}

void ControlsTest::TearDown() {
    m_parent.DestroyWindow();
    platform::headless::Pump();
}

// 80 ms is twice the double-click time set in SetUp.
void ControlsTest::SeparateClicks() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }

// Pixels are given row by row from the top and must number at least width * height. The caller
// owns the returned bitmap.
HBITMAP ControlsTest::MakeBitmap(int width, int height, const std::vector<COLORREF>& pixels) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a 1 by 1 monochrome bitmap and would
    // give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(mem, x, y, pixels[static_cast<size_t>(y * width + x)]);
    // The bitmap has to leave this DC before the caller can select it into another.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace ctltest
