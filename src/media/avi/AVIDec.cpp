/*
 * Reads an AVI in two stages: opening parses the headers, the 'idx1' index and the movie lists
 * into one AviReadState, then each read call locates a chunk and copies its still compressed bytes
 * to the caller. Chunks are located through the index when there is one and the header counts
 * frames, otherwise by walking the movie lists chunk by chunk. Video, sound and the mixed chunk
 * reader each keep their own place, but share the frame and sound counters that timestamps come
 * from. A full-parse Open has to come before reads; Close drops the state and with it every
 * pointer to a format handed out.
 */
#include "media/avi/AVIDec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "media/avi/FileRead.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(AviTrace, "AVIDec")

namespace {

// Half-open byte range of chunks. A LIST at 100 with size 1000 gives start 112, length 996 and end
// 1108, which is also where the LIST itself ends.
struct MovieList {
    uint64_t start;   // just after the 'movi' fourcc
    uint64_t length;  // list size - 4, cut at the end of the file
    uint64_t end() const { return start + length; }
};

// Bounds on what a hostile header can make the parser do.
constexpr int kMaxListDepth = 8;
// Counts turns of the parse loop, so leaving a list uses one up as well as reading a chunk does.
constexpr uint32_t kMaxHeaderChunks = 1u << 16;
constexpr uint32_t kMaxMovieLists = 1u << 16;
constexpr uint64_t kMaxPictureBytes = 4096ull * 2304 * 3;

}  // namespace

// Everything known about the open file. It exists from a successful open until Close, and the
// headers start zeroed, so a missing header reads as type 0.
struct AviReadState {
    uint64_t fileSize = 0;
    // Type of the last 'strh' seen; it decides which format struct the following 'strf' fills.
    uint32_t lastFccType = 0;
    AviMainHeader mainHeader{};
    AviStreamHeader videoHeader{};
    AviStreamHeader audioHeader{};
    AviBitmapInfoHeader videoFormat{};
    AviWaveFormat waveFormat{};
    uint32_t odmlFrames = 0;
    // In file order. Index offsets refer to lists[0] alone; the later lists are reached by
    // walking.
    std::vector<MovieList> lists;
    VideoFormatDesc video;
    AudioFormatDesc audio;
    // Byte positions for walking without an index, one per kind of reader. The cursors below play
    // the same part when the index is used.
    uint64_t soundPos = 0, videoPos = 0, walkPos = 0;
    // dummyFrames is set by seeking and shifts frame timestamps so that they agree with
    // audioCount, the number of one-second sound chunks passed.
    uint32_t currentFrame = 0, dummyFrames = 0, audioCount = 0;
    uint64_t audioBytes = 0;
    bool framesRead = false;
    std::vector<AVIINDEX_ENTRY> index;
    uint32_t soundCursor = 0, videoCursor = 0, walkCursor = 0;

    // An index beside a frame count of zero is ignored, and reading walks the file instead.
    bool UseIndex() const { return !index.empty() && mainHeader.totalFrames > 0; }
    // Whole frames per second, rounded down: 1000000 / 33333 gives 30, and 30000 / 1001 gives 29.
    // A scale of 0 yields 0 rather than a division by zero.
    uint32_t FrameRate() const { return videoHeader.scale ? videoHeader.rate / videoHeader.scale : 0; }
};

// A chunk found but not yet read. data is the file position of its payload, past the 8-byte chunk
// header.
struct AVIDec::Location {
    uint64_t data = 0;
    uint32_t size = 0;
    uint32_t fourcc = 0;
};

static bool IsVideoChunk(uint32_t id) { return id == AVI_HEADER_VIDEO || id == AVI_HEADER_VIDEO_PC; }

static bool Wanted(AVIDec::ChunkKind kind, uint32_t id) {
    switch (kind) {
    case AVIDec::ChunkKind::kVideo: return IsVideoChunk(id);
    case AVIDec::ChunkKind::kAudio: return id == AVI_HEADER_AUDIO;
    case AVIDec::ChunkKind::kMedia: return IsVideoChunk(id) || id == AVI_HEADER_AUDIO;
    }
    return false;
}

