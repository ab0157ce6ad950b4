// Default_Folder.ini: defaults and write-backs at start, the writes at exit
// and of the tool box, the backup folder check, failed writes (310) and
// hostile files.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "app/SettingsFile.h"
#include "card/LangString.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/config/Profile.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// Every write of this process fails (as on a locked card or a full disk),
// root or not; reads still work.
class NoWritesScope {
public:
    // With a file size limit of 0, writing a byte to a regular file fails for root too. The system
    // also sends SIGXFSZ, which would end the process by default, so the signal is ignored before
    // the limit is lowered.
    NoWritesScope() {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_old;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoWritesScope() {
        // The limit goes back first, so at no moment is it in force with the old signal handler.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiLanguage(kEnglishLanguage);
        // Message boxes are answered at once and recorded, so no test waits for a user and each
        // can check text, caption and icon.
        platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return 1;  // IDOK
        });
    }
    // The script holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { platform::SetMessageBoxScript(nullptr); }

    // The stream is a temporary, so the file is complete and closed when the statement ends.
    // Binary mode keeps line ends and zero bytes as given.
    void Store(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // The fallback text tells a missing key apart from one stored with an empty value.
    std::string Stored(const char* section, const char* key) const {
        return platform::GetProfileText(section, key, "<missing>", path);
    }
    std::string FileText() const {
        const std::vector<uint8_t> bytes = testsupport::ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir dir;
    std::string path = (dir / "Default_Folder.ini").string();
    // The members are built in this order: the path needs the directory and the variable needs the
    // path. A CSettingsFile made without an argument then uses this file.
    ScopedEnv env{"XH_SETTINGS_FILE", path};
    std::vector<platform::MessageBoxRequest> boxes;
};

const char kSettingFailed[] = "Setting failed. Please make sure your SD Card is UNLocked !!";

}  // namespace

