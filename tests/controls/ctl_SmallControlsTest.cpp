/*
 * Checks three small controls by what they paint and how they answer messages: a report list with
 * a coloured header, a static that draws over its parent's background, and a label that opens a
 * link. The tests build real child windows under the fixture's parent, set colours or text, let
 * the message queue run with Pump and then read back single pixels. Text is checked by counting
 * pixels of its colour against a low threshold, so the exact glyph shapes do not matter. Where a
 * control keeps state from its first paint, the order of the Pump calls is part of the test.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "controls/ColorListCtrl.h"
#include "controls/LabelHyperLink.h"
#include "controls/TransStatic.h"
#include "ctl_Fixture.h"
#include "platform/gui/shell/Shell.h"
#include "support/TestSupport.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

constexpr int kListId = 1034;

// A native list view with two columns and one row, taken over by m_list only after it has been
// filled. The columns span 0 to 120 and 120 to 220 in header coordinates, which the pixel probes
// in the tests rely on.
class ColorListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_hList = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 300, 200, m_parent,
                                 reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
        ASSERT_TRUE(m_hList);
        // A plain wrapper fills the list first, so that SubclassWindow meets a control that
        // already has its header and columns. It must detach before m_list takes over, because a
        // window handle belongs to one wrapper at a time.
        CListCtrl plain;
        plain.Attach(m_hList);
        plain.InsertColumn(0, "Start", LVCFMT_LEFT, 120);
        plain.InsertColumn(1, "Size", LVCFMT_LEFT, 100);
        plain.InsertItem(0, "row");
        plain.Detach();
        ASSERT_TRUE(m_list.SubclassWindow(m_hList));
        // Subclassing the list must also hook its header: m_Header has a window of its own and is
        // the very object GetHeaderCtrl returns.
        ASSERT_TRUE(m_list.m_Header.GetSafeHwnd());
        ASSERT_EQ(m_list.GetHeaderCtrl(), &m_list.m_Header);
    }
    // Setting an unchanged size would not count as a resize, so the width goes to 301 and back to
    // 300. The list then lays out its header again with the settings made since SetUp, and ends at
    // the size the probes expect.
    void Relayout() {
        m_list.SetWindowPos(nullptr, 10, 10, 301, 200, SWP_NOZORDER);
        m_list.SetWindowPos(nullptr, 10, 10, 300, 200, SWP_NOZORDER);
        hl::Pump();
    }
    HWND m_hList = nullptr;
    CColorListCtrl m_list;
};

}  // namespace

TEST_F(ColorListTest, GradientHeaderIs25HighWithFramedStripsAndWhiteText) {
    m_list.SetHeaderGradient(0xACA0A0, 0x646060);
    m_list.InitHeader();
    Relayout();
    HWND header = m_list.m_Header;
    CRect hr;
    ::GetWindowRect(header, &hr);
    EXPECT_EQ(hr.Height(), 25);
    HDITEM item;
    char text[32] = {};
    item.mask = HDI_FORMAT | HDI_TEXT;
    // GetItem copies the caption into this buffer, so pszText and cchTextMax must be set before
    // the call.
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(m_list.m_Header.GetItem(1, &item));
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
    EXPECT_STREQ(text, "Size");

    // A COLORREF holds blue in the high byte and red in the low one, so 0xACA0A0 is red 160, green
    // 160, blue 172.
    const COLORREF top = 0xACA0A0, bottom = 0x646060;
    // Expected colour of row y, blended in integer steps from top to bottom over the 25 rows. For
    // y = 1 the red part is 96 + 64 * 24 / 25 = 157, for y = 23 it is 96 + 64 * 2 / 25 = 101. The
    // multiplication comes before the division, so rounding happens once.
    auto step = [&](int y) {
        auto ch = [&](int f, int s) { return s + (f - s) * (25 - y) / 25; };
        return RGB(ch(GetRValue(top), GetRValue(bottom)), ch(GetGValue(top), GetGValue(bottom)),
                   ch(GetBValue(top), GetBValue(bottom)));
    };
    // Column 1 runs from 120 to 220; probe right of its text.
    for (int y = 1; y < 24; ++y) EXPECT_EQ(hl::Pixel(header, 200, y), step(y)) << y;
    EXPECT_EQ(hl::Pixel(header, 200, 0), m_list.m_Header.m_crEdgeLight);
    EXPECT_EQ(hl::Pixel(header, 120, 10), m_list.m_Header.m_crEdgeLight);
    // The dark frame lies on the item's right and bottom borders, just
    // outside it: it shows right of the last item.
    EXPECT_EQ(hl::Pixel(header, 220, 10), m_list.m_Header.m_crEdgeDark);
    int white = 0;
    for (int x = 120; x < 170; ++x)
        for (int y = 0; y < 25; ++y) white += hl::Pixel(header, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 5);
}

TEST_F(ColorListTest, WithoutGradientTheItemShowsTheSolidFillFramedByThePen) {
    m_list.InitHeader();
    m_list.SetHeaderBkColor(RGB(200, 10, 10));
    Relayout();
    HWND header = m_list.m_Header;
    EXPECT_EQ(hl::Pixel(header, 200, 12), RGB(200, 10, 10));
    // Row 0 and column 120 are the top and left borders of the second item, where the pen draws
    // over the fill.
    EXPECT_EQ(hl::Pixel(header, 200, 0), RGB(0, 0, 0));
    EXPECT_EQ(hl::Pixel(header, 120, 12), RGB(0, 0, 0));
}

TEST_F(ColorListTest, ItemColourSettersChangeNothingOnScreenAndCustomDrawAsksForItems) {
    hl::Pump();
    const COLORREF before = hl::Pixel(m_list, 200, 30);
    // The probed point must differ from the parent's background, which shows that the list itself
    // painted there and the later comparison means something.
    EXPECT_NE(before, m_parent.m_crBack);
    m_list.SetItemTextColor(RGB(255, 0, 0));
    m_list.SetItemBkColor(RGB(0, 0, 255));
    m_list.SetItemTextColor2(RGB(255, 0, 0));
    m_list.SetItemBkColor2(RGB(0, 0, 255));
    m_list.Invalidate();
    hl::Pump();
    EXPECT_EQ(hl::Pixel(m_list, 200, 30), before);

    NMLVCUSTOMDRAW cd;
    // Custom draw notifications go to the parent of a control, so the test sends them there with
    // the list as sender. The answer checked is the one the parent hands back.
    cd.nmcd.hdr = {m_hList, static_cast<UINT_PTR>(kListId), NM_CUSTOMDRAW};
    struct Case { DWORD stage; LRESULT want; };
    // Both prepaint stages ask for item notifications; the two postpaint stages answer 0, which is
    // the default.
    for (const Case k : {Case{CDDS_PREPAINT, CDRF_NOTIFYITEMDRAW}, Case{CDDS_ITEMPREPAINT, CDRF_NOTIFYITEMDRAW},
                         Case{CDDS_ITEMPOSTPAINT, 0}, Case{CDDS_POSTPAINT, 0}}) {
        cd.nmcd.dwDrawStage = k.stage;
        EXPECT_EQ(m_parent.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&cd)), k.want) << k.stage;
    }
}

TEST_F(ControlsTest, TransparentLabelKeepsTheBackgroundItFirstSaw) {
    CTransStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 40), &m_parent, 5));
    label.SetTextColor(RGB(255, 255, 0));
    hl::Pump();
    // The first paint stores the background in m_bmpBack, so the Pump above has to run while the
    // parent is still green.
    ASSERT_TRUE(label.m_bmpBack.GetSafeHandle());
    EXPECT_EQ(hl::Pixel(label, 50, 10), RGB(0, 128, 0));

    m_parent.SetBackground(RGB(0, 0, 200));
    m_parent.Invalidate();
    hl::Pump();
    EXPECT_EQ(hl::Pixel(m_parent, 10, 10), RGB(0, 0, 200));
    // The parent is blue by now, yet the label still paints from its stored copy. Code that
    // changes the parent's background cannot count on the label to follow.
    EXPECT_EQ(hl::Pixel(label, 50, 10), RGB(0, 128, 0));

    label.SetWindowText("WWWW");
    int yellow = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y) yellow += hl::Pixel(label, x, y) == RGB(255, 255, 0);
    EXPECT_GT(yellow, 5);
    // The lower right corner lies outside the text, so new text is drawn on the stored green as
    // well.
    EXPECT_EQ(hl::Pixel(label, 98, 18), RGB(0, 128, 0));
}

TEST_F(ControlsTest, TransparentPictureLetsRedAndTheUncoveredRestShowTheBackground) {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // The colours form a checkerboard, with red on the diagonal at (0,0) and (1,1). Red is the
    // colour that lets the background through.
    HBITMAP bitmap = MakeBitmap(2, 2, {red, blue, blue, red});
    CTransStatic picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_REALSIZECONTROL, CRect(30, 60, 40, 70),
                               &m_parent, 6));
    picture.SetBitmap(bitmap);
    picture.Invalidate();
    hl::Pump();
    EXPECT_EQ(hl::Pixel(picture, 0, 0), RGB(0, 128, 0));
    // The bitmap keeps its 2 by 2 size in the 10 by 10 control. Stretched to fit, (1,0) would fall
    // into the upper left red quarter and show green.
    EXPECT_EQ(hl::Pixel(picture, 1, 0), blue);
    EXPECT_EQ(hl::Pixel(picture, 0, 1), blue);
    EXPECT_EQ(hl::Pixel(picture, 1, 1), RGB(0, 128, 0));
    EXPECT_EQ(hl::Pixel(picture, 5, 5), RGB(0, 128, 0));
    // The bitmap belongs to the test, so the window that shows it goes first.
    picture.DestroyWindow();
    DeleteObject(bitmap);
}

namespace {

// Waits up to 500 * 10 ms, about five seconds, for another process to create p. The shell creates
// the output before the loop in the script writes to it, hence the extra 20 ms before reading.
std::string WaitForFile(const std::filesystem::path& p) {
    for (int i = 0; i < 500 && !std::filesystem::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<uint8_t> bytes = testsupport::ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(ControlsTest, HyperlinkOpensItsUrlAsOneArgumentAndColoursItsText) {
    testsupport::TempDir dir;
    const std::filesystem::path out = dir / "argv.txt";
    const std::filesystem::path program = dir / "opener";
    // Stands in for the browser: it writes each argument in brackets on its own line, so a URL
    // split at a space would give more than one line.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out.string() + "'\n";
    testsupport::WriteFile(program, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    SetShellOpenProgram(program.string());

    HWND h = CreateWindowEx(0, WC_STATIC, "WWWWWW", WS_CHILD | WS_VISIBLE, 20, 100, 120, 20, m_parent,
                            reinterpret_cast<HMENU>(1136), nullptr, nullptr);
    CLabelHyperLink link;
    link.m_crText = RGB(255, 0, 255);
    ASSERT_TRUE(link.SubclassWindow(h));
    // The window was created without SS_NOTIFY, so subclassing must add it; a static control
    // without that style gets no mouse clicks.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    link.Invalidate();
    hl::Pump();
    int magenta = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y) magenta += hl::Pixel(link, x, y) == RGB(255, 0, 255);
    EXPECT_GT(magenta, 5);
    EXPECT_EQ(hl::Pixel(link, 118, 18), GetSysColor(COLOR_BTNFACE));

    // With no URL the click opens nothing.
    hl::Click(link, 5, 5);
    SeparateClicks();
    EXPECT_FALSE(std::filesystem::exists(out));

    // The space, the semicolon and the $( ) would each mean something to a shell, so the single
    // bracketed line shows that the URL reached the program unparsed.
    link.m_strURL = "https://example.org/a b;$(touch x)";
    hl::Click(link, 5, 5);
    EXPECT_EQ(WaitForFile(out), "[https://example.org/a b;$(touch x)]\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    SetShellOpenProgram("");
}
