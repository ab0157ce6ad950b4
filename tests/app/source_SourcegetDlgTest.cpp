// The source selection dialog, headless: the drive list from the drive
// table, the card choice with its password, the file and folder choices
// through scripted choosers and what each hands to the main window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SourcegetDlg.h"
#include "app/ToolBoxLanguages.h"
#include "fit_LabelFit.h"
#include "card/LangString.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/headless/Headless.h"
#include "source_SourceCards.h"

using sourcetest::kCardPassword;
using sourcetest::RecordingPlayer;
using sourcetest::SourceCards;

namespace {

// Posted like the script's other input, so a probe is handled only after the clicks and commands
// queued before it.
constexpr UINT kProbe = ::platform::WM_APP + 1;

// What the dialog shows at one moment.
struct Look {
    std::string caption, diskText, fileText, pathText, applyText, passwordLabel;
    std::vector<std::string> drives;
    // GetCurSel reports an empty selection as -1, so -2 marks a look that was never taken.
    int selected = -2;
    bool passwordEnabled = false;
    std::string fileEdit, pathEdit;
    bool disk = false, file = false, path = false;
    char kind = 0;
};

// Runs a script of posted input once the dialog is up; every probe in the
// script records the look at that point.
class ScriptedSource : public CSourcegetDlg {
public:
    using CSourcegetDlg::CSourcegetDlg;

