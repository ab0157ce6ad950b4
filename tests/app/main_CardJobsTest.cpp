// Card jobs from the main window on a simulator card holding locked,
// damaged and normal recordings: REPAIR gives the damaged recording an
// index that ffprobe reads every frame through; STOP ends each job with
// the window back in the card-ready state; a card pulled out during a
// backup ends the job with its message and leaves no source.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main_GroupJobsFixture.h"
#include "media/engine/EngineMessages.h"
#include "support/FsckCheck.h"

using namespace maintest;

namespace {

constexpr int kDamagedRow = 3;
constexpr int kLockedRow = 1;
constexpr std::streamoff kHeaderFrameCount = 48;  // the main AVI header's total frames

class CardJobsTest : public GroupJobsTest {
protected:
    // Three normal recordings (the second locked) and a damaged fourth one
    // without an index or frame count; made once per test, copied per case.
    fs::path MixedCard() {
        if (!m_mixed.empty()) return m_mixed;
        const fs::path damaged = dir / "slot3";
        const testsupport::CommandResult made = testsupport::Run(
            {testsupport::RecorderSim().string(), "recording", damaged.string(), "--manifest",
             damaged.string() + ".json", "--start", "2024-05-17 11:00:00", "--seconds", "2", "--size", "320x240",
             "--group", "4", "--variant", "noindex"});
        EXPECT_EQ(made.exitCode, 0) << made.output;
        // As a recording cut off by power loss: no frame count in its header.
        std::fstream header(damaged, std::ios::in | std::ios::out | std::ios::binary);
        header.seekp(kHeaderFrameCount);
        header.write("\0\0\0\0", 4);
        header.close();
        m_mixed = MakeCard("mixed.img", {"--files", "4", "--slot-file", "3=" + damaged.string(), "--lock",
                                         std::to_string(kLockedRow) + "=0x02"});
        return m_mixed;
    }
    void OpenMixedCard(const std::string& name) {
        Close();
        const fs::path copy = dir / name;
        testsupport::Run({"cp", "--sparse=always", MixedCard().string(), copy.string()});
        fs::copy_file(MixedCard().string() + ".json", copy.string() + ".json", fs::copy_options::overwrite_existing);
        OpenCardImage(copy, 4);
    }
    int64_t SlotAddress(int record) {
        const testsupport::Json manifest = testsupport::Json::Load(card.string() + ".json");
        return manifest["records"][static_cast<size_t>(record)]["slot_address"].integer();
    }

private:
    fs::path m_mixed;
};

struct IndexEntry {
    std::string id;
    uint32_t offset = 0, size = 0;
};

uint32_t Le32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The file's RIFF as stored (its size field says how far) and the entries
// of its idx1, read here independently of the program.
std::string RiffBytes(const fs::path& avi) {
    std::ifstream in(avi, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    std::string riff(Le32(head, 4) + 8, '\0');
    in.seekg(0);
    in.read(riff.data(), static_cast<std::streamsize>(riff.size()));
    riff.resize(static_cast<size_t>(in.gcount()));
    return riff;
}

std::vector<IndexEntry> IndexOf(const std::string& riff) {
    std::vector<IndexEntry> entries;
    for (size_t at = 12; at + 8 <= riff.size();) {
        const uint32_t size = Le32(riff, at + 4);
        if (riff.compare(at, 4, "idx1") == 0) {
            for (size_t e = at + 8; e + 16 <= at + 8 + size && e + 16 <= riff.size(); e += 16)
                entries.push_back({riff.substr(e, 4), Le32(riff, e + 8), Le32(riff, e + 12)});
            break;
        }
        at += 8 + size + (size & 1);
    }
    return entries;
}

// Frames ffprobe decodes.
int DecodedVideoFrames(const fs::path& avi) {
    const testsupport::CommandResult probe =
        testsupport::Run({"ffprobe", "-v", "quiet", "-select_streams", "v:0", "-count_frames", "-show_entries",
                          "stream=nb_read_frames", "-of", "csv=p=0", avi.string()});
    std::istringstream in(probe.output);
    int frames = -1;
    in >> frames;
    return frames;
}

TEST_F(CardJobsTest, RepairGivesTheDamagedRecordingAnIndexOfAllItsFrames) {
    NEED_FIXTURES();
    if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe counts the frames";
    OpenMixedCard("repair.img");
    ASSERT_EQ(window->Records().Clip(kDamagedRow).damaged, 1);
    ASSERT_NE(window->Records().Clip(0).damaged, 1);
    // REPAIR takes only the damaged one of the checked groups.
    Check({0, kDamagedRow});
    Command(layout_id::kRepair);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_TRUE(AskedFor(336));
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    ASSERT_EQ(window->List().GetItemCount(), 4);
    EXPECT_NE(window->Records().Clip(kDamagedRow).damaged, 1);
    const fs::path slot = dir / "repaired.avi";
    ASSERT_TRUE(testsupport::CopyRegionSparse(card, static_cast<uint64_t>(SlotAddress(kDamagedRow)), 128ull << 20, slot));
    // The new index lists every chunk the recorder wrote, where it wrote it
    // (offsets count from the movie list's type field at 508).
    const testsupport::Json made = testsupport::Json::Load((dir / "slot3.json").string());
    const std::string riff = RiffBytes(slot);
    const std::vector<IndexEntry> index = IndexOf(riff);
    const testsupport::Json& chunks = made["chunks"];
    ASSERT_EQ(index.size(), chunks.size());
    for (size_t k = 0; k < index.size(); ++k) {
        EXPECT_EQ(index[k].id, chunks[k]["kind"].string()) << k;
        EXPECT_EQ(index[k].offset + 508, static_cast<uint32_t>(chunks[k]["offset"].integer())) << k;
        EXPECT_EQ(index[k].size, static_cast<uint32_t>(chunks[k]["size"].integer())) << k;
    }
    // ffprobe decodes every frame of the recording as the header now bounds it.
    const fs::path bounded = dir / "bounded.avi";
    std::ofstream(bounded, std::ios::binary).write(riff.data(), static_cast<std::streamsize>(riff.size()));
    EXPECT_EQ(DecodedVideoFrames(bounded), made["video_frames"].integer());
    // The normal recording's slot is as it was.
    const fs::path first = dir / "first.avi";
    ASSERT_TRUE(testsupport::CopyRegionSparse(card, static_cast<uint64_t>(SlotAddress(0)), 128ull << 20, first));
    EXPECT_EQ(VideoFrameHashes(first), VideoFrameHashes(SharedFixtures().threeGroups.parent_path() / "slot0"));
}

TEST_F(CardJobsTest, StopEndsEveryJobInTheCardReadyState) {
    NEED_FIXTURES();
    const struct {
        const char* name;
        int button;
        int row;
    } cases[] = {
        {"backup", layout_id::kSave, 0},
        {"kml", layout_id::kKml, 2},
        {"unlock", layout_id::kUnlock, kLockedRow},
        {"delete", layout_id::kDelete, 0},
        {"repair", layout_id::kRepair, kDamagedRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMixedCard(std::string(c.name) + ".img");
        const fs::path out = dir / (std::string("out-") + c.name);
        ChooseFolderAnswer(out);
        Check({c.row});
        // The click and STOP before any message of the worker is handled.
        platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(c.button), 0);
        ASSERT_TRUE(window->JobRunning());
        EXPECT_EQ(window->UiStateValue(), kUiJobRunning);
        EXPECT_TRUE(Enabled(layout_id::kStop));
        EXPECT_FALSE(Enabled(layout_id::kOpen));
        Command(layout_id::kStop);
        EXPECT_FALSE(window->JobRunning());
        EXPECT_EQ(window->UiStateValue(), kUiCardReady);
        EXPECT_EQ(window->ProgressValue(), 0);
        PumpFor(200);
        EXPECT_EQ(window->UiStateValue(), kUiCardReady);
        EXPECT_TRUE(Enabled(layout_id::kOpen));
        EXPECT_TRUE(Enabled(layout_id::kList));
        EXPECT_GE(window->List().GetItemCount(), 3);
        // A repair is reported complete only when the card shows it done.
        if (AskedFor(336)) {
            EXPECT_EQ(c.button, layout_id::kRepair);
            EXPECT_NE(window->Records().Clip(kDamagedRow).damaged, 1);
        }
    }
}

TEST_F(CardJobsTest, ACardPulledOutDuringABackupEndsTheJobWithItsMessage) {
    NEED_FIXTURES();
    OpenMixedCard("pulled.img");
    ChooseFolderAnswer(dir / "backup");
    Check({0, 2});
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(layout_id::kSave), 0);
    ASSERT_TRUE(window->JobRunning());
    // The slots go, then the card monitor's report arrives.
    fs::resize_file(card, 0x8000000);
    fs::rename(card, card.string() + ".gone");
    platform::SendMessage(window->m_hWnd, WM_SOURCE_LOST, 0, 0);
    EXPECT_FALSE(window->JobRunning());
    EXPECT_TRUE(AskedFor(328));
    PumpFor(300);
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_EQ(window->Records().ClipCount(), 0);
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    EXPECT_FALSE(Enabled(layout_id::kSave));
}

}  // namespace