// Frames and chunks are at least as large as their chunk; they start with
// room for a picture of the stream's size, bounded by the file itself and
// by a 4K picture, whatever the header claims.
static uint32_t FirstCapacity(const AviReadState& s, uint32_t chunkSize) {
    // Negative sizes count as 0, and widening before the multiplication prevents overflow. 1920 x
    // 1080 gives 6220800 bytes.
    uint64_t picture = uint64_t(std::max(s.video.width, 0)) * uint64_t(std::max(s.video.height, 0)) * 3;
    uint64_t cap = std::min({picture, s.fileSize, kMaxPictureBytes});
    // The chunk's own size wins over the bounds, so the first read fits even when the picture size
    // is unknown and comes out as 0.
    return uint32_t(std::max<uint64_t>(cap, chunkSize));
}

AVIDec::AVIDec(FileIOInstance* file) : m_file(file) {}

AVIDec::~AVIDec() { Close(); }

bool AVIDec::ReadAt(uint64_t position, void* buffer, size_t n) { return ReadFileAt(*m_file, position, buffer, n); }

int AVIDec::Open(const std::string& path, bool fullParse) {
    Close();
    return OpenRead(path, fullParse) ? 0 : 1;
}

// Failures before m_state is set free the local state by hand; after that Close does it and closes
// the file too.
bool AVIDec::OpenRead(const std::string& path, bool fullParse) {
    AviReadState* s = new (std::nothrow) AviReadState;
    if (!s) return false;
    if (!m_file || !m_file->Open(path, "r+b")) {
        AviTrace("open %s: failed\n", path.c_str());
        delete s;
        return false;
    }
    m_state = s;
    s->fileSize = FileSize(*m_file);
    uint8_t head[12];
    if (!ReadAt(0, head, sizeof head) || LoadLe32(head) != fourcc::kRiff ||
        (LoadLe32(head + 8) != fourcc::kAvi && LoadLe32(head + 8) != fourcc::kAvix)) {
        Close();
        return false;
    }
    // Without the full parse just the 12-byte RIFF head has been checked. The state has no movie
    // lists, so reads find nothing and SeekVideo returns -1.
    if (!fullParse) return true;
    if (!ParseFirstRiff()) {
        Close();
        return false;
    }
    FindContinuations();
    // Neither case is an error: UseIndex turns false and chunks are found by walking.
    if (s->mainHeader.totalFrames == 0 || s->index.empty())
        AviTrace("AVIDec::avi_open_read - totoal frame == %u index count %zu \n", s->mainHeader.totalFrames,
                 s->index.size());
    if (s->lists.empty()) {
        AviTrace("AVIDec::avi_open_read - no movi chunk");
        Close();
        return false;
    }
    // A rate below its scale also rounds down to 0. FindAudio steps through the index by this
    // rate, so a video stream without one is refused here.
    if (s->videoHeader.fccType == fourcc::kVids && s->FrameRate() == 0) {
        AviTrace("AVIDec::avi_open_read - frame rate %u / %u refused\n", s->videoHeader.rate, s->videoHeader.scale);
        Close();
        return false;
    }
    // All three readers start at the first chunk of the first movie list.
    s->soundPos = s->videoPos = s->walkPos = s->lists[0].start;

    if (s->audioHeader.fccType == fourcc::kAuds) {
        const AviWaveFormat& w = s->waveFormat;
        int id = kAudioNone;
        if (w.formatTag == 1 || w.formatTag == 2)
            id = w.bitsPerSample == 8 ? kAudioU8Mono : w.bitsPerSample == 16 ? kAudioS16Mono : kAudioNone;
        else if (w.formatTag == kWaveFormatImaAdpcm)
            id = w.bitsPerSample == 4 ? kAudioU8Mono : w.bitsPerSample == 8 ? kAudioS16Mono : kAudioNone;
        // Relies on the id for several channels following its mono id directly in the enumeration.
        if (id != kAudioNone && w.channels > 1) ++id;
        s->audio = {id, int32_t(w.samplesPerSec)};
    }
    if (s->videoHeader.fccType == fourcc::kVids) {
        // The handler picks the format; a handler of 0 means uncompressed pixels, told apart by
        // bit depth. For other combinations s->video keeps its defaults, and FillFrame then
        // returns frames of size 0.
        const AviBitmapInfoHeader& b = s->videoFormat;
        int id = kVideoNone;
        if (s->videoHeader.fccHandler == fourcc::kMjpg)
            id = kVideoMjpeg;
        else if (s->videoHeader.fccHandler == 0)
            id = b.bitCount == 15 ? kVideoRgb15Le : b.bitCount == 24 ? kVideoBgr24 : kVideoNone;
        if (id != kVideoNone)
            s->video = {id, b.width, b.height, int32_t(int64_t(b.width) * b.bitCount / 8)};
    }
    return true;
}

