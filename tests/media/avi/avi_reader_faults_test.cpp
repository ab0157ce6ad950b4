// The reader on damaged and hostile files: clear refusals, no endless
// loops, no reads past buffers or the index, allocations bounded by the file.
#include <gtest/gtest.h>

#include <chrono>

#include "AviFixtures.h"
#include "media/avi/AVIDec.h"
#include "support/MemoryFile.h"

using avitest::GetLe32;
using avitest::MakeRecording;
using avitest::PutLe32;
using avitest::Recording;
using testsupport::TempDir;

namespace {

constexpr uint64_t kUsec = 33333;  // 30 fps

// One three-second recording at 30 fps serves the whole suite: 90 frames and 3 sound chunks, so 93
// index entries. Tests damage their own copy of the bytes, which leaves the shared ones as they
// were for the next test.
class ReaderFaults : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_slot = new Recording(MakeRecording(*s_dir, "slot.avi", {"--size", "160x120", "--seconds", "3"}));
        s_bytes = new std::vector<uint8_t>(avitest::SlotMovieBytes(*s_slot));
    }
    static void TearDownTestSuite() {
        delete s_bytes;
        delete s_slot;
        delete s_dir;
    }
    std::vector<uint8_t> Bytes() const { return *s_bytes; }
    // Position of the 'idx1' fourcc: the size is 4 bytes on, and entry k starts at Idx1() + 8 + 16
    // * k.
    size_t Idx1() const { return size_t(s_slot->manifest["idx1_offset"].integer()); }
    size_t Entries() const { return size_t(s_slot->manifest["chunks"].size()); }

    // Opens bytes through a memory file.
    AVIDec& Open(std::vector<uint8_t> bytes, int expect = 0, bool fullParse = true) {
        m_file = std::make_unique<MemoryFile>(std::move(bytes));
        m_dec = std::make_unique<AVIDec>(m_file.get());
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value. The
        // caller also gets the decoder after a refused open, to check its state.
        EXPECT_EQ(m_dec->Open("slot", fullParse), expect);
        return *m_dec;
    }
    // Rewrites the index with the entries that keep(kind) accepts.
    std::vector<uint8_t> FilterIndex(bool (*keep)(uint32_t ckid)) const {
        std::vector<uint8_t> b = Bytes();
        std::vector<uint8_t> kept;
        for (size_t k = 0; k < Entries(); ++k) {
            size_t e = Idx1() + 8 + 16 * k;
            // The first four bytes of an entry are its chunk id. Dropping the 3 sound entries
            // keeps 90, and the size written below becomes 1440.
            if (keep(GetLe32(b, e))) kept.insert(kept.end(), b.begin() + e, b.begin() + e + 16);
        }
        b.resize(Idx1() + 8);
        b.insert(b.end(), kept.begin(), kept.end());
        PutLe32(b, Idx1() + 4, uint32_t(kept.size()));
        return b;
    }

    static TempDir* s_dir;
    static Recording* s_slot;
    static std::vector<uint8_t>* s_bytes;
    std::unique_ptr<MemoryFile> m_file;
    // Declared after m_file so that it is destroyed first, as it is built on a plain pointer to
    // that file.
    std::unique_ptr<AVIDec> m_dec;
};
TempDir* ReaderFaults::s_dir;
Recording* ReaderFaults::s_slot;
std::vector<uint8_t>* ReaderFaults::s_bytes;

// The cap turns a decoder that never ends into a wrong count instead of a hung test. One frame
// pointer goes through the calls and is released once at the end.
int CountVideo(AVIDec& dec) {
    VideoFrame* frame = nullptr;
    int n = 0;
    while (dec.ReadNextVideo(&frame) && n < 100000) ++n;
    dec.ReleaseVideo(frame);
    return n;
}

int CountAudio(AVIDec& dec) {
    AudioBuffer* sound = nullptr;
    int n = 0;
    while (dec.ReadAudio(&sound) && n < 100000) ++n;
    dec.ReleaseAudio(sound);
    return n;
}

TEST_F(ReaderFaults, FrameRateOrScaleOfZeroIsRefusedAtOpen) {
    // The two header fields that make up the frame rate lie side by side, and a zero in either
    // would leave no usable frame duration.
    for (size_t offset : {size_t(slot::kFrameRate), size_t(slot::kFrameRate - 4)}) {
        std::vector<uint8_t> b = Bytes();
        PutLe32(b, offset, 0);
        AVIDec& dec = Open(b, 1);
        EXPECT_FALSE(dec.IsOpen()) << offset;
        EXPECT_FALSE(m_file->IsOpen());
    }
}

