#pragma once
// Shared by the AVI fuzz targets: an input is a script of reader calls
// followed by the bytes of the file; after the script, every kind of read is
// drained, and a reader that never ends is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/avi/AVIDec.h"
#include "media/avi/SideDataRecords.h"

namespace fuzz {

struct Input {
    std::vector<uint8_t> script;
    std::vector<uint8_t> rest;
};

// Byte 0: script length (mod 64); then the script; then the rest.
inline Input Split(const uint8_t* data, size_t size) {
    Input in;
    if (size == 0) return in;
    size_t n = data[0] % 64;
    if (n > size - 1) n = size - 1;
    in.script.assign(data + 1, data + 1 + n);
    in.rest.assign(data + 1 + n, data + size);
    return in;
}

// Frames and chunks of an input of this size can never be more.
constexpr int kMaxReads = 100000;

template <class Read>
void Drain(Read read) {
    for (int i = 0; read(); ++i)
        if (i > kMaxReads) std::abort();  // the reader does not come to an end
}

inline void RunScript(AVIDec& dec, const std::vector<uint8_t>& script, const char* name) {
    VideoFrame* frame = nullptr;
    AudioBuffer* sound = nullptr;
    MediaChunk* chunk = nullptr;
    for (uint8_t b : script) {
        int op = b % 12, arg = b / 12;
        switch (op) {
        case 0: dec.ReadNextVideo(&frame); break;
        case 1: dec.ReadVideo(&frame, arg); break;
        case 2: {
            VideoFrame* small = NewVideoFrame(uint32_t(arg) * 64);
            if (small) dec.ReadVideoInto(small, arg % 3);
            dec.ReleaseVideo(small);
            break;
        }
        case 3: dec.ReadAudio(&sound); break;
        case 4: {
            AudioBuffer* small = NewAudioBuffer(uint32_t(arg) * 256);
            if (small) dec.ReadAudioInto(small);
            dec.ReleaseAudio(small);
            break;
        }
        case 5: dec.SkipVideo(arg); break;
        case 6: dec.SkipAudio(); break;
        case 7: dec.SeekVideo(uint32_t(arg) * 7); break;
        case 8: dec.ReadNextChunk(&chunk); break;
        case 9: {
            volatile uint64_t sink = dec.GetCurrentTime() + dec.GetFrameCount() + dec.GetFrameRate() +
                                     dec.GetCurrentFrame() + dec.GetFrameDuration();
            (void)sink;
            (void)dec.GetVideoFormat();
            (void)dec.GetAudioFormat();
            (void)dec.GetWaveFormat();
            break;
        }
        case 10: dec.Open(name, true); break;
        case 11: dec.Open(name, false); break;
        }
    }
    if (dec.Open(name, true) == 0) {
        Drain([&] { return dec.ReadNextVideo(&frame) != nullptr; });
        Drain([&] { return dec.ReadAudio(&sound) != nullptr; });
        Drain([&] { return dec.ReadNextChunk(&chunk) != nullptr; });
        dec.SeekVideo(0);
        Drain([&] { return dec.ReadNextVideo(&frame) != nullptr; });
    }
    dec.ReleaseVideo(frame);
    dec.ReleaseAudio(sound);
    dec.FreeChunk(chunk);
}

// Every side-data read, buffers freed.
template <class Codec>
void ReadSideData(Codec& codec) {
    uint32_t size = 0;
    GSensorBlockInfo info;
    uint8_t iq[12];
    codec.FreeData(codec.ReadGpsData(&size));
    codec.FreeData(codec.ReadGSensorData(&size, &info));
    codec.FreeData(codec.ReadGSensorData(&size, nullptr));
    codec.FreeData(codec.ReadIqData(&size, iq));
    codec.FreeData(codec.ReadHeader(&size));
}

}  // namespace fuzz
