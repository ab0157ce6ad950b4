// Backup: groups copied from the card into AVI files, checked with ffprobe
// and read back with the PC codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "jobs_JobCard.h"
#include "media/avi/XHAVICodec.h"
#include "media/engine/EngineMessages.h"
#include "platform/storage/StorageFaults.h"

using namespace jobstest;

namespace {

// Stands in for the KML writer: it notes the path, reports success and creates no file.
class RecordingKml : public GroupKmlWriter {
public:
    bool WriteGroupKml(const GroupJobEntry&, const std::string& kmlPath) override {
        paths.push_back(kmlPath);
        return true;
    }
    std::vector<std::string> paths;
};

// Builds an entry whose output name is a path prefix, to which the job adds a part number and
// extension. Each byte becomes one char16_t, so the path has to be ASCII. The copy stops before
// the last element, which cuts a longer path and leaves that element as Job set it.
GroupJobEntry Group(uint32_t first, uint32_t count, const std::filesystem::path& prefix) {
    GroupJobEntry job = Job(first, first, count);
    const std::string text = prefix.string();
    for (size_t i = 0; i < text.size() && i + 1 < std::size(job.outputName); ++i) job.outputName[i] = char16_t(text[i]);
    return job;
}

struct Probe {
    std::string video, audio;  // "codec,frames" and "codec,rate,channels"
};

// Has ffprobe decode and count the frames, and sorts its lines by the stream type they contain. A
// 120 frame file gives "mjpeg,video,120". A stream that is not there leaves its string empty, so a
// comparison with it fails.
Probe FfProbe(const std::filesystem::path& file) {
    Probe p;
    const testsupport::CommandResult r = testsupport::Run(
        {"ffprobe", "-v", "error", "-count_frames", "-show_entries",
         "stream=codec_type,codec_name,nb_read_frames,sample_rate,channels", "-of", "csv=p=0", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("video") != std::string::npos) p.video = line;
        if (line.find("audio") != std::string::npos) p.audio = line;
    }
    return p;
}

struct Appended {
    uint32_t gpsBytes = 0, gsensorBytes = 0;
    std::vector<uint16_t> gpsFrames;
    XHAviHeader header{};
};

// Opens a finished file with the PC codec and collects the side data stored with it. Each block
// the codec hands out is returned through FreeData, and what the tests need is copied out before
// that.
Appended ReadAppended(const std::filesystem::path& file) {
    Appended a;
    XHAVICodec codec;
    EXPECT_EQ(codec.AVIDec::Open(file.string(), false), 0);
    uint8_t* gps = codec.ReadGpsData(&a.gpsBytes);
    // Only whole records are read: with two records and three stray bytes, the loop ends after the
    // second. A null block gives no frames.
    for (uint32_t i = 0; gps && (i + 1) * sizeof(CardGpsRecord) <= a.gpsBytes; ++i) {
        uint16_t frame = 0;
        // The frame number is the first two bytes of a record. Copying them avoids reading a
        // 16-bit value from an address that may not be aligned.
        std::memcpy(&frame, gps + i * sizeof(CardGpsRecord), 2);
        a.gpsFrames.push_back(frame);
    }
    codec.FreeData(gps);
    GSensorBlockInfo info{};
    // Only the byte count matters here, so the block is released at once.
    codec.FreeData(codec.ReadGSensorData(&a.gsensorBytes, &info));
    uint32_t size = 0;
    uint8_t* header = codec.ReadHeader(&size);
    EXPECT_EQ(size, sizeof(XHAviHeader));
    // A missing header or one of another size leaves a.header zeroed, so later checks on it fail
    // instead of reading past the block.
    if (header && size == sizeof(XHAviHeader)) std::memcpy(&a.header, header, sizeof a.header);
    codec.FreeData(header);
    return a;
}

class Backup : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test bodies from running, since most of them judge the files
        // by what ffprobe reports.
        if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    }
    testsupport::TempDir m_dir;
    RecordingOwner m_owner;
    RecordingKml m_kml;
};

}  // namespace