// Walks the first RIFF with an explicit stack of the lists entered, every
// list cut at its parent's end and at the end of the file.
bool AVIDec::ParseFirstRiff() {
    AviReadState& s = *m_state;
    uint8_t head[12];
    if (!ReadAt(0, head, sizeof head)) return false;
    // Next unread position in an entered list, and the end it may not pass.
    struct Level {
        uint64_t pos, end;
    };
    std::vector<Level> stack;
    // The RIFF size leaves out its own 8-byte header, hence the 8 added. Children start at 12,
    // behind the 'AVI ' type.
    stack.push_back({12, std::min<uint64_t>(8 + uint64_t(LoadLe32(head + 4)), s.fileSize)});
    uint32_t parsed = 0;
    // Reaching the turn limit is not a failure: what was gathered so far is kept, and OpenRead
    // judges whether it is enough.
    while (!stack.empty() && parsed++ < kMaxHeaderChunks) {
        Level& top = stack.back();
        // Too little room for another chunk header ends this list and resumes its parent. The
        // check also keeps the subtraction for avail from going below zero.
        if (top.pos + 8 > top.end) {
            stack.pop_back();
            continue;
        }
        uint64_t p = top.pos;
        uint8_t h[8];
        if (!ReadAt(p, h, sizeof h)) {
            stack.pop_back();
            continue;
        }
        uint32_t id = LoadLe32(h), size = LoadLe32(h + 4);
        uint64_t next = p + 8 + uint64_t(size);
        uint64_t avail = std::min(next, top.end) - (p + 8);  // data bytes really there
        // Advance before descending, so that the parent resumes behind the child list. It must
        // also come before the push below, which may move the stack's storage and leave top
        // dangling.
        top.pos = next;
        if (id == fourcc::kRiff || id == fourcc::kList) {
            uint8_t type[4];
            // A list too short to hold its type is stepped over.
            if (size < 4 || avail < 4 || !ReadAt(p + 8, type, 4)) continue;
            if (LoadLe32(type) == fourcc::kMovi) {
                // Cut at the enclosing list: movie lists never overlap, so
                // the walk only ever moves forward.
                if (s.lists.size() < kMaxMovieLists) s.lists.push_back({p + 12, avail - 4});
            } else if (int(stack.size()) < kMaxListDepth) {
                // Lists nested deeper than the limit are stepped over whole, since top.pos already
                // lies behind them.
                uint64_t end = std::min(next, stack.back().end);
                stack.push_back({p + 12, end});
            }
            continue;
        }
        // Copies at most want bytes. A chunk shorter than the struct leaves the remaining fields
        // zero, and a longer one has its tail ignored.
        auto readInto = [&](void* dst, size_t want) {
            std::memset(dst, 0, want);
            size_t n = size_t(std::min<uint64_t>(want, avail));
            return ReadAt(p + 8, dst, n);
        };
        if (id == fourcc::kAvih) {
            readInto(&s.mainHeader, sizeof s.mainHeader);
        } else if (id == fourcc::kStrh) {
            AviStreamHeader h48;
            // Read into a local first, so a failed read leaves the stream headers gathered earlier
            // as they were.
            if (!readInto(&h48, sizeof h48)) continue;
            s.lastFccType = h48.fccType;
            if (h48.fccType == fourcc::kAuds) s.audioHeader = h48;
            if (h48.fccType == fourcc::kVids) s.videoHeader = h48;
        } else if (id == fourcc::kStrf) {
            // An 'strf' before any 'strh' matches neither type and is ignored.
            if (s.lastFccType == fourcc::kAuds) readInto(&s.waveFormat, sizeof s.waveFormat);
            if (s.lastFccType == fourcc::kVids) readInto(&s.videoFormat, sizeof s.videoFormat);
        } else if (id == fourcc::kDmlh) {
            uint8_t n[4];
            if (avail >= 4 && ReadAt(p + 8, n, 4)) s.odmlFrames = LoadLe32(n);
        } else if (id == fourcc::kIdx1) {
            // Only the entries really in the file are kept.
            s.index.clear();
            // The division drops a partial last entry, and avail keeps the allocation within the
            // file's size.
            size_t count = size_t(avail / sizeof(AVIINDEX_ENTRY));
            std::vector<AVIINDEX_ENTRY> entries;
            entries.resize(count);
            // A failed read leaves the index empty, not half filled, so reading falls back to the
            // walk.
            if (count && !ReadAt(p + 8, entries.data(), count * sizeof(AVIINDEX_ENTRY))) continue;
            s.index.swap(entries);
        } else if (size == 0) {
            // An empty chunk of no kind handled above ends the list; a zero-filled stretch would
            // otherwise be stepped through 8 bytes at a time.
            stack.pop_back();
        }
    }
    return true;
}