TEST_F(SettingsTest, NoFileGivesDefaultsAndWritesThemAtStart) {
    CSettingsFile settings;
    EXPECT_EQ(settings.Path(), path);
    // The argument is the language to use when none is stored.
    EXPECT_EQ(settings.LoadUiLanguage(1041), 1041);
    // The two arguments are the defaults for the map and the G-sensor, in that order.
    ASSERT_TRUE(settings.LoadSettings(false, true));
    EXPECT_FALSE(settings.MapEnabled());
    EXPECT_TRUE(settings.GSensorEnabled());
    EXPECT_EQ(settings.MapProvider(), 0);
    EXPECT_EQ(settings.ShowInfo(), 0);
    EXPECT_EQ(settings.Folder(), "");
    EXPECT_EQ(Stored("GoogleMap", "Enable"), "0");
    EXPECT_EQ(Stored("GSensor", "Enable"), "1");
    EXPECT_EQ(Stored("FolderPath", "Path"), "");
    EXPECT_NE(FileText().find("[FolderPath]"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

// Only "1", with blanks around it ignored, means on. A missing or empty value takes the default,
// and other text means off, even "01". The outcome is written back, so "yes" becomes "0" in the
// file.
TEST_F(SettingsTest, EnableValuesAreReadAndRepairedAtStart) {
    struct Case {
        const char* line;   // the stored [GoogleMap] line, "" for none
        bool skinDefault;
        bool enabled;
        const char* after;
    };
    const Case cases[] = {
        {"", true, true, "1"},          {"", false, false, "0"},       {"Enable=1", false, true, "1"},
        {"Enable=0", true, false, "0"}, {"Enable=yes", true, false, "0"}, {"Enable=", true, true, "1"},
        {"Enable=01", true, false, "0"}, {"enable = 1 ", false, true, "1"},
    };
    for (const Case& c : cases) {
        // The same line goes into both sections, which shows that both switches follow one rule.
        Store(std::string("[GoogleMap]\n") + c.line + "\n[GSensor]\n" + c.line + "\n");
        CSettingsFile settings;
        ASSERT_TRUE(settings.LoadSettings(c.skinDefault, c.skinDefault)) << c.line;
        EXPECT_EQ(settings.MapEnabled(), c.enabled) << c.line;
        EXPECT_EQ(settings.GSensorEnabled(), c.enabled) << c.line;
        EXPECT_EQ(Stored("GoogleMap", "Enable"), c.after) << c.line;
        EXPECT_EQ(Stored("GSensor", "Enable"), c.after) << c.line;
    }
}

TEST_F(SettingsTest, ProviderFollowsSelectAndOtherTextKeepsIt) {
    // Both "0" and "2" select provider 0. The last two leave the provider alone, and a new object
    // starts at 0, so the case after the loop starts from 1 to tell keeping from setting.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"", 0}, {"x1", 0}};
    for (const auto& [select, provider] : cases) {
        Store(std::string("[GoogleMap]\nEnable=1\nSelect=") + select + "\n[GSensor]\nEnable=1\n");
        CSettingsFile settings;
        ASSERT_TRUE(settings.LoadSettings(false, true));
        EXPECT_EQ(settings.MapProvider(), provider) << select;
    }
    Store("[GoogleMap]\nSelect=7\n");
    CSettingsFile settings;
    settings.SetMapProvider(1);
    ASSERT_TRUE(settings.LoadSettings(false, true));
    EXPECT_EQ(settings.MapProvider(), 1) << "unknown text leaves the provider as it was";
}

TEST_F(SettingsTest, ShowInfoIsReadAsANumber) {
    Store("[GoogleMap]\nShowInfo=3\n");
    CSettingsFile settings;
    ASSERT_TRUE(settings.LoadSettings(false, false));
    EXPECT_EQ(settings.ShowInfo(), 3);
    EXPECT_EQ(settings.MapPageShowInfo(), 3);
    // The same key is read in two ways: as the number 3 for the map page and as a comparison with
    // "1" for the check box.
    EXPECT_FALSE(settings.ShowInfoChecked()) << "the tool box's check box is on only for \"1\"";
    ASSERT_TRUE(settings.StoreShowInfo(true));
    EXPECT_TRUE(settings.ShowInfoChecked());
    ASSERT_TRUE(settings.StoreMapDefaultVisible(true));
    EXPECT_TRUE(settings.MapDefaultVisibleChecked());
    ASSERT_TRUE(settings.StoreMapDefaultVisible(false));
    EXPECT_FALSE(settings.MapDefaultVisibleChecked());
}

TEST_F(SettingsTest, StoredFolderThatIsGoneBecomesEmpty) {
    const fs::path backup = dir / "backup";
    fs::create_directory(backup);
    Store("[FolderPath]\nPath=" + backup.string() + "/\n");
    {
        CSettingsFile settings;
        ASSERT_TRUE(settings.LoadSettings(false, true));
        EXPECT_EQ(settings.Folder(), backup.string() + "/");
        EXPECT_EQ(Stored("FolderPath", "Path"), backup.string() + "/");
    }
    // The stored path still names the folder, so the next load has to look at the disk. It clears
    // the path in memory and in the file.
    fs::remove(backup);
    CSettingsFile settings;
    ASSERT_TRUE(settings.LoadSettings(false, true));
    EXPECT_EQ(settings.Folder(), "");
    EXPECT_EQ(Stored("FolderPath", "Path"), "");
}

// Digits are read up to the first other character, so "2052xyz" gives 2052 and "abc" gives 0. The
// result has 16 bits, which turns -1 into 65535. The default is used only when the key is missing
// or holds the word NULL, not when it is empty.
TEST_F(SettingsTest, StoredLanguageIsReadAsADecimalNumber) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"[System]\nLanguageID=1034\n", 1034}, {"[System]\nLanguageID=14337\n", 14337},
        {"[System]\nLanguageID=1040\n", 1040}, {"[System]\nLanguageID=  2052xyz\n", 2052},
        {"[System]\nLanguageID=abc\n", 0},     {"[System]\nLanguageID=\n", 0},
        {"[System]\nLanguageID=-1\n", 0xFFFF}, {"[System]\nLanguageID=NULL\n", 1041},
        {"[Other]\nLanguageID=1034\n", 1041},  {"[System]\nLanguageID=99999999999999999999\n", 0xFFFF},
    };
    for (const auto& [text, language] : cases) {
        Store(text);
        EXPECT_EQ(CSettingsFile().LoadUiLanguage(1041), language) << text;
    }
}

