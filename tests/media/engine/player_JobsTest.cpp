// The card jobs that write to the PC, started through the player interface
// with the controller's own job worker and the media player's list: each
// ends with its files on disk or with 8032, never with an empty file and
// 8025. And a repair stopped from the window thread does not freeze it.

#include <chrono>
#include <filesystem>
#include <string>

#include "card/LangString.h"
#include "media/engine/XHCtrl.h"
#include "media/jobs/JobCodes.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "player_Fixture.h"
#include "support/TestSupport.h"

using namespace playertest;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// State of the place a job writes to: a usable folder, a path whose folder does not exist, or
// names linked to a device that refuses every write.
enum class Output { Ok, FolderMissing, DiskFull };

// Builds a job for count entries from first on. The copy adds no terminator, so the prefix must
// fit and the rest of the name must already be zero.
GroupJobEntry NamedJob(uint32_t first, uint32_t count, const std::string& prefix) {
    GroupJobEntry job = jobstest::Job(first, first, count);
    std::copy(prefix.begin(), prefix.end(), job.outputName);
    return job;
}

// Regular files of the folder that are empty.
std::vector<std::string> EmptyFiles(const fs::path& folder) {
    std::vector<std::string> empty;
    // Links are left out, so the links a disk-full case puts in the folder are not counted as
    // files the job left behind.
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && !e.is_symlink() && e.file_size() == 0) empty.push_back(e.path().string());
    return empty;
}

}  // namespace

// Runs three kinds of job against three states of the output folder on one open card. Each case
// has its own folder, note list and box list, so a result cannot leak into the next one.
TEST_F(PlayerInterface, JobsWritingToThePcLeaveTheirFilesOrReportFailure) {
    struct Case {
        const char* what;
        int code;
        Output output;
        std::vector<std::string> files;  // suffixes of the prefix that must be written
        uint32_t end;                    // 8025 or 8032
        int box;                         // the message box shown, 0 none
    };
    // Rows that fail name no files; for them the end message and the search for empty files
    // decide.
    const std::vector<Case> cases = {
        {"backup", AVI_EVENT_RECORD_BY_GROUP, Output::Ok, {".kml", "-0.avi"}, WM_JOB_FINISHED, 0},
        // The first part cannot be created: nothing was backed up.
        {"backup, no folder", AVI_EVENT_RECORD_BY_GROUP, Output::FolderMissing, {}, WM_JOB_ERROR, 0},
        {"backup, disk full", AVI_EVENT_RECORD_BY_GROUP, Output::DiskFull, {}, WM_JOB_ERROR, 0},
        {"group KML", AVI_EVENT_KML_BY_GROUP, Output::Ok, {".kml"}, WM_JOB_FINISHED, 0},
        {"group KML, no folder", AVI_EVENT_KML_BY_GROUP, Output::FolderMissing, {}, WM_JOB_ERROR, 0},
        {"group KML, disk full", AVI_EVENT_KML_BY_GROUP, Output::DiskFull, {}, WM_JOB_ERROR, 0},
        {"GPS-log KML", AVI_EVENT_KML_BY_GPSLOG, Output::Ok, {"Gps_Log.kml"}, WM_JOB_FINISHED, 0},
        {"GPS-log KML, no folder", AVI_EVENT_KML_BY_GPSLOG, Output::FolderMissing, {}, WM_JOB_ERROR, 0},
        {"GPS-log KML, disk full", AVI_EVENT_KML_BY_GPSLOG, Output::DiskFull, {}, WM_JOB_ERROR, 0},
    };
    testsupport::TempDir dir;
    const jobstest::Slot a = jobstest::MakeSlot(dir, "a.avi", {});
    const jobstest::Slot b = jobstest::MakeSlot(dir, "b.avi", {});
    jobstest::JobCard card({a, b}, {"--files", "3", "--gpsl", "2=0:32"});
    std::vector<int> boxes;
    // Answers message boxes without a user and keeps a record of them. A text other than string
    // 353 is recorded as -1, so an unexpected box also shows up in the comparison.
    SetMessageBoxScript([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text == LoadLangString(353) ? 353 : -1);
        return IDOK;
    });
    Start();
    ASSERT_EQ(OpenCard(), 0);
    ASSERT_EQ(PlayerLoadFileList(m_player, ""), 2);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_notes.clear();
        boxes.clear();
        testsupport::TempDir out;
        // The "gone" folder is never created, so creating a file under the prefix fails. The
        // disk-full case differs: there the file opens and the writing fails.
        const fs::path folder = c.output == Output::FolderMissing ? out / "gone" : out.path();
        const std::string prefix = (folder / "drive").string();
        // Writing to /dev/full fails with "no space left". Links are made for the output names of
        // all three jobs, so the same setup serves whichever job the row starts.
        if (c.output == Output::DiskFull)
            for (const char* suffix : {".kml", "-0.avi", "Gps_Log.kml"})
                fs::create_symlink("/dev/full", prefix + suffix);
        GroupJobEntry job = NamedJob(0, 2, prefix);
        PlayerStopJob(m_ctrl);
        bool started = false;
        if (c.code == AVI_EVENT_RECORD_BY_GROUP) started = PlayerBackupGroup(nullptr, &job, 1, 0);
        if (c.code == AVI_EVENT_KML_BY_GROUP) started = PlayerKmlGroup(nullptr, &job, 1, 0);
        // This job takes the prefix itself, where the other two read it from the job entry.
        if (c.code == AVI_EVENT_KML_BY_GPSLOG)
            started = PlayerKmlGpsLog(std::u16string(prefix.begin(), prefix.end()), {GPSLOG_LIST{}});
        ASSERT_TRUE(started);
        ASSERT_TRUE(WaitJobEnd());
        PlayerStopJob(m_ctrl);
        // Takes in messages still queued after the worker has stopped, so a second, contradicting
        // end message would be noticed below.
        headless::Pump();
        const bool finished = Seen(WM_JOB_FINISHED), failed = Seen(WM_JOB_ERROR);
        EXPECT_EQ(finished, c.end == WM_JOB_FINISHED);
        EXPECT_EQ(failed, c.end == WM_JOB_ERROR);
        EXPECT_EQ(boxes, c.box ? std::vector<int>{c.box} : std::vector<int>{});
        for (const std::string& suffix : c.files) {
            std::error_code ec;
            EXPECT_GT(fs::file_size(prefix + suffix, ec), 0u) << suffix;
        }
        // The missing folder cannot be listed: the directory iterator would throw.
        if (fs::exists(folder)) {
            EXPECT_EQ(EmptyFiles(folder), std::vector<std::string>{});
        }
    }
    // The script holds a reference to the local box list, so it is removed before that list goes
    // out of scope.
    SetMessageBoxScript({});
}

