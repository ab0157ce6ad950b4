// The writer: files checked by ffmpeg/ffprobe, frames compared with the
// source recording by framemd5, the OpenDML continuation, and the layout
// details that the backups rely on.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "AviFixtures.h"
#include "card/DiskFileIO.h"
#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "support/MemoryFile.h"

using avitest::GetLe32;
using avitest::MakeRecording;
using avitest::Recording;
using testsupport::TempDir;

namespace {

const VideoCodecInfo kMjpg{fourcc::kMjpg, fourcc::kMjpg, 3};
const AudioFormatDesc kPcm16160{kAudioS16Mono, 16160};
// One second of 16160 two-byte mono samples: 16160 * 2.
constexpr uint32_t kPcmSecond = 32320;

// Tests fill this by position, so {0, 7} means the default limit and a repeat after frames 7, 14,
// 21 and so on; 60 frames give 8 repeats.
struct CopyOptions {
    uint64_t riffLimit = 0;  // 0: the default
    int repeatEvery = 0;     // repeat every n-th frame once
};

struct CopyResult {
    uint32_t written = 0;   // frames with data
    uint32_t repeated = 0;  // repeats
    uint32_t seconds = 0;
};

// Copies a slot recording's frames into a PC file, with a second of PCM
// per sound chunk and the slot's side data appended.
CopyResult CopySlot(const std::filesystem::path& slotFile, const std::filesystem::path& out, CopyOptions opt = {}) {
    CopyResult result;
    XHCardAVICodec source(std::make_unique<DiskFileIO>(), std::make_unique<DiskFileIO>());
    EXPECT_EQ(source.Open(slotFile.string(), true), 0);
    XHAVICodec target;
    if (opt.riffLimit) target.SetRiffLimit(opt.riffLimit);
    VideoFormatDesc video = *source.GetVideoFormat();
    EXPECT_EQ(target.Open(out.string(), &video, &kMjpg, source.GetFrameRate(), &kPcm16160), 0);
    AudioBuffer* pcm = NewAudioBuffer(kPcmSecond);
    pcm->size = kPcmSecond;
    for (uint32_t i = 0; i < kPcmSecond; ++i) pcm->data[i] = uint8_t(i * 7);
    MediaChunk* chunk = nullptr;
    while (source.ReadNextChunk(&chunk)) {
        // The slot's sound chunk is just the signal that a second has passed. Its own bytes are
        // dropped and the PCM is written instead.
        if (chunk->fourcc == AVI_HEADER_AUDIO) {
            EXPECT_EQ(target.WriteAudio(pcm), 0);
            ++result.seconds;
            continue;
        }
        // Borrows the chunk's bytes without a copy, so the frame has to be written before the next
        // ReadNextChunk() call, which may reuse the chunk.
        VideoFrame frame;
        frame.format = video;
        frame.data = chunk->data;
        frame.size = chunk->size;
        EXPECT_EQ(target.WriteVideo(&frame), 0);
        ++result.written;
        // repeatEvery is tested first, as a remainder by 0 is undefined. The count already
        // includes the frame just written, so with 7 the first repeat follows the seventh frame.
        if (opt.repeatEvery && result.written % opt.repeatEvery == 0) {
            EXPECT_EQ(target.RepeatVideoFrame(), 0);
            ++result.repeated;
        }
    }
    source.FreeChunk(chunk);
    FreeAudioBuffer(pcm);
    // Finish() ends the movie before the side data is written, so that data lands behind the movie
    // and its index rather than among the frames.
    EXPECT_EQ(target.Finish(), 0);
    uint32_t size = 0;
    uint8_t* gps = source.ReadGpsData(&size);
    EXPECT_EQ(target.WriteGpsData(gps, size), 0);
    source.FreeData(gps);
    GSensorBlockInfo info;
    uint8_t* samples = source.ReadGSensorData(&size, &info);
    EXPECT_EQ(target.WriteGSensorData(&info, samples, size), 0);
    source.FreeData(samples);
    XHAviHeader header{};
    std::memcpy(header.tag, "0400", 4);
    header.frameCount = result.written + result.repeated;
    EXPECT_EQ(target.WriteHeader(header), 0);
    // The codec reads as well as writes; the qualified name picks the writer's Close().
    target.AVIEnc::Close();
    return result;
}

std::string Probe(const std::filesystem::path& file, const std::string& stream, const std::string& entries) {
    // -count_frames makes ffprobe decode the stream and report nb_read_frames, the frames it
    // really got, rather than a header's number. The output is plain key=value lines, which the
    // tests compare as a whole.
    auto r = testsupport::Run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", stream, "-show_entries",
                  "stream=" + entries, "-of", "default=noprint_wrappers=1", file.string()});
    EXPECT_EQ(+r.exitCode, 0) << r.output;
    return r.output;
}

