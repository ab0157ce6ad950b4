// A simulator card through the interface: opened, listed and played on the
// virtual clock, a group job, and the card maintenance calls.


#include <algorithm>
#include <fstream>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "media/avi/SideDataRecords.h"
#include "media/engine/PlayerInterfaceState.h"
#include "media/engine/XHCtrl.h"
#include "media/jobs/JobCodes.h"
#include "player_Fixture.h"
#include "support/TestSupport.h"

using namespace playertest;
using namespace platform;

namespace {

// Builds a predicate for WaitNote that accepts a position note at or past the frame. It asks for
// at least, not exactly, so a test does not depend on that very frame being reported. The frame is
// captured by value, so the predicate stays valid after this call returns.
auto PositionAtLeast(intptr_t frame) {
    return [frame](const Note& n) { return n.msg == WM_PLAY_POSITION && n.lParam >= frame; };
}

}  // namespace

// Takes one recording through opening, playing, pausing, seeking back, playing at another speed
// and closing. Each wait needs the effect of the call before it, so the order of the steps
// matters.
TEST_F(PlayerInterface, CardRecordingPlaysPausesSeeksAndStops) {
    testsupport::TempDir dir;
    const jobstest::Slot a = jobstest::MakeSlot(dir, "a.avi", {"--seconds", "10"});
    const jobstest::Slot b = jobstest::MakeSlot(dir, "b.avi", {});
    jobstest::JobCard card({a, b}, {"--files", "2"});
    // The expected length comes from the manifest of the made recording, not from the player. It
    // must exceed 30 because the test later waits for frames 10 and 20 and still needs recording
    // left to play.
    const intptr_t frames = intptr_t(a.manifest["video_frames"].integer());
    ASSERT_GT(frames, 30);
    Start();
    ASSERT_EQ(OpenCard(), 0);
    PlayerCloseFile(m_player);
    EXPECT_EQ(PlayerLoadFileList(m_player, ""), 2);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    PlayerSetSpeed(m_player, 4);
    // The cursor starts at -1 so that the 0 expected below must have been written by
    // PlayerFirstFile.
    int cursor = -1;
    const XHFileInfo* first = PlayerFirstFile(m_player, &cursor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cursor, 0);
    const XHFileInfo* second = PlayerNextFile(m_player, first);
    ASSERT_NE(second, nullptr);
    // The list has two entries, so asking for the one after the second returns null.
    EXPECT_EQ(PlayerNextFile(m_player, second), nullptr);
    PlayerPlayIndex(m_player, 0);
    // Index 0 is a.avi, so its frame count must arrive as the length. Choosing a file opens it
    // without starting it: below it is open but not playing.
    ASSERT_TRUE(WaitNote([&](const Note& n) { return n.msg == WM_PLAY_LENGTH && n.lParam == frames; }));
    EXPECT_EQ(Notes(WM_PLAY_LENGTH)[0].wParam, intptr_t(m_ctrl));
    EXPECT_TRUE(PlayerIsOpen(m_player));
    EXPECT_FALSE(PlayerIsPlaying(m_player));

    ASSERT_TRUE(PlayerPlay(m_player));
    EXPECT_TRUE(PlayerIsPlaying(m_player));
    ASSERT_TRUE(WaitNote(PositionAtLeast(10)));
    PlayerPause(m_player);
    EXPECT_FALSE(PlayerIsPlaying(m_player));
    // Handles position notes still waiting when the pause was called, so that the last one in the
    // list is where playing really stopped.
    headless::Pump();
    const intptr_t paused = Notes(WM_PLAY_POSITION).back().lParam;
    // Without this, the wait after the seek would match a position from before the pause at once.
    m_notes.clear();
    PlayerSeek(m_player, 3);
    ASSERT_TRUE(WaitNote([](const Note& n) { return n.msg == WM_PLAY_POSITION; }));
    // The seek lands on the key frame at or before the frame asked for.
    EXPECT_LE(Notes(WM_PLAY_POSITION)[0].lParam, 3);
    // The pause came after frame 10 was reported, so a first position of at most 3 also proves
    // that the seek went backwards.
    EXPECT_LT(Notes(WM_PLAY_POSITION)[0].lParam, paused);

    PlayerSetSpeed(m_player, 0);
    EXPECT_EQ(m_ctrl->SpeedLabelIndex(), 9);
    ASSERT_TRUE(PlayerPlay(m_player));
    // The list was cleared just before the seek, so a position of 20 or more must come from
    // playing on, not from the first run.
    ASSERT_TRUE(WaitNote(PositionAtLeast(20)));
    PlayerStop(m_player);
    EXPECT_FALSE(PlayerIsPlaying(m_player));

    // The removed card's order, then the shut-down.
    PlayerCloseFile(m_player);
    EXPECT_FALSE(PlayerIsOpen(m_player));
    PlayerCloseCard();
    // Drive number -1 stands for no open card.
    EXPECT_EQ(disk_inst.DriveNumber(), -1);
}

