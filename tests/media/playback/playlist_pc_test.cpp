// Play lists of recordings on the PC: a folder, a file, dropped paths.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "media/playback/GroupGpsTrack.h"

#include "playlist_Fixtures.h"

using playlisttest::Paths;
using playlisttest::Recording;
using playlisttest::RecordingTarget;
using testsupport::TempDir;

namespace {

// The recordings are made once for the suite, while each test gets a fresh list and target, so
// call counts start at zero.
class PcPlayList : public testing::Test {
protected:
    // Of everything put into "rec" only A.avi and B.AVI can be listed. The rest are there to be
    // passed over: a two-view recording, one made with the noappend variant, a text file, a
    // cut-off AVI and a folder whose name ends in .avi.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        std::filesystem::create_directories(*s_dir / "rec");
        std::filesystem::create_directories(*s_dir / "more");
        Recording(*s_dir, "rec/A.avi", "2012-03-07 10:00:05", 3, true);
        Recording(*s_dir, "rec/B.AVI", "2012-03-07 10:00:00", 0, true);
        // Refused on the PC, though the same kind of recording is listed from a card. Its start is
        // earlier than those of A and B, so it would head the list if it were let in.
        Recording(*s_dir, "rec/two.avi", "2012-03-07 09:00:00", 0, true, {"--views", "2", "--size", "640x480"});
        Recording(*s_dir, "rec/noheader.avi", "2012-03-07 09:00:00", 0, true, {"--variant", "noappend"});
        std::ofstream(*s_dir / "rec" / "notes.txt") << "not a recording";
        std::ofstream(*s_dir / "rec" / "broken.avi") << "RIFF";
        std::filesystem::create_directories(*s_dir / "rec" / "folder.avi");
        // The starts are 10:00:01, 10:00:03 and 10:00:05, so that dropped recordings can fall
        // between and around them.
        for (int i = 0; i < 3; ++i)
            Recording(*s_dir, "more/m" + std::to_string(i) + ".avi", "2012-03-07 10:00:0" + std::to_string(2 * i + 1),
                      5, true);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string P(const std::string& rel) { return (*s_dir / rel).string(); }

    static TempDir* s_dir;
    RecordingTarget m_target;
    MediaPlayList m_list{m_target, disk_inst};
};
TempDir* PcPlayList::s_dir = nullptr;

TEST_F(PcPlayList, FolderListsRecordingsByStartTimeInOneGroup) {
    ASSERT_EQ(m_list.LoadFileList(P("rec")), 2);
    EXPECT_EQ(Paths(m_list.Recordings()), (std::vector<std::string>{"B.AVI", "A.avi"}));
    for (const XHFileInfo& r : m_list.Recordings()) {
        // A was made with key 3, but a folder load gives every record key 0, which leaves the
        // start time alone to decide the order.
        EXPECT_EQ(r.groupKey, 0);
        EXPECT_EQ(r.lockByte, 0);
        EXPECT_EQ(r.framesPerSecond, 2);
        EXPECT_EQ(r.frameCount, 4u);
        EXPECT_EQ(uint64_t(r.file.sizeLow), std::filesystem::file_size(r.file.path));
    }
    // Element 5 holds the seconds; A starts at 10:00:05.
    EXPECT_EQ(m_list.Recordings()[1].startTime[5], 5);
    ASSERT_EQ(m_target.lists.size(), 1u);
    ASSERT_EQ(m_target.lists[0].size(), 2u);
    EXPECT_EQ(m_target.lists[0][0].path, P("rec/B.AVI"));
    EXPECT_TRUE(m_target.opened.empty());
}

// A load that finds no AVI files empties the list's own records but does not tell the target, so
// the count stays at the one call made by the first load.
TEST_F(PcPlayList, FolderWithoutRecordingsLeavesThePlayListAlone) {
    std::filesystem::create_directories(*s_dir / "nothing");
    ASSERT_EQ(m_list.LoadFileList(P("rec")), 2);
    EXPECT_EQ(m_list.LoadFileList(P("nothing")), 0);
    EXPECT_EQ(m_list.LoadFileList(P("missing")), 0);
    EXPECT_EQ(m_list.LoadFileList(std::string()), 0);
    EXPECT_TRUE(m_list.Recordings().empty());
    EXPECT_EQ(m_target.Calls(), 1);
    // AVI files that are all refused do clear it.
    std::filesystem::create_directories(*s_dir / "refused");
    // The only file here is a two-view recording. It is an AVI file but is refused, and that case
    // does clear the target.
    std::filesystem::copy_file(P("rec/two.avi"), P("refused/two.avi"), std::filesystem::copy_options::skip_existing);
    EXPECT_EQ(m_list.LoadFileList(P("refused")), 0);
    EXPECT_EQ(m_target.clears, 1);
}

TEST_F(PcPlayList, SingleFileKeepsItsGroupAndOpensForPlaying) {
    ASSERT_EQ(m_list.LoadFile(P("rec/A.avi")), 1);
    ASSERT_EQ(m_list.Recordings().size(), 1u);
    // Unlike a folder load, loading one file keeps the key stored in the recording.
    EXPECT_EQ(m_list.Recordings()[0].groupKey, 3);
    EXPECT_EQ(m_target.opened, (std::vector<std::string>{P("rec/A.avi")}));
    for (const char* refused : {"rec/two.avi", "rec/noheader.avi", "rec/broken.avi", "rec/missing.avi"}) {
        SCOPED_TRACE(refused);
        // A refused file also drops the record left by the load before it, and the target is not
        // asked to open anything.
        EXPECT_EQ(m_list.LoadFile(P(refused)), 0);
        EXPECT_TRUE(m_list.Recordings().empty());
    }
    EXPECT_EQ(m_target.opened.size(), 1u);
}

TEST_F(PcPlayList, DroppedFilesJoinTheListAndAreRegrouped) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    // The result is the size of the merged list: three from "more" plus A and B. The text file,
    // the folder and the two-view recording are skipped without failing the drop.
    ASSERT_EQ(m_list.LoadFileList(std::vector<std::string>{P("rec/A.avi"), P("rec/B.AVI"), P("rec/notes.txt"),
                                                           P("rec/folder.avi"), P("rec/two.avi")}),
              5);
    // B 10:00:00, m0 :01, m1 :03, A :05, m2 :05 - one group, start order.
    std::vector<std::string> names = Paths(m_list.Recordings());
    // A and m2 start in the same second, so only the first three places are checked by name.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "B.AVI");
    EXPECT_EQ(names[1], "m0.avi");
    EXPECT_EQ(names[2], "m1.avi");
    // The target receives the whole merged list, not just the additions.
    EXPECT_EQ(m_target.lists.back().size(), 5u);
}

