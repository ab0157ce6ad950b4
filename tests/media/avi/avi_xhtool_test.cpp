// xhtool's chunks, sidedata and write-avi on a card image and on PC files.
#include <gtest/gtest.h>

#include <sstream>

#include "AviFixtures.h"

using avitest::MakeRecording;
using avitest::Recording;
using testsupport::Json;
using testsupport::TempDir;

namespace {

// Runs the built command-line tool as a child process and compares its printed text and exit code
// with what the recording generator reported. SetUp makes one short recording and places it in
// slot 1 of a simulated card image, so most tests name their source as an image path plus a slot
// number. Expected chunk lines come from the generator's manifest, while header and side data
// lines are spelled out as literals. The write-avi test feeds the tool's own output back through
// chunks and checks it against ffprobe.
std::string Xhtool() { return (testsupport::BinaryRoot() / "tools" / "xhtool" / "xhtool").string(); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class XhtoolMedia : public testing::Test {
protected:
    void SetUp() override {
        // These arguments return as literals in the tests: two seconds at 30 fps give frames=60,
        // and the gains reappear in the gsensor line, so change them together.
        m_slot = MakeRecording(m_dir, "slot.avi", {"--size", "160x120", "--seconds", "2", "--gains", "2,4,6"});
        m_image = m_dir / "card.img";
        auto made = testsupport::Run({testsupport::RecorderSim().string(), "card", m_image.string(), "--size",
                         std::to_string(4ull << 30), "--files", "2", "--slot-file", "1=" + m_slot.file.string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    TempDir m_dir;
    Recording m_slot;
    std::filesystem::path m_image;
};

TEST_F(XhtoolMedia, ChunksListsTheHeaderAndEveryChunkOfACardRecording) {
    auto r = testsupport::Run({Xhtool(), "chunks", m_image.string(), "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = Lines(r.output);
    const Json& chunks = m_slot.manifest["chunks"];
    // Three lines are not chunks: the header, the column titles and the totals. Chunk k therefore
    // stands on line k + 2, and the loop below indexes without checking, which is why this must
    // stop the test.
    ASSERT_EQ(lines.size(), chunks.size() + 3);
    EXPECT_EQ(lines[0],
              "header tag=0040 resolution=0 list_index=0 fps=30 start=2024-05-17 08:30:00 size_mib=0 lock=0 empty=0 "
              "group=7 frames=60");
    EXPECT_EQ(lines[1], "kind timestamp_ns size");
    for (size_t k = 0; k < chunks.size(); ++k) {
        const Json& c = chunks[k];
        EXPECT_EQ(lines[k + 2], c["kind"].string() + " " + std::to_string(c["timestamp_ns"].integer()) + " " +
                                    std::to_string(c["size"].integer()));
    }
    EXPECT_EQ(lines.back(), "chunks 62 video 60 audio 2");
}

TEST_F(XhtoolMedia, SidedataPrintsTheSlotBlocks) {
    auto r = testsupport::Run({Xhtool(), "sidedata", m_image.string(), "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = Lines(r.output);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "gps 2");
    EXPECT_EQ(lines[1], "0 A lat=2232,1234,4,N lon=11415,25,2,W speed=10,5,1 heading=0 time=2024-05-17 08:30:00");
    EXPECT_EQ(lines[2], "30 V lat=2233,1234,4,S lon=11415,26,2,E speed=11,5,1 heading=90 time=2024-05-17 08:30:01");
    EXPECT_EQ(lines[3], "gsensor 20 bytes=160 gain=2,4,6");
    EXPECT_EQ(lines[4], "0 -1000 0 256");
    EXPECT_NE(r.output.find("iq 64 header=5848495140000000"), std::string::npos);
}

TEST_F(XhtoolMedia, WriteAviMakesAFileThatFfmpegAndChunksAgreeOn) {
    if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    std::string out = (m_dir / "out.avi").string();
    auto w = testsupport::Run({Xhtool(), "write-avi", "--riff-limit", "100000", "--repeat-every", "4", m_image.string(), "1", out});
    ASSERT_EQ(w.exitCode, 0) << w.output;
    // One repeat for every 4 of the 60 frames gives 15, and 60 + 15 is the frames=75 expected in
    // the header below.
    EXPECT_EQ(w.output, "frames 60 repeats 15 seconds 2\n");
    auto decode = testsupport::Run({"ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"});
    EXPECT_EQ(decode.output, "");
    auto probe = testsupport::Run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v", "-show_entries",
                      "stream=nb_read_frames", "-of", "csv=p=0", out});
    auto chunks = testsupport::Run({Xhtool(), "chunks", out});
    ASSERT_EQ(chunks.exitCode, 0);
    std::vector<std::string> lines = Lines(chunks.output);
    // The copy's frames: all but the repeats that only the dropped first index held.
    std::string last = lines.back();
    // "video " is six characters long, so this starts at the count; the next line cuts at the
    // space. "chunks 62 video 60 audio 2" would leave "60".
    std::string video = last.substr(last.find("video ") + 6);
    video = video.substr(0, video.find(' '));
    EXPECT_EQ(probe.output, video + "\n");
    EXPECT_GT(std::stoi(video), 60);
    EXPECT_NE(lines[0].find("tag=0400"), std::string::npos);
    EXPECT_NE(lines[0].find("frames=75"), std::string::npos);
}

TEST_F(XhtoolMedia, UnreadableSourcesFail) {
    // Exit code 1 stands for a source that cannot be read, whether a missing file or slot 7 on
    // this two-file card; 2 stands for missing arguments.
    EXPECT_EQ(testsupport::Run({Xhtool(), "chunks", (m_dir / "missing.avi").string()}).exitCode, 1);
    EXPECT_EQ(testsupport::Run({Xhtool(), "chunks", m_image.string(), "7"}).exitCode, 1);
    EXPECT_EQ(testsupport::Run({Xhtool(), "sidedata"}).exitCode, 2);
}

}  // namespace