TEST_F(SettingsTest, ExitWritesStateAndLanguageForTheNextRun) {
    Store("[GoogleMap]\nSelect=2\nShowInfo=1\n[FolderPath]\nPath=/kept/\n");
    CSettingsFile settings;
    // The values are map on, provider, G-sensor on and language. The result counts the writes that
    // failed.
    EXPECT_EQ(settings.SaveAtExit({true, 1, false, 1041}), 0);
    EXPECT_EQ(Stored("GoogleMap", "Enable"), "1");
    EXPECT_EQ(Stored("GoogleMap", "Select"), "1");
    EXPECT_EQ(Stored("GSensor", "Enable"), "0");
    EXPECT_EQ(Stored("System", "LanguageID"), "1041");
    EXPECT_EQ(Stored("GoogleMap", "ShowInfo"), "1") << "not written at exit";
    EXPECT_EQ(Stored("FolderPath", "Path"), "/kept/") << "not written at exit";
    // A new object with another default shows that the language comes from the file.
    EXPECT_EQ(CSettingsFile().LoadUiLanguage(1033), 1041);

    Store("[GoogleMap]\nSelect=2\n");
    // Provider 5 leaves Select as it was, and that does not count as a failed write.
    EXPECT_EQ(settings.SaveAtExit({false, 5, true, 65535}), 0);
    EXPECT_EQ(Stored("GoogleMap", "Select"), "2") << "an unknown provider writes nothing";
    EXPECT_EQ(Stored("GSensor", "Enable"), "1");
    EXPECT_EQ(Stored("System", "LanguageID"), "65535");
}

// Loading maps 2 to provider 0 and saving writes the provider's own number, so one run replaces
// the 2 in the file.
TEST_F(SettingsTest, SelectTwoIsProviderZeroAndWrittenBackAsZeroAtExit) {
    Store("[GoogleMap]\nEnable=1\nSelect=2\n");
    CSettingsFile settings;
    ASSERT_TRUE(settings.LoadSettings(false, true));
    ASSERT_EQ(settings.SaveAtExit({false, settings.MapProvider(), false, 1033}), 0);
    EXPECT_EQ(Stored("GoogleMap", "Select"), "0");
}

TEST_F(SettingsTest, FailedStartWriteShowsWarningAndEndsTheProgram) {
    Store("[GoogleMap]\nEnable=0\n[GSensor]\nEnable=1\n");
    CSettingsFile settings;
    // Starts with the opposite of the expected result, so the check cannot pass on an untouched
    // variable.
    bool started = true;
    {
        // Only the call under test runs inside the scope. The limit covers the whole process, so a
        // failed check could not write its message to a log file either.
        NoWritesScope noWrites;
        started = settings.LoadSettings(false, true);
    }
    EXPECT_FALSE(started);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kSettingFailed);
    EXPECT_EQ(boxes[0].caption, "Warning");
    // The type also carries the buttons, so the mask leaves only the icon to compare.
    EXPECT_EQ(boxes[0].type & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
}

// This differs from the test before only in the map's value. An off map is written back at start
// and that write fails, while two values of 1 lead to no reported failure, so the program starts.
TEST_F(SettingsTest, UnwritableFileWithBothWindowsOnStillStarts) {
    Store("[GoogleMap]\nEnable=1\n[GSensor]\nEnable=1\n");
    CSettingsFile settings;
    bool started = false;
    {
        NoWritesScope noWrites;
        started = settings.LoadSettings(false, true);
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(settings.MapEnabled());
    EXPECT_TRUE(settings.GSensorEnabled());
}

TEST_F(SettingsTest, EachFailedExitWriteIsReportedAndTheNextFollows) {
    Store("[System]\nLanguageID=1033\n");
    CSettingsFile settings;
    int failed = 0;
    {
        NoWritesScope noWrites;
        failed = settings.SaveAtExit({true, 0, true, 1041});
    }
    // Map, provider, G-sensor and language are four separate writes, each with its own box. The
    // first failure does not stop the others.
    EXPECT_EQ(failed, 4);
    ASSERT_EQ(boxes.size(), 4u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, kSettingFailed);
        EXPECT_EQ(box.caption, "Warning");
    }
    // The old value is still readable, so a failed write must not have emptied the file first.
    EXPECT_EQ(Stored("System", "LanguageID"), "1033");
}

