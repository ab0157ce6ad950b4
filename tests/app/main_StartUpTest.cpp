// Start-up of the main window: which card it opens, what it says, the
// interface language it takes and the time zone it writes.
#include <fstream>

#include "app/TimeZoneHours.h"
#include "app/UserLanguage.h"
#include "card/LangString.h"
#include "main_Fixture.h"
#include "platform/storage/GrantedDevices.h"
#include "platform/storage/StorageFaults.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// Runs the real main window over card images copied into the test's directory and checks where
// start-up ends. A typical test copies a fixture, hands it over with UseDrives, calls Open, reads
// the state, list and message boxes, then calls Close and looks at the image itself. UseDrives has
// to come before Open, because the drives are searched while the window starts. Images are
// compared after Close, so that a write made on closing would show too. The tests without a window
// check the locale and time zone conversions that start-up relies on.
std::vector<uint8_t> Bytes(const fs::path& p) { return CardMetadata(p, SharedFixtures().threeGroupsManifest); }

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of the first use of a fixture path. In a helper it would end just the helper and the test
// would run on.
#define NEED_FIXTURES() \
    if (!SharedFixtures().made) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixtures"

}  // namespace

TEST(UserLanguage, LocaleNamesMapToLanguageIds) {
    // Region decides where a language has two forms: zh_TW and zh_HK give 1028, zh_CN and zh_SG
    // give 2052. The ".UTF-8" and "@euro" endings make no difference. C, POSIX, an empty name, an
    // unknown language and a word that is no locale name all end at 1033.
    const struct { const char* locale; uint16_t id; } cases[] = {
        {"ja_JP.UTF-8", 1041}, {"zh_TW.UTF-8", 1028}, {"zh_HK", 1028},   {"zh_CN.UTF-8", 2052},
        {"zh_SG", 2052},       {"pt_BR.UTF-8", 1046}, {"es_ES.UTF-8", 1034}, {"es_MX", 1034},
        {"ar_EG.UTF-8", 14337}, {"de_DE@euro", 1031}, {"ko_KR.UTF-8", 1042}, {"C", 1033},
        {"POSIX", 1033},       {"", 1033},            {"xx_YY", 1033},    {"english", 1033},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id) << c.locale;
}

// The three variables carry three different languages, so the id tells which one was read: 1049
// from LC_ALL, 1036 from LC_MESSAGES. The Japanese LANG must not win in either check.
TEST(UserLanguage, LcAllWinsOverLcMessagesAndLang) {
    testsupport::ScopedEnv all("LC_ALL", "ru_RU.UTF-8"), messages("LC_MESSAGES", "fr_FR"), lang("LANG", "ja_JP");
    EXPECT_EQ(UserDefaultLanguageId(), 1049);
    // An empty LC_ALL counts as not set, and the search moves on to LC_MESSAGES instead of ending
    // at the default language.
    testsupport::ScopedEnv noAll("LC_ALL", "");
    EXPECT_EQ(UserDefaultLanguageId(), 1036);
}

// The sign in a TZ string is the reverse of the usual offset: IST-5:30 lies east of UTC and gives
// 5, NST3:30 lies west and gives -3. Rounding down would turn the latter into -4. None of these
// zones has a daylight rule, so the moment passed in does not affect the result.
TEST(TimeZoneHours, WholeHoursTruncatedTowardZero) {
    const struct { const char* tz; int hours; } cases[] = {
        {"UTC0", 0}, {"IST-5:30", 5}, {"NST3:30", -3}, {"JST-9", 9}, {"HST10", -10}, {"NPT-5:45", 5},
    };
    for (const auto& c : cases) {
        testsupport::ScopedTimeZone tz(c.tz);
        EXPECT_EQ(TimeZoneHours(1715932800), c.hours) << c.tz;
    }
}

class StartUpTest : public MainWindowTest {};

TEST_F(StartUpTest, NoDriveTakesTheEmptyPasswordNoSourceState0) {
    NEED_FIXTURES();
    const fs::path locked = CopyCard(dir, SharedFixtures().locked, "locked.img");
    // Taken before the window exists, so that the comparison after Close covers the whole run.
    const auto before = Bytes(locked);
    UseDrives({ImageDrive('E', 0, locked)});
    Open();
    // A card that does not take the empty password leaves the start state and raises no box. That
    // differs from a refused device open, which ends in kUiNoSource with a message.
    EXPECT_EQ(window->UiStateValue(), kUiStart);
    EXPECT_EQ(window->Records().ClipCount(), 0);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    EXPECT_FALSE(Enabled(layout_id::kPlay));
    Close();
    EXPECT_EQ(Bytes(locked), before) << "a card that was not opened is never written";
}