TEST_F(Backup, CopiesAGroupIntoOneFileWithItsSideData) {
    // Each recording lasts 2 seconds and has 60 frames, so the joined file should have 120 frames
    // and 4 seconds of sound.
    const Slot first = MakeSlot(m_dir, "a", {"--rate", "16160", "--start", "2024-05-17 10:00:00"});
    const Slot second = MakeSlot(m_dir, "b", {"--rate", "16160", "--start", "2024-05-17 10:00:02"});
    JobCard card({second, first}, {"--files", "2"});  // table order is not list order
    const auto before = card.Snapshot("before.img");
    CSourceBoxCtx worker(nullptr, m_owner);
    worker.SetKmlWriter(&m_kml);
    std::vector<GroupJobEntry> jobs{Group(0, 2, m_dir / "trip")};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_RECORD_BY_GROUP));

    std::vector<uint32_t> ids{WM_BACKUP_START};
    ids.insert(ids.end(), 4, WM_JOB_PROGRESS);  // one per second of sound
    ids.push_back(WM_JOB_FINISHED);
    EXPECT_EQ(m_owner.Ids(), ids);
    // The KML path has no part number, unlike the AVI files: it is written once for the group.
    EXPECT_EQ(m_kml.paths, std::vector<std::string>{(m_dir / "trip.kml").string()});
    EXPECT_TRUE(card.ChangedSince(before).empty());  // the card is only read
    ASSERT_TRUE(std::filesystem::exists(m_dir / "trip-0.avi"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "trip-1.avi"));

    const Probe probe = FfProbe(m_dir / "trip-0.avi");
    EXPECT_EQ(probe.video, "mjpeg,video,120");
    // Compares only the start of the line, because the count of audio frames after it depends on
    // how ffprobe splits the sound.
    EXPECT_EQ(probe.audio.rfind("pcm_s16le,audio,16160,1,", 0), 0u) << probe.audio;
    {
        // The codec lives in its own block, so this handle is gone before ReadAppended opens the
        // same file.
        XHAVICodec codec;
        ASSERT_EQ(codec.AVIDec::Open((m_dir / "trip-0.avi").string(), true), 0);
        int seconds = 0;
        AudioBuffer* sound = nullptr;
        while (codec.ReadAudio(&sound)) {
            ++seconds;
            // One second of 16-bit mono at 16160 samples a second: 16160 * 2 = 32320 bytes.
            EXPECT_EQ(sound->size, 32320u);
            EXPECT_NE(std::vector<uint8_t>(sound->data, sound->data + sound->size), std::vector<uint8_t>(32320, 0));
            // Each buffer goes back to the codec before the next read, and the pointer is reset
            // for it.
            codec.ReleaseAudio(sound);
            sound = nullptr;
        }
        EXPECT_EQ(seconds, 4);
    }

    const Appended a = ReadAppended(m_dir / "trip-0.avi");
    EXPECT_EQ(std::string(a.header.tag, 4), "0400");
    EXPECT_EQ(a.header.frameCount, 120u);
    EXPECT_EQ(a.header.listIndex, 0);
    EXPECT_EQ(a.header.startTime[5], 0);  // the first recording's start: 10:00:00
    // The records of both recordings are stored one after the other, so index gpsFirst is the
    // second recording's first record. Its frame 0, for example, must be stored as 60.
    const size_t gpsFirst = first.manifest["gps"].size(), gpsSecond = second.manifest["gps"].size();
    ASSERT_EQ(a.gpsFrames.size(), gpsFirst + gpsSecond);
    // The second recording's records count on after the first one's 60 frames.
    EXPECT_EQ(a.gpsFrames[gpsFirst], uint16_t(second.manifest["gps"][0]["frame"].integer() + 60));
    // Each G-sensor sample takes 8 bytes, and the samples of both recordings are joined.
    EXPECT_EQ(a.gsensorBytes, 8 * (first.manifest["gsensor"].size() + second.manifest["gsensor"].size()));
}