// When none of the dropped paths is usable, the three loaded records stay and the target hears
// nothing. Switching to the card empties the list, and dropped files are then refused; the
// target's count is still 1 at the end.
TEST_F(PcPlayList, DroppedPathsThatCannotBeUsedChangeNothing) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    EXPECT_EQ(m_list.LoadFileList(std::vector<std::string>{P("rec/missing.avi"), P("rec/folder.avi")}), 0);
    EXPECT_EQ(m_list.LoadFileList(std::vector<std::string>{}), 0);
    EXPECT_EQ(m_list.Recordings().size(), 3u);
    m_list.SetSourceKind(kSourceCard);
    EXPECT_TRUE(m_list.Recordings().empty());
    EXPECT_EQ(m_list.LoadFileList(std::vector<std::string>{P("rec/A.avi")}), 0);
    EXPECT_EQ(m_target.Calls(), 1);
}

// A folder dropped on its own replaces the list: the result is the 2 recordings of "rec", not 5.
TEST_F(PcPlayList, OneDroppedFolderLoadsAsAFolder) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    ASSERT_EQ(m_list.LoadFileList(std::vector<std::string>{P("rec") + "/"}), 2);
    EXPECT_EQ(Paths(m_list.Recordings()), (std::vector<std::string>{"B.AVI", "A.avi"}));
}

TEST_F(PcPlayList, CursorWalksTheList) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    int out = -1;
    const XHFileInfo* r = m_list.GetFirstFile(&out);
    EXPECT_EQ(out, 0);
    std::vector<const XHFileInfo*> seen;
    for (; r; r = m_list.GetNextFile(r)) seen.push_back(r);
    ASSERT_EQ(seen.size(), 3u);
    // Out of turn: the record after the one given.
    EXPECT_EQ(m_list.GetNextFile(seen[0]), seen[1]);
    // Asking again with the same record gives the same answer, so the result depends on the record
    // passed in and not on the number of calls.
    EXPECT_EQ(m_list.GetNextFile(seen[0]), seen[1]);
    XHFileInfo stranger;
    // A record that is not in the list has no successor, and asking about it does not disturb
    // later calls.
    EXPECT_EQ(m_list.GetNextFile(&stranger), nullptr);
    EXPECT_EQ(m_list.GetNextFile(seen[1]), seen[2]);
    // Setting the source kind empties the list. The pointers in seen must not be read from here
    // on; the last call only passes one in.
    m_list.SetSourceKind(kSourcePcFiles);
    EXPECT_EQ(m_list.GetFirstFile(&out), nullptr);
    EXPECT_EQ(m_list.GetNextFile(seen[0]), nullptr);
}

TEST_F(PcPlayList, ListFilesOpenOneAtATime) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    // The lock is held for as long as the opened list file is in use, including the reads through
    // it.
    platform::CriticalSectionLock lock(m_list.ListFileLock());
    XHAVICodecInstance* side = m_list.OpenListFile(2);
    ASSERT_NE(side, nullptr);
    uint32_t size = 0;
    uint8_t* gps = side->ReadGpsData(&size);
    // Two GPS records of 32 bytes each.
    EXPECT_EQ(size, 2u * 32);
    // The buffer came from this codec and is given back to it.
    side->FreeData(gps);
    // The list has indexes 0 to 2, so 3 gives null.
    EXPECT_EQ(m_list.OpenListFile(3), nullptr);
    // Releasing closes the file but leaves the codec object in place, so the pointer can still be
    // used below to see that it is closed. Releasing null is allowed.
    m_list.ReleaseListFile(side);
    m_list.ReleaseListFile(nullptr);
    EXPECT_EQ(side->ReadHeader(&size), nullptr);  // closed
}

// One thread collects the GPS points while this one keeps switching the list between three
// recordings and two. Each recording gives 2 points, so a track has 6 or 4; another size would
// mean that a reload got in between. Only the reader writes to sizes, and it is read after the
// join.
TEST_F(PcPlayList, GroupTracksOnAnotherThreadSurviveReloads) {
    ASSERT_EQ(m_list.LoadFileList(P("more")), 3);
    std::vector<size_t> sizes;
    std::thread reader([&] {
        for (int i = 0; i < 30; ++i) sizes.push_back(CollectGroupGps(m_list, 0, 3).size());
    });
    for (int i = 0; i < 30; ++i) EXPECT_EQ(m_list.LoadFileList(P(i % 2 ? "more" : "rec")), i % 2 ? 3 : 2);
    reader.join();
    // Each track is read from one whole list: three recordings or two.
    for (size_t n : sizes) EXPECT_TRUE(n == 6 || n == 4) << n;
}

}  // namespace
