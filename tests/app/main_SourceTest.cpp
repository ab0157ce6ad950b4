// Opening sources in the main window: the source dialog's choices (run
// for real, driven by a timer once it is up), every failure row, dropped
// files while a card is open, and the time zone each opened card receives.
#include <functional>

#include "app/SourcegetDlg.h"
#include "app/TimeZoneHours.h"
#include "card/LangString.h"
#include "main_Fixture.h"
#include "platform/gui/controls/ComboBox.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// OpenWith starts a repeating timer and then calls OnOpen, which does not return until the source
// dialog is closed. The timer fires inside the dialog's own message loop, and DriveDialog runs the
// script as soon as the dialog is active. The script fills in fields directly but only posts its
// button clicks, so these are handled after it has returned. The script and the seen flag are
// globals because a timer callback gets no pointer to the test.
#define NEED_FIXTURES() \
    if (!SharedFixtures().made) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixtures"

// What to do in the source dialog once it is the active window.
std::function<void(HWND)> g_dialogScript;
bool g_dialogSeen = false;

// Fires every 20 ms until the active window has the dialog's apply button, which tells the source
// dialog from other windows. The timer is killed before the script starts, so the script runs
// once.
void DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND active = platform::GetActiveWindow();
    if (!active || !platform::GetDlgItem(active, CSourcegetDlg::IDC_SOURCE_APPLY)) return;
    platform::KillTimer(nullptr, id);
    g_dialogSeen = true;
    if (g_dialogScript) g_dialogScript(active);
}

// Posting keeps the clicks in order and lets the script finish first; a sent click on apply could
// close the dialog while the script is still using it.
void Click(HWND dialog, int id) {
    platform::PostMessage(dialog, platform::WM_COMMAND, MAKEWPARAM(id, platform::BN_CLICKED),
                          reinterpret_cast<LPARAM>(platform::GetDlgItem(dialog, id)));
}

class SourceTest : public MainWindowTest {
protected:
    // Runs OPEN with the script acting in the dialog.
    void OpenWith(std::function<void(HWND)> script) {
        // Script, flag and timer have to be ready before OnOpen, which blocks while the dialog is
        // up.
        g_dialogScript = std::move(script);
        g_dialogSeen = false;
        platform::SetTimer(nullptr, 0, 20, DriveDialog);
        window->OnOpen();
        Pump();
        EXPECT_TRUE(g_dialogSeen) << "the source dialog was shown";
    }
    static std::function<void(HWND)> ChooseFile(const fs::path& file) {
        // The path is captured by value, as the script runs after this function has returned. The
        // text is set at once while both clicks are still queued, so it is in place when they are
        // handled.
        return [file](HWND d) {
            Click(d, CSourcegetDlg::IDC_SOURCE_FILE);
            SetDlgItemText(d, CSourcegetDlg::IDC_SOURCE_FILE_EDIT, file.c_str());
            Click(d, CSourcegetDlg::IDC_SOURCE_APPLY);
        };
    }
    // The index is the place in the dialog's drive list, which follows the order given to
    // UseDrives.
    static std::function<void(HWND)> ChooseDisk(int index, const std::string& password = "") {
        return [index, password](HWND d) {
            platform::SendMessage(platform::GetDlgItem(d, CSourcegetDlg::IDC_SOURCE_DRIVES), platform::CB_SETCURSEL,
                                  static_cast<WPARAM>(index), 0);
            SetDlgItemText(d, CSourcegetDlg::IDC_SOURCE_PASSWORD, password.c_str());
            Click(d, CSourcegetDlg::IDC_SOURCE_APPLY);
        };
    }
    // The full form of a recorded box with text 147 as its title; the table of failures also uses
    // a form without a title.
    std::string Box(uint32_t textId) const { return LoadLangString(147) + "|" + LoadLangString(textId); }
};

}  // namespace