// Decoded-video MD5s, one line per frame (the timing columns dropped).
std::vector<std::string> FrameMd5(const std::filesystem::path& file, size_t frames) {
    auto r = testsupport::Run({"ffmpeg", "-v", "error", "-i", file.string(), "-map", "0:v", "-frames:v", std::to_string(frames),
                  "-f", "framemd5", "-"});
    EXPECT_EQ(+r.exitCode, 0) << r.output;
    std::vector<std::string> md5s;
    std::istringstream in(r.output);
    // Lines with '#' are the muxer's header. In a data line the hash is the last field; the space
    // before it stays, which does no harm as both sides have it.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') md5s.push_back(line.substr(line.rfind(',') + 1));
    return md5s;
}

class WriterChecks : public testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HaveProgram("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
        m_slot = MakeRecording(m_dir, "slot.avi", {"--size", "160x120", "--views", "2", "--seconds", "2"});
    }
    TempDir m_dir;
    Recording m_slot;
};

TEST_F(WriterChecks, FfmpegReadsTheFileCleanlyWithTheSameFrames) {
    std::filesystem::path out = m_dir / "backup.avi";
    CopyResult copy = CopySlot(m_slot.file, out, {0, 7});
    // -v error prints errors alone, so empty output means that the whole file decoded without
    // complaint.
    auto decode = testsupport::Run({"ffmpeg", "-v", "error", "-i", out.string(), "-f", "null", "-"});
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_EQ(decode.output, "");
    // ffmpeg reads the movie list in order: index-only repeats are not frames to it.
    EXPECT_EQ(Probe(out, "v", "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "codec_name=mjpeg\nwidth=320\nheight=120\nr_frame_rate=1000000/33333\nnb_read_frames=" +
                  std::to_string(copy.written) + "\n");
    EXPECT_EQ(Probe(out, "a", "codec_name,sample_rate,channels"),
              "codec_name=pcm_s16le\nsample_rate=16160\nchannels=1\n");
    EXPECT_EQ(FrameMd5(out, copy.written), FrameMd5(m_slot.file, copy.written));
    // The first RIFF carries the index and says so.
    std::vector<uint8_t> bytes = testsupport::ReadFile(out);
    // 44 is the flags field of the main header and 48 its frame count. This is a test for
    // equality, so no other flag may be set.
    EXPECT_EQ(GetLe32(bytes, 44), kAvihHasIndex);
    // Repeats are counted here though ffmpeg doesn't read them: 60 frames with a repeat after each
    // seventh give 68.
    EXPECT_EQ(GetLe32(bytes, 48), copy.written + copy.repeated);
    EXPECT_EQ(GetLe32(bytes, 332), AVI_HEADER_VIDEO_PC);
}

TEST_F(WriterChecks, AvixContinuationPlaysToItsEndWithRepeats) {
    std::filesystem::path out = m_dir / "large.avi";
    CopyResult copy = CopySlot(m_slot.file, out, {60000, 5});
    std::vector<uint8_t> bytes = testsupport::ReadFile(out);
    // The frame count of the OpenDML header covers the continuation RIFFs too, unlike the one at
    // 48, which stands for the first RIFF alone.
    uint32_t dmlh = GetLe32(bytes, 316);
    // Repeats inside 'AVIX' RIFFs are frames of their own; those of the first
    // RIFF went with its index.
    EXPECT_LT(dmlh, copy.written + copy.repeated);
    // With 60 frames and 12 repeats the count lies from 61 to 71: the first RIFF lost at least one
    // repeat, and the 'AVIX' ones kept at least one.
    EXPECT_GT(dmlh, copy.written);
    EXPECT_GT(dmlh, GetLe32(bytes, 48));
    EXPECT_EQ(GetLe32(bytes, 44), 0u);  // no index
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("idx1"), std::string::npos);
    EXPECT_NE(text.find("AVIX"), std::string::npos);
    auto decode = testsupport::Run({"ffmpeg", "-v", "error", "-i", out.string(), "-f", "null", "-"});
    EXPECT_EQ(decode.output, "");
    EXPECT_EQ(Probe(out, "v", "nb_read_frames"), "nb_read_frames=" + std::to_string(dmlh) + "\n");

    // Our reader plays it to its end and still finds the appended chunks.
    XHAVICodec reader;
    ASSERT_EQ(reader.Open(out.string(), true), 0);
    EXPECT_EQ(reader.GetFrameCount(), dmlh);
    VideoFrame* frame = nullptr;
    uint32_t frames = 0;
    while (reader.ReadNextVideo(&frame)) ++frames;
    reader.ReleaseVideo(frame);
    EXPECT_EQ(frames, dmlh);
    uint32_t size = 0;
    uint8_t* header = reader.ReadHeader(&size);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(size, 36u);
    reader.FreeData(header);
}