// Both drives hold copies of the same image, so the second would open just as well. Three clips
// instead of six, and unchanged bytes on the second card, show that the search ends at the first
// success.
TEST_F(StartUpTest, OfTwoAcceptingCardsOnlyTheFirstOpens) {
    NEED_FIXTURES();
    testsupport::ScopedTimeZone tz("IST-5:30");
    const fs::path first = CopyCard(dir, SharedFixtures().threeGroups, "first.img");
    const fs::path second = CopyCard(dir, SharedFixtures().threeGroups, "second.img");
    const auto secondBefore = Bytes(second);
    UseDrives({ImageDrive('E', 0, first), ImageDrive('F', 1, second)});
    Open();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_EQ(window->Records().ClipCount(), 3);
    EXPECT_EQ(window->List().GetItemCount(), 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(window->TimeZoneResult(), 5);
    Close();
    // Five and a half hours are written as 5, the same value the window reports while it is open.
    EXPECT_EQ(StoredTimeZone(first, SharedFixtures().threeGroupsManifest), 5);
    EXPECT_EQ(Bytes(second), secondBefore);
}

// A negative offset with a half hour checks sign and truncation at once: -3:30 has to come back
// from the card as -3. The time zone is written although the window ends without a source.
TEST_F(StartUpTest, ACardWithoutRecordingsStillGetsTheTimeZoneAndNoMessage) {
    NEED_FIXTURES();
    testsupport::ScopedTimeZone tz("NST3:30");
    const fs::path empty = CopyCard(dir, SharedFixtures().noRecordings, "empty.img");
    UseDrives({ImageDrive('E', 0, empty)});
    Open();
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_TRUE(Boxes().empty());
    Close();
    EXPECT_EQ(StoredTimeZone(empty, SharedFixtures().threeGroupsManifest), -3);
}

// Wherever an open of the card is refused during start-up, the window
// comes up without a source, and the only thing it ever says is 357 with
// its second line on how to get access, and the disk service's reason
// on a line of its own when it gave one.
TEST_F(StartUpTest, AccessRefusedAtStartUpShows357OnlyAndNoSource) {
    NEED_FIXTURES();
    const fs::path card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
    UseDrives({ImageDrive('E', 0, card)});
    // The expected text appends the service's reason as a further line, which makes sense only if
    // 357 itself already has two.
    ASSERT_NE(LoadLangString(357).find("\n"), std::string::npos) << "357 says how to get access on its second line";
    const std::string reason = "udisks2 did not authorise access to /dev/sdz (Not authorized)";
    // The first round refuses without a reason, the second with one; the box must end after 357 in
    // the first and carry one more line in the second.
    for (const std::string& refusal : {std::string(), reason}) {
        SCOPED_TRACE(refusal);
        // The last refusal is kept outside the window, so it is emptied before each round and once
        // more after the loop. Otherwise a reason could turn up in a box that should have none.
        platform::NoteDeviceRefusal("");
        const std::string expected = LoadLangString(147) + "|" + LoadLangString(357) + (refusal.empty() ? "" : "\n" + refusal);
        bool shown = false;
        // Which of the opens belongs to the card's own opening is not fixed here, so each of the
        // first twelve is made to fail in turn. A failure that shows no box is accepted, but at
        // least one has to reach the user.
        for (int k = 1; k <= 12; ++k) {
            platform::StorageFaultPlan plan;
            plan.failOpen = k;
            plan.openError = platform::StorageError::AccessDenied;
            plan.openRefusal = refusal;
            platform::SetStorageFaultPlan(plan);
            // Just the boxes added by this Open are compared, so the count is noted first.
            const size_t before = Boxes().size();
            Open();
            // The fault must be gone before Close and the next round, or it could hit opens that
            // are not under test.
            platform::ClearStorageFaults();
            for (size_t i = before; i < Boxes().size(); ++i) EXPECT_EQ(Boxes()[i], expected) << "open " << k;
            if (Boxes().size() > before) {
                shown = true;
                EXPECT_EQ(window->UiStateValue(), kUiNoSource) << "open " << k;
                EXPECT_EQ(window->List().GetItemCount(), 0) << "open " << k;
            }
            Close();
        }
        EXPECT_TRUE(shown) << "no refused open reached the card's opening";
    }
    platform::NoteDeviceRefusal("");
}

TEST_F(StartUpTest, InterfaceLanguageFromTheSettingsFileOrTheLocale) {
    // Without a LanguageID the locale decides, here 1041. A stored value is taken as it is, even
    // when it is no known language: "garbage" reads as 0 and does not fall back to the locale, and
    // " -2" becomes 65536 - 2 = 65534 in the 16-bit id.
    const struct { const char* stored; uint16_t language; } cases[] = {
        {nullptr, 1041}, {"1034", 1034}, {"14337", 14337}, {"1040", 1040}, {"garbage", 0}, {" -2", 65534},
    };
    // LC_ALL and LC_MESSAGES come before LANG, so both are emptied to let the Japanese LANG count
    // on any machine.
    testsupport::ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", ""), lang("LANG", "ja_JP.UTF-8");
    UseDrives({});
    for (const auto& c : cases) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before Open reads it. Truncating removes the entry of the case before.
        std::ofstream(dir / "Default_Folder.ini", std::ios::trunc)
            << (c.stored ? std::string("[System]\nLanguageID=") + c.stored + "\n" : std::string("[Other]\nA=1\n"));
        Open();
        EXPECT_EQ(GetUiLanguage(), c.language) << (c.stored ? c.stored : "no [System]");
        Close();
    }
    // The interface language is global and outlives the window, so it is put back for the tests
    // that follow.
    SetUiLanguage(kEnglishLanguage);
}
