/*
 * Writes an AVI as a stream: chunks are appended as they arrive, and the headers at the front are
 * written on opening and again on closing with the final counts. The first RIFF collects index
 * entries in memory; once a frame takes it past the size limit, writing continues in 'AVIX' RIFFs
 * and that index is never written. The calls go Open, then WriteVideo and WriteAudio in playing
 * order, Finish once, then Close. Finish has to precede Close because the closing header rewrite
 * takes up the index size and flag that it sets.
 */
#include "media/avi/AVIEnc.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(AviEncTrace, "AVIEnc")

namespace {

// These sizes must equal what RewriteHeaders emits, because movie data follows directly and a
// longer header would overwrite it. Here 12 + 12 + 64 bytes.
constexpr uint32_t kRiffHeaderBytes = 88;  // RIFF, 'hdrl' LIST, 'avih'
// 8 for the list header, 4 for its type, 56 for 'strh' and 48 for 'strf'.
constexpr uint32_t kVideoListBytes = 116;
constexpr uint32_t kAudioListBytes = 92;
constexpr uint32_t kOdmlListBytes = 24;
constexpr uint32_t kMovieHeaderBytes = 12;
constexpr uint32_t kAvixHeaderBytes = 24;

// Little-endian record builder for the header images.
class Bytes {
public:
    // Fourcc constants hold their first character in the low byte, so little-endian storage puts
    // the characters in reading order.
    Bytes& Cc(uint32_t v) { return U32(v); }
    Bytes& U32(uint32_t v) {
        uint8_t b[4];
        StoreLe32(b, v);
        m_b.insert(m_b.end(), b, b + 4);
        return *this;
    }
    Bytes& U16(uint16_t v) {
        uint8_t b[2];
        StoreLe16(b, v);
        m_b.insert(m_b.end(), b, b + 2);
        return *this;
    }
    Bytes& Zeros(size_t n) {
        m_b.insert(m_b.end(), n, 0);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

}  // namespace

// Lives from a successful Open to the close. The counters cover only chunks written in full, since
// the headers are built from them.
struct AviWriteState {
    std::string path;
    VideoFormatDesc video;
    AudioFormatDesc audio;
    VideoCodecInfo codec;
    bool hasVideo = false, hasAudio = false;
    uint32_t microSecPerFrame = 0;
    uint32_t maxBytesPerSec = 0;
    uint32_t avihFlags = 0;
    uint32_t blockAlign = 0;
    uint32_t bytesPerSec = 0;
    uint64_t riffLimit = kAviRiffLimit;
    // Counters.
    uint32_t firstFrames = 0;
    uint32_t firstRepeats = 0;  // index-only repeats of the first RIFF
    // Fixed at Open by which streams exist; every later header rewrite has to come out at this
    // same length.
    uint32_t headerBytes = 0;
    uint64_t firstAudioBytes = 0;
    uint64_t firstMovieBytes = 4;  // the 'movi' fourcc
    uint32_t avixCount = 0;
    uint32_t avixFrames = 0;
    // Chunk bytes only, without the 'movi' fourcc that firstMovieBytes includes.
    uint64_t avixMovieBytes = 0;
    uint64_t avixHeaderPos = 0;
    // Frames of all RIFFs, written to 'dmlh', while 'avih' and the stream header get firstFrames.
    uint32_t totalFrames = 0;
    // Stays 0 until Finish has written the index, so a file closed without it claims none.
    uint64_t indexBytes = 0;
    // Index of the first RIFF and the offset of the next chunk.
    std::vector<AVIINDEX_ENTRY> index;
    uint64_t runningOffset = 0;
    // The frame written last once 'AVIX' RIFFs began, for repeats in them.
    std::vector<uint8_t> lastFrame;
    bool haveLastFrame = false;

