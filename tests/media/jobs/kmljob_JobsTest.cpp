// The KML jobs of the card job worker, and the backup's group track, on
// simulator card images; the files are read back by ogrinfo.
#include <gtest/gtest.h>

#include <fstream>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "jobs_JobCard.h"
#include "support/KmlReading.h"
#include "media/engine/EngineMessages.h"
#include "media/playback/MediaPlayList.h"

using namespace jobstest;

namespace {

// Runs the worker's KML jobs and its backup job on a simulated card, then checks the messages the
// owner received and the files left in the temporary folder. ListCard builds the card, opens it
// and loads the play list, and PlayerOwner hands that list to the worker for the group tracks.
// Expected counts come from the recordings' manifests: one line for a group plus a point for each
// 'A' record. NoTarget only fills the play list's target interface, since nothing is played.
class NoTarget : public PlayListTarget {
public:
    void SetFileList(const std::vector<ListFileInfo>&) override {}
    void ClearFileList() override {}
    void OpenSingleFile(const std::string&) override {}
};

// An owner whose media player lists the card.
class PlayerOwner : public RecordingOwner {
public:
    ListFileSource* JobPlayList() override { return list; }
    // Not owned. It stays null until a test sets it, which is the case of a job without a media
    // player.
    ListFileSource* list = nullptr;
};

GroupJobEntry Named(uint32_t first, uint32_t count, const std::string& outputName) {
    GroupJobEntry job = Job(first, first, count);
    // Stops one short of the array's size, so a longer name is cut and the last element is left as
    // Job made it. Characters are widened one by one, which suits ASCII names.
    for (size_t i = 0; i < outputName.size() && i + 1 < std::size(job.outputName); ++i)
        job.outputName[i] = char16_t(outputName[i]);
    return job;
}

// Records with a position: "A" alone, or "A" and "B".
size_t Positions(const Slot& slot, bool decimalToo = false) {
    // The default count matches the points in a group's file; with decimalToo it matches the
    // coordinates of the line, which also takes 'B' records.
    size_t n = 0;
    for (const testsupport::Json& g : slot.manifest["gps"].array())
        n += g["status"].string() == "A" || (decimalToo && g["status"].string() == "B");
    return n;
}

// Lets a list of ids stand in EXPECT_EQ: the preprocessor would split a bare brace list at its
// commas.
std::vector<uint32_t> Ids(std::initializer_list<uint32_t> ids) { return ids; }

// Two groups on the card: 'a' and 'b' (group 1), then 'c' (group 2).
class KmlJob : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!testsupport::HaveProgram("ogrinfo")) GTEST_SKIP() << "ogrinfo not installed";
        m_slots = {MakeSlot(m_dir, "a", {"--group", "1", "--start", "2024-05-17 10:00:00"}),
                   MakeSlot(m_dir, "b", {"--group", "1", "--start", "2024-05-17 10:00:02"}),
                   MakeSlot(m_dir, "c", {"--group", "2", "--start", "2024-05-17 11:00:00", "--seconds", "4"})};
    }
    // disk_inst is shared and outlives the fixture, so it is closed while the card image is still
    // there.
    void TearDown() override { disk_inst.Close(); }

    // The card, listed by the player's play list.
    void ListCard(const std::vector<std::string>& cardArgs = {"--files", "3"}) {
        // The order matters: Init needs the card in place, and the play list reads through the
        // opened disk.
        m_card = std::make_unique<JobCard>(m_slots, cardArgs);
        ASSERT_EQ(disk_inst.Init(kLetter), 0);
        m_list.SetSourceKind(kSourceCard);
        // Three is also right for cards made with four files, because the fourth is then the GPS
        // log, which the play list does not list.
        ASSERT_EQ(m_list.LoadFileList(std::string()), 3);
        m_owner.list = &m_list;
    }
    std::string Out(const std::string& name) const { return (m_dir / name).string(); }

    // Members are destroyed from the last to the first: the play list goes before the target it
    // refers to, and the folder goes after the card image inside it.
    testsupport::TempDir m_dir;
    std::vector<Slot> m_slots;
    std::unique_ptr<JobCard> m_card;
    NoTarget m_target;
    MediaPlayList m_list{m_target, disk_inst};
    PlayerOwner m_owner;
};