TEST_F(Backup, FifteenRecordingsMakeTwoFilesAndSlowSoundBecomesSilence) {
    const Slot slot = MakeSlot(m_dir, "s", {"--seconds", "1", "--rate", "8080"});
    std::vector<std::string> args{"--files", "15"};
    // Slot 0 comes from the list given to JobCard; slots 1 to 14 are filled with the same file by
    // argument.
    for (int i = 1; i < 15; ++i) {
        args.push_back("--slot-file");
        args.push_back(std::to_string(i) + "=" + slot.file.string());
    }
    JobCard card({slot}, args);
    CSourceBoxCtx worker(nullptr, m_owner);
    worker.SetKmlWriter(&m_kml);
    std::vector<GroupJobEntry> jobs{Group(0, 15, m_dir / "long")};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(m_owner.Ids().back(), WM_JOB_FINISHED);
    // A file takes at most 14 recordings: 14 * 30 = 420 frames go into the first, and the
    // fifteenth recording's 30 frames start the second.
    EXPECT_EQ(FfProbe(m_dir / "long-0.avi").video, "mjpeg,video,420");
    EXPECT_EQ(FfProbe(m_dir / "long-1.avi").video, "mjpeg,video,30");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "long-2.avi"));
    EXPECT_EQ(ReadAppended(m_dir / "long-1.avi").header.frameCount, 30u);

    // 8080 samples a second cannot fill a 16160 Hz second: it stays silent.
    XHAVICodec codec;
    ASSERT_EQ(codec.AVIDec::Open((m_dir / "long-1.avi").string(), true), 0);
    AudioBuffer* sound = nullptr;
    ASSERT_NE(codec.ReadAudio(&sound), nullptr);
    // The silent second still has its full length, so the sound track keeps pace with the picture.
    EXPECT_EQ(sound->size, 32320u);
    EXPECT_EQ(std::vector<uint8_t>(sound->data, sound->data + sound->size), std::vector<uint8_t>(32320, 0));
    codec.ReleaseAudio(sound);
}

