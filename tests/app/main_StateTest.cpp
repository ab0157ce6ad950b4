// The interface states on the real buttons of the main window, after each
// transition the program makes, and the video view's menu that follows them.
#include <map>

#include "main_Fixture.h"
#include "media/engine/EngineMessages.h"
#include "platform/gui/controls/Menu.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// Per control, the states 0, 2, 3, 7, 10: '+' on, '-' off, '=' kept.
const std::map<int, std::string> kTable = {
    {32786, "+==-+"}, {1001, "--+++"}, {1002, "--+-+"}, {1003, "--+-="}, {1004, "--+-+"},
    {1095, "--+-+"},  {1096, "--+-+"}, {1112, "--+-="}, {1113, "--+-="}, {1121, "--+-="},
    {1124, "--+-+"},  {1125, "--+-+"}, {1126, "--+-+"}, {1014, "===-="}, {1033, "===-="},
    {1034, "===-="},
};

// Drives the main window through its states and compares the enabled flag of each control in
// kTable with the column for the state reached. This function turns a state into that column; 10
// and any state not listed share the last one. Snapshot records the flags before a step, and
// ExpectTable uses that record for the controls a state leaves alone. Each step therefore runs as
// snapshot, transition, Pump if the transition was posted, then comparison. ViewMenu opens the
// context menu of the video view under a script to see which items are grayed.
int Column(int state) {
    switch (state) {
    case 0: return 0;
    case 2: return 1;
    case 3: return 2;
    case 7: return 3;
    default: return 4;
    }
}

class StateTest : public MainWindowTest {
protected:
    // Has an entry for each control of kTable, which is what lets ExpectTable look up kept
    // controls with at(). Take it just before the step to be checked, as an older one describes
    // another starting point.
    std::map<int, bool> Snapshot() const {
        std::map<int, bool> on;
        for (const auto& [id, row] : kTable) on[id] = Enabled(id);
        return on;
    }
    // Every control as the table says for the window's state, the kept ones
    // as before unless the step itself sets them (`changed`: id and value).
    void ExpectTable(const std::map<int, bool>& before, const char* step, const std::map<int, bool>& changed = {}) {
        const int state = window->UiStateValue();
        for (const auto& [id, row] : kTable) {
            const char want = row[static_cast<size_t>(Column(state))];
            // '+' and '-' do not depend on the past; '=' asks for the value from `before`. An
            // entry in `changed` counts only for '=': with {1014, false} in state 3 the control
            // must be off, whatever it was, while in state 7 the '-' of its row decides.
            bool expected = want == '=' ? before.at(id) : want == '+';
            if (want == '=' && changed.count(id)) expected = changed.at(id);
            EXPECT_EQ(Enabled(id), expected) << step << ": control " << id << " in state " << state;
        }
    }
    // Grayed items of the video view's menu.
    std::map<UINT, bool> ViewMenu() {
        std::map<UINT, bool> grayed;
        // The script stands in for the user: it notes each item's gray flag and returns 0, so no
        // command is chosen.
        platform::SetPopupMenuScript([&](HMENU menu, POINT) -> UINT {
            for (int i = 0; i < GetMenuItemCount(menu); ++i)
                grayed[GetMenuItemID(menu, i)] =
                    (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
            return 0;
        });
        // Sent, not posted, so the menu has come and gone by the time the call returns and
        // `grayed` is filled.
        window->View().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
        // The script refers to the local map and must not stay installed after this function
        // returns.
        platform::SetPopupMenuScript(nullptr);
        return grayed;
    }
};

}  // namespace

