// The button tips, in the interface language.

#include "platform/gui/controls/ToolTip.h"
#include "layout_Fixture.h"

using namespace layouttest;

namespace {

// Reads back the tip held for one tool window. The tool is addressed by its parent and by its own
// handle in uId, and the zeroed buffer makes an unanswered request come back as an empty string.
std::string TipText(CToolTipCtrl& tips, HWND tool) {
    char buf[128] = {};
    TOOLINFO ti{};
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = GetAncestorParent(tool);
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = buf;
    tips.SendMessage(TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&ti));
    return buf;
}

}  // namespace

TEST_F(LayoutTest, NineteenTipsInTheInterfaceLanguage) {
    Start(1280, 1024, 2);
    ASSERT_EQ(tips->GetToolCount(), 19);
    EXPECT_EQ(TipText(*tips, Child(1002)), "Pause");
    EXPECT_EQ(TipText(*tips, Child(1121)), "Repair Video");
    EXPECT_EQ(TipText(*tips, Child(1125)), "Rotation 180\u00b0");
    EXPECT_EQ(TipText(*tips, Child(1124)), "KML");

    owner.language = "de";
    // The language changes after the tips exist, so the reload has to replace them; an unchanged
    // count of 19 shows none was added twice.
    layout.ReloadToolTips();
    EXPECT_EQ(tips->GetToolCount(), 19);
    EXPECT_EQ(TipText(*tips, Child(1002)), "de:107");
    EXPECT_EQ(TipText(*tips, Child(1116)), "de:32796");
    EXPECT_EQ(TipText(*tips, Child(1125)), "de:148 180\u00b0");
    EXPECT_EQ(TipText(*tips, Child(1124)), "KML");  // not translated
}