TEST_F(Backup, FailuresAreReported) {
    const Slot slot = MakeSlot(m_dir, "a", {"--seconds", "1"});
    // Each case breaks one thing: the writer is not set, the output folder does not exist, or a
    // card read fails.
    struct Case {
        const char* what;
        bool kml;
        std::string prefix;
        int failRead;
    };
    const std::vector<Case> cases = {
        {"no KML writer", false, (m_dir / "x").string(), 0},
        {"file cannot be made", true, (m_dir / "missing" / "x").string(), 0},
        {"card read fails", true, (m_dir / "y").string(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobCard card({slot}, {"--files", "1"});
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        if (c.kml) worker.SetKmlWriter(&m_kml);
        int error = 0;
        // The card is opened and scanned before the fault plan is set, so the planned read failure
        // strikes the job and not the scan.
        ASSERT_NE(worker.OpenCardAndScan(&error), nullptr);
        platform::StorageFaultPlan plan;
        plan.failRead = c.failRead;
        platform::SetStorageFaultPlan(plan);
        std::vector<GroupJobEntry> jobs{Group(0, 1, c.prefix)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
        platform::ClearStorageFaults();
        // The start is reported even when the job then fails, and no progress comes between the
        // two. These failures end in an error message and show no box.
        EXPECT_EQ(owner.Ids(), (std::vector<uint32_t>{WM_BACKUP_START, WM_JOB_ERROR}));
        EXPECT_TRUE(owner.Boxes().empty());
    }
}

TEST_F(Backup, FullDiskShowsItsBoxWhereverTheWriteFails) {
    const Slot slot = MakeSlot(m_dir, "a", {"--seconds", "2"});
    struct Case {
        const char* what;
        int failFileWrite;
        int failFileFlush;
    };
    // The same box is expected whether the disk fills while frames are written or when the file is
    // closed. Each case uses its own text as the file prefix, so the two outputs do not collide.
    for (const Case& c : {Case{"a frame's write", 20, 0}, Case{"the closing flush", 0, 1}}) {
        SCOPED_TRACE(c.what);
        JobCard card({slot}, {"--files", "1"});
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        worker.SetKmlWriter(&m_kml);
        platform::StorageFaultPlan plan;
        plan.failFileWrite = c.failFileWrite;
        plan.failFileFlush = c.failFileFlush;
        platform::SetStorageFaultPlan(plan);
        std::vector<GroupJobEntry> jobs{Group(0, 1, (m_dir / c.what).string())};
        ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
        platform::ClearStorageFaults();
        const std::vector<uint32_t> ids = owner.Ids();
        ASSERT_FALSE(ids.empty());
        // A full disk is told to the user by the box, once, and the job then ends as finished
        // rather than with an error.
        EXPECT_EQ(ids.back(), WM_JOB_FINISHED);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_JOB_ERROR), 0);
        EXPECT_EQ(owner.Boxes(), std::vector<int>{353});
    }
}

TEST_F(Backup, RepairedRepeatsBecomeRepeatedFrames) {
    // 15 real frames per second in a 30 fps recording: the repair repeats them.
    const Slot slot = MakeSlot(m_dir, "slow", {"--variant", "noindex", "--fps", "15", "--rate", "16160"});
    // Opened for update, so one byte is replaced in place and the rest of the file stays. This has
    // to come before JobCard takes the file into the card image.
    FILE* f = std::fopen(slot.file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 132, SEEK_SET);
    std::fputc(30, f);
    std::fclose(f);
    JobCard card({slot}, {"--files", "1"});
    {
        // The repair has its own owner, so its messages do not mix with those of the backup. The
        // backup then reads the card as the repair left it.
        RecordingOwner owner;
        CSourceBoxCtx repair(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        ASSERT_TRUE(RunJob(repair, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
        ASSERT_EQ(owner.Ids().back(), WM_JOB_FINISHED);
    }
    CSourceBoxCtx worker(nullptr, m_owner);
    worker.SetKmlWriter(&m_kml);
    std::vector<GroupJobEntry> jobs{Group(0, 1, m_dir / "rep")};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(m_owner.Ids().back(), WM_JOB_FINISHED);
    XHAVICodec codec;
    ASSERT_EQ(codec.AVIDec::Open((m_dir / "rep-0.avi").string(), true), 0);
    EXPECT_EQ(codec.GetFrameRate(), 30u);
    // Two seconds at 15 frames a second are 30 real frames; at 30 frames a second the file needs
    // 60, so the other half are repeats.
    EXPECT_EQ(codec.GetFrameCount(), 60u);
    EXPECT_EQ(ReadAppended(m_dir / "rep-0.avi").header.frameCount, 60u);
}

TEST_F(Backup, StopHalfWayLeavesFinishedFiles) {
    const Slot slot = MakeSlot(m_dir, "s", {"--seconds", "1"});
    std::vector<std::string> args{"--files", "15"};
    for (int i = 1; i < 15; ++i) {
        args.push_back("--slot-file");
        args.push_back(std::to_string(i) + "=" + slot.file.string());
    }
    JobCard card({slot}, args);
    CSourceBoxCtx worker(nullptr, m_owner);
    worker.SetKmlWriter(&m_kml);
    worker.SetDevicePath(kVolumePath);
    std::vector<GroupJobEntry> jobs{Group(0, 15, m_dir / "stop")};
    // The job is set up and started step by step here, so that the test can stop it while it is
    // running.
    worker.SetGroupJob(jobs.data(), 1, AVI_EVENT_RECORD_BY_GROUP);
    ASSERT_TRUE(worker.Start());
    // True once progress has been reported, which means that some copying has been done and the
    // first file should exist.
    auto copying = [&] {
        const std::vector<uint32_t> ids = m_owner.Ids();
        return std::find(ids.begin(), ids.end(), WM_JOB_PROGRESS) != ids.end();
    };
    // Gives up after at least 30 seconds. The stop then follows anyway, and the checks below
    // decide the result.
    for (int i = 0; i < 6000 && !copying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Wherever the stop lands, the job ends normally with complete files.
    ASSERT_NE(worker.Stop(10000), -1);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "stop-0.avi"));
    const std::vector<uint32_t> ids = m_owner.Ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), WM_JOB_FINISHED);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_JOB_ERROR), 0);
    for (int part = 0; part < 2; ++part) {
        const std::filesystem::path file = m_dir / ("stop-" + std::to_string(part) + ".avi");
        // The second file exists only if the stop came late enough, so its absence is no failure.
        if (!std::filesystem::exists(file)) continue;
        SCOPED_TRACE(file.string());
        // The header's frame count must match what ffprobe can decode. A file cut off before it
        // was completed would have no header to read or would disagree with it.
        const uint32_t frames = ReadAppended(file).header.frameCount;
        EXPECT_EQ(FfProbe(file).video, "mjpeg,video," + std::to_string(frames));
    }
}