TEST_F(ReaderFaults, Idx1SizeIsBoundedByTheBytesInTheFile) {
    std::vector<uint8_t> b = Bytes();
    // Claims 268,435,455 entries of 16 bytes; the reader has to stop at the 93 that the file
    // holds.
    PutLe32(b, Idx1() + 4, 0xFFFFFFF0u);
    AVIDec& dec = Open(b);
    EXPECT_EQ(dec.GetIndexCount(), Entries());
    EXPECT_EQ(CountVideo(dec), 90);
}

TEST_F(ReaderFaults, AudioLookAheadStopsAtTheEndOfTheIndex) {
    // Drop the last second's sound entry: the index now ends with fewer
    // than one second of frames after the sound cursor.
    std::vector<uint8_t> b = Bytes();
    PutLe32(b, Idx1() + 4, uint32_t(16 * (Entries() - 1)));
    b.resize(b.size() - 16);
    AVIDec& dec = Open(b);
    EXPECT_EQ(CountAudio(dec), 2);
}

TEST_F(ReaderFaults, ChunksLargerThanTheCallersBufferAreRefused) {
    AVIDec& dec = Open(Bytes());
    VideoFrame* small = NewVideoFrame(64);
    // A refused read returns null and leaves the size at 0, so the buffer can't be taken for a
    // filled one.
    EXPECT_EQ(dec.ReadVideoInto(small, 0), nullptr);
    EXPECT_EQ(small->size, 0u);
    dec.ReleaseVideo(small);
    AudioBuffer* tiny = NewAudioBuffer(100);
    EXPECT_EQ(dec.ReadAudioInto(tiny), nullptr);
    FreeAudioBuffer(tiny);
    // A buffer that is large enough takes the chunk.
    AudioBuffer* fits = NewAudioBuffer(4096);
    ASSERT_NE(dec.ReadAudioInto(fits), nullptr);
    EXPECT_EQ(fits->size, 4096u);
    FreeAudioBuffer(fits);
}

