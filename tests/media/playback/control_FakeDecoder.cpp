/*
 * Computes frames and audio chunks from two counters rather than from stored data. Open turns the
 * path into a length, rate and frame size; reads, skips and seeks then move m_next and
 * m_nextChunk, and reaching m_frames or m_seconds ends the stream. Both video reads get their
 * content and time stamp from Fill.
 */
#include "control_FakeDecoder.h"

#include <cstdio>
#include <cstring>

int FakeDecoder::Open(const std::string& p, bool) {
    Close();
    path = p;
    unsigned seconds = 0, fps = 30, frameBytes = kFrameBytes;
    int id = kVideoMjpeg;
    // sscanf returns how many fields it stored, so trailing ones may be missing: "mjpeg:10" stores
    // one and keeps 30 fps and kFrameBytes.
    if (std::sscanf(p.c_str(), "mjpeg:%u:%u:%u", &seconds, &fps, &frameBytes) >= 1) {
    } else if (std::sscanf(p.c_str(), "raw:%u", &seconds) == 1) {
        id = kVideoBgr24;
    } else if (p != "empty") {
        return 1;
    }
    m_fps = fps ? fps : 30;
    m_seconds = seconds;
    m_frames = seconds * m_fps;
    m_frameBytes = frameBytes ? frameBytes : kFrameBytes;
    m_video = VideoFormatDesc{id, 64, 48, 0};
    m_audio = AudioFormatDesc{kAudioS16Mono, 8080};
    m_next = m_nextChunk = 0;
    m_open = true;
    return 0;
}

bool FakeDecoder::Fill(VideoFrame* frame) {
    if (m_next >= m_frames) return false;
    frame->format = m_video;
    frame->size = m_frameBytes;
    // The low byte of the frame number fills the whole picture, so frame 300 is all 44 and an
    // overwritten or mixed-up frame can be told apart.
    std::memset(frame->data, int(m_next & 0xff), m_frameBytes);
    frame->timestamp = uint64_t(m_next) * GetFrameDuration();
    frame->frameNumber = m_next++;
    return true;
}

VideoFrame* FakeDecoder::ReadVideoInto(VideoFrame* frame, int skip) {
    if (!m_open || !frame || frame->capacity < m_frameBytes) return nullptr;
    // The skip counts even when the read then finds no frame left.
    m_next += uint32_t(skip);
    if (!Fill(frame)) return nullptr;
    framesRead.push_back(frame->frameNumber);
    return frame;
}

VideoFrame* FakeDecoder::ReadVideo(VideoFrame** frame, int skip) {
    if (!m_open || !frame) return nullptr;
    m_next += uint32_t(skip);
    if (m_next >= m_frames) return nullptr;
    if (!*frame) *frame = NewVideoFrame(m_frameBytes);
    return *frame && Fill(*frame) ? *frame : nullptr;
}

int FakeDecoder::SkipVideo(int count) {
    m_next += uint32_t(count);
    return m_next < m_frames ? 0 : -1;
}

AudioBuffer* FakeDecoder::ReadAudioInto(AudioBuffer* buffer) {
    if (!m_open || !buffer || buffer->capacity < kChunkBytes || m_nextChunk >= m_seconds) return nullptr;
    buffer->format = m_audio;
    buffer->size = kChunkBytes;
    std::memset(buffer->data, 0x11, kChunkBytes);
    buffer->timestamp = uint64_t(m_nextChunk++) * 1000000000ull;
    return buffer;
}

int FakeDecoder::SkipAudio() {
    if (m_nextChunk >= m_seconds) return -1;
    ++m_nextChunk;
    return 0;
}

void FakeDecoder::ReleaseVideo(VideoFrame* frame) {
    if (frame && --frame->refCount <= 0 && frame->release) frame->release(frame);
}

int64_t FakeDecoder::SeekVideo(uint32_t frame) {
    if (!m_open || m_frames == 0) return -1;
    if (frame >= m_frames) frame = m_frames - 1;
    // Frame 95 at 30 fps becomes 95 - 5 = 90, and the sound follows to chunk 3.
    m_next = frame - frame % m_fps;  // whole seconds, as the recorder's index allows
    m_nextChunk = m_next / m_fps;
    return m_next;
}
