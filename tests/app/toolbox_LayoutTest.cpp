// The tool box after its own moves and sizing at start: its visible
// controls stay apart, and the moved groups lie inside the window.
#include "SiblingOverlaps.h"
#include "toolbox_Fixture.h"

using toolboxtest::ScriptedToolBox;
using toolboxtest::ToolBoxTest;

TEST_F(ToolBoxTest, VisibleControlsDoNotOverlapOnceMoved) {
    UseDrives({Entry('E', MakeCard("card.img", toolboxtest::kCardBytes))});
    ScriptedToolBox dlg(card, settings, target);
    std::vector<std::string> overlaps;
    int visible = 0;
    RECT client{}, lowest{};
    dlg.script = [&](ScriptedToolBox& box) {
        overlaps = testsupport::SiblingOverlaps(box.GetSafeHwnd(), &visible);
        ::platform::GetClientRect(box.GetSafeHwnd(), &client);
        for (int id : {1128, 1132, 1137}) {
            RECT r;
            ::platform::GetWindowRect(::GetDlgItem(box.GetSafeHwnd(), id), &r);
            ::platform::MapWindowPoints(nullptr, box.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
            ::platform::UnionRect(&lowest, &lowest, &r);
        }
    };
    Run(dlg);
    EXPECT_GE(visible, 25);
    for (const std::string& pair : overlaps) ADD_FAILURE() << pair;
    EXPECT_LE(lowest.right, client.right);
    EXPECT_LE(lowest.bottom, client.bottom);
}