// Deletes a group from the middle of the list to its end: of the entries 0 to 5, the job covers 3,
// 4 and 5. That gives three progress notes, three recordings left in the list and three slots
// wiped at their start.
TEST_F(PlayerInterface, GroupDeleteFinishesAndTheReloadedCardListsTheRest) {
    jobstest::JobCard card({}, {"--files", "6"});
    Start();
    ASSERT_EQ(OpenCard(), 0);
    ASSERT_EQ(PlayerLoadFileList(m_player, ""), 6);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    PlayerStopJob(m_ctrl);
    GroupJobEntry job = jobstest::Job(3, 3, 3);
    job.outputName[0] = u'x';
    // The null controller is accepted because Start has made m_ctrl the current one.
    ASSERT_TRUE(PlayerDeleteGroup(nullptr, &job, 1, 0));
    ASSERT_TRUE(WaitJobEnd());
    EXPECT_TRUE(Seen(WM_JOB_FINISHED));
    EXPECT_EQ(Notes(WM_JOB_PROGRESS).size(), 3u);
    PlayerStopJob(m_ctrl);
    // The entries are read again once the job has ended and before the list is loaded, so the
    // count below reflects the card after the deletion.
    ASSERT_EQ(PlayerReloadCardEntries(), 0);
    // The erased recordings are no longer listed.
    PlayerCloseFile(m_player);
    EXPECT_EQ(PlayerLoadFileList(m_player, ""), 3);
    // Checks the first 512 bytes of each deleted slot, which must all be zero.
    for (size_t p = 3; p < 6; ++p) EXPECT_EQ(card.Bytes(card.SlotAddress(p), 512), std::vector<uint8_t>(512, 0));
}

// An empty prefix makes the call return false, yet the list passed in is still stored in the
// controller. The snapshot shows that the refused call wrote nothing to the card.
TEST_F(PlayerInterface, GpsLogWithoutPrefixStartsNoJob) {
    jobstest::JobCard card({}, {"--files", "1"});
    Start();
    ASSERT_EQ(OpenCard(), 0);
    const auto before = card.Snapshot("before.img");
    EXPECT_FALSE(PlayerKmlGpsLog(u"", {GPSLOG_LIST{}}));
    EXPECT_EQ(m_ctrl->GpsLogList().size(), 1u);
    headless::Pump();
    EXPECT_TRUE(m_notes.empty());
    EXPECT_TRUE(card.ChangedSince(before).empty());
}

TEST_F(PlayerInterface, PasswordAndTimeZoneThroughTheInterface) {
    jobstest::JobCard card({}, {"--files", "1"});
    // Start of the settings block on the second volume. The test finds the password hash at its
    // first 32 bytes and the time zone at offset 40.
    const uint64_t settings = uint64_t(card.manifest()["volume2"]["table_address"].integer()) + 0x2400;
    Start();
    // The new card has no password, so the empty one is accepted with 0. A wrong password gives -4
    // further down.
    EXPECT_EQ(PlayerCheckCardPassword(m_ctrl, "E:\\", ""), 0);
    EXPECT_EQ(PlayerSetCardPassword(m_ctrl, "E:\\", "", "secret"), 0);
    // The card keeps the password's MD5 in lower-case hex.
    testsupport::TempDir dir;
    const std::string password = "secret";
    testsupport::WriteFile(dir / "pw", std::vector<uint8_t>(password.begin(), password.end()));
    // The expected hash comes from a separate tool, so the interface is not compared with itself.
    // The tool prints the 32 hex digits first and the file name after them, hence the cut to 32.
    const testsupport::CommandResult md5 = testsupport::Run({"md5sum", (dir / "pw").string()});
    ASSERT_EQ(md5.exitCode, 0);
    const std::vector<uint8_t> stored = card.Bytes(settings, 32);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), md5.output.substr(0, 32));
    EXPECT_EQ(PlayerCheckCardPassword(m_ctrl, "E:\\", "wrong"), -4);

    // A wrong password refuses the opening and leaves no drive selected, so a later opening with
    // the right one starts from a closed card.
    EXPECT_EQ(OpenCard("wrong"), kPlayerRefused);
    EXPECT_EQ(disk_inst.DriveNumber(), -1);
    PlayerCloseCard();
    // The zone is stored as one signed byte after the letter U, and the call returns that byte
    // unsigned: -5 becomes 256 - 5 = 251, or 0xFB.
    EXPECT_EQ(PlayerSetTimeZone(m_ctrl, "E:\\", -5), 251);
    const std::vector<uint8_t> zone = card.Bytes(settings + 40, 2);
    EXPECT_EQ(zone, (std::vector<uint8_t>{'U', 0xFB}));
    EXPECT_EQ(OpenCard("secret"), 0);
    EXPECT_EQ(disk_inst.DriveNumber(), jobstest::kDriveNumber);
}

