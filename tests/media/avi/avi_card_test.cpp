// Card recordings through the card reader's file handles: the codec opens
// a slot by its card file name, and reads what the simulator wrote there.
#include <gtest/gtest.h>

#include <cstring>

#include "AviFixtures.h"
#include "card/QDiskSystem.h"
#include "media/avi/XHCardAVICodec.h"
#include "platform/storage/DriveTable.h"

using avitest::MakeRecording;
using avitest::Recording;
using testsupport::TempDir;

namespace {

// Builds a card image from three recordings and opens it as drive E through disk_inst. That object
// outlives the fixture, so TearDown has to close it for the next test. GoogleTest runs TearDown
// even after a failed ASSERT in SetUp.
class CardRecordings : public testing::Test {
protected:
    void SetUp() override {
        // The order matters, because the tests use these positions: 0 has two views, 1 has no
        // index and 2 is empty.
        m_slots.push_back(MakeRecording(m_dir, "two.avi", {"--size", "160x120", "--views", "2", "--rate", "16160"}));
        m_slots.push_back(MakeRecording(m_dir, "damaged.avi", {"--size", "160x120", "--variant", "noindex"}));
        m_slots.push_back(MakeRecording(m_dir, "empty.avi", {"--size", "160x120", "--seconds", "1", "--variant", "empty"}));
        m_image = m_dir / "card.img";
        // The size is 4294967296, one more than 32 bits can hold, hence the ull.
        std::vector<std::string> argv{testsupport::RecorderSim().string(), "card", m_image.string(), "--size",
                                      std::to_string(4ull << 30), "--files", "3"};
        for (size_t i = 0; i < m_slots.size(); ++i) {
            argv.push_back("--slot-file");
            // Each argument pairs a slot number with a file, such as 0= followed by the path of
            // two.avi.
            argv.push_back(std::to_string(i) + "=" + m_slots[i].file.string());
        }
        auto made = testsupport::Run(argv);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        platform::DriveEntry e;
        e.letter = 'E';
        e.number = 0;
        e.cardPath = e.volumePath = m_image.string();
        e.image = true;
        // The drive table must be in place before Init looks up the letter E.
        platform::UseDrives({e});
        ASSERT_EQ(disk_inst.Init('E'), 0);
        m_entries = disk_inst.GetFileEntries();
        ASSERT_EQ(m_entries.size(), 3u);
    }
    void TearDown() override {
        // Close comes first, while the drive that the reader opened is still in the table.
        disk_inst.Close();
        platform::UseDrives({});
    }
    // Takes exactly eight characters by length, so the name field needs no terminator. Entry i is
    // expected to be slot i.
    std::string Name(size_t i) const { return std::string(m_entries[i].name, 8); }

    TempDir m_dir;
    std::vector<Recording> m_slots;
    std::filesystem::path m_image;
    std::vector<DirFileEntry> m_entries;
};

TEST_F(CardRecordings, ReadsEachSlotAsTheSimulatorWroteIt) {
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(Name(i));
        // The expected bytes come from the recording file, not from the card, so a read from the
        // wrong place on the card shows up as a difference.
        std::vector<uint8_t> bytes = avitest::SlotMovieBytes(m_slots[i]);
        XHCardAVICodec codec;
        ASSERT_EQ(codec.Open(Name(i), true), 0);
        avitest::ExpectChunkSequence(codec, bytes, m_slots[i].manifest["chunks"]);
        // The first check has read through the chunks; opening again starts from the beginning.
        ASSERT_EQ(codec.Open(Name(i), true), 0);
        avitest::ExpectFramesAndSound(codec, bytes, m_slots[i].manifest["chunks"]);
    }
}

TEST_F(CardRecordings, HeaderAndSideDataComeFromTheSlot) {
    XHCardAVICodec codec;
    ASSERT_EQ(codec.Open(Name(0), false), 0);
    uint32_t size = 0;
    uint8_t* data = codec.ReadHeader(&size);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, 36u);
    XHAviHeader h;
    std::memcpy(&h, data, sizeof h);
    codec.FreeData(data);
    // Unary plus makes a copy, so the macro binds no reference to the field inside the record. 60
    // frames at 30 per second are two seconds.
    EXPECT_EQ(+h.frameCount, 60u);
    EXPECT_EQ(+h.framesPerSecond, 30);
    data = codec.ReadGpsData(&size);
    EXPECT_EQ(size, m_slots[0].manifest["gps"].size() * sizeof(CardGpsRecord));
    codec.FreeData(data);

    XHCardAVICodec empty;
    ASSERT_EQ(empty.Open(Name(2), false), 0);
    data = empty.ReadHeader(&size);
    ASSERT_NE(data, nullptr);
    std::memcpy(&h, data, sizeof h);
    empty.FreeData(data);
    EXPECT_EQ(+h.emptyFlag, 1);
    EXPECT_EQ(+h.sizeMiB, 0);
    ASSERT_EQ(empty.Open(Name(2), true), 0);
    VideoFrame* frame = nullptr;
    int frames = 0;
    while (empty.ReadNextVideo(&frame)) ++frames;
    empty.ReleaseVideo(frame);
    // Even the slot flagged empty, with size 0 in its header, yields one video frame.
    EXPECT_EQ(frames, 1);
}

TEST_F(CardRecordings, UnknownNamesDoNotOpen) {
    XHCardAVICodec codec;
    EXPECT_EQ(codec.Open("PICT9999", true), 1);
    EXPECT_FALSE(codec.AVIDec::IsOpen());
}

}  // namespace