// Our own large backups continue in 'AVIX' RIFFs after the first one; their
// movie lists are read in file order after the first RIFF's.
void AVIDec::FindContinuations() {
    AviReadState& s = *m_state;
    uint8_t h[12];
    if (!ReadAt(0, h, 8)) return;
    // The first continuation is expected exactly where the first RIFF's stated size ends.
    uint64_t pos = 8 + uint64_t(LoadLe32(h + 4));
    while (pos + 12 <= s.fileSize && s.lists.size() < kMaxMovieLists) {
        // Anything but an 'AVIX' RIFF ends the search without an error; the lists found so far
        // stay.
        if (!ReadAt(pos, h, 12) || LoadLe32(h) != fourcc::kRiff || LoadLe32(h + 8) != fourcc::kAvix) return;
        uint64_t end = std::min<uint64_t>(pos + 8 + uint64_t(LoadLe32(h + 4)), s.fileSize);
        // Looks for the first 'movi' list of this RIFF and stops there; further ones in the same
        // RIFF are not recorded.
        for (uint64_t p = pos + 12; p + 12 <= end;) {
            uint8_t c[12];
            if (!ReadAt(p, c, 12)) break;
            uint64_t next = p + 8 + uint64_t(LoadLe32(c + 4));
            if (LoadLe32(c) == fourcc::kList && LoadLe32(c + 8) == fourcc::kMovi && LoadLe32(c + 4) >= 4) {
                uint64_t start = p + 12;
                // The size test above guards the subtraction of the 4-byte type, and the minimum
                // cuts a truncated list at the RIFF's end.
                s.lists.push_back({start, std::min<uint64_t>(LoadLe32(c + 4) - 4, end - start)});
                break;
            }
            p = next;
        }
        // h still holds the RIFF head because the inner loop reads into c. The step is at least 8
        // bytes, so a size of 0 cannot stall the loop.
        pos += 8 + uint64_t(LoadLe32(h + 4));
    }
}

bool AVIDec::IsOpen() const { return m_state != nullptr; }

// Repeated calls do nothing. The file is closed only while this object holds a state, so one it
// never opened stays untouched.
void AVIDec::Close() {
    if (!m_state) return;
    delete m_state;
    m_state = nullptr;
    if (m_file && m_file->IsOpen()) m_file->Close();
}

// Points into the state, so it is valid only until Close or the next Open.
const VideoFormatDesc* AVIDec::GetVideoFormat() const { return m_state ? &m_state->video : nullptr; }

const AudioFormatDesc* AVIDec::GetAudioFormat() const {
    return m_state && m_state->audio.id != kAudioNone ? &m_state->audio : nullptr;
}

const AviWaveFormat* AVIDec::GetWaveFormat() const { return m_state ? &m_state->waveFormat : nullptr; }

uint32_t AVIDec::GetIndexCount() const { return m_state ? uint32_t(m_state->index.size()) : 0; }

uint32_t AVIDec::GetMovieListCount() const { return m_state ? uint32_t(m_state->lists.size()) : 0; }

// Index offsets count from the first movie list's 'movi' fourcc; the chunk
// and its data must lie inside that list.
bool AVIDec::EntryInside(const AVIINDEX_ENTRY& e) const {
    const MovieList& l = m_state->lists[0];
    // The chunk header lies at start + offset - 4 and its data at start + offset + 4. The first
    // chunk thus has offset 4; with 100 bytes of data it ends at start + 108 and needs a length of
    // at least 108.
    return e.offset >= 4 && uint64_t(e.offset) + 4 + e.size <= l.length;
}