TEST_F(ReaderFaults, IndexEntriesOutsideTheMovieListAreSkipped) {
    std::vector<uint8_t> b = Bytes();
    // Every second entry points past the list; its size is absurd.
    for (size_t k = 0; k < Entries(); k += 2) {
        // In an entry the offset is at 8 and the size at 12, after the id and the flags.
        PutLe32(b, Idx1() + 8 + 16 * k + 8, 0x7FFFFF00u);
        PutLe32(b, Idx1() + 8 + 16 * k + 12, 0xFFFFFF00u);
    }
    AVIDec& dec = Open(b);
    auto start = std::chrono::steady_clock::now();
    int frames = CountVideo(dec);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 90);
    MediaChunk* chunk = nullptr;
    ASSERT_EQ(dec.Open("slot", true), 0);
    int chunks = 0;
    while (dec.ReadNextChunk(&chunk)) ++chunks;
    dec.FreeChunk(chunk);
    // Entries 0, 2 and so on to 92 were damaged, 47 of 93, and the integer division gives the 46
    // left.
    EXPECT_EQ(chunks, int(Entries() / 2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(ReaderFaults, DeeplyNestedListsEndQuickly) {
    std::vector<uint8_t> b(12 + 12 * 200000);
    PutLe32(b, 0, fourcc::kRiff);
    PutLe32(b, 4, uint32_t(b.size() - 8));
    PutLe32(b, 8, fourcc::kAvi);
    for (size_t p = 12; p + 12 <= b.size(); p += 12) {
        PutLe32(b, p, fourcc::kList);
        // Each list claims the rest of the file, so each header is nested in the one before it,
        // 200,000 deep. The first, at 12 of 2,400,012 bytes, gets size 2,399,992. A reader that
        // went one call deeper per list could run out of stack.
        PutLe32(b, p + 4, uint32_t(b.size() - p - 8));
        PutLe32(b, p + 8, fourcc::kHdrl);
    }
    AVIDec& dec = Open(b, 1);
    EXPECT_FALSE(dec.IsOpen());
}

TEST_F(ReaderFaults, ASecondIdx1ReplacesTheFirst) {
    std::vector<uint8_t> b = Bytes();
    size_t second = b.size();
    b.insert(b.end(), b.begin() + Idx1(), b.begin() + Idx1() + 8 + 5 * 16);
    PutLe32(b, second + 4, 5 * 16);
    // The RIFF size leaves out its own 8-byte header. Raising it takes the added index into the
    // RIFF.
    PutLe32(b, 4, uint32_t(b.size() - 8));
    AVIDec& dec = Open(b);
    EXPECT_EQ(dec.GetIndexCount(), 5u);
    EXPECT_EQ(CountVideo(dec), 5);
}

TEST_F(ReaderFaults, HeaderOnlyOpenYieldsNoFrames) {
    AVIDec& dec = Open(Bytes(), 0, false);
    // The open succeeds on the headers alone. Without the movie list and the index a seek reports
    // -1 and the reads end at once.
    EXPECT_EQ(dec.GetFrameCount(), 0u);
    EXPECT_EQ(dec.SeekVideo(0), -1);
    EXPECT_EQ(CountVideo(dec), 0);
    EXPECT_EQ(CountAudio(dec), 0);
}

TEST_F(ReaderFaults, FilesThatAreNotAviAreRefused) {
    std::vector<uint8_t> b = Bytes();
    // A RIFF header is 12 bytes: 'RIFF', the size, and the form type at 8. One byte short is
    // refused, and so is another form type.
    Open({b.begin(), b.begin() + 11}, 1);
    PutLe32(b, 8, MakeFourcc("WAVE"));
    Open(b, 1);
    b = Bytes();
    PutLe32(b, 508, MakeFourcc("junk"));  // no movie list
    Open(b, 1);
}

TEST_F(ReaderFaults, SeekToFrameZeroStartsBothClocksAtZero) {
    AVIDec& dec = Open(Bytes());
    EXPECT_EQ(dec.SeekVideo(0), 0);
    VideoFrame* frame = nullptr;
    ASSERT_NE(dec.ReadNextVideo(&frame), nullptr);
    EXPECT_EQ(frame->timestamp, 0u);
    dec.ReleaseVideo(frame);
    AudioBuffer* sound = nullptr;
    ASSERT_NE(dec.ReadAudio(&sound), nullptr);
    EXPECT_EQ(sound->timestamp, 0u);
    dec.ReleaseAudio(sound);
}

TEST_F(ReaderFaults, SeekIntoASecondLandsOnItsFirstFrame) {
    AVIDec& dec = Open(Bytes());
    // A sound chunk covers one second, and a seek goes to the start of one: 45 / 30 = 1, and
    // second 1 starts at frame 30.
    EXPECT_EQ(dec.SeekVideo(45), 30);
    VideoFrame* frame = nullptr;
    ASSERT_NE(dec.ReadNextVideo(&frame), nullptr);
    EXPECT_EQ(frame->frameNumber, 30u);
    // 30 * 33333 * 1000 is 999,990,000 ns, while the sound of the same second is stamped
    // 1,000,000,000: the frame clock adds up rounded durations.
    EXPECT_EQ(frame->timestamp, 30 * kUsec * 1000);
    ASSERT_NE(dec.ReadNextVideo(&frame), nullptr);
    EXPECT_EQ(frame->timestamp, 31 * kUsec * 1000);
    dec.ReleaseVideo(frame);
    AudioBuffer* sound = nullptr;
    ASSERT_NE(dec.ReadAudio(&sound), nullptr);
    EXPECT_EQ(sound->timestamp, 1000000000u);
    dec.ReleaseAudio(sound);
    // Past the end the seek falls back to the last second, frames 60 to 89.
    EXPECT_EQ(dec.SeekVideo(100000), 60);
}

TEST_F(ReaderFaults, SeekFarWithoutSoundAddsDummyFrames) {
    AVIDec& dec = Open(FilterIndex([](uint32_t id) { return id != AVI_HEADER_AUDIO; }));
    EXPECT_EQ(dec.SeekVideo(5), 36);
    VideoFrame* frame = nullptr;
    ASSERT_NE(dec.ReadNextVideo(&frame), nullptr);
    // The number counts real frames alone, while the timestamp adds the dummies: (36 + 24) * 33333
    // * 1000 = 1,999,980,000 ns.
    EXPECT_EQ(frame->frameNumber, 36u);
    // 24 dummy frames put frame 36 on the 2-second mark of the sound clock.
    EXPECT_EQ(frame->timestamp, 60 * kUsec * 1000);
    dec.ReleaseVideo(frame);
}

TEST_F(ReaderFaults, SeekWithoutIndexFails) {
    std::vector<uint8_t> b = Bytes();
    // Just the fourcc changes, so the chunk keeps its size and can still be stepped over.
    PutLe32(b, Idx1(), MakeFourcc("JUNK"));
    AVIDec& dec = Open(b);
    EXPECT_EQ(dec.SeekVideo(10), -1);
    EXPECT_EQ(CountVideo(dec), 90);  // the walk still finds every frame
}

TEST_F(ReaderFaults, ClosedDecoderAnswersNothing) {
    MemoryFile file;
    AVIDec dec(&file);
    VideoFrame* frame = nullptr;
    AudioBuffer* sound = nullptr;
    MediaChunk* chunk = nullptr;
    EXPECT_EQ(dec.ReadNextVideo(&frame), nullptr);
    EXPECT_EQ(dec.ReadAudio(&sound), nullptr);
    EXPECT_EQ(dec.ReadNextChunk(&chunk), nullptr);
    EXPECT_EQ(dec.SeekVideo(3), -1);
    EXPECT_EQ(dec.GetVideoFormat(), nullptr);
    EXPECT_EQ(dec.GetFrameRate(), 0u);
    EXPECT_EQ(dec.GetCurrentFrame(), 0u);
    EXPECT_EQ(dec.SkipAudio(), -1);
}

TEST(ReaderVariants, FrameCountZeroGivesOneFrameAndNoSound) {
    TempDir dir;
    Recording r = MakeRecording(dir, "empty.avi", {"--size", "160x120", "--seconds", "1", "--variant", "empty"});
    MemoryFile file(avitest::SlotMovieBytes(r));
    AVIDec dec(&file);
    ASSERT_EQ(dec.Open("empty", true), 0);
    EXPECT_EQ(CountVideo(dec), 1);
    EXPECT_EQ(CountAudio(dec), 0);
}

TEST(ReaderVariants, AMovieListInsideTheHeaderListStaysInIt) {
    TempDir dir;
    Recording r = MakeRecording(dir, "pc.avi",
                                {"--form", "pc", "--size", "160x120", "--seconds", "2", "--variant", "noappend"});
    std::vector<uint8_t> b = testsupport::ReadFile(r.file);
    // The 'odml' list at 296 claims to be a movie list reaching far into the
    // real one; without an index the walk must still end.
    PutLe32(b, 300, 0x00FFFFFF);
    PutLe32(b, 304, fourcc::kMovi);
    // The last match is taken because the same four letters could also turn up in frame data.
    size_t idx1 = std::string(b.begin(), b.end()).rfind("idx1");
    PutLe32(b, idx1, MakeFourcc("JUNK"));
    MemoryFile file(b);
    AVIDec dec(&file);
    ASSERT_EQ(dec.Open("pc", true), 0);
    // Both lists are counted, but the totals below show that no chunk is read twice.
    EXPECT_EQ(dec.GetMovieListCount(), 2u);
    EXPECT_EQ(CountVideo(dec), 60);
    EXPECT_EQ(CountAudio(dec), 2);
}

TEST(ReaderVariants, HostileSizesAreBoundedByTheFile) {
    TempDir dir;
    Recording r =
        MakeRecording(dir, "hostile.avi", {"--size", "160x120", "--seconds", "1", "--variant", "hostile-sizes"});
    std::vector<uint8_t> bytes = avitest::ReadPrefix(r.file, 1 << 20);
    MemoryFile file(bytes);
    AVIDec dec(&file);
    ASSERT_EQ(dec.Open("hostile", true), 0);
    // An entry takes 16 bytes, so a file of this length can't hold more entries than that,
    // whatever its index claims.
    EXPECT_LE(dec.GetIndexCount(), bytes.size() / 16);
    VideoFrame* frame = nullptr;
    int n = 0;
    while (dec.ReadNextVideo(&frame)) {
        EXPECT_LE(frame->capacity, bytes.size());
        ++n;
    }
    EXPECT_EQ(n, 30);
    dec.ReleaseVideo(frame);
}

}  // namespace