    // The first look is taken after the base class has filled the controls and before the script
    // runs. The script is called right here but mostly posts messages, which the modal loop
    // handles once this method has returned. The cancel is queued behind all of them, so it
    // decides the result only when nothing earlier has ended the dialog.
    BOOL OnInitDialog() override {
        const BOOL result = CSourcegetDlg::OnInitDialog();
        initial = Take();
        if (script) script(*this);
        // Whatever the script did, the dialog ends (Esc stores nothing).
        Command(IDCANCEL, ::platform::BN_CLICKED);
        return result;
    }
    void Click(int id) { ::platform::PostMessage(::GetDlgItem(m_hWnd, id), ::platform::BM_CLICK, 0, 0); }
    void Command(int id, UINT code) {
        ::platform::PostMessage(m_hWnd, ::platform::WM_COMMAND, MAKEWPARAM(id, code),
                                reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
    }
    // CB_SETCURSEL changes the selection without notifying the parent, unlike a user's choice. The
    // CBN_SELCHANGE is therefore posted separately, and after it, so that the dialog's handler
    // already sees the new index.
    void ChooseDrive(int index) {
        ::platform::PostMessage(::GetDlgItem(m_hWnd, IDC_SOURCE_DRIVES), ::platform::CB_SETCURSEL,
                                static_cast<WPARAM>(index), 0);
        Command(IDC_SOURCE_DRIVES, ::platform::CBN_SELCHANGE);
    }
    // Sets the text at once instead of posting it. The text is in place before any posted click is
    // handled, wherever the call stands in the script.
    void Type(int id, const std::string& text) { SetDlgItemText(m_hWnd, id, text.c_str()); }
    void Probe() { ::platform::PostMessage(m_hWnd, kProbe, 0, 0); }
    void Close() { ::platform::PostMessage(m_hWnd, ::platform::WM_CLOSE, 0, 0); }

    std::function<void(ScriptedSource&)> script;
    Look initial;
    std::vector<Look> probes;

protected:
    // Runs in queue order and leaves the dialog open. A test that expects a probe after an Apply
    // click thereby also proves that the click did not end the dialog.
    LRESULT OnProbe(WPARAM, LPARAM) {
        probes.push_back(Take());
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const { return ::platform::IsDlgButtonChecked(m_hWnd, id) == ::platform::BST_CHECKED; }
    // Reads the live controls and the dialog's own m_chKind together. The two can differ: FILE may
    // be checked while the kind is already 'L'.
    Look Take() {
        Look look;
        look.caption = GetWindowTextString(m_hWnd);
        look.diskText = GetDlgItemTextString(m_hWnd, IDC_SOURCE_DISK);
        look.fileText = GetDlgItemTextString(m_hWnd, IDC_SOURCE_FILE);
        look.pathText = GetDlgItemTextString(m_hWnd, IDC_SOURCE_PATH);
        look.applyText = GetDlgItemTextString(m_hWnd, IDC_SOURCE_APPLY);
        HWND password = ::GetDlgItem(m_hWnd, IDC_SOURCE_PASSWORD);
        // The label has no id of its own here; it is found as the window that follows the password
        // edit in z-order. A control placed between the two in the template would be read instead.
        look.passwordLabel = GetWindowTextString(::platform::GetWindow(password, ::platform::GW_HWNDNEXT));
        look.passwordEnabled = ::platform::IsWindowEnabled(password);
        for (int i = 0; i < m_comboDrive.GetCount(); ++i) {
            std::string text;
            m_comboDrive.GetLBText(i, text);
            look.drives.push_back(text);
        }
        look.selected = m_comboDrive.GetCurSel();
        look.fileEdit = GetDlgItemTextString(m_hWnd, IDC_SOURCE_FILE_EDIT);
        look.pathEdit = GetDlgItemTextString(m_hWnd, IDC_SOURCE_PATH_EDIT);
        look.disk = Checked(IDC_SOURCE_DISK);
        look.file = Checked(IDC_SOURCE_FILE);
        look.path = Checked(IDC_SOURCE_PATH);
        look.kind = m_chKind;
        return look;
    }
};

BEGIN_MESSAGE_MAP(ScriptedSource, CSourcegetDlg)
    ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()

STRUCT_SOURCE Source(const char* name) {
    STRUCT_SOURCE s;
    SetFixedText(s.name, name);
    return s;
}

std::vector<std::string> Names(const std::vector<STRUCT_SOURCE>& sources) {
    std::vector<std::string> names;
    for (const STRUCT_SOURCE& s : sources) names.emplace_back(s.name);
    return names;
}

// Each test gets a headless session, four listed drives and recorders for message boxes and
// choosers. Tests build a ScriptedSource on these members, run it, then compare its looks with
// what reached target, chosen, player and settings.
class SourceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs on images that were not
        // made.
        ASSERT_TRUE(cards.made);
        platform::RegisterCompiledTemplates();
        SetUiLanguage(kEnglishLanguage);
        // A: is never offered, nor a fixed disk; the numbers are the drives' own.
        cards.Use({testsupport::ImageDrive('A', 1, cards.openCard), testsupport::ImageDrive('E', 7, cards.openCard),
                   testsupport::ImageDrive('F', 9, cards.lockedCard), testsupport::ImageDrive('G', 2, cards.openCard, false)});
        // Answers each box with IDOK, so the modal run never waits for a user, and keeps the
        // request for the test to examine.
        platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return platform::IDOK;
        });
        // Returning false stands for a cancelled chooser. Otherwise the list is replaced by
        // exactly one path, the current value of answer, which is read at call time and so can be
        // set after SetUp.
        platform::SetChooserHandler([this](const platform::ChooserRequest& r, std::vector<std::string>* paths) {
            choosers.push_back(r);
            if (answer.empty()) return false;
            paths->assign(1, answer);
            return true;
        });
    }
    // Both handlers capture this, so they must be taken out before the fixture is destroyed.
    void TearDown() override {
        platform::SetMessageBoxScript(nullptr);
        platform::SetChooserHandler(nullptr);
    }

    INT_PTR Run(ScriptedSource& dlg) { return dlg.DoModal(); }

    // Members are built in this order and destroyed in reverse, so the session outlives everything
    // below it. Likewise dir must stay above settings, whose path is made from it.
    platform::headless::Session session;
    SourceCards cards;
    testsupport::TempDir dir;
    CSettingsFile settings{(dir / "Default_Folder.ini").string()};
    RecordingPlayer player;
    SourceTarget target;
    driver chosen;
    std::vector<platform::MessageBoxRequest> boxes;
    std::vector<platform::ChooserRequest> choosers;
    std::string answer;   // the chooser's answer; empty: cancelled
};

}  // namespace

TEST_F(SourceDialogTest, ListsTheRemovableDrivesButA) {
    CSourcegetDlg unshown(&chosen, target, player, settings);
    EXPECT_TRUE(unshown.ListDrives());
    std::vector<std::string> roots;
    // Of the four drives from SetUp only E: and F: remain. A: and the G: entry made with false are
    // missing from both m_arDrives and m_arAllDrives.
    for (const driver& d : unshown.m_arDrives) {
        EXPECT_EQ(d.flag, 1);
        roots.emplace_back(d.path);
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"E:\\", "F:\\"}));
    EXPECT_EQ(unshown.m_arAllDrives.size(), 2u);
    // A second listing starts afresh.
    cards.Use({testsupport::ImageDrive('K', 3, cards.openCard)});
    unshown.ListDrives();
    ASSERT_EQ(unshown.m_arDrives.size(), 1u);
    EXPECT_STREQ(unshown.m_arDrives[0].path, "K:\\");
}