bool AVIDec::FindNext(ChunkKind kind, uint64_t& position, uint32_t& cursor, Location& out) {
    AviReadState& s = *m_state;
    // With an index only cursor moves, without one only position does. Callers pass their own
    // pair, so reading sound does not move the video.
    if (!s.UseIndex()) return WalkNext(kind, position, out);
    while (cursor < s.index.size()) {
        // The cursor moves past rejected entries too, so they are not examined again. Two entries
        // with the same offset return the same chunk twice, which is how a repeated frame is
        // played.
        const AVIINDEX_ENTRY& e = s.index[cursor++];
        if (!Wanted(kind, e.ckid)) continue;
        // An entry outside the movie list is passed over, not returned empty.
        if (!EntryInside(e)) continue;
        out = {s.lists[0].start + e.offset + 4, e.size, e.ckid};
        return true;
    }
    return false;
}

// Chunk by chunk through the movie lists. A zero byte where a chunk header
// should begin is a slot's padding up to the next 512-byte boundary (no
// fourcc begins with one).
bool AVIDec::WalkNext(ChunkKind kind, uint64_t& position, Location& out) {
    AviReadState& s = *m_state;
    // Find the list holding the position; list ends are exclusive.
    size_t li = 0;
    while (li < s.lists.size() && !(position >= s.lists[li].start && position < s.lists[li].end())) ++li;
    if (li == s.lists.size()) {
        // At the very end of a list: go on with the next one.
        for (li = 0; li < s.lists.size() && position != s.lists[li].end(); ++li) {
        }
        if (li == s.lists.size()) return false;
    }
    while (li < s.lists.size()) {
        const MovieList& l = s.lists[li];
        if (position < l.start) position = l.start;
        // No room for a chunk header: go on with the next list. The maximum keeps the position
        // from ever moving backwards.
        if (position + 8 > l.end()) {
            if (++li < s.lists.size()) position = std::max(position, s.lists[li].start);
            continue;
        }
        uint8_t h[8];
        if (!ReadAt(position, h, sizeof h)) return false;
        uint32_t id = LoadLe32(h), size = LoadLe32(h + 4);
        // Ids are loaded little-endian, so the low byte is the first one in the file.
        if ((id & 0xFF) == 0) {
            // Rounds the file position up and always makes progress: with 512-byte sectors 1000
            // goes to 1024, and 1024 itself goes to 1536.
            position = (position / slot::kSector + 1) * slot::kSector;
            continue;
        }
        if (position + 8 + uint64_t(size) > l.end()) {
            // A chunk cut short (a recording pulled mid-write) ends the list.
            position = l.end();
            continue;
        }
        uint64_t data = position + 8;
        // Moved on before the kind is tested, so unwanted chunks are stepped over and the next
        // call resumes behind a returned one.
        position = data + size;
        if (Wanted(kind, id)) {
            out = {data, size, id};
            return true;
        }
    }
    return false;
}

// Both callers make sure beforehand that the buffer holds at.size bytes.
void AVIDec::FillFrame(VideoFrame* frame, const Location& at) {
    AviReadState& s = *m_state;
    frame->format = s.video;
    // Stays 0 when the format is not JPEG or the read fails. The frame is still counted and
    // returned, so callers have to look at the size.
    frame->size = 0;
    if (s.video.id == kVideoMjpeg || s.video.id == kVideoJpeg) {
        if (ReadAt(at.data, frame->data, at.size)) frame->size = at.size;
    }
    frame->frameNumber = s.currentFrame;
    uint64_t us = s.mainHeader.microSecPerFrame;
    // Nanoseconds, taken before the counter advances, so the first frame is at 0. Frame 30 at
    // 33333 microseconds per frame is stamped 999990000.
    frame->timestamp = (uint64_t(s.dummyFrames) + s.currentFrame) * us * 1000;
    ++s.currentFrame;
    s.framesRead = true;
}

bool AVIDec::FindVideo(int skip, Location& out) {
    AviReadState& s = *m_state;
    // When the header counts no frames, one frame can be read this way and later calls find none
    // until the file is reopened.
    if (s.mainHeader.totalFrames == 0 && s.framesRead) return false;
    for (int i = 0; i < skip; ++i) {
        if (!FindNext(ChunkKind::kVideo, s.videoPos, s.videoCursor, out)) return false;
        // Skipped frames count as played, which keeps the timestamp of the frame returned at its
        // true place. If the stream runs out midway, those already skipped stay skipped.
        ++s.currentFrame;
    }
    return FindNext(ChunkKind::kVideo, s.videoPos, s.videoCursor, out);
}

