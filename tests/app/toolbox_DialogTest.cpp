// The tool box, headless, on card images: its look, the language and map
// choices, the password, format, restore and speed-test flows.
#include <filesystem>

#include "card/CDiskSystem.h"
#include "card/LangString.h"
#include "toolbox_Fixture.h"

using toolboxtest::kCardBytes;
using toolboxtest::kSmallCardBytes;
using toolboxtest::Look;
using toolboxtest::ScriptedToolBox;
using toolboxtest::ToolBoxTest;

namespace {

// Both texts are compared whole, so changing a single character of the dialog's wording fails the
// tests that use them.
const char* const kFormatDone = "Format finished and this program will close.";
const char* const kUnlocked = "Please make sure your SD Card is UNLocked !!";

}  // namespace

TEST_F(ToolBoxTest, OpensWithItsTextsDrivesMapAndLanguage) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('A', image), Entry('E', image), Entry('F', image), Entry('G', image, false)});
    target.mapProvider = 1;
    target.rememberedSource = "F:\\";
    ScriptedToolBox dlg(card, settings, target);
    // No script is set, so the dialog opens, is captured in initial and closes itself; that close
    // comes back as IDCANCEL.
    EXPECT_EQ(Run(dlg), platform::IDCANCEL);
    const Look& look = dlg.initial;
    EXPECT_EQ(look.caption, "ToolBox");
    EXPECT_EQ(look.drives, (std::vector<std::string>{"E:\\", "F:\\"}));
    EXPECT_EQ(look.drive, 1);
    EXPECT_EQ(look.maps, (std::vector<std::string>{"Google Map", "China Map"}));
    EXPECT_EQ(look.map, 1);
    // Asserted rather than expected, because rows 4 and 12 are read next and must exist.
    ASSERT_EQ(look.languages.size(), 13u);
    EXPECT_EQ(look.languages[4], "English");
    EXPECT_EQ(look.languages[12], "Türk");
    EXPECT_EQ(look.language, 4);
    EXPECT_FALSE(look.progressVisible);
    EXPECT_TRUE(look.speedText.empty());
    EXPECT_EQ(card.calls, 0);
    // Closing remembers the chosen drive.
    EXPECT_EQ(target.rememberedSource, "F:\\");
}

// In each row, ui is the language in force before the dialog opens and after is the one that must
// be in force once it has run. With ui 0 the user default decides: 1041 gives row 7. A nonzero ui
// wins over the default: 2057 with default 1031 lands on row 4 and is replaced by 1033. 14337
// picks row 0 but is kept as it was.
TEST_F(ToolBoxTest, SelectsTheInterfaceLanguageRow) {
    const struct {
        uint16_t ui, userDefault;
        int row;
        uint16_t after;
    } cases[] = {{1033, 1033, 4, 1033}, {1031, 1033, 6, 1031}, {2057, 1031, 4, 1033},
                 {0, 1041, 7, 1041},    {0, 2057, 4, 1033},   {14337, 1033, 0, 14337}};
    for (const auto& c : cases) {
        // The interface language outlives a dialog, so each round has to set it again.
        SetUiLanguage(c.ui);
        target.userDefaultLanguage = c.userDefault;
        ScriptedToolBox dlg(card, settings, target);
        Run(dlg);
        EXPECT_EQ(dlg.initial.language, c.row) << c.ui << " " << c.userDefault;
        EXPECT_EQ(GetUiLanguage(), c.after) << c.ui << " " << c.userDefault;
    }
}

// Row 6 is language 1031, as in the row test above. The selections and clicks are posted and run
// in this order, so the map is applied after the language change and the probe sees the result of
// both.
TEST_F(ToolBoxTest, AppliesTheChosenLanguageAndMapProvider) {
    int languageChanges = 0, mapChanges = 0;
    target.languageChanged = [&] { ++languageChanges; };
    target.mapProviderChanged = [&] { ++mapChanges; };
    ScriptedToolBox dlg(card, settings, target);
    dlg.script = [](ScriptedToolBox& d) {
        d.Select(CFormatDlg::IDC_TB_LANGUAGE, 6);
        d.Click(CFormatDlg::IDC_TB_LANGUAGE_APPLY);
        d.Select(CFormatDlg::IDC_TB_MAP, 1);
        d.Click(CFormatDlg::IDC_TB_MAP_APPLY);
        d.Probe();
    };
    Run(dlg);
    EXPECT_EQ(GetUiLanguage(), 1031);
    EXPECT_EQ(languageChanges, 1);
    // Exactly one call: refilling the map combo for the new language must not count as a change of
    // provider.
    EXPECT_EQ(mapChanges, 1);
    EXPECT_EQ(target.mapProvider, 1);
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_EQ(dlg.probes[0].caption, LoadLangString(431, 1031));
    // The map combo is filled again in the new language, the choice kept.
    EXPECT_EQ(dlg.probes[0].maps[0], LoadLangString(446, 1031));
    EXPECT_EQ(dlg.probes[0].map, 1);
}