// Start is not called, so there is no current controller to stand in for the null one. Formatting
// and restoring report this with 0, the settings calls with -1, and the card must stay unchanged
// byte for byte.
TEST_F(PlayerInterface, MaintenanceWithoutControllerFails) {
    jobstest::JobCard card({}, {"--files", "1"});
    const auto before = card.Snapshot("before.img");
    int error = 0;
    const uint8_t image[16] = {};
    EXPECT_EQ(PlayerFormatCard(nullptr, "E:\\", image, sizeof image, nullptr, nullptr, &error), 0);
    EXPECT_EQ(PlayerRestoreFat32(nullptr, "E:\\", nullptr, nullptr), 0);
    EXPECT_EQ(PlayerSetCardPassword(nullptr, "E:\\", "", "x"), -1);
    EXPECT_EQ(PlayerWriteDeviceSettings(nullptr, "E:\\", 0, 0, 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(PlayerSetTimeZone(nullptr, "E:\\", 1), -1);
    EXPECT_TRUE(card.ChangedSince(before).empty());
}

TEST_F(PlayerInterface, GpsLogJobWritesTheCardsLogUnderThePrefix) {
    jobstest::JobCard card({}, {"--files", "2", "--gpsl", "1=0:32"});
    {
        // Opening for both reading and writing keeps the rest of the image, where writing alone
        // would truncate it. The enclosing block closes the stream, so the record is in the file
        // before the card is opened.
        std::fstream image(card.path(), std::ios::in | std::ios::out | std::ios::binary);
        CardGpsRecord r{};
        r.frameIndex = 1;
        r.status = 'A';
        r.latInt = 2456;
        r.latHemisphere = 'N';
        r.lonInt = 12130;
        r.lonHemisphere = 'E';
        // The year is counted from 2000: 12, 3, 7, 9, 5, 0 must appear in the KML as 2012-03-07
        // 09:05:00.
        const uint8_t time[6] = {12, 3, 7, 9, 5, 0};
        std::copy(time, time + 6, r.time);
        image.seekp(std::streamoff(card.SlotAddress(1) + kGpsLogRingStart));
        image.write(reinterpret_cast<const char*>(&r), sizeof r);
        ASSERT_TRUE(image.good());
    }
    testsupport::TempDir out;
    const std::string prefix = (out / "card_").string();
    Start();
    ASSERT_EQ(OpenCard(), 0);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    PlayerStopJob(m_ctrl);
    // The prefix is widened character by character, which suits a plain ASCII path. The job
    // appends its own name to it, so "card_" becomes card_Gps_Log.kml.
    ASSERT_TRUE(PlayerKmlGpsLog(std::u16string(prefix.begin(), prefix.end()), {GPSLOG_LIST{}, GPSLOG_LIST{}}));
    EXPECT_EQ(m_ctrl->GpsLogList().size(), 2u);
    ASSERT_TRUE(WaitJobEnd());
    EXPECT_TRUE(Seen(WM_JOB_FINISHED));
    PlayerStopJob(m_ctrl);
    const std::vector<uint8_t> kml = testsupport::ReadFile(out / "card_Gps_Log.kml");
    const std::string text(kml.begin(), kml.end());
    EXPECT_NE(text.find("2012-03-07 09:05:00"), std::string::npos) << text;
}

// A prefix of 300 characters is shortened to 253 instead of being refused, and the job still
// starts. The wait accepts either ending, because the stored name is what counts here.
TEST_F(PlayerInterface, GpsLogPrefixIsCutToTheRecordsRoom) {
    jobstest::JobCard card({}, {"--files", "1"});
    Start();
    ASSERT_EQ(OpenCard(), 0);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    const std::u16string prefix(300, u'a');
    ASSERT_TRUE(PlayerKmlGpsLog(prefix, {}));
    ASSERT_TRUE(WaitJobEnd());
    PlayerStopJob(m_ctrl);
    const GroupJobEntry& job = ThePlayerGlobals().gpsLogJob;
    EXPECT_EQ(std::u16string(job.outputName), std::u16string(253, u'a'));
}