VideoFrame* AVIDec::ReadVideoInto(VideoFrame* frame, int skip) {
    Location at;
    if (!m_state || !frame || !frame->data || !FindVideo(skip, at)) return nullptr;
    // The chunk has been located and passed by now, so after a refusal the next call goes on with
    // the following one.
    if (at.size > frame->capacity) {
        AviTrace("AVIDec::ReadVideoInto - chunk of %u bytes refused, buffer %u\n", at.size, frame->capacity);
        return nullptr;
    }
    FillFrame(frame, at);
    return frame;
}

VideoFrame* AVIDec::ReadVideo(VideoFrame** frame, int skip) {
    Location at;
    if (!m_state || !frame || !FindVideo(skip, at)) return nullptr;
    if (!*frame) {
        *frame = NewVideoFrame(FirstCapacity(*m_state, at.size));
        if (!*frame) return nullptr;
    } else if (at.size > (*frame)->capacity) {
        // On failure the old buffer stays valid and still belongs to the frame. The frame's data
        // must come from the malloc family for this to work.
        void* bigger = std::realloc((*frame)->data, at.size);
        if (!bigger) return nullptr;
        (*frame)->data = static_cast<uint8_t*>(bigger);
        (*frame)->capacity = at.size;
    }
    FillFrame(*frame, at);
    return *frame;
}

int AVIDec::SkipVideo(int count) {
    Location at;
    if (!m_state) return -1;
    for (int i = 0; i < count; ++i) {
        // Takes the same cursor as ReadVideo. On -1 the frames passed before the end remain
        // consumed.
        if (!FindNext(ChunkKind::kVideo, m_state->videoPos, m_state->videoCursor, at)) return -1;
        ++m_state->currentFrame;
    }
    return 0;
}

VideoFrame* AVIDec::ReadNextVideo(VideoFrame** frame) { return ReadVideo(frame, 0); }

// With an index the next second's sound chunk is expected one second of
// frames after the sound cursor; otherwise the next '01wb' is searched.
bool AVIDec::FindAudio(Location& out) {
    AviReadState& s = *m_state;
    if (s.mainHeader.totalFrames == 0) return false;
    if (s.UseIndex()) {
        // At 30 frames per second and cursor 0 this looks at entry 30, the sound chunk behind
        // frames 0 to 29. The cursor then becomes 31 and the next guess is 61.
        uint64_t ahead = uint64_t(s.soundCursor) + s.FrameRate();
        if (ahead < s.index.size()) {
            const AVIINDEX_ENTRY& e = s.index[size_t(ahead)];
            if (e.ckid == AVI_HEADER_AUDIO && EntryInside(e)) {
                s.soundCursor = uint32_t(ahead) + 1;
                out = {s.lists[0].start + e.offset + 4, e.size, e.ckid};
                return true;
            }
        }
    }
    // A wrong guess costs nothing: the cursor has not moved, so the search covers every entry from
    // there on.
    return FindNext(ChunkKind::kAudio, s.soundPos, s.soundCursor, out);
}

static void StampAudio(AviReadState& s, AudioBuffer* buffer, uint32_t size) {
    buffer->format = s.audio;
    buffer->size = size;
    // Each chunk counts as one second whatever its size; the third is stamped 2000000000 ns.
    buffer->timestamp = uint64_t(s.audioCount) * 1000000000ull;
    ++s.audioCount;
    s.audioBytes += size;
}

AudioBuffer* AVIDec::ReadAudioInto(AudioBuffer* buffer) {
    Location at;
    if (!m_state || !buffer || !FindAudio(at)) return nullptr;
    if (at.size > buffer->capacity) {
        AviTrace("AVIDec::ReadAudioInto - chunk of %u bytes refused, buffer %u\n", at.size, buffer->capacity);
        return nullptr;
    }
    if (!ReadAt(at.data, buffer->data, at.size)) return nullptr;
    StampAudio(*m_state, buffer, at.size);
    return buffer;
}