// The steps share one card image and depend on their order. The second sets abcd, and only because
// of that do the third and fourth fail, one for a wrong old password and one for an empty one. The
// first stops at the confirm check, before the card.
TEST_F(ToolBoxTest, SetsTheCardPassword) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', image)});
    const struct {
        const char *oldPassword, *newPassword, *confirm;
        const char* message;
        bool reachedCard;
    } steps[] = {
        {"", "abcd", "abce", "The new password and the confirm password are different !!", false},
        {"", "abcd", "abcd", "Password setting finished !!", true},
        {"zzzz", "efgh", "efgh", "The old password is not correct !!", true},
        {"", "efgh", "efgh", "Please enter the old password!!", true},
    };
    for (const auto& s : steps) {
        // Boxes and calls live in the fixture, so they are reset here to let the checks below
        // judge this step alone.
        boxes.clear();
        card.calls = 0;
        ScriptedToolBox dlg(card, settings, target);
        dlg.script = [&s](ScriptedToolBox& d) {
            d.Type(CFormatDlg::IDC_TB_OLD_PASSWORD, s.oldPassword);
            d.Type(CFormatDlg::IDC_TB_NEW_PASSWORD, s.newPassword);
            d.Type(CFormatDlg::IDC_TB_CONFIRM_PASSWORD, s.confirm);
            d.Click(CFormatDlg::IDC_TB_SET_PASSWORD);
            d.Probe();
        };
        Run(dlg);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{s.message})) << s.newPassword;
        EXPECT_EQ(card.calls > 0, s.reachedCard);
        ASSERT_EQ(dlg.probes.size(), 1u);
        // Edits are emptied after every attempt that reached the card.
        EXPECT_EQ(dlg.probes[0].newEdit.empty(), s.reachedCard);
        // In the first step nothing is emptied: the new password is still in its edit, while the
        // old edit is empty only because nothing was typed there. The second half of the condition
        // allows for that.
        EXPECT_EQ(dlg.probes[0].oldEdit.empty(), s.reachedCard || !*s.oldPassword);
    }
    // The card holds the password now.
    CFormatDlg unshown(card, settings, target);
    // This dialog object has no window, and the password test works without one. Accepting abcd
    // and refusing efgh also shows that the two failed steps left the card's password alone.
    EXPECT_TRUE(unshown.TestCardPassword("E:\\", "abcd"));
    EXPECT_FALSE(unshown.TestCardPassword("E:\\", "efgh"));
}

// The settings check comes ahead of the other steps. Each button must give this one box, with no
// erase question or upload confirmation before it, and must not call the card.
TEST_F(ToolBoxTest, RefusesCardWorkWhenTheSettingsFileCannotBeWritten) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', image)});
    // A folder in place of the file: no write can succeed, whoever runs.
    const CSettingsFile blocked(dir.path().string());
    for (int button : {CFormatDlg::IDC_TB_FORMAT, CFormatDlg::IDC_TB_RESTORE, CFormatDlg::IDC_TB_SET_PASSWORD,
                       CFormatDlg::IDC_TB_FW_UPLOAD}) {
        boxes.clear();
        ScriptedToolBox dlg(card, blocked, target);
        dlg.script = [button](ScriptedToolBox& d) {
            // Matching passwords matter for the password button: a mismatch would bring up the
            // message about different passwords instead of the one expected here.
            d.Type(CFormatDlg::IDC_TB_NEW_PASSWORD, "abcd");
            d.Type(CFormatDlg::IDC_TB_CONFIRM_PASSWORD, "abcd");
            d.Click(button);
        };
        Run(dlg);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Setting failed. Please make sure your SD Card is UNLocked !!"}))
            << button;
    }
    EXPECT_EQ(card.calls, 0);
}

// The two failures have different causes: 4321 is wrong for the card in E, and Q has no entry in
// the drive table. Boxes gather in the order shown, so one comparison covers both calls, and the
// correct password adds none.
TEST_F(ToolBoxTest, CheckCardPasswordNamesEachFailure) {
    const std::string locked = MakeCard("locked.img", kCardBytes,
                                        {"--password-md5", "81aaec388138a8a2b5d0e79943c660c6"});
    UseDrives({Entry('E', locked)});
    CFormatDlg unshown(card, settings, target);
    EXPECT_TRUE(unshown.CheckCardPassword("E:\\", "1234"));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(unshown.CheckCardPassword("E:\\", "4321"));
    EXPECT_FALSE(unshown.CheckCardPassword("Q:\\", "1234"));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Wrong password !!\"", "Please make sure your disk is Q:\\ ."}));
    // The quiet test shows nothing.
    boxes.clear();
    EXPECT_FALSE(unshown.TestCardPassword("E:\\", "4321"));
    EXPECT_TRUE(BoxTexts().empty());
}

