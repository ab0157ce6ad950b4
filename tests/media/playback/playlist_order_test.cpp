// The play-list order: by start time, then grouped by the key of each
// group's earliest recording.
#include <gtest/gtest.h>

#include "media/playback/MediaPlayList.h"
#include "media/playback/PlayListOrder.h"

namespace {

// The expected values are indexes into the keys, each key being a start time and a group. In
// "unsorted keys" the time order is 4, 2, 1, 3, 0; group 3 opens first, then group 1 takes 2 and 0
// together, and group 2 follows with 1 and 3.
TEST(PlayListOrder, GroupsFollowTheirEarliestRecording) {
    struct Case {
        const char* name;
        std::vector<PlayOrderKey> keys;
        std::vector<size_t> expected;
    } cases[] = {
        {"empty", {}, {}},
        {"times only", {{30, 0}, {10, 0}, {20, 0}}, {1, 2, 0}},
        {"interleaved keys", {{600, 1}, {660, 2}, {720, 1}}, {0, 2, 1}},
        {"unsorted keys", {{720, 1}, {660, 2}, {600, 1}, {700, 2}, {500, 3}}, {4, 2, 0, 1, 3}},
        {"equal times keep table order", {{5, 1}, {5, 1}, {5, 2}, {5, 1}}, {0, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayListOrder(c.keys), c.expected);
    }
}

// By start the order is a, b, c. Key 9 is opened by a, so c moves up behind it and b, with key 4,
// comes last.
TEST(PlayListOrder, SortAndGroupMovesTheItems) {
    struct Item {
        std::string name;
        int64_t start;
        uint16_t key;
    };
    std::vector<Item> items{{"c", 3, 9}, {"a", 1, 9}, {"b", 2, 4}};
    SortAndGroup(items, [](const Item& i) { return PlayOrderKey{i.start, i.key}; });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "a");
    EXPECT_EQ(items[1].name, "c");
    EXPECT_EQ(items[2].name, "b");
}

// Whichever of separator and dot comes last decides: a separator means a folder, a dot means a
// file. A folder with a dot in its own name is therefore taken for a file unless the path ends in
// a separator. With neither in the path the answer is false.
TEST(PlayListOrder, FolderPathsByTheirLastSeparatorOrDot) {
    struct Case {
        const char* path;
        bool folder;
    } cases[] = {{"/media/x/rec", true},  {"/media/x.y/rec", true}, {"C:\\backup\\2012.03", false},
                 {"C:\\backup.old\\", true}, {"/home/a/", true},      {"name", false},
                 {"name.avi", false},       {"", false},             {"dir\\sub", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsFolderPath(c.path), c.folder);
    }
}

}  // namespace