TEST_F(SourceDialogTest, ReadsTheDeviceNumberOfAListedDrive) {
    CSourcegetDlg unshown(&chosen, target, player, settings);
    int device = -1, partition = -1;
    // The numbers 9 and 7 are those SetUp gave to F: and E:, not positions in the list. The lookup
    // also takes a lower-case letter.
    EXPECT_TRUE(unshown.GetDriveDeviceNumber('F', &device, &partition));
    EXPECT_EQ(device, 9);
    EXPECT_TRUE(unshown.GetDriveDeviceNumber('e', &device, &partition));
    EXPECT_EQ(device, 7);
    // 42 belongs to no drive in the table, so finding it again shows that a failed lookup leaves
    // both outputs untouched.
    device = partition = 42;
    EXPECT_FALSE(unshown.GetDriveDeviceNumber('Z', &device, &partition));
    EXPECT_EQ(device, 42);
    EXPECT_EQ(partition, 42);
}

TEST_F(SourceDialogTest, ShowsItsTextsAndTheStoredFolder) {
    // The stored folder only fills the path edit; DISK stays checked and the kind stays 'C'.
    ASSERT_TRUE(settings.WriteText("FolderPath", "Path", "/backup/"));
    ScriptedSource dlg(&chosen, target, player, settings);
    EXPECT_EQ(Run(dlg), IDCANCEL);
    const Look& look = dlg.initial;
    EXPECT_EQ(look.caption, "Open");
    EXPECT_EQ(look.diskText, "DISK");
    EXPECT_EQ(look.fileText, "FILE");
    EXPECT_EQ(look.pathText, "PATH");
    EXPECT_EQ(look.applyText, "Open");
    EXPECT_EQ(look.passwordLabel, "Password:");
    EXPECT_EQ(look.drives, (std::vector<std::string>{"E:\\", "F:\\"}));
    EXPECT_TRUE(look.disk);
    EXPECT_FALSE(look.file || look.path);
    EXPECT_EQ(look.kind, 'C');
    EXPECT_EQ(look.pathEdit, "/backup/");
    // Esc stores nothing.
    EXPECT_TRUE(target.selection.sources.empty());
    EXPECT_EQ(target.sourceKind, 0);
}

TEST_F(SourceDialogTest, PreselectsTheLastChosenDrive) {
    // The list holds E: at 0 and F: at 1, so a last source of "F:\\" gives 1. A name without a
    // match falls back to 0, and "f:\\" is such a name because the comparison heeds letter case.
    const struct {
        std::vector<const char*> last;
        int selected;
    } cases[] = {{{}, 0}, {{"F:\\"}, 1}, {{"E:\\", "F:\\"}, 0}, {{"Q:\\"}, 0}, {{"f:\\"}, 0}};
    for (const auto& c : cases) {
        // target is shared by all passes, so the names of the previous case have to go first.
        target.selection.sources.clear();
        for (const char* name : c.last) target.selection.sources.push_back(Source(name));
        ScriptedSource dlg(&chosen, target, player, settings);
        Run(dlg);
        EXPECT_EQ(dlg.initial.selected, c.selected) << c.last.size();
    }
}

TEST_F(SourceDialogTest, PasswordEditFollowsTheAskFlag) {
    for (bool ask : {false, true}) {
        target.askPassword = ask;
        ScriptedSource dlg(&chosen, target, player, settings);
        Run(dlg);
        EXPECT_EQ(dlg.initial.passwordEnabled, ask);
    }
}