    uint64_t CurrentMovieBytes() const { return avixCount ? avixMovieBytes : firstMovieBytes; }
};

AVIEnc::AVIEnc(FileIOInstance* file) : m_file(file) {}

AVIEnc::~AVIEnc() { Close(); }

bool AVIEnc::IsOpen() const { return m_state != nullptr; }

// A short write counts as failure. A length of 0 succeeds without touching the file, which permits
// a null pointer for empty data.
bool AVIEnc::WriteAll(const void* data, size_t n) { return n == 0 || m_file->Write(data, n) == int64_t(n); }

bool AVIEnc::WriteZeros(size_t n) {
    static const uint8_t kZeros[4] = {};
    return n <= sizeof kZeros && WriteAll(kZeros, n);
}

int AVIEnc::Open(const std::string& path, const VideoFormatDesc* video, const VideoCodecInfo* codec,
                 uint32_t framesPerSecond, const AudioFormatDesc* audio) {
    Close();
    return OpenWrite(path, video, codec, framesPerSecond, audio) ? 0 : 1;
}

bool AVIEnc::OpenWrite(const std::string& path, const VideoFormatDesc* video, const VideoCodecInfo* codec,
                       uint32_t fps, const AudioFormatDesc* audio) {
    if (path.empty()) {
        AviEncTrace("AVIEnc::avi_open_write - Filename is NULL \n");
        return false;
    }
    // A frame rate of 0 or a sound format without samples would divide by zero.
    if (fps == 0 || (audio && audio->id != kAudioNone &&
                     (AudioChannels(audio->id) == 0 || AudioBitsPerSample(audio->id) == 0 || audio->rate <= 0))) {
        AviEncTrace("AVIEnc::avi_open_write - unsupported format\n");
        return false;
    }
    AviWriteState* s = new (std::nothrow) AviWriteState;
    if (!s) {
        AviEncTrace("AVIEnc::avi_open_write - malloc memory failed \n");
        return false;
    }
    s->path = path;
    // Copied, so the limit stays the same for the whole file.
    s->riffLimit = m_riffLimit;
    s->hasVideo = video && video->id != kVideoNone;
    s->hasAudio = audio && audio->id != kAudioNone;
    if (s->hasVideo) s->video = *video;
    if (s->hasAudio) s->audio = *audio;
    if (codec) s->codec = *codec;
    if (!m_file || !m_file->Open(path, "w+b")) {
        AviEncTrace("AVIEnc::avi_open_write - Open %s failed: %s \n", path.c_str(), std::strerror(errno));
        delete s;
        return false;
    }
    m_state = s;
    // Rounded down: 30 frames per second gives 33333.
    s->microSecPerFrame = 1000000 / fps;
    s->maxBytesPerSec = s->codec.bytesPerPixel * fps / 1000;
    if (s->hasAudio) {
        uint32_t channels = uint32_t(AudioChannels(s->audio.id)), bits = uint32_t(AudioBitsPerSample(s->audio.id));
        // Bytes per sample across the channels: 16-bit mono at 8000 Hz gives 2, and 16000 bytes
        // per second.
        s->blockAlign = channels * bits / 8;
        s->bytesPerSec = channels * uint32_t(s->audio.rate) * bits / 8;
        s->maxBytesPerSec += s->bytesPerSec;
    }
    // With both streams 88 + 116 + 24 + 92 = 320, so the first chunk starts at 332.
    s->headerBytes = kRiffHeaderBytes + (s->hasVideo ? kVideoListBytes + kOdmlListBytes : 0) +
                     (s->hasAudio ? kAudioListBytes : 0);
    // File position of the next chunk. RewriteHeaders returns to where it started, offset 0 here,
    // so the seek to the end below is what makes the chunks append.
    s->runningOffset = s->headerBytes + kMovieHeaderBytes;
    // The headers go out at once, so the file is a valid AVI from the start.
    if (!RewriteHeaders() || m_file->Seek(0, 2) < 0) {
        AviEncTrace("AVIEnc::avi_open_write - Write %s failed: %s \n", path.c_str(), std::strerror(errno));
        // Torn down by hand because Close would try to write the headers once more.
        m_file->Close();
        delete m_state;
        m_state = nullptr;
        return false;
    }
    return true;
}

// Headers at the start of the file, with the counters as they stand.
bool AVIEnc::RewriteHeaders() {
    AviWriteState& s = *m_state;
    // Remembered so that the caller's write position survives the rewrite.
    int64_t back = m_file->Tell(1);
    // File length less the 8-byte RIFF header. With both streams and no chunks yet this is 320 + 4
    // = 324 for a file of 332 bytes.
    uint32_t riffSize = uint32_t(s.headerBytes + s.firstMovieBytes + s.indexBytes);
    Bytes h;
    h.Cc(fourcc::kRiff).U32(riffSize).Cc(fourcc::kAvi);
    // The list's content runs from offset 20 to the end of the headers, 300 bytes in the
    // two-stream case.
    h.Cc(fourcc::kList).U32(s.headerBytes - 20).Cc(fourcc::kHdrl);
    h.Cc(fourcc::kAvih).U32(56);
    h.U32(s.microSecPerFrame).U32(s.maxBytesPerSec).U32(0).U32(s.avihFlags).U32(s.firstFrames).U32(0);
    h.U32((s.hasVideo ? 1 : 0) + (s.hasAudio ? 1 : 0)).U32(0);
    h.U32(uint32_t(s.video.width)).U32(uint32_t(s.video.height)).Zeros(16);
    if (s.hasVideo) {
        int bpp = VideoBitsPerPixel(s.video.id);
        uint32_t image = s.codec.bytesPerPixel * uint32_t(s.video.height) * uint32_t(s.video.width);
        h.Cc(fourcc::kList).U32(108).Cc(fourcc::kStrl);
        h.Cc(fourcc::kStrh).U32(48).Cc(fourcc::kVids).Cc(s.codec.fccHandler).U32(0).U16(0).U16(0).U32(0);
        // Scale and rate: the reader divides 1000000 by the frame time to get the frame rate back.
        h.U32(s.microSecPerFrame).U32(1000000).U32(0).U32(s.firstFrames).U32(0).U32(0).U32(0);
        h.Cc(fourcc::kStrf).U32(40).U32(40).U32(uint32_t(s.video.width)).U32(uint32_t(s.video.height));
        h.U16(1).U16(uint16_t(bpp ? bpp : 24)).Cc(s.codec.compression).U32(image).Zeros(16);
    }
    if (s.hasAudio) {
        // Stream length in sample blocks, not bytes, and for the first RIFF alone.
        uint32_t length = s.blockAlign ? uint32_t(s.firstAudioBytes / s.blockAlign) : 0;
        h.Cc(fourcc::kList).U32(84).Cc(fourcc::kStrl);
        h.Cc(fourcc::kStrh).U32(48).Cc(fourcc::kAuds).U32(0).U32(0).U16(0).U16(0).U32(0);
        h.U32(s.blockAlign).U32(s.bytesPerSec).U32(0).U32(length).U32(0).U32(0).U32(s.blockAlign);
        h.Cc(fourcc::kStrf).U32(16).U16(kWaveFormatPcm).U16(uint16_t(AudioChannels(s.audio.id)));
        h.U32(uint32_t(s.audio.rate)).U32(s.bytesPerSec).U16(uint16_t(s.blockAlign));
        h.U16(uint16_t(AudioBitsPerSample(s.audio.id)));
    }
    if (s.hasVideo) h.Cc(fourcc::kList).U32(16).Cc(fourcc::kOdml).Cc(fourcc::kDmlh).U32(4).U32(s.totalFrames);
    h.Cc(fourcc::kList).U32(uint32_t(s.firstMovieBytes)).Cc(fourcc::kMovi);
    if (m_file->Seek(0, 0) < 0 || !WriteAll(h.bytes().data(), h.bytes().size())) return false;
    return back < 0 || m_file->Seek(back, 0) >= 0;
}

int AVIEnc::WriteFrameChunk(const uint8_t* data, uint32_t size) {
    AviWriteState& s = *m_state;
    // Rounds up to a multiple of 4: 1001 becomes 1004 with three zeros, and 1004 stays. The chunk
    // header states the padded size, so readers receive the zeros as part of the frame.
    uint32_t padded = (size + 3) & ~3u;
    uint8_t head[8];
    StoreLe32(head, AVI_HEADER_VIDEO_PC);
    StoreLe32(head + 4, padded);
    // The pad bytes are zeros, never bytes past the frame.
    if (!WriteAll(head, 8) || !WriteAll(data, size) || !WriteZeros(padded - size)) {
        AviEncTrace("write %s: %s\n", s.path.c_str(), std::strerror(errno));
        return -1;
    }
    ++s.totalFrames;
    if (s.avixCount == 0) {
        // Offset from the 'movi' fourcc, which sits at headerBytes + 8. The first chunk therefore
        // gets 4, the smallest offset AVIDec accepts.
        s.index.push_back({AVI_HEADER_VIDEO_PC, 0x12, uint32_t(s.runningOffset - s.headerBytes - 8), padded});
        s.runningOffset += uint64_t(padded) + 8;
        s.firstMovieBytes += uint64_t(padded) + 8;
        ++s.firstFrames;
    } else {
        s.avixMovieBytes += uint64_t(padded) + 8;
        ++s.avixFrames;
    }
    // Tested after the frame is written, so a RIFF may pass the limit by the chunks just added. A
    // failure to open the next RIFF fails this call although the frame is in the file.
    if (s.CurrentMovieBytes() > s.riffLimit && !NextRiff(false)) return -1;
    return 0;
}

int AVIEnc::WriteVideo(const VideoFrame* frame) {
    if (!m_state || !frame || (frame->size && !frame->data)) return -1;
    // Other formats would leave a chunk header without its data.
    if (frame->format.id != kVideoMjpeg && frame->format.id != kVideoJpeg) return -1;
    if (WriteFrameChunk(frame->data, frame->size) != 0) return -1;
    // Only an 'AVIX' RIFF repeats a frame by its bytes; the first RIFF
    // repeats its index entry, so its frames are not kept.
    if (m_state->avixCount) {
        // Tested after the write on purpose: the frame that filled the first RIFF has just opened
        // an 'AVIX' one, and a repeat right after it needs these bytes.
        m_state->lastFrame.assign(frame->data, frame->data + frame->size);
        m_state->haveLastFrame = true;
    }
    return 0;
}

int AVIEnc::RepeatVideoFrame() {
    if (!m_state) return -1;
    AviWriteState& s = *m_state;
    if (s.avixCount) {
        // An 'AVIX' RIFF has no index to repeat an entry in.
        if (!s.haveLastFrame) return -1;
        // Costs a full copy of the frame in the file, unlike a repeat in the first RIFF.
        return WriteFrameChunk(s.lastFrame.data(), uint32_t(s.lastFrame.size()));
    }
    // Searches backwards past sound entries for the latest frame. The new entry points at the same
    // bytes, so the frame counts grow but the movie size does not.
    for (size_t k = s.index.size(); k-- > 0;) {
        if (s.index[k].ckid != AVI_HEADER_VIDEO_PC) continue;
        s.index.push_back(s.index[k]);
        ++s.totalFrames;
        ++s.firstFrames;
        ++s.firstRepeats;
        return 0;
    }
    return -1;
}

int AVIEnc::WriteAudio(const AudioBuffer* buffer) {
    if (!m_state || !buffer || (buffer->size && !buffer->data)) return -1;
    AviWriteState& s = *m_state;
    uint8_t head[8];
    StoreLe32(head, AVI_HEADER_AUDIO);
    // The exact size, without the padding that frames get.
    StoreLe32(head + 4, buffer->size);
    if (!WriteAll(head, 8) || !WriteAll(buffer->data, buffer->size)) {
        AviEncTrace("write %s: %s\n", s.path.c_str(), std::strerror(errno));
        return -1;
    }
    if (s.avixCount == 0) {
        s.index.push_back({AVI_HEADER_AUDIO, 0, uint32_t(s.runningOffset - s.headerBytes - 8), buffer->size});
        s.runningOffset += uint64_t(buffer->size) + 8;
        s.firstMovieBytes += uint64_t(buffer->size) + 8;
        // Feeds the sound stream's length in the header. The size limit is not tested here; the
        // next frame does that, so a new RIFF begins only after a frame.
        s.firstAudioBytes += buffer->size;
    } else {
        s.avixMovieBytes += uint64_t(buffer->size) + 8;
    }
    return 0;
}

// Completes the open 'AVIX' RIFF (its sizes patched) and, unless finishing,
// begins the next one at the current end of the file.
bool AVIEnc::NextRiff(bool finishing) {
    AviWriteState& s = *m_state;
    // End of the data so far: the place to return to after patching, and the position of the next
    // RIFF's header.
    int64_t here = m_file->Tell(1);
    if (here < 0) return false;
    if (s.avixCount) {
        uint8_t head[kAvixHeaderBytes];
        StoreLe32(head, fourcc::kRiff);
        // 16 covers the 'AVIX' type, the list header and 'movi'; the list size counts 'movi' only.
        // 1000 chunk bytes give 1016 and 1004.
        StoreLe32(head + 4, uint32_t(s.avixMovieBytes + 16));
        StoreLe32(head + 8, fourcc::kAvix);
        StoreLe32(head + 12, fourcc::kList);
        StoreLe32(head + 16, uint32_t(s.avixMovieBytes + 4));
        StoreLe32(head + 20, fourcc::kMovi);
        if (m_file->Seek(int64_t(s.avixHeaderPos), 0) < 0 || !WriteAll(head, sizeof head) ||
            m_file->Seek(here, 0) < 0)
            return false;
    }
    if (finishing) return true;
    if (s.avixCount == 0 && s.firstRepeats) {
        // The first RIFF loses its index, and with it the repeats that only
        // the index held: the counts keep to the frames really in the file.
        AviEncTrace("AVIEnc - %u repeated frames of the first RIFF dropped\n", s.firstRepeats);
        // WriteFrameChunk counted each repeat's original already, so only the extra entries are
        // taken off.
        s.firstFrames -= s.firstRepeats;
        s.totalFrames -= s.firstRepeats;
        s.firstRepeats = 0;
    }
    // Both sizes stay zero until this RIFF is completed by the next call.
    uint8_t head[kAvixHeaderBytes] = {};
    StoreLe32(head, fourcc::kRiff);
    StoreLe32(head + 8, fourcc::kAvix);
    StoreLe32(head + 12, fourcc::kList);
    StoreLe32(head + 20, fourcc::kMovi);
    if (!WriteAll(head, sizeof head)) return false;
    // Counters change only after the header is written. From here on avixCount steers chunks,
    // repeats and Finish away from the index.
    ++s.avixCount;
    s.avixFrames = 0;
    s.avixMovieBytes = 0;
    s.avixHeaderPos = uint64_t(here);
    return true;
}

int AVIEnc::Finish() {
    // Without a video stream no index is written, and that counts as success.
    if (!m_state || !m_state->hasVideo) return 0;
    AviWriteState& s = *m_state;
    // Patches the sizes of the last 'AVIX' RIFF.
    if (s.avixCount) return NextRiff(true) ? 0 : -1;
    uint8_t head[8];
    StoreLe32(head, fourcc::kIdx1);
    StoreLe32(head + 4, uint32_t(s.index.size() * sizeof(AVIINDEX_ENTRY)));
    // Entries go out as they lie in memory, so AVIINDEX_ENTRY must keep the layout of the file
    // format.
    if (!WriteAll(head, 8) || !WriteAll(s.index.data(), s.index.size() * sizeof(AVIINDEX_ENTRY))) {
        AviEncTrace("write %s: %s\n", s.path.c_str(), std::strerror(errno));
        return -1;
    }
    // Flag and size are only noted here; they reach the file when CloseChecked rewrites the
    // headers.
    s.avihFlags |= kAvihHasIndex;
    s.indexBytes = s.index.size() * sizeof(AVIINDEX_ENTRY) + 8;
    return 0;
}

// Drops the result; callers who need to know that the file is complete use CloseChecked.
void AVIEnc::Close() { CloseChecked(); }

bool AVIEnc::CloseChecked() {
    if (!m_state) return true;
    // Must run before the file is closed. A failure is remembered but does not stop the closing,
    // so the file and the state are released either way.
    bool ok = RewriteHeaders();
    if (!ok) AviEncTrace("write %s: headers: %s\n", m_state->path.c_str(), std::strerror(errno));
    // Buffered data can still fail to be written at this point, so a failed close makes the whole
    // result false.
    if (m_file->Close() != 0) {
        AviEncTrace("write %s: the file did not reach the disk: %s\n", m_state->path.c_str(), std::strerror(errno));
        ok = false;
    }
    delete m_state;
    m_state = nullptr;
    return ok;
}