// Checks that PlayerStopJob keeps serving messages the worker sends to this window while it waits.
// If it only waited, worker and window thread would block each other until the worker's time-out.
TEST_F(PlayerInterface, StoppingARepairFromTheWindowThreadServesItsProgressAtOnce) {
    testsupport::TempDir dir;
    const jobstest::Slot broken = jobstest::MakeSlot(dir, "broken", {"--variant", "noindex"});
    jobstest::JobCard card({broken}, {"--files", "1"});
    Start();
    ASSERT_EQ(OpenCard(), 0);
    ASSERT_EQ(PlayerLoadFileList(m_player, ""), 1);
    PlayerSetDevicePath(m_ctrl, jobstest::kVolumePath);
    PlayerStopJob(m_ctrl);
    GroupJobEntry job = NamedJob(0, 1, "x");
    ASSERT_TRUE(PlayerRepairGroup(nullptr, &job, 1, 0));
    // The repair sends its first progress message and waits for this
    // thread, which now waits for the repair.
    const auto start = std::chrono::steady_clock::now();
    PlayerStopJob(m_ctrl);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3)) << "the stop waited for the job's time-out";
    // Counted before the next Pump, so both progress messages must have been handled inside
    // PlayerStopJob.
    EXPECT_EQ(Notes(WM_JOB_PROGRESS).size(), 2u);
    // Handles the end messages that may still be queued after the stop.
    headless::Pump();
    EXPECT_TRUE(Seen(WM_REPAIR_DONE));
    EXPECT_TRUE(Seen(WM_JOB_FINISHED));
}