TEST_F(SourceDialogTest, OpensTheChosenCardWithThePassword) {
    target.askPassword = true;
    target.controllerCount = 3;
    // E: is preselected by this last source, so the F: expected below can only come from the
    // script's choice. The count of 3 and the status are set to show which old values survive.
    target.selection.sources = {Source("E:\\")};
    target.selection.status = "Working";
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.ChooseDrive(1);
        d.Type(CSourcegetDlg::IDC_SOURCE_PASSWORD, kCardPassword);
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
    };
    EXPECT_EQ(Run(dlg), IDOK);
    EXPECT_EQ(target.sourceKind, 'C');
    EXPECT_EQ(chosen.flag, 1);
    EXPECT_STREQ(chosen.path, "F:\\");
    // The volume path takes the drive letter and colon without the trailing backslash: "F:\\"
    // becomes "\\\\.\\F:".
    EXPECT_EQ(target.volumePath, "\\\\.\\F:");
    EXPECT_EQ(player.stoppedSlots, (std::vector<int>{0}));
    EXPECT_EQ(player.controllers, (std::vector<int>{0}));
    // The source address carries the drive's device number, 9 for F:, and not its list index 1.
    // The leading "0:" is the slot added by RecordingPlayer.
    EXPECT_EQ(player.opened, (std::vector<std::string>{"0:car2://9"}));
    // The old count of 3 is replaced by the number of controllers opened now, not added to.
    EXPECT_EQ(target.controllerCount, 1);
    EXPECT_EQ(Names(target.selection.sources), (std::vector<std::string>{"F:\\"}));
    EXPECT_EQ(target.selection.status, "Working");
    // The password the user typed is what the card accepts.
    EXPECT_EQ(target.selection.password, kCardPassword);
    // Feeds the stored name and password back to the card itself: 0 means accepted, while the
    // empty password gets -4 from the same card.
    EXPECT_EQ(player.CheckPassword(target.selection.sources[0].name, target.selection.password), 0);
    EXPECT_EQ(player.CheckPassword(target.selection.sources[0].name, ""), -4);
}

TEST_F(SourceDialogTest, OpensOnAnExistingControllerAndCountsOnlyOpenedOnes) {
    player.controllers = {0};
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) { d.Click(CSourcegetDlg::IDC_SOURCE_APPLY); };
    EXPECT_EQ(Run(dlg), IDOK);
    // CreateController would have appended a second 0, so a single entry shows that the existing
    // controller was reused.
    EXPECT_EQ(player.controllers, (std::vector<int>{0}));
    EXPECT_EQ(player.opened, (std::vector<std::string>{"0:car2://7"}));
    EXPECT_EQ(target.controllerCount, 1);

    // No controller can be made: nothing is opened, the drive is still the last source.
    RecordingPlayer none;
    // CreateController now returns false and HasController finds nothing, so OpenSource must not
    // be reached. The dialog still ends with IDOK and records E:, but the count stays 0.
    none.canCreate = false;
    SourceTarget other;
    ScriptedSource again(&chosen, other, none, settings);
    again.script = [](ScriptedSource& d) { d.Click(CSourcegetDlg::IDC_SOURCE_APPLY); };
    EXPECT_EQ(Run(again), IDOK);
    EXPECT_TRUE(none.opened.empty());
    EXPECT_EQ(other.controllerCount, 0);
    EXPECT_EQ(Names(other.selection.sources), (std::vector<std::string>{"E:\\"}));
}

TEST_F(SourceDialogTest, NoDriveAsksToSelectOneAndStaysOpen) {
    cards.Use({});
    target.selection.sources = {Source("E:\\")};
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
        d.Probe();
    };
    // IDCANCEL comes from the cancel queued behind the script, since Apply without a drive does
    // not end the dialog.
    EXPECT_EQ(Run(dlg), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select the disk.");
    // The type also holds the button bits, so the mask leaves just the icon for the comparison.
    EXPECT_EQ(boxes[0].type & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
    EXPECT_EQ(dlg.probes.size(), 1u);   // still open after the box
    EXPECT_TRUE(player.stoppedSlots.empty());
    EXPECT_EQ(Names(target.selection.sources), (std::vector<std::string>{"E:\\"}));
    EXPECT_EQ(target.sourceKind, 0);
}

TEST_F(SourceDialogTest, UnreadableDriveEndsWithoutOpening) {
    // Nothing creates gone.img, so the drive is listed but its card cannot be opened.
    cards.Use({testsupport::ImageDrive('E', 7, dir / "gone.img")});
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) { d.Click(CSourcegetDlg::IDC_SOURCE_APPLY); };
    EXPECT_EQ(Run(dlg), IDOK);
    // The kind and the chosen drive are already set when the card fails to open. The last sources
    // and the volume path are not, and the player is never asked to open anything.
    EXPECT_EQ(target.sourceKind, 'C');
    EXPECT_STREQ(chosen.path, "E:\\");
    EXPECT_TRUE(player.opened.empty());
    EXPECT_TRUE(target.selection.sources.empty());
    EXPECT_TRUE(target.volumePath.empty());
}

