// The media player's play list: a loaded folder becomes the playback
// control's list, and an entry played opens through the play codecs of the
// current kind, so its side data reaches the sinks.

#include <gtest/gtest.h>

#include <filesystem>

#include "card/QDiskSystem.h"
#include "sinks_Fakes.h"
#include "support/SimFixtures.h"

using namespace sinkstest;

TEST(SinksPlayList, FolderBecomesThePlayListAndItsEntriesBringTheirSideData) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir / "rec");
    const std::vector<std::string> args = {"--form", "pc", "--size", "160x120", "--seconds", "1"};
    const testsupport::SimRecording b = testsupport::MakeSimRecording(dir, "rec/b.avi", args);
    testsupport::MakeSimRecording(dir, "rec/a.avi", args);

    FakeOwner owner;
    FakeRenderer renderer;
    MediaPlayCtrl player(&owner, disk_inst, &renderer);
    EXPECT_EQ(player.GetSourceKind(), kSourcePcFiles);
    ASSERT_EQ(player.LoadFileList((dir / "rec").string()), 2);
    EXPECT_EQ(player.GetScope(), 2);
    int out = -1;
    const XHFileInfo* first = player.GetFirstFile(&out);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(player.GetNextFile(first), nullptr);

    ASSERT_EQ(player.PlayIndex(1), 0);
    // Both files start alike: either may be entry 1.
    EXPECT_EQ(player.SideData().GpsPoints().size(), b.manifest["gps"].size());
    ASSERT_GT(b.manifest["gps"].size(), 0u);
    ASSERT_FALSE(owner.shown.empty());
    EXPECT_EQ(+owner.shown.back().frame.frameNumber, 0u);
    EXPECT_EQ(+owner.shown.back().frame.gpsState, kGpsValid);

    // Another kind empties the list the windows see and closes the file.
    EXPECT_EQ(player.SetSourceKind(kSourceCard), 0);
    EXPECT_EQ(player.GetSourceKind(), kSourceCard);
    EXPECT_EQ(player.GetFirstFile(&out), nullptr);
    EXPECT_EQ(player.GetState(), kPlayNoFile);
    EXPECT_EQ(player.SetSourceKind(7), 0);
    EXPECT_EQ(player.GetSourceKind(), kSourcePcFiles);
}