TEST_F(SettingsTest, ToolBoxWriteFailureShowsTheApplicationTitle) {
    Store("[GoogleMap]\nShowInfo=0\n");
    CSettingsFile settings;
    settings.SetApplicationTitle("Player");
    bool stored = true;
    {
        NoWritesScope noWrites;
        stored = settings.StoreShowInfo(true);
    }
    EXPECT_FALSE(stored);
    ASSERT_EQ(boxes.size(), 1u);
    // The tool box's writes use the application's title as caption, where the writes at start and
    // exit use "Warning".
    EXPECT_EQ(boxes[0].caption, "Player");
    EXPECT_EQ(boxes[0].text, kSettingFailed);
    EXPECT_EQ(boxes[0].type & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
}

TEST_F(SettingsTest, ChosenFolderIsStoredWithATrailingSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/media/Backup", "/media/Backup/"}, {"/", "/"}, {"/media/Backup/", "/media/Backup/"}, {"", ""}};
    // The separator is added only where one is missing. An empty choice stays empty, since adding
    // one would turn it into the root folder.
    for (const auto& [chosen, stored] : cases) EXPECT_EQ(FolderWithTrailingSeparator(chosen), stored) << chosen;
    CSettingsFile settings;
    // Storing does not check that the folder exists, and the test creates none.
    ASSERT_TRUE(settings.StoreChosenFolder("/media/Backup"));
    EXPECT_EQ(settings.StoredFolder(), "/media/Backup/");
}

TEST_F(SettingsTest, BackupFolderIsKeptWhenItExists) {
    const fs::path backup = dir / "out";
    fs::create_directory(backup);
    Store("[FolderPath]\nPath=" + backup.string() + "/\n");
    CSettingsFile settings;
    int pickerRuns = 0;
    // The callback stands for the folder picker and counts its runs. An existing folder needs
    // neither it nor a message.
    EXPECT_TRUE(settings.Get_FolderPath([&] { ++pickerRuns; }));
    EXPECT_EQ(pickerRuns, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(settings.Folder(), backup.string() + "/");
}

TEST_F(SettingsTest, MissingBackupFolderAsksForOne) {
    const fs::path backup = dir / "picked";
    fs::create_directory(backup);
    Store("[FolderPath]\nPath=" + (dir / "deleted").string() + "/\n");
    CSettingsFile settings;
    settings.SetApplicationTitle("Player");
    // The picker hands its choice over by storing it in the same settings object, and the check
    // then reads the folder again. A picker that stores nothing leads to the refusal in the next
    // test.
    EXPECT_TRUE(settings.Get_FolderPath([&] { settings.StoreChosenFolder(backup.string()); }));
    EXPECT_EQ(settings.Folder(), backup.string() + "/");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select the default directory for backing up photos or video clips !!");
    EXPECT_EQ(boxes[0].caption, "Player");
    EXPECT_EQ(boxes[0].type & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
}

TEST_F(SettingsTest, NoBackupFolderPickedRefusesTheJob) {
    Store("[FolderPath]\nPath=\n");
    CSettingsFile settings;
    int pickerRuns = 0;
    // The callback returns without storing, as when the user cancels. The first box asks for a
    // folder and the second refuses the job, so exactly two are expected.
    EXPECT_FALSE(settings.Get_FolderPath([&] { ++pickerRuns; }));
    EXPECT_EQ(pickerRuns, 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "You haven't selected the default directory.\nThe backup task cannot be performed.");
    EXPECT_EQ(boxes[1].caption, "Warning");
    EXPECT_EQ(boxes[1].type & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
}

TEST_F(SettingsTest, BackupFolderThatCannotBeWrittenBackIsRefused) {
    const fs::path backup = dir / "out";
    fs::create_directory(backup);
    Store("[FolderPath]\nPath=" + backup.string() + "/\n");
    CSettingsFile settings;
    bool ok = true;
    {
        NoWritesScope noWrites;
        // No picker is needed because the folder exists. The refusal comes from the failed
        // write-back alone, which is why there is one box and no request to choose.
        ok = settings.Get_FolderPath(nullptr);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kSettingFailed);
}

TEST_F(SettingsTest, HostileFilesGiveDefaults) {
    const std::string huge(1 << 20, 'x');
    // The literal is split after the zero byte, because \0 followed directly by 1 would be read as
    // a single octal escape. The array holds zero bytes, so its size and not a string length gives
    // the end.
    static const char kWithZeros[] = "[GoogleMap]\nEnable=1\0\n[GSensor]\nEnable=\0" "1\n";
    std::string binary;
    // 131 is odd, so every 256 steps produce each byte value once, zeros and line breaks included.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131) & 0xFF);
    const std::string cases[] = {
        binary,
        "[GoogleMap]\nEnable=" + huge + "\nSelect=" + huge + "\nShowInfo=" + huge + "\n[FolderPath]\nPath=/" + huge + "\n",
        "[" + huge + "\n" + huge + "=1\n",
        "Enable=1\nPath=/\n[GoogleMap\n=\n[]\n[GSensor]]\nEnable\n",
        std::string(kWithZeros, sizeof kWithZeros - 1),
        "\xEF\xBB\xBF[System]\r\nLanguageID=\xFF\xFE\r\n",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Store(cases[i]);
        CSettingsFile settings;
        const uint16_t language = settings.LoadUiLanguage(1033);
        // 0 appears when a LanguageID is found but does not begin with a number, and 1033 when
        // none is found.
        EXPECT_TRUE(language == 1033 || language == 0) << i;
        ASSERT_TRUE(settings.LoadSettings(false, true)) << i;
        EXPECT_EQ(settings.MapProvider(), 0) << i;
        // The path of a million characters must be cut, and the cut is checked on the loaded value
        // as well as on a fresh read.
        EXPECT_LE(settings.Folder().size(), CSettingsFile::kValueChars) << i;
        EXPECT_LE(settings.StoredFolder().size(), CSettingsFile::kValueChars) << i;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, LongValuesAreCutToWholeCharacters) {
    std::string value;
    for (int i = 0; i < 300; ++i) value += "\xC3\xA9";  // é
    Store("[FolderPath]\nPath=" + value + "\n");
    const std::string read = CSettingsFile().StoredFolder();
    // Each é takes two bytes, so the limit counts characters and the expected length in bytes is
    // twice as large. A cut by bytes could end in the middle of one.
    EXPECT_EQ(read, value.substr(0, 2 * CSettingsFile::kValueChars));
}

TEST_F(SettingsTest, FilesThatAreNotSettingsFilesAreNeverRead) {
    // A pipe would block a reader, a huge file would fill memory.
    const fs::path pipe = dir / "pipe.ini";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path big = dir / "big.ini";
    { std::ofstream(big) << "[GoogleMap]\nEnable=1\n"; }
    // The file is stretched to one byte above the limit, so it begins with valid settings and is
    // refused for its size alone.
    fs::resize_file(big, CSettingsFile::kMaxFileBytes + 1);
    for (const fs::path& p : {pipe, big, dir.path()}) {
        boxes.clear();
        // A path given here takes the place of the one in the environment.
        CSettingsFile settings(p.string());
        EXPECT_EQ(settings.LoadUiLanguage(1033), 1033) << p;
        EXPECT_FALSE(settings.LoadSettings(false, true)) << p << ": the first write-back is refused";
        // The large file says Enable=1, so a map that is off shows that its content was not used.
        EXPECT_FALSE(settings.MapEnabled()) << p;
        EXPECT_EQ(boxes.size(), 1u) << p;
    }
    // The refused write-back must also leave the file's size as it was.
    EXPECT_EQ(fs::file_size(big), CSettingsFile::kMaxFileBytes + 1);
}

TEST_F(SettingsTest, DefaultFileLivesInTheUserConfigFolder) {
    // The fixture's variable would otherwise win over the default place, so it is overridden until
    // the test ends.
    ScopedEnv noOverride("XH_SETTINGS_FILE", "");
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    CSettingsFile settings;
    EXPECT_EQ(settings.Path(), (dir / "config" / "xhplay" / "Default_Folder.ini").string());
    // Neither the configuration folder nor the one below it exists yet, so this first write has to
    // create both.
    ASSERT_TRUE(settings.LoadSettings(false, true)) << "the folder is made on the first write";
    EXPECT_TRUE(fs::is_regular_file(settings.Path()));
    EXPECT_EQ(platform::GetProfileText("GSensor", "Enable", "", settings.Path()), "1");
}