TEST_F(KmlJob, GroupJobWritesOneTrackPerGroupWithoutOpeningTheCard) {
    ListCard();
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Named(0, 2, Out("first")), Named(2, 1, Out("second"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_KML_BY_GROUP));
    EXPECT_FALSE(worker.IsDeviceOpen());
    // Two groups give three progress messages, one more than the groups handled, because the first
    // is sent before any group is written.
    EXPECT_EQ(m_owner.Ids(), Ids({WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_FINISHED}));

    const std::vector<kmltest::OgrFeature> first = kmltest::OgrFeatures(Out("first.kml"));
    ASSERT_EQ(first.size(), 1 + Positions(m_slots[0]) + Positions(m_slots[1]));
    EXPECT_EQ(first[0].geometry.rfind("LINESTRING", 0), 0u) << first[0].geometry;
    // Commas separate the points of the line, so their number plus one is the number of points,
    // 'B' records included.
    EXPECT_EQ(kmltest::Count(first[0].geometry, ",") + 1, Positions(m_slots[0], true) + Positions(m_slots[1], true));
    EXPECT_EQ(first[1].when.substr(0, 19), "2024/05/17 10:00:00");  // the first fix: at the start
    const std::vector<kmltest::OgrFeature> second = kmltest::OgrFeatures(Out("second.kml"));
    ASSERT_EQ(second.size(), 1 + Positions(m_slots[2]));
    EXPECT_NE(second[0].geometry, first[0].geometry);
}

