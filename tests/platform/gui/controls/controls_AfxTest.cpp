/*
 * Runs a framework-style dialog made from template 9000, once modally and once as a modeless
 * window. Opening it binds the list and combo members to their controls, fills them and, if asked,
 * posts a click on OK. The data exchange in DoDataExchange serves both ways: members to controls
 * on opening, controls to members on OK. The modeless test then uses the bound members directly
 * and goes on to menu wrappers.
 */
#include "controls_Fixture.h"

#include "platform/gui/controls/AfxControls.h"
#include "platform/gui/dialogs/AfxDialog.h"
#include "platform/gui/dialogs/DialogResources.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

class DemoDialog : public CDialog {
public:
    explicit DemoDialog(CWnd* parent) : CDialog(9000, parent) {}
    BOOL OnInitDialog() override {
        // Must come first: m_list and m_combo get their controls only through DoDataExchange, and
        // the lines below already use them.
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "Start", LVCFMT_LEFT, 80);
        m_list.InsertItem(0, "12:00:00");
        m_combo.AddString("NTSC");
        m_combo.AddString("PAL");
        m_combo.SetCurSel(1);
        // Replaces the "initial" text in the control only; the member changes when OK reads the
        // controls back.
        SetDlgItemText(m_hWnd, 1004, "1234");
        ++inits;
        // Posted, not sent, so the click is handled after this method has returned and the dialog
        // is fully set up.
        if (autoOk) ::platform::PostMessage(GetDlgItem(IDOK)->m_hWnd, BM_CLICK, 0, 0);
        return TRUE;
    }
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1006, m_list);
        DDX_Control(dx, 1005, m_combo);
        DDX_Text(dx, 1004, password);
        DDX_Check(dx, 1001, check);
    }
    CListCtrl m_list;
    CComboBox m_combo;
    std::string password = "initial";
    int check = 1;
    int inits = 0;
    int oks = 0;
    bool autoOk = true;
};

}  // namespace

TEST_F(ControlTest, FrameworkDialogRunsModallyWithDataExchange) {
    RegisterCompiledTemplates();
    DemoDialog dialog(CWnd::FromHandle(m_parent));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_EQ(dialog.password, "1234") << "read back by UpdateData on OK";
    EXPECT_EQ(dialog.check, 1) << "set on open, read back unchanged";
}

TEST_F(ControlTest, FrameworkControlsWrapTheirMessages) {
    RegisterCompiledTemplates();
    DemoDialog dialog(CWnd::FromHandle(m_parent));
    // With the click on OK posted, the dialog could close itself while the test is still using it.
    dialog.autoOk = false;
    ASSERT_TRUE(dialog.Create(9000, CWnd::FromHandle(m_parent)));
    EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
    EXPECT_EQ(dialog.m_list.GetItemText(0, 0), "12:00:00");
    dialog.m_list.SetItemText(0, 1, "x");
    dialog.m_list.SetItemData(0, 77);
    EXPECT_EQ(dialog.m_list.GetItemData(0), 77u);
    dialog.m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    dialog.m_list.SetCheck(0, TRUE);
    EXPECT_TRUE(dialog.m_list.GetCheck(0));
    ASSERT_NE(dialog.m_list.GetHeaderCtrl(), nullptr);
    EXPECT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 1);
    std::string text;
    dialog.m_combo.GetLBText(dialog.m_combo.GetCurSel(), text);
    EXPECT_EQ(text, "PAL");
    // The search starts at the first item for -1 and ignores case, so "ntsc" finds "NTSC" at 0.
    EXPECT_EQ(dialog.m_combo.FindStringExact(-1, "ntsc"), 0);

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 5, "Five");
    // Detach gives up the handle because the parent menu now owns the submenu; otherwise the
    // destructor of sub would destroy it as well.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Sub");
    CMenu* temp = menu.GetSubMenu(0);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetMenuItemID(0), 5u);
    EXPECT_EQ(menu.GetSubMenu(0), temp) << "one temporary object per menu";
    dialog.DestroyWindow();
}