// The gate holds the worker inside FormatCard, so the posted close and then the probe are handled
// while the format is certainly unfinished. That the probe is recorded at all shows the window
// outlived the close. Its callback then opens the gate, which lets the worker end, the final box
// appear and the dialog close.
TEST_F(ToolBoxTest, FormatIgnoresCloseUntilItsWorkerHasDone) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', image)});
    int ends = 0;
    target.afterCardWork = [&] { ++ends; };
    // Without the gate a quick format could end before the probe is handled, and the
    // running-worker checks would depend on timing.
    card.gated = true;
    ScriptedToolBox dlg(card, settings, target);
    dlg.script = [this](ScriptedToolBox& d) {
        d.Click(CFormatDlg::IDC_TB_FORMAT);
        ::platform::PostMessage(d.m_hWnd, ::platform::WM_CLOSE, 0, 0);
        d.Probe([this](ScriptedToolBox&) { card.gate.Set(); });
    };
    EXPECT_EQ(Run(dlg), platform::IDCANCEL);
    ASSERT_EQ(dlg.probes.size(), 1u);
    EXPECT_TRUE(dlg.probes[0].workerRunning);
    EXPECT_TRUE(dlg.probes[0].progressVisible);
    EXPECT_FALSE(dlg.probes[0].formatEnabled);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{EraseQuestion("Format this disk?", "E:\\  " + image + "  3.2 GB"), kFormatDone}));
    EXPECT_TRUE(target.cardRewritten);
    // The hook must fire once for the whole format; the ignored close may not add a second call.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(target.rememberedSource, "E:\\");
    // The newly formatted card must accept the empty password.
    EXPECT_TRUE(CFormatDlg(card, settings, target).TestCardPassword("E:\\", ""));
}

// E is a card below the size limit and F an entry whose image file does not exist. The question
// names path and size for E but only the drive for F. The small card brings two boxes after the
// question, the reason and then the general failure; the missing one brings the general failure
// alone.
TEST_F(ToolBoxTest, FormatAndRestoreReportEachFailure) {
    const std::string small = MakeCard("small.img", kSmallCardBytes);
    UseDrives({Entry('E', small), Entry('F', (dir / "missing.img").string())});
    const char* const restoreFailed = "Remove format failed and this program will close.";
    const std::string formatSmall = EraseQuestion("Format this disk?", "E:\\  " + small + "  1.1 GB");
    const std::string formatMissing = EraseQuestion("Format this disk?", "F:\\");
    const std::string restoreMissing = EraseQuestion("Remove all the data and restore the PC card format?", "F:\\");
    const struct {
        int button, drive;
        std::vector<std::string> messages;
    } cases[] = {
        {CFormatDlg::IDC_TB_FORMAT, 0, {formatSmall, "The card capacity can't be less than 2G !!", kUnlocked}},
        {CFormatDlg::IDC_TB_FORMAT, 1, {formatMissing, kUnlocked}},
        {CFormatDlg::IDC_TB_RESTORE, 1, {restoreMissing, restoreFailed}},
    };
    // Measured before the loop, to show afterwards that the refused format did not change the
    // length of the image.
    const auto before = std::filesystem::file_size(small);
    for (const auto& c : cases) {
        boxes.clear();
        target.cardRewritten = false;
        ScriptedToolBox dlg(card, settings, target);
        dlg.script = [&c](ScriptedToolBox& d) {
            d.Select(CFormatDlg::IDC_TB_DRIVES, c.drive);
            d.Click(c.button);
        };
        Run(dlg);
        EXPECT_EQ(BoxTexts(), c.messages) << c.drive;
        // The flag is set although the work failed. Clearing it at the start of each case proves
        // that this run set it.
        EXPECT_TRUE(target.cardRewritten);
    }
    EXPECT_EQ(std::filesystem::file_size(small), before);
    // Trying to format or restore a missing image must not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.img"));
}