TEST_F(WriterChecks, OurReaderReadsBackWhatWasWritten) {
    std::filesystem::path out = m_dir / "backup.avi";
    CopyResult copy = CopySlot(m_slot.file, out, {0, 10});
    XHCardAVICodec source(std::make_unique<DiskFileIO>(), std::make_unique<DiskFileIO>());
    ASSERT_EQ(source.Open(m_slot.file.string(), true), 0);
    XHAVICodec backup;
    ASSERT_EQ(backup.Open(out.string(), true), 0);
    EXPECT_EQ(backup.GetFrameCount(), copy.written + copy.repeated);
    EXPECT_EQ(backup.GetFrameRate(), 30u);
    EXPECT_EQ(backup.GetAudioFormat()->id, kAudioS16Mono);
    VideoFrame *a = nullptr, *b = nullptr;
    uint32_t n = 0;
    // Both files are read in step. The backup gets one extra read after every tenth source frame,
    // where its repeat stands, so 60 source frames make 66 reads.
    while (source.ReadNextVideo(&a)) {
        ASSERT_NE(backup.ReadNextVideo(&b), nullptr) << n;
        // The writer pads frames to four bytes, so the backup's may be up to 3 longer. This check
        // comes first because the unsigned difference below would wrap round if the backup's were
        // shorter.
        ASSERT_GE(b->size, a->size);
        EXPECT_LT(b->size - a->size, 4u);
        EXPECT_EQ(std::memcmp(a->data, b->data, a->size), 0) << n;
        // The backup's clock counts its own frames, repeats included, so it runs ahead of the
        // source's frame numbers after the first repeat.
        EXPECT_EQ(b->timestamp, b->frameNumber * 33333ull * 1000);
        ++n;
        // A repeat reads as the same frame again.
        if (n % 10 == 0) {
            ASSERT_NE(backup.ReadNextVideo(&b), nullptr);
            EXPECT_EQ(std::memcmp(a->data, b->data, a->size), 0);
        }
    }
    EXPECT_EQ(backup.ReadNextVideo(&b), nullptr);
    source.ReleaseVideo(a);
    backup.ReleaseVideo(b);
    AudioBuffer* sound = nullptr;
    uint32_t seconds = 0;
    while (backup.ReadAudio(&sound)) {
        EXPECT_EQ(sound->size, kPcmSecond);
        EXPECT_EQ(sound->timestamp, seconds * 1000000000ull);
        ++seconds;
    }
    backup.ReleaseAudio(sound);
    EXPECT_EQ(seconds, copy.seconds);
    // The side data went along.
    uint32_t size = 0, sourceSize = 0;
    uint8_t* gps = backup.ReadGpsData(&size);
    uint8_t* original = source.ReadGpsData(&sourceSize);
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(size, sourceSize);
    EXPECT_EQ(std::memcmp(gps, original, size), 0);
    backup.FreeData(gps);
    source.FreeData(original);
    GSensorBlockInfo info;
    uint8_t* samples = backup.ReadGSensorData(&size, &info);
    EXPECT_EQ(+info.byteCount, size);
    EXPECT_EQ(+info.gain[1], 5);
    backup.FreeData(samples);
}

// Writing into memory, for the layout details.
struct MemoryWriter {
    // Shared with the MemoryFile, so a test can read the bytes while the codec is open and after
    // it has closed.
    std::shared_ptr<MemoryFile::Bytes> bytes = std::make_shared<MemoryFile::Bytes>();
    // Borrowed: the codec owns the file, so this is valid as long as the codec lives. Tests use it
    // to make writes fail.
    MemoryFile* file = nullptr;
    std::unique_ptr<XHAVICodec> codec;
    MemoryWriter(const VideoFormatDesc* video, const AudioFormatDesc* audio) {
        auto out = std::make_unique<MemoryFile>(bytes);
        file = out.get();
        codec = std::make_unique<XHAVICodec>(std::make_unique<MemoryFile>(), std::move(out));
        EXPECT_EQ(codec->AVIEnc::Open("out.avi", video, &kMjpg, 30, audio), 0);
    }
};