TEST_F(SourceTest, CancellingTheDialogLeavesThePreviousSourceClosed) {
    NEED_FIXTURES();
    const fs::path card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
    UseDrives({ImageDrive('E', 0, card)});
    Open();
    ASSERT_EQ(window->List().GetItemCount(), 3);
    // OPEN closes the current card before it shows the dialog, so cancelling does not bring the
    // three groups back.
    OpenWith([](HWND d) { Click(d, IDCANCEL); });
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_EQ(window->Records().ClipCount(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SourceTest, AFileAndAFolderOpenAsFileSources) {
    NEED_FIXTURES();
    UseDrives({});
    Open();
    OpenWith(ChooseFile(SharedFixtures().aviFile));
    EXPECT_EQ(window->UiStateValue(), kUiFileReady);
    EXPECT_EQ(window->Records().ClipCount(), 1);
    EXPECT_TRUE(window->Paused());

    // Both clicks on IDC_SOURCE_PATH are only queued, so the folder's text is already set when the
    // first of them is handled.
    OpenWith([](HWND d) {
        Click(d, CSourcegetDlg::IDC_SOURCE_PATH);
        SetDlgItemText(d, CSourcegetDlg::IDC_SOURCE_PATH_EDIT, SharedFixtures().folder.c_str());
        Click(d, CSourcegetDlg::IDC_SOURCE_PATH);
        Click(d, CSourcegetDlg::IDC_SOURCE_APPLY);
    });
    EXPECT_EQ(window->UiStateValue(), kUiFileReady);
    EXPECT_EQ(window->Records().ClipCount(), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SourceTest, DroppingFilesWhileACardIsOpenPlaysThemAsAList) {
    NEED_FIXTURES();
    const fs::path card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
    UseDrives({ImageDrive('E', 0, card)});
    Open();
    ASSERT_EQ(window->SourceKindValue(), 'C');
    ASSERT_EQ(window->Records().ClipCount(), 3);
    // Dropped paths go past the dialog, so no script or timer is needed. The source kind changes
    // from 'C', the card, to 'L', the list.
    window->OpenDroppedPaths({(SharedFixtures().folder / "c0.avi").string(), (SharedFixtures().folder / "c1.avi").string()});
    Pump();
    EXPECT_EQ(window->SourceKindValue(), 'L');
    EXPECT_EQ(window->UiStateValue(), kUiFileReady);
    EXPECT_EQ(window->Records().ClipCount(), 2);
    EXPECT_TRUE(Boxes().empty()) << "no dialog and no message";
}

TEST_F(SourceTest, EachFailedOpenSaysWhatTheTableSaysAndEndsWithoutSource) {
    NEED_FIXTURES();
    const fs::path empty = CopyCard(dir, SharedFixtures().noRecordings, "empty.img");
    const fs::path locked = CopyCard(dir, SharedFixtures().locked, "locked.img");
    const fs::path notACard = dir / "plain.img";
    testsupport::WriteFile(notACard, std::vector<uint8_t>(1 << 20, 0));
    // Extends 1 MiB of zeros to 4613734 sectors, 2362231808 bytes. That is more than a 32-bit int
    // holds, hence the ull; the added part reads as zeros.
    fs::resize_file(notACard, 4613734ull * 512);
    // The form of the expected box selects the check: empty asks only that one text stays away, a
    // leading bar compares the text without its title, and anything else compares the whole entry.
    const struct {
        const char* what;
        std::function<void(HWND)> script;
        std::string box;
    } cases[] = {
        {"file not found", ChooseFile(dir / "missing.avi"), "|" + LoadLangString(355)},
        {"no recordings", ChooseDisk(0), Box(302)},
        {"wrong password", ChooseDisk(1, "9999"), "|" + LoadLangString(321)},
        {"not a recorder card", ChooseDisk(2), ""},
    };
    // The order has to match the indices in the table: 0 without recordings, 1 locked, 2 not a
    // card.
    UseDrives({ImageDrive('E', 0, empty), ImageDrive('F', 1, locked), ImageDrive('G', 2, notACard)});
    Open();
    for (const auto& c : cases) {
        // Boxes pile up over the cases, so each one is judged by what it adds to this count.
        const size_t before = Boxes().size();
        OpenWith(c.script);
        EXPECT_NE(window->UiStateValue(), kUiCardReady) << c.what;
        EXPECT_EQ(window->List().GetItemCount(), 0) << c.what;
        if (c.box.empty()) {
            // Never the claim that the card is not formatted for a card it could not read.
            for (size_t i = before; i < Boxes().size(); ++i)
                EXPECT_EQ(Boxes()[i].find(LoadLangString(301)), std::string::npos) << c.what << ": " << Boxes()[i];
            continue;
        }
        // Exactly one new box; this also makes sure that back() below is the box of this case.
        ASSERT_EQ(Boxes().size(), before + 1) << c.what;
        const std::string& shown = Boxes().back();
        if (c.box[0] == '|') {   // a box of the program's title: its text only
            // Cuts off the title but keeps the bar: "Title|text" becomes "|text", the form used in
            // the table.
            EXPECT_EQ(shown.substr(shown.find('|')), c.box) << c.what;
        } else {
            EXPECT_EQ(shown, c.box) << c.what;
        }
    }
}

TEST_F(SourceTest, EveryOpenedCardGetsTheTimeZoneReadBackFromItsSettingsSector) {
    NEED_FIXTURES();
    // POSIX zone strings count hours west of UTC as positive, so "IST-5:30" lies east and gives 5.
    // The half hour is cut towards zero: "NST3:30" is -3.5 hours and is stored as -3, not -4.
    const struct { const char* tz; int hours; } zones[] = {{"IST-5:30", 5}, {"NST3:30", -3}, {"JST-9", 9}};
    for (const auto& z : zones) {
        // Set before the window opens so that it holds for the whole pass.
        testsupport::ScopedTimeZone tz(z.tz);
        // The zone is part of the name, so each pass gets fresh copies and cannot read a value
        // left by an earlier one.
        const fs::path card = CopyCard(dir, SharedFixtures().threeGroups, std::string("card") + z.tz + ".img");
        const fs::path empty = CopyCard(dir, SharedFixtures().noRecordings, std::string("empty") + z.tz + ".img");
        UseDrives({ImageDrive('E', 0, card), ImageDrive('F', 1, empty)});
        Open();
        OpenWith(ChooseDisk(1));   // no recordings: still written
        // The manifest of the three-group card serves for this image too, which relies on both
        // having their settings sector at the same address.
        EXPECT_EQ(StoredTimeZone(empty, SharedFixtures().threeGroupsManifest), z.hours) << z.tz;
        OpenWith(ChooseDisk(0));
        EXPECT_EQ(window->UiStateValue(), kUiCardReady) << z.tz;
        Close();
        EXPECT_EQ(StoredTimeZone(card, SharedFixtures().threeGroupsManifest), z.hours) << z.tz;
    }
}