TEST_F(KmlJob, BackupWritesTheGroupTrackFromThePlayList) {
    if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    ListCard();
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Named(2, 1, Out("trip"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(m_owner.Ids().back(), WM_JOB_FINISHED);
    // The recording and the track share the output name: the copy adds a number counted from 0,
    // the track only its extension.
    EXPECT_TRUE(std::filesystem::exists(Out("trip-0.avi")));
    EXPECT_EQ(kmltest::OgrFeatures(Out("trip.kml")).size(), 1 + Positions(m_slots[2]));
}

// The track is an extra to the backup: when it fails, the job must still copy the recording and
// end as finished.
TEST_F(KmlJob, BackupCopiesEvenWhenTheTrackCannotBeWritten) {
    if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    ListCard();
    std::filesystem::create_directory(m_dir / "trip.kml");  // in the track's way
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Named(2, 1, Out("trip"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(m_owner.Ids().back(), WM_JOB_FINISHED);
    EXPECT_TRUE(std::filesystem::exists(Out("trip-0.avi")));
}

TEST_F(KmlJob, GpsLogJobWritesTheLogsTracks) {
    // The ring offsets 0 to 96 hold exactly three 32-byte records.
    ListCard({"--files", "4", "--gpsl", "3=0:96"});
    {
        // The block ends the stream's life, which flushes the records into the image before the
        // job reads them.
        std::fstream image(m_card->path(), std::ios::in | std::ios::out | std::ios::binary);
        for (uint16_t i = 0; i < 3; ++i) {
            CardGpsRecord r{};
            // In the log this field is the track key: 1, 1, 2 puts the first two records in one
            // track and the third in another.
            r.frameIndex = i < 2 ? 1 : 2;  // two tracks
            r.status = 'A';
            r.latInt = uint16_t(2456 + i);
            r.latHemisphere = 'N';
            r.lonInt = 12130;
            r.lonHemisphere = 'E';
            const uint8_t time[6] = {12, 3, 7, 9, 5, uint8_t(i)};
            std::copy(time, time + 6, r.time);
            image.seekp(std::streamoff(m_card->SlotAddress(3) + kGpsLogRingStart + 32 * i));
            image.write(reinterpret_cast<const char*>(&r), sizeof r);
        }
        ASSERT_TRUE(image.good());
    }
    CSourceBoxCtx worker(nullptr, m_owner);
    // This job takes no recordings, so first and count are 0. The last part of the output name is
    // a prefix: "card_" gives card_Gps_Log.kml.
    std::vector<GroupJobEntry> jobs{Named(0, 0, Out("card_"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_KML_BY_GPSLOG));
    EXPECT_EQ(m_owner.Ids(), Ids({WM_JOB_FINISHED}));
    const std::vector<kmltest::OgrFeature> tracks = kmltest::OgrFeatures(Out("card_Gps_Log.kml"));
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "2012-03-07 09:05:00");
    EXPECT_EQ(tracks[1].name, "2012-03-07 09:05:02");
}

TEST_F(KmlJob, GpsLogJobWithoutALogWritesNothing) {
    ListCard();
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Named(0, 0, Out("card_"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_KML_BY_GPSLOG));
    // A card without a log is not an error for the job: it ends as finished and leaves no file.
    EXPECT_EQ(m_owner.Ids(), Ids({WM_JOB_FINISHED}));
    EXPECT_FALSE(std::filesystem::exists(Out("card_Gps_Log.kml")));
}

// A group job with a play list sends its first progress message before it looks at the name, so
// its failures show two messages. Without a player, and for the log job, the error comes alone.
// The name "g" fails because it splits into an empty folder.
TEST_F(KmlJob, FailuresAreReported) {
    ListCard({"--files", "4", "--gpsl", "3=0:32"});
    struct Case {
        const char* what;
        int code;
        std::string outputName;
        bool player;
        std::vector<uint32_t> ids;
        const char* leftFile;  // a file that must not have been made
    };
    const std::string missing = Out("missing/x");
    const std::vector<Case> cases = {
        {"no media player", AVI_EVENT_KML_BY_GROUP, Out("g"), false, {WM_JOB_ERROR}, "g.kml"},
        {"name without a folder", AVI_EVENT_KML_BY_GROUP, "g", true, {WM_JOB_PROGRESS, WM_JOB_ERROR}, nullptr},
        {"name leaving the folder", AVI_EVENT_KML_BY_GROUP, Out(".."), true, {WM_JOB_PROGRESS, WM_JOB_ERROR}, nullptr},
        {"folder missing", AVI_EVENT_KML_BY_GROUP, missing, true, {WM_JOB_PROGRESS, WM_JOB_ERROR}, nullptr},
        {"log: name leaving the folder", AVI_EVENT_KML_BY_GPSLOG, Out(".."), true, {WM_JOB_ERROR}, nullptr},
        {"log: folder missing", AVI_EVENT_KML_BY_GPSLOG, missing, true, {WM_JOB_ERROR}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerOwner owner;
        if (c.player) owner.list = &m_list;
        CSourceBoxCtx worker(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Named(0, 2, c.outputName)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, c.code));
        EXPECT_EQ(owner.Ids(), c.ids);
        if (c.leftFile) {
            EXPECT_FALSE(std::filesystem::exists(m_dir / c.leftFile));
        }
    }
    // The export must not create the folder it was asked to write into.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
}

TEST_F(KmlJob, StopRequestEndsTheGroupsAfterTheCurrentOne) {
    ListCard();
    // Stops the job as soon as it opens the first entry.
    class StoppingList : public ListFileSource {
    public:
        StoppingList(MediaPlayList& list, CSourceBoxCtx*& worker) : m_list(list), m_worker(worker) {}
        XHAVICodecInstance* OpenListFile(size_t index) override {
            // The job itself makes this call, so Stop must not wait for the job to end; 0 leaves
            // the request and returns.
            if (m_worker) m_worker->Stop(0);
            return m_list.OpenListFile(index);
        }
        void ReleaseListFile(XHAVICodecInstance* s) override { m_list.ReleaseListFile(s); }
        platform::CriticalSection& ListFileLock() override { return m_list.ListFileLock(); }

    private:
        MediaPlayList& m_list;
        CSourceBoxCtx*& m_worker;
    };
    // The list is needed before the worker exists, so it holds a reference to this pointer and
    // sees the worker once it is set below.
    CSourceBoxCtx* running = nullptr;
    StoppingList stopping(m_list, running);
    m_owner.list = &stopping;
    CSourceBoxCtx worker(nullptr, m_owner);
    running = &worker;
    std::vector<GroupJobEntry> jobs{Named(0, 2, Out("first")), Named(2, 1, Out("second"))};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_KML_BY_GROUP));
    // Only one group was handled, hence two progress messages. A stopped job still ends as
    // finished, not as an error.
    EXPECT_EQ(m_owner.Ids(), Ids({WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_FINISHED}));
    // The first file is finished after its first entry; no second file.
    const std::vector<kmltest::OgrFeature> first = kmltest::OgrFeatures(Out("first.kml"));
    // The group names two recordings, but only the points of the first are there, as the stop came
    // while its entry was being opened.
    EXPECT_EQ(first.size(), 1 + Positions(m_slots[0]));
    EXPECT_FALSE(std::filesystem::exists(Out("second.kml")));
}

}  // namespace