const VideoFormatDesc kVideo{kVideoMjpeg, 64, 48, 0};

TEST(WriterLayout, FramesArePaddedWithZerosToFourBytes) {
    MemoryWriter w(&kVideo, &kPcm16160);
    std::vector<uint8_t> data(1100, 0xAB);  // bytes past the frame must not be copied
    VideoFrame frame;
    frame.format = kVideo;
    frame.data = data.data();
    frame.size = 1001;
    ASSERT_EQ(w.codec->WriteVideo(&frame), 0);
    ASSERT_EQ(w.codec->Finish(), 0);
    w.codec->AVIEnc::Close();
    const auto& b = *w.bytes;
    EXPECT_EQ(GetLe32(b, 332), AVI_HEADER_VIDEO_PC);
    // 1001 rounds up to 1004, and the chunk's size field includes the padding.
    EXPECT_EQ(GetLe32(b, 336), 1004u);
    EXPECT_EQ(b[340 + 1000], 0xAB);
    EXPECT_EQ(b[340 + 1001], 0);
    EXPECT_EQ(b[340 + 1002], 0);
    EXPECT_EQ(b[340 + 1003], 0);
    // The first chunk's header is at 332 and its data at 340, so the index starts at 1344. An
    // entry holds id, flags, offset and size, four bytes each, from idx1 + 8.
    size_t idx1 = 340 + 1004;
    EXPECT_EQ(GetLe32(b, idx1), fourcc::kIdx1);
    EXPECT_EQ(GetLe32(b, idx1 + 8), AVI_HEADER_VIDEO_PC);
    EXPECT_EQ(GetLe32(b, idx1 + 12), 0x12u);
    EXPECT_EQ(GetLe32(b, idx1 + 16), 4u);  // from the 'movi' fourcc at 328
    EXPECT_EQ(GetLe32(b, idx1 + 20), 1004u);
}

TEST(WriterLayout, ARepeatAddsAnIndexEntryAndNoBytes) {
    MemoryWriter w(&kVideo, &kPcm16160);
    EXPECT_EQ(w.codec->RepeatVideoFrame(), -1);  // nothing to repeat yet
    std::vector<uint8_t> data(500, 1);
    VideoFrame frame;
    frame.format = kVideo;
    frame.data = data.data();
    frame.size = 500;
    ASSERT_EQ(w.codec->WriteVideo(&frame), 0);
    size_t before = w.bytes->size();
    ASSERT_EQ(w.codec->RepeatVideoFrame(), 0);
    EXPECT_EQ(w.bytes->size(), before);
    ASSERT_EQ(w.codec->Finish(), 0);
    w.codec->AVIEnc::Close();
    const auto& b = *w.bytes;
    // 500 is a multiple of 4, so the frame has no padding and the index begins where the data
    // ended.
    size_t idx1 = before;
    // Two entries of 16 bytes. They are equal, so the repeat points to the first frame's data and
    // a reader finds that frame twice.
    EXPECT_EQ(GetLe32(b, idx1 + 4), 32u);
    EXPECT_EQ(std::memcmp(&b[idx1 + 8], &b[idx1 + 24], 16), 0);
    EXPECT_EQ(GetLe32(b, 48), 2u);  // avih frames
}

TEST(WriterLayout, ARepeatRightAfterTheFrameThatBeganAnAvixRiffWritesThatFrameAgain) {
    auto bytes = std::make_shared<MemoryFile::Bytes>();
    XHAVICodec codec(std::make_unique<MemoryFile>(), std::make_unique<MemoryFile>(bytes));
    codec.SetRiffLimit(100);
    ASSERT_EQ(codec.AVIEnc::Open("out.avi", &kVideo, &kMjpg, 30, &kPcm16160), 0);
    std::vector<uint8_t> data(500, 0x11);
    VideoFrame frame;
    frame.format = kVideo;
    frame.data = data.data();
    frame.size = 500;
    ASSERT_EQ(codec.WriteVideo(&frame), 0);  // past the limit: the next RIFF begins
    std::fill(data.begin(), data.end(), 0x22);  // the caller reuses its buffer
    const size_t before = bytes->size();
    // The new RIFF has no frame to point back to, so the repeat goes out as a full chunk. The
    // writer has to hold its own copy of the last frame, since the caller's buffer now has 0x22.
    ASSERT_EQ(codec.RepeatVideoFrame(), 0);
    ASSERT_GE(bytes->size(), before + 8 + 500);  // the repeat may begin yet another RIFF
    EXPECT_EQ(GetLe32(*bytes, before), AVI_HEADER_VIDEO_PC);
    EXPECT_EQ(GetLe32(*bytes, before + 4), 500u);
    const auto repeated = bytes->begin() + long(before) + 8;
    EXPECT_TRUE(std::all_of(repeated, repeated + 500, [](uint8_t b) { return b == 0x11; }));
    ASSERT_EQ(codec.Finish(), 0);
    codec.AVIEnc::Close();
}

