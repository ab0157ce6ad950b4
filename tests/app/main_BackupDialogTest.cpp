// Card jobs from the main window on simulator cards with locked recordings:
// with no group checked the backup dialog offers single recordings and the
// chosen ones are backed up or unlocked; the card changes exactly in the
// sectors the job writes; DELETE of a locked group asks the lock question
// too; KML on a file source leaves the card-only buttons off.
#include <fstream>
#include <set>
#include <sstream>

#include "main_GroupJobsFixture.h"

using namespace maintest;

namespace {

constexpr uint64_t kSector = 512;

// Offsets (from 0) of the bytes in which two images differ.
std::set<uint64_t> ChangedBytes(const fs::path& before, const fs::path& after) {
    std::set<uint64_t> changed;
    std::istringstream diff(testsupport::Run({"cmp", "-l", before.string(), after.string()}).output);
    uint64_t position = 0;
    std::string from, to;
    while (diff >> position >> from >> to) changed.insert(position - 1);
    return changed;
}

uint64_t Address(const fs::path& image, const char* key, int record = -1) {
    const testsupport::Json manifest = testsupport::Json::Load(image.string() + ".json");
    if (record < 0) return static_cast<uint64_t>(manifest["volume2"][key].integer());
    return static_cast<uint64_t>(manifest["records"][static_cast<size_t>(record)][key].integer());
}

class BackupDialogJobsTest : public GroupJobsTest {
protected:
    // The card as the window left it after opening it (it writes the time zone).
    fs::path Snapshot() {
        const fs::path copy = dir / "before.img";
        fs::remove(copy);
        testsupport::Run({"cp", "--sparse=always", card.string(), copy.string()});
        return copy;
    }
    uint64_t LockByte(int index) { return Address(card, "table_address") + 0x2000 + 2 * static_cast<uint64_t>(index) + 1; }
};

#define NEED_FFMPEG() \
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg judges the backup"

TEST_F(BackupDialogJobsTest, SaveWithNoCheckedGroupBacksUpTheRecordingChosenInTheDialog) {
    NEED_FIXTURES();
    NEED_FFMPEG();
    OpenCard();
    FocusGroup(2);
    const fs::path backup = dir / "backup";
    ChooseFolderAnswer(backup);
    ChooseInBackupDialog({0});
    Command(layout_id::kSave);
    EXPECT_TRUE(DialogShown());
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    const std::vector<fs::path> avis = AviFiles(backup);
    ASSERT_EQ(avis.size(), 1u);
    EXPECT_EQ(avis[0].filename().string().rfind("F2024-05-17-10-00-00", 0), 0u) << avis[0];
    const testsupport::CommandResult check =
        testsupport::Run({"ffmpeg", "-v", "error", "-i", avis[0].string(), "-f", "null", "-"});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output, "");
    const std::vector<std::string> saved = VideoFrameHashes(avis[0]);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved, VideoFrameHashes(SharedFixtures().threeGroups.parent_path() / "slot2"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BackupDialogJobsTest, UnlockInTheDialogClearsOnlyThatRecordingsLockByte) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    ASSERT_TRUE(ClipIsLocked(window->Records().Clip(1)));
    const fs::path before = Snapshot();
    FocusGroup(1);
    ChooseInBackupDialog({0});
    Command(layout_id::kUnlock);
    EXPECT_TRUE(DialogShown());
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(ChangedBytes(before, card), (std::set<uint64_t>{LockByte(1)}));
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    ASSERT_EQ(window->List().GetItemCount(), 3);
    EXPECT_FALSE(ClipIsLocked(window->Records().Clip(1)));
    EXPECT_EQ(ListText(1, 0).find(LoadLangString(174)), std::string::npos) << ListText(1, 0);
}

TEST_F(BackupDialogJobsTest, DeleteOfACheckedLockedGroupAsksBothQuestionsAndWritesOnlyItsLockAndHeader) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    const fs::path before = Snapshot();
    Check({1});
    Command(layout_id::kDelete);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_TRUE(AskedFor(351));
    EXPECT_TRUE(AskedFor(354));
    const uint64_t header = Address(card, "slot_address", 1);
    bool headerChanged = false;
    for (uint64_t offset : ChangedBytes(before, card)) {
        const bool inHeader = offset >= header && offset < header + kSector;
        headerChanged |= inHeader;
        EXPECT_TRUE(inHeader || offset == LockByte(1)) << "changed byte at " << offset;
    }
    EXPECT_TRUE(headerChanged);
    EXPECT_EQ(ChangedBytes(before, card).count(LockByte(1)), 1u);
    EXPECT_EQ(window->List().GetItemCount(), 2);
    EXPECT_EQ(window->Records().ClipCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(ClipIsLocked(window->Records().Clip(i)));
}

TEST_F(BackupDialogJobsTest, DeleteWithNoCheckedGroupAsksTheLockQuestionBeforeTheDialog) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    const fs::path before = Snapshot();
    FocusGroup(1);
    boxAnswer = IDCANCEL;
    ChooseInBackupDialog({0});
    Command(layout_id::kDelete);
    EXPECT_TRUE(AskedFor(354));
    EXPECT_FALSE(AskedFor(351));
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(window->JobRunning());
    PumpFor(100);
    EXPECT_TRUE(ChangedBytes(before, card).empty());
    EXPECT_EQ(window->List().GetItemCount(), 3);
}

TEST_F(BackupDialogJobsTest, KmlOfACheckedGroupOnAFileSourceLeavesTheCardOnlyButtonsOff) {
    NEED_FIXTURES();
    UseDrives({});
    Open();
    window->OpenDroppedPaths({SharedFixtures().aviFile.string()});
    Pump();
    ASSERT_EQ(window->List().GetItemCount(), 1);
    const fs::path out = dir / "kml";
    ChooseFolderAnswer(out);
    Check({0});
    Command(layout_id::kKml);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    for (int id : {layout_id::kSave, layout_id::kDelete, layout_id::kUnlock, layout_id::kRepair})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    std::vector<fs::path> kmls;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".kml") kmls.push_back(entry.path());
    ASSERT_EQ(kmls.size(), 1u);
    if (testsupport::HaveProgram("ogrinfo")) {
        EXPECT_EQ(testsupport::Run({"ogrinfo", "-ro", "-q", kmls[0].string()}).exitCode, 0);
    }
}

}  // namespace