TEST_F(SourceDialogTest, ChosenFileOpensAsAListOfOne) {
    const auto file = dir / "clip.avi";
    // The four bytes need not form a playable clip; the test only follows the path from the
    // chooser into target.
    testsupport::WriteFile(file, {'R', 'I', 'F', 'F'});
    answer = file.string();
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_FILE_BROWSE);
        d.Probe();
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
    };
    EXPECT_EQ(Run(dlg), IDOK);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].kind, platform::ChooserRequest::OpenFile);
    EXPECT_TRUE(choosers[0].mustExist);
    ASSERT_EQ(choosers[0].filters.size(), 1u);
    EXPECT_EQ(choosers[0].filters[0].patterns, "*.avi");
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_EQ(dlg.probes[0].fileEdit, file.string());
    EXPECT_TRUE(dlg.probes[0].file);
    EXPECT_FALSE(dlg.probes[0].disk || dlg.probes[0].path);
    // A browsed file ends as kind 'L' with a list of one path, whereas checking FILE alone gives
    // 'F', as a later test shows.
    EXPECT_EQ(target.sourceKind, 'L');
    EXPECT_EQ(target.sourcePath, file.string());
    EXPECT_EQ(target.sourcePaths, (std::vector<std::string>{file.string()}));
    EXPECT_TRUE(player.stoppedSlots.empty());
}

// The first Apply finds no file and leaves the dialog open. By the probe the kind is 'L' although
// FILE is still checked, and the second Apply then takes the stored folder.
TEST_F(SourceDialogTest, EmptyFileStaysOpenThenTheFolderOpens) {
    ASSERT_TRUE(settings.WriteText("FolderPath", "Path", "/videos/"));
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_FILE_BROWSE);   // cancelled: FILE all the same
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
        d.Probe();
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
    };
    EXPECT_EQ(Run(dlg), IDOK);
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_TRUE(dlg.probes[0].file);
    EXPECT_EQ(dlg.probes[0].kind, 'L');
    EXPECT_EQ(target.sourceKind, 'L');
    EXPECT_EQ(target.folderPath, "/videos/");
    EXPECT_EQ(target.sourcePaths, (std::vector<std::string>{"/videos/"}));
    EXPECT_TRUE(target.sourcePath.empty());
}

// The choice is stored with a trailing "/" in both passes. Without an earlier folder the dialog
// stays on DISK with kind 'C'; with "/old/" stored it moves to PATH and kind 'L'.
TEST_F(SourceDialogTest, FolderChoiceIsStoredAndSelectsPathOnlyWhenOneWasStored) {
    const auto folder = dir / "backup";
    std::filesystem::create_directory(folder);
    answer = folder.string();
    for (bool stored : {false, true}) {
        if (stored) {
            // The first pass has already stored its choice, so this write also replaces that value
            // with one that differs from the new answer.
            ASSERT_TRUE(settings.WriteText("FolderPath", "Path", "/old/"));
        }
        // A new target each pass starts with folderChosen false, so the flag seen below was set by
        // this run.
        SourceTarget fresh;
        ScriptedSource dlg(&chosen, fresh, player, settings);
        dlg.script = [](ScriptedSource& d) {
            d.Click(CSourcegetDlg::IDC_SOURCE_PATH_BROWSE);
            d.Probe();
        };
        Run(dlg);
        ASSERT_EQ(dlg.probes.size(), 1u);
        const Look& look = dlg.probes[0];
        EXPECT_EQ(look.pathEdit, folder.string() + "/") << stored;
        EXPECT_EQ(settings.StoredFolder(), folder.string() + "/");
        EXPECT_TRUE(fresh.folderChosen);
        EXPECT_EQ(look.path, stored);
        EXPECT_EQ(look.disk, !stored);
        EXPECT_EQ(look.kind, stored ? 'L' : 'C');
        // choosers grows over both passes, so back() is the request of the current one.
        EXPECT_EQ(choosers.back().kind, platform::ChooserRequest::Folder);
        EXPECT_EQ(choosers.back().title, "Select the backup folder");
        EXPECT_FALSE(choosers.back().allowNewFolder);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SourceDialogTest, CancelledFolderChoiceChangesNothing) {
    // answer is left empty, so the chooser handler reports a cancel. The old folder must survive
    // in the edit and in the settings alike.
    ASSERT_TRUE(settings.WriteText("FolderPath", "Path", "/old/"));
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_PATH_BROWSE);
        d.Probe();
    };
    Run(dlg);
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_TRUE(dlg.probes[0].disk);
    EXPECT_EQ(dlg.probes[0].kind, 'C');
    EXPECT_EQ(dlg.probes[0].pathEdit, "/old/");
    EXPECT_FALSE(target.folderChosen);
    EXPECT_EQ(settings.StoredFolder(), "/old/");
}