TEST(WriterLayout, FinishWithoutVideoWritesNothing) {
    MemoryWriter w(nullptr, &kPcm16160);
    size_t before = w.bytes->size();
    EXPECT_EQ(before, 88u + 92 + 12);  // RIFF and main header, audio list, movie list header
    // With no frame written there is no index to write, and this counts as success.
    EXPECT_EQ(w.codec->Finish(), 0);
    EXPECT_EQ(w.bytes->size(), before);
}

TEST(WriterLayout, AFailedWriteReportsAndKeepsTheCounters) {
    MemoryWriter w(&kVideo, &kPcm16160);
    std::vector<uint8_t> data(2000, 3);
    VideoFrame frame;
    frame.format = kVideo;
    frame.data = data.data();
    frame.size = 2000;
    ASSERT_EQ(w.codec->WriteVideo(&frame), 0);
    // A second frame needs 2008 bytes, header included, so a limit ten bytes on stops it partway.
    w.file->FailWritesAfter(w.bytes->size() + 10);
    EXPECT_EQ(w.codec->WriteVideo(&frame), -1);
    AudioBuffer* sound = NewAudioBuffer(kPcmSecond);
    sound->size = kPcmSecond;
    EXPECT_EQ(w.codec->WriteAudio(sound), -1);
    FreeAudioBuffer(sound);
    EXPECT_EQ(w.codec->Finish(), -1);
    w.file->FailWritesAfter(0);
    w.codec->AVIEnc::Close();
    EXPECT_EQ(GetLe32(*w.bytes, 48), 1u);
    // The list size counts the 4-byte type and one chunk of 8 + 2000 bytes: 2012. Whatever got out
    // of the second frame must not be counted.
    EXPECT_EQ(GetLe32(*w.bytes, 324), 4u + 2008);  // movie list: only the frame that was written
}

TEST(WriterLayout, OpenRefusesWhatItCannotWrite) {
    MemoryFile file;
    AVIEnc enc(&file);
    // An empty path, a frame rate of 0 and an unsupported sound format are refused in turn. The
    // same encoder is used again below, so a refusal must leave it able to open later.
    EXPECT_EQ(enc.Open("", &kVideo, &kMjpg, 30, &kPcm16160), 1);
    EXPECT_EQ(enc.Open("x.avi", &kVideo, &kMjpg, 0, &kPcm16160), 1);
    AudioFormatDesc mp3{7, 44100};
    EXPECT_EQ(enc.Open("x.avi", &kVideo, &kMjpg, 30, &mp3), 1);
    file.RefuseOpen(true);
    EXPECT_EQ(enc.Open("x.avi", &kVideo, &kMjpg, 30, &kPcm16160), 1);
    EXPECT_FALSE(enc.IsOpen());
    // Only MJPEG and JPEG frames can be written.
    file.RefuseOpen(false);
    ASSERT_EQ(enc.Open("x.avi", &kVideo, &kMjpg, 30, &kPcm16160), 0);
    uint8_t pixels[16] = {};
    VideoFrame raw;
    raw.format = {kVideoBgr24, 2, 2, 6};
    raw.data = pixels;
    raw.size = 12;
    size_t before = file.bytes().size();
    EXPECT_EQ(enc.WriteVideo(&raw), -1);
    EXPECT_EQ(file.bytes().size(), before);
}

TEST(WriterLayout, LongPathsAreWritten) {
    TempDir dir;
    std::filesystem::path folder = dir.path();
    // Folders of 120 letters each, 'a' to 'c', keep the single names below the usual limit of 255
    // while the whole path passes 300.
    for (int i = 0; i < 3; ++i) folder /= std::string(120, char('a' + i));
    std::filesystem::create_directories(folder);
    std::filesystem::path out = folder / (std::string(100, 'z') + ".avi");
    ASSERT_GT(out.string().size(), 300u);
    XHAVICodec codec;
    ASSERT_EQ(codec.AVIEnc::Open(out.string(), &kVideo, &kMjpg, 30, &kPcm16160), 0);
    codec.AVIEnc::Close();
    // A file without frames is just its headers, and these end at 332, where the first chunk would
    // start.
    EXPECT_EQ(std::filesystem::file_size(out), 332u);
}

}  // namespace