AudioBuffer* AVIDec::ReadAudio(AudioBuffer** buffer) {
    Location at;
    if (!m_state || !buffer || !FindAudio(at)) return nullptr;
    if (!*buffer || at.size > (*buffer)->capacity) {
        // Allocated before the old buffer is freed, so on failure the caller keeps a usable one.
        // Nothing is copied across, since the read below fills it anew.
        AudioBuffer* bigger = NewAudioBuffer(at.size);
        if (!bigger) return nullptr;
        FreeAudioBuffer(*buffer);
        *buffer = bigger;
    }
    if (!ReadAt(at.data, (*buffer)->data, at.size)) return nullptr;
    StampAudio(*m_state, *buffer, at.size);
    return *buffer;
}

int AVIDec::SkipAudio() {
    Location at;
    if (!m_state || !FindAudio(at)) return -1;
    // Counted as if read, so the next chunk's timestamp still falls on its own second.
    ++m_state->audioCount;
    m_state->audioBytes += at.size;
    return 0;
}

void AVIDec::ReleaseVideo(VideoFrame* frame) {
    // The last reference runs the frame's own release callback; a frame without one is not freed
    // here.
    if (frame && --frame->refCount <= 0 && frame->release) frame->release(frame);
}

void AVIDec::ReleaseAudio(AudioBuffer* buffer) { FreeAudioBuffer(buffer); }

MediaChunk* AVIDec::ReadNextChunk(MediaChunk** chunk) {
    if (!m_state || !chunk) return nullptr;
    AviReadState& s = *m_state;
    Location at;
    bool found = false;
    if (s.UseIndex()) {
        // The chunk header in the file says what the entry points at.
        while (!found && s.walkCursor < s.index.size()) {
            const AVIINDEX_ENTRY& e = s.index[s.walkCursor++];
            if (!EntryInside(e)) continue;
            uint8_t h[8];
            // The index gives just the place. Id and size come from the chunk header and may
            // differ from the entry, so the size is checked against the list end again.
            uint64_t header = s.lists[0].start + e.offset - 4;
            if (!ReadAt(header, h, sizeof h)) return nullptr;
            uint32_t id = LoadLe32(h), size = LoadLe32(h + 4);
            if (!Wanted(ChunkKind::kMedia, id) || header + 8 + uint64_t(size) > s.lists[0].end()) continue;
            at = {header + 8, size, id};
            found = true;
        }
    } else {
        // walkPos is separate from the video and sound positions, but the counters advanced below
        // are shared with those readers.
        found = WalkNext(ChunkKind::kMedia, s.walkPos, at);
    }
    if (!found) return nullptr;
    if (!*chunk) {
        *chunk = new (std::nothrow) MediaChunk;
        if (!*chunk) return nullptr;
    }
    MediaChunk* c = *chunk;
    if (!c->data || at.size > c->capacity) {
        // The first allocation leaves room for a whole picture to avoid repeated growth; later
        // ones take the exact chunk size.
        uint32_t capacity = c->data ? at.size : FirstCapacity(s, at.size);
        // Asks for at least one byte, because realloc with size 0 may free the block or return
        // null.
        void* bigger = std::realloc(c->data, capacity ? capacity : 1);
        if (!bigger) return nullptr;
        c->data = static_cast<uint8_t*>(bigger);
        c->capacity = capacity;
    }
    if (!ReadAt(at.data, c->data, at.size)) return nullptr;
    c->fourcc = at.fourcc;
    c->size = at.size;
    if (at.fourcc == AVI_HEADER_AUDIO)
        ++s.audioCount;
    else
        ++s.currentFrame;
    return c;
}

// The parts are released the way ReadNextChunk made them: data by realloc, the struct by new.
void AVIDec::FreeChunk(MediaChunk* chunk) {
    if (!chunk) return;
    std::free(chunk->data);
    delete chunk;
}

uint64_t AVIDec::GetFrameDuration() const {
    return m_state ? uint64_t(m_state->mainHeader.microSecPerFrame) * 1000 : 0;
}

uint32_t AVIDec::GetFrameRate() const { return m_state ? m_state->FrameRate() : 0; }

// A file continued in 'AVIX' RIFFs counts all its frames in 'dmlh'.
uint32_t AVIDec::GetFrameCount() const {
    if (!m_state) return 0;
    uint32_t avih = m_state->mainHeader.totalFrames;
    return std::max(avih, m_state->odmlFrames);
}