TEST_F(SourceDialogTest, FolderThatCannotBeStoredIsNotShown) {
    // The settings file lies under a plain file: it can be neither read nor written.
    testsupport::WriteFile(dir / "plain", {'x'});
    CSettingsFile locked((dir / "plain" / "Default_Folder.ini").string());
    // An existing folder makes the chooser succeed, which leaves the write to the settings file as
    // the step that fails.
    answer = dir.path().string();
    ScriptedSource dlg(&chosen, target, player, locked);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_PATH_BROWSE);
        d.Probe();
    };
    Run(dlg);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Setting failed. Please make sure your SD Card is UNLocked !!");
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_EQ(dlg.probes[0].pathEdit, "");
    EXPECT_TRUE(dlg.probes[0].disk);
}

TEST_F(SourceDialogTest, ChoosingADriveAfterFileGoesBackToDisk) {
    answer.clear();
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.Click(CSourcegetDlg::IDC_SOURCE_FILE);
        d.Probe();
        d.ChooseDrive(1);
        d.Probe();
        d.Click(CSourcegetDlg::IDC_SOURCE_APPLY);
    };
    EXPECT_EQ(Run(dlg), IDOK);
    ASSERT_EQ(dlg.probes.size(), 2u);
    // FILE checked by its own button gives 'F'. The drive choice that follows must reset both the
    // button and the kind, or Apply would look for a file instead of opening F:.
    EXPECT_EQ(dlg.probes[0].kind, 'F');
    EXPECT_TRUE(dlg.probes[0].file);
    EXPECT_EQ(dlg.probes[1].kind, 'C');
    EXPECT_TRUE(dlg.probes[1].disk);
    EXPECT_FALSE(dlg.probes[1].file || dlg.probes[1].path);
    EXPECT_EQ(target.sourceKind, 'C');
    EXPECT_STREQ(chosen.path, "F:\\");
}

TEST_F(SourceDialogTest, CloseBoxStoresTheShownDrive) {
    target.selection.sources = {Source("E:\\"), Source("F:\\")};
    ScriptedSource dlg(&chosen, target, player, settings);
    dlg.script = [](ScriptedSource& d) {
        d.ChooseDrive(1);
        d.Close();
    };
    // Unlike Esc, the close box replaces the last sources, here two names by the one drive shown.
    // It still returns IDCANCEL and leaves the source kind and the player alone.
    EXPECT_EQ(Run(dlg), IDCANCEL);
    EXPECT_EQ(Names(target.selection.sources), (std::vector<std::string>{"F:\\"}));
    EXPECT_EQ(target.sourceKind, 0);
    EXPECT_TRUE(player.opened.empty());
}

TEST(SourceRecords, FixedTextsAreCutAndTerminated) {
    STRUCT_SOURCE s;
    // The field has 256 bytes, so 300 characters are cut to 255 to leave room for the NUL.
    SetFixedText(s.name, std::string(300, 'x'));
    EXPECT_EQ(std::string(s.name).size(), 255u);
    driver d;
    SetFixedText(d.path, "E:\\");
    EXPECT_STREQ(d.path, "E:\\");
    // A field filled to the end without its NUL reads no further.
    for (char& c : s.name) c = 'y';
    // With no NUL in the field, the array's size is the bound, which gives all 256 characters.
    EXPECT_EQ(FixedText(s.name), std::string(256, 'y'));
}

TEST_F(SourceDialogTest, EveryLanguageFitsItsTexts) {
    for (const LanguageEntry& row : ToolBoxLanguageTable) {
        // The language has to be set before the dialog is built, since its texts are loaded from
        // the current one. LoadLangString below then reads the same language for the comparison.
        SetUiLanguage(row.language);
        std::vector<fittest::Misfit> misfits;
        ScriptedSource dlg(&chosen, target, player, settings);
        // Measured inside the script because the window exists only while Run is active; misfits
        // is captured by reference to carry the result out.
        dlg.script = [&](ScriptedSource& d) { misfits = fittest::TextsThatDoNotFit(d.m_hWnd); };
        Run(dlg);
        EXPECT_EQ(dlg.initial.diskText, LoadLangString(402)) << row.language;
        EXPECT_EQ(dlg.initial.passwordLabel, LoadLangString(403)) << row.language;
        EXPECT_TRUE(misfits.empty()) << row.name << " (" << row.language << "):\n" << fittest::Describe(misfits);
    }
    // The language is not tied to the fixture, so English is put back for tests that do not set
    // one.
    SetUiLanguage(kEnglishLanguage);
}