// The steps build on each other: start, card ready, job running, card ready, no source, file
// ready. Controls marked '=' carry their value from one step into the next, so moving or removing
// a step changes what the later ones must expect.
TEST_F(StateTest, EveryTransitionSetsExactlyTheTableOnTheRealButtons) {
    if (!SharedFixtures().made) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixtures";
    const fs::path card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
    UseDrives({});
    Open();
    auto before = Snapshot();
    ASSERT_EQ(window->UiStateValue(), kUiStart);
    ExpectTable(before, "start without a card");
    auto menu = ViewMenu();
    EXPECT_FALSE(menu[ID_VIEW_OPEN]);
    EXPECT_TRUE(menu[ID_VIEW_PAUSE]);
    EXPECT_TRUE(menu[ID_VIEW_STOP]);
    Close();

    UseDrives({ImageDrive('E', 0, card)});
    // `before` is still the record from the window without a card. The new window has to agree
    // with it on the kept controls, so 32786 must still be on.
    Open();
    ASSERT_EQ(window->UiStateValue(), kUiCardReady);
    // The card found at start leaves the tool box off; the listing turns the lists on.
    ExpectTable(before, "card opened at start", {{1014, false}, {1033, true}, {1034, true}});
    menu = ViewMenu();
    EXPECT_FALSE(menu[ID_VIEW_PAUSE]);
    EXPECT_FALSE(menu[ID_VIEW_STOP]);
    EXPECT_FALSE(menu[ID_VIEW_SNAPSHOT]);

    before = Snapshot();
    window->SetUIState(kUiJobRunning);
    ExpectTable(before, "a card job runs");
    // Taken while the job runs, when 32786, 1014, 1033 and 1034 are off. The card-ready column
    // keeps all four, so SetUIState alone does not turn them on again.
    before = Snapshot();
    window->SetUIState(kUiCardReady);
    ExpectTable(before, "the job ended");

    before = Snapshot();
    // A posted message waits in the queue; nothing has changed until Pump delivers it.
    platform::PostMessage(window->m_hWnd, WM_SOURCE_LOST, 0, 0);
    Pump();
    ASSERT_EQ(window->UiStateValue(), kUiNoSource);
    // 32786 was left off by the job and this state's column keeps it, so it is the removal itself
    // that turns it on again.
    ExpectTable(before, "card removed", {{32786, true}, {1033, false}});
    menu = ViewMenu();
    EXPECT_TRUE(menu[ID_VIEW_PAUSE]);
    EXPECT_TRUE(menu[ID_VIEW_STOP]);

    before = Snapshot();
    window->OpenDroppedPaths({SharedFixtures().aviFile.string()});
    Pump();
    ASSERT_EQ(window->UiStateValue(), kUiFileReady);
    ExpectTable(before, "a file dropped", {{1033, true}});
    // A file source never reaches the card jobs.
    for (int id : {1003, 1112, 1113, 1121}) EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {1002, 1124}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Boxes().empty());
}

// No card is involved: WM_UI_READY leads to kUiCardReady and turns both lists on even with no
// drive present. The test needs no fixtures for that reason.
TEST_F(StateTest, BusyAndReadyMessagesSwitchStatesAndTheLists) {
    UseDrives({});
    Open();
    platform::PostMessage(window->m_hWnd, WM_UI_BUSY, 0, 0);
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_FALSE(Enabled(1033));
    EXPECT_FALSE(Enabled(1034));
    platform::PostMessage(window->m_hWnd, WM_UI_READY, 0, 0);
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_TRUE(Enabled(1033));
    EXPECT_TRUE(Enabled(1034));
}

TEST_F(StateTest, AGridThatCannotBeSizedShowsTheFrameworksOwnBox) {
    UseDrives({});
    Open();
    static_cast<GroupGridHost&>(*window).ReportOutOfMemory();
    ASSERT_EQ(Boxes().size(), 1u);
    const std::string& box = Boxes().front();
    // A recorded box is its caption, a '|' and its text. Comparing from the '|' on fixes the whole
    // text and leaves the caption open, which merely has to be non-empty.
    EXPECT_EQ(box.substr(box.find('|')), "|Out of memory.");
    EXPECT_GT(box.find('|'), 0u) << "the window's title is the caption";
}
