/*
 * Simulated keys and mouse starts drive the in-place cell editor and the title tip, and the
 * results are read back from the notices that the parent window records. Some cases put an editor
 * straight on that parent to see which text, key and cell it reports when it ends. Others let a
 * real grid open the editor, so the report passes through the grid, which stores or undoes the
 * text and tells the parent. Keys go to the focused window, so each grid case sets the focus
 * before it types.
 */
#include "controls/GridCtrl.h"
#include "controls/InPlaceEdit.h"
#include "controls/TitleTip.h"
#include "ctl_Fixture.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

class EditorTest : public ControlsTest {
protected:
    // An editor reporting straight to the test window.
    CInPlaceEdit* Open(UINT firstChar, const std::string& text = "start") {
        // No test deletes this object or touches it once the edit has ended; they keep the window
        // handle instead and ask whether that window still exists.
        auto* editor = new CInPlaceEdit(&m_parent, CRect(20, 20, 80, 40), ES_LEFT, IDC_INPLACE_CONTROL, 3, 4, text, firstChar);
        hl::Pump();
        return editor;
    }
    // Returns the first match, so a test that opens a second editor must clear m_notices before
    // it, or it would read the old report. The pointer leads into m_notices and dies with that
    // clearing.
    const Notice* Report() const {
        for (const Notice& n : m_parent.m_notices)
            if (n.message == WM_NOTIFY && n.code == static_cast<int>(GVN_ENDLABELEDIT)) return &n;
        return nullptr;
    }
};

}  // namespace

TEST_F(EditorTest, EscapeReportsTheInitialTextWithItsKey) {
    CInPlaceEdit* editor = Open('x');
    HWND h = editor->m_hWnd;
    std::string text;
    editor->GetWindowText(text);
    EXPECT_EQ(text, "x");
    hl::Type("yz");
    hl::Key(VK_ESCAPE, 27);
    const Notice* report = Report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->text, "start");
    EXPECT_EQ(report->lParam, 27);
    EXPECT_EQ(report->row, 3);
    EXPECT_EQ(report->col, 4);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(EditorTest, AMouseStartKeepsArrowsButATypedStartEndsOnTheFirst) {
    // VK_LBUTTON in place of a character means a mouse start: the text "start" stays and Left
    // moves the caret. With 'q' the character replaces the text, and the first arrow ends the
    // edit.
    CInPlaceEdit* editor = Open(VK_LBUTTON);
    HWND h = editor->m_hWnd;
    hl::Key(VK_LEFT);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(Report(), nullptr);
    hl::Key(VK_RETURN, 13);
    ASSERT_NE(Report(), nullptr);
    EXPECT_EQ(Report()->lParam, 13);
    EXPECT_EQ(Report()->text, "start");

    m_parent.m_notices.clear();
    Open('q');
    hl::Key(VK_DOWN);
    ASSERT_NE(Report(), nullptr);
    EXPECT_EQ(Report()->lParam, static_cast<LPARAM>(VK_DOWN));
    EXPECT_EQ(Report()->text, "q");
}

TEST_F(EditorTest, LongTextWidensTheEditorUpToTheParentsEdge) {
    CInPlaceEdit* editor = Open(VK_LBUTTON, "");
    hl::Type("wide");
    CRect r;
    editor->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates; the limit of 400 below is in the parent's client
    // area.
    m_parent.ScreenToClient(&r);
    const LONG first = r.right;
    hl::Type(std::string(200, 'W'));
    editor->GetWindowRect(&r);
    m_parent.ScreenToClient(&r);
    EXPECT_GT(r.right, first);
    EXPECT_EQ(r.right, 400);
    hl::Key(VK_TAB, 9);
}

TEST_F(ControlsTest, AGridEditEndedByDownStoresTheTextAndEditsTheNextRow) {
    CGridCtrl grid(5, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(10, 10, 310, 210), &m_parent, 1033));
    hl::Pump();
    grid.SetFocus();
    grid.SetFocusCell(1, 1);
    // Typing starts the edit, so an arrow key ends it (F2 would keep arrows for the caret).
    hl::Type("new");
    CGridCellBase* cell = grid.GetCell(1, 1);
    ASSERT_TRUE(cell->IsEditing());
    ASSERT_TRUE(cell->GetEditWnd());
    hl::Key(VK_DOWN);
    EXPECT_STREQ(cell->GetText(), "new");
    EXPECT_FALSE(cell->IsEditing());
    EXPECT_TRUE(cell->IsModified());
    EXPECT_EQ(grid.m_idCurrentCell, CCellID(2, 1));
    EXPECT_TRUE(grid.GetCell(2, 1)->IsEditing());
    // Down closes the editor in (1,1) and opens one in (2,1): two begins, but one end until Escape
    // closes the second.
    int ends = 0, begins = 0;
    for (const Notice& n : m_parent.m_notices) {
        ends += n.code == static_cast<int>(GVN_ENDLABELEDIT);
        begins += n.code == static_cast<int>(GVN_BEGINLABELEDIT);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(begins, 2);
    hl::Key(VK_ESCAPE, 27);
    EXPECT_FALSE(grid.GetCell(2, 1)->IsEditing());
}

TEST_F(ControlsTest, AnOwnerVetoUndoesTheEdit) {
    CGridCtrl grid(5, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(10, 10, 310, 210), &m_parent, 1033));
    grid.SetItemText(1, 1, "old");
    grid.SetFocus();
    grid.SetFocusCell(1, 1);
    hl::Type("typed");
    ASSERT_TRUE(grid.GetCell(1, 1)->IsEditing());
    // Set after the editor has opened, so that the refusal meets the end of the edit and not its
    // beginning.
    m_parent.m_notifyAnswer = -1;
    hl::Key(VK_RETURN, 13);
    EXPECT_STREQ(grid.GetCell(1, 1)->GetText(), "old");
    EXPECT_FALSE(grid.GetCell(1, 1)->IsEditing());
}

TEST_F(ControlsTest, TitleTipShowsOnlyTextThatDoesNotFit) {
    CGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(10, 10, 310, 210), &m_parent, 1033));
    grid.SetFocus();
    CTitleTip& tip = grid.m_TitleTip;
    tip.Show(CRect(0, 0, 200, 20), "ok");
    EXPECT_FALSE(tip.IsWindowVisible());
    // Sixteen wide letters cannot fit 30 pixels. Red on white lets the loop below find the text by
    // its exact colour.
    tip.Show(CRect(0, 0, 30, 20), "WWWWWWWWWWWWWWWW", 0, nullptr, nullptr, RGB(200, 0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(tip.IsWindowVisible());
    hl::Pump();
    CRect r;
    tip.GetClientRect(&r);
    int text = 0;
    for (int x = 0; x < r.right; ++x)
        for (int y = 0; y < r.bottom; ++y) text += hl::Pixel(tip, x, y) == RGB(200, 0, 0);
    // The text stays after the tip's own paint.
    EXPECT_GT(text, 5);
    // The tip holds the mouse capture while it shows, so Hide must also give it back.
    EXPECT_EQ(CWnd::GetCapture(), &tip);
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_NE(CWnd::GetCapture(), &tip);
}
