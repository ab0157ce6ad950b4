// The playback engine on real recordings of the recorder simulator, read
// by the AVI reader: a list of two PC files plays through, frame by frame.

#include <gtest/gtest.h>

#include "card/DiskFileIO.h"
#include "control_TestPlayer.h"
#include "media/avi/AVIDec.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace {

// What the manifest says about a recording, against which the played frames and chunks are
// checked.
struct Made {
    std::string path;
    int frames;
    int chunks;
    std::vector<uint32_t> frameSizes;
};

// Has the simulator write the recording and a JSON manifest next to it. The expected numbers come
// from the manifest, not from the AVI reader under test, so a reader error cannot hide itself.
Made MakeRecording(const testsupport::TempDir& dir, const std::string& name, const std::string& fps,
                   const std::string& seconds) {
    const std::string file = (dir / name).string(), manifest = (dir / (name + ".json")).string();
    testsupport::CommandResult r = testsupport::Run({testsupport::RecorderSim().string(), "recording", file, "--form",
                                                     "pc", "--size", "160x120", "--fps", fps, "--seconds", seconds,
                                                     "--manifest", manifest});
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    testsupport::Json m = testsupport::Json::Load(manifest);
    Made made{file, int(m["video_frames"].integer()), int(m["audio_chunks"].integer()), {}};
    const testsupport::Json& chunks = m["chunks"];
    // Keeps file order, so the position in frameSizes is the frame number.
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i]["kind"].string() == "00dc" || chunks[i]["kind"].string() == "00db")
            made.frameSizes.push_back(uint32_t(chunks[i]["size"].integer()));
    return made;
}

TEST(PlayCtrlRecording, ListOfTwoFilesPlaysEveryFrameAndSecond) {
    testsupport::TempDir dir;
    Made first = MakeRecording(dir, "a.avi", "10", "3");
    Made second = MakeRecording(dir, "b.avi", "15", "2");
    ASSERT_EQ(first.frames, 30);
    ASSERT_EQ(second.frames, 30);

    platform::VirtualClock clock;
    // Each decoder has its own file access, and all four objects are declared before the player so
    // that they outlive it.
    DiskFileIO io0, io1;
    AVIDec dec0(&io0), dec1(&io1);
    TestPlayer player(clock, &dec0, &dec1);
    player.SetFileList({{first.path, 0, 0}, {second.path, 0, 0}});
    ASSERT_EQ(player.PlayIndex(0), 0);
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitLoopEnded());

    auto frames = player.Frames();
    // The opening frame 0, playing goes on from frame 1; then both files'
    // frames 0 and 1 again when playback ends.
    ASSERT_EQ(frames.size(), 60u + 2u);
    // Both files have 30 frames, so i % 30 is the frame number: i = 42 is frame 12 of the second
    // file. Requiring equality allows no dropped frame.
    for (size_t i = 0; i < 60; ++i) {
        const ShownFrame& f = frames[i];
        const Made& file = i < 30 ? first : second;
        EXPECT_EQ(f.frameNumber, i % 30) << i;
        EXPECT_EQ(f.size, file.frameSizes[i % 30]) << i;
        // A JPEG stream starts with the bytes FF D8.
        EXPECT_EQ(f.head[0], 0xFF);
        EXPECT_EQ(f.head[1], 0xD8) << "a JPEG picture";
    }
    // The second file starts after the first one's three seconds.
    EXPECT_NEAR(double(frames[30].atMs - frames[1].atMs), 2900.0, 150.0);
    // 29 steps at 15 fps take about 1933 ms. In the check above, frame 1 is due at 100 ms and the
    // second file at 3000 ms, hence 2900.
    EXPECT_NEAR(double(frames[59].atMs - frames[30].atMs), 29 * 1000.0 / 15, 150.0);
    EXPECT_EQ(frames[60].frameNumber, 0u);
    EXPECT_EQ(frames[61].frameNumber, 1u);

    auto sizes = player.ChunkSizes();
    // No sound chunk may be lost or played twice at the switch between the files.
    EXPECT_EQ(int(sizes.size()), first.chunks + second.chunks);
    EXPECT_EQ(player.GetCurrentIndex(), 1);
    EXPECT_EQ(player.GetState(), kPlayPaused);
}

}  // namespace