// Work can end before it starts in two ways. Without a drive the buttons do nothing and show no
// box; with one, each listed button asks its question and gets IDNO. The speed test is in the
// first list only: it asks nothing, so with a drive it would reach the card and break the count of
// 0.
TEST_F(ToolBoxTest, DoesNothingWithoutADriveOrConfirmation) {
    const std::string image = MakeCard("card.img", kCardBytes);
    answer = platform::IDNO;
    const struct {
        bool withDrive;
        std::vector<int> buttons;
        std::vector<std::string> messages;
    } cases[] = {
        {false,
         {CFormatDlg::IDC_TB_FORMAT, CFormatDlg::IDC_TB_RESTORE, CFormatDlg::IDC_TB_SPEED_TEST,
          CFormatDlg::IDC_TB_FW_UPLOAD, CFormatDlg::IDC_TB_UPLOAD_120},
         {}},
        {true,
         {CFormatDlg::IDC_TB_FORMAT, CFormatDlg::IDC_TB_RESTORE, CFormatDlg::IDC_TB_UPLOAD_125},
         {EraseQuestion("Format this disk?", "E:\\  " + image + "  3.2 GB"),
          EraseQuestion("Remove all the data and restore the PC card format?", "E:\\  " + image + "  3.2 GB"),
          "Are you sure you want to upload the firmware to the SD card?"}},
    };
    for (const auto& c : cases) {
        UseDrives(c.withDrive ? std::vector<platform::DriveEntry>{Entry('E', image)}
                              : std::vector<platform::DriveEntry>{});
        boxes.clear();
        ScriptedToolBox dlg(card, settings, target);
        dlg.script = [&c](ScriptedToolBox& d) {
            // The clicks are queued one behind the other, so the boxes come in the order of the
            // buttons and can be compared as one list.
            for (int id : c.buttons) d.Click(id);
            d.Probe();
        };
        Run(dlg);
        EXPECT_EQ(BoxTexts(), c.messages) << c.withDrive;
        ASSERT_EQ(dlg.probes.size(), 1u);
        EXPECT_FALSE(dlg.probes[0].workerRunning);
        EXPECT_FALSE(dlg.probes[0].progressVisible);
    }
    EXPECT_EQ(card.calls, 0);
    EXPECT_FALSE(target.cardRewritten);
}

// A restored card must stop being a recorder card and become a sound FAT volume, so the result is
// read back by the disk code and, if possible, by an outside checker.
TEST_F(ToolBoxTest, RestoresAPlainCard) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', image)});
    ScriptedToolBox dlg(card, settings, target);
    dlg.script = [](ScriptedToolBox& d) { d.Click(CFormatDlg::IDC_TB_RESTORE); };
    Run(dlg);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              EraseQuestion("Remove all the data and restore the PC card format?",
                                            "E:\\  " + image + "  3.2 GB"),
                              "Remove format finished and this program will close.\n\nPlease remove the SD card, "
                              "and then re-plug in."}));
    EXPECT_TRUE(target.cardRewritten);
    CDiskSystem disk;
    EXPECT_EQ(disk.CheckPassword("E:\\", ""), CDiskSystem::kNotRecorderFormat);
    if (testsupport::HaveProgram("fsck.fat")) {
        // With -n, fsck.fat only checks and writes nothing; exit code 0 means that it found no
        // errors. Where the program is not installed, this step is skipped.
        EXPECT_EQ(testsupport::Run({"fsck.fat", "-n", image}).exitCode, 0);
    }
}

// Drive 0 has a real image, drive 1 a missing file. The first probe is queued right behind the
// click and may find the worker still busy or already finished, so its check is conditional. The
// second waits for the worker to end, which makes its values certain.
TEST_F(ToolBoxTest, ShowsTheSpeedTestFigures) {
    const std::string image = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', image), Entry('F', (dir / "missing.img").string())});
    for (int drive : {0, 1}) {
        boxes.clear();
        ScriptedToolBox dlg(card, settings, target);
        dlg.script = [drive](ScriptedToolBox& d) {
            d.Select(CFormatDlg::IDC_TB_DRIVES, drive);
            d.Click(CFormatDlg::IDC_TB_SPEED_TEST);
            d.Probe();
            d.ProbeWhenIdle();
        };
        Run(dlg);
        ASSERT_EQ(dlg.probes.size(), 2u);
        // While it runs the whole window is disabled.
        if (dlg.probes[0].workerRunning) {
            EXPECT_FALSE(dlg.probes[0].windowEnabled);
        }
        const Look& done = dlg.probes[1];
        EXPECT_TRUE(done.windowEnabled);
        EXPECT_FALSE(done.progressVisible);
        if (drive == 0) {
            EXPECT_TRUE(BoxTexts().empty());
            // Searching backwards from position 0 makes this a test of how the text begins. The
            // speeds differ from run to run, so only the words around the figures are compared.
            EXPECT_EQ(done.speedText.rfind("Speed : R ", 0), 0u) << done.speedText;
            EXPECT_NE(done.speedText.find(" KB/s, W "), std::string::npos) << done.speedText;
        } else {
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Please make sure your disk is F:\\ ."}));
            // A failed test leaves the text empty instead of showing figures of zero.
            EXPECT_TRUE(done.speedText.empty());
        }
    }
}