// Lands on the start of a group, meaning the first frame or a frame right behind a sound chunk,
// and returns its number or -1. At 30 frames per second with a sound chunk after each 30 frames,
// asking for 45 returns 30.
int64_t AVIDec::SeekVideo(uint32_t n) {
    if (!m_state) return -1;
    AviReadState& s = *m_state;
    // Cleared before the checks, so with a parsed file even a seek that fails for want of an index
    // rewinds to the start.
    s.currentFrame = s.audioCount = s.dummyFrames = 0;
    s.audioBytes = 0;
    s.soundCursor = s.videoCursor = s.walkCursor = 0;
    if (s.lists.empty()) return -1;  // opened without the full parse
    s.soundPos = s.videoPos = s.walkPos = s.lists[0].start;
    if (s.index.empty() || s.mainHeader.totalFrames == 0) return -1;
    const uint32_t fps = s.FrameRate();
    if (fps == 0) return -1;
    const uint64_t base = s.lists[0].start;

    bool haveCandidate = false, audioSeen = false, passed = false;
    uint32_t candidate = 0, candidateFrame = 0;
    uint64_t i = 0;
    for (uint32_t k = 0; k < s.index.size(); ++k) {
        const AVIINDEX_ENTRY& e = s.index[k];
        if (IsVideoChunk(e.ckid)) {
            // The first video entry, and each one that follows sound, opens a group and becomes
            // the landing place until a later group replaces it.
            if (!haveCandidate || audioSeen) {
                if (audioSeen) s.videoCursor = k;
                haveCandidate = true;
                audioSeen = false;
                candidate = k;
                candidateFrame = uint32_t(i);
            }
            if (i >= n) {
                passed = true;
                if (i > uint64_t(n) + 30) {
                    candidate = k;
                    candidateFrame = uint32_t(i);
                    s.videoCursor = k;
                    break;
                }
            }
            ++i;
        } else if (e.ckid == AVI_HEADER_AUDIO) {
            s.audioBytes += e.size;
            s.soundPos = base + e.offset - 4;
            s.soundCursor = k;
            audioSeen = true;
            // This chunk closes the group holding the target, so it is left out of audioCount: it
            // is still to be played.
            if (passed) break;
            ++s.audioCount;
        } else {
            AviTrace("AVIDec::SeekVideo data error index %u \n", k);
        }
    }
    if (!haveCandidate) return s.currentFrame;

    const uint32_t l = candidateFrame;
    s.currentFrame = l;
    // Sound restarts at the group's first frame, not at its sound chunk, because FindAudio adds a
    // second of frames itself: from entry 31 at 30 frames per second it reaches entry 61.
    s.soundCursor = s.walkCursor = s.videoCursor;
    s.videoPos = s.walkPos = base + s.index[candidate].offset - 4;

    // Whole seconds of video before the landing frame; if the sound chunks passed agree, no
    // correction is needed.
    uint32_t m = l / fps;
    if (m == s.audioCount && l % fps == 0) return l;
    if (l % fps != 0) {
        // Pads the video time to a full second. Landing on frame 45 at 30 frames per second adds
        // 15, so the frame is stamped as frame 60 and m becomes 2.
        s.dummyFrames = fps - l % fps;
        AviTrace("AVIDec::SeekVideo - Add dummy frames %u \n", s.dummyFrames);
        ++m;
    }
    if (m != s.audioCount) {
        AviTrace("AVIDec::SeekVideo - audio data does not match video data, video frames %u, time %u , audio count %u \n",
                 l, m, s.audioCount);
        // Whichever stream is behind is moved forward. In that example one sound chunk passed is
        // raised to 2, while three passed add 30 more dummy frames, so both streams resume at 3
        // seconds.
        if (s.audioCount < m) {
            AviTrace("AVIDec::SeekVideo - update audio from %u to %u \n", s.audioCount, m);
            s.audioCount = m;
        } else {
            s.dummyFrames += (s.audioCount - m) * fps;
            AviTrace("AVIDec::SeekVideo - Add dummy frames %u again \n", s.dummyFrames);
        }
    }
    return l;
}

int64_t AVIDec::SeekFrame(uint32_t frame) { return SeekVideo(frame); }

uint64_t AVIDec::GetCurrentTime() const {
    // Nanoseconds from the frame number alone; dummyFrames is left out, so after a seek it can
    // differ from a frame's timestamp.
    return m_state ? uint64_t(m_state->currentFrame) * m_state->mainHeader.microSecPerFrame * 1000 : 0;
}

uint32_t AVIDec::GetCurrentFrame() const { return m_state ? m_state->currentFrame : 0; }
