// xhtool write-avi [--riff-limit BYTES] [--repeat-every N] SOURCE [INDEX] OUT:
// writes a PC AVI through AVIEnc from a recording's chunks (a test aid for
// the writer, not the backup job).
//
// SOURCE is a PC AVI file, or a card (image, device or drive letter) with
// the recording's list index. Frames are copied; IMA ADPCM sound becomes
// 16-bit PCM at its own rate, PCM sound is copied; every N-th frame is
// repeated once (RepeatVideoFrame); the side data and an xhh1 header follow.
// --riff-limit sets the movie bytes after which an 'AVIX' RIFF begins.
//
// Output (stable; tests read it): "frames W repeats R seconds S".
// Exit code 0, 1 when the source does not open or a write fails.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Command.h"
#include "RecordingSource.h"
#include "media/avi/ImaAdpcm.h"
#include "media/avi/XHAVICodec.h"

namespace {

struct Options {
    uint64_t riffLimit = 0;
    unsigned long repeatEvery = 0;
    xhtool::Args rest;
};

bool ParseOptions(const xhtool::Args& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        bool limit = args[i] == "--riff-limit", repeat = args[i] == "--repeat-every";
        if (!limit && !repeat) {
            o.rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) return false;
        unsigned long long v = std::strtoull(args[++i].c_str(), nullptr, 10);
        if (limit)
            o.riffLimit = v;
        else
            o.repeatEvery = static_cast<unsigned long>(v);
    }
    return o.rest.size() == 2 || o.rest.size() == 3;
}

// The sound chunk as PCM: decoded from IMA ADPCM, or as it is.
void SoundAsPcm(const AviWaveFormat& wave, const MediaChunk& chunk, std::vector<uint8_t>& pcm) {
    if (wave.formatTag != kWaveFormatImaAdpcm) {
        pcm.assign(chunk.data, chunk.data + chunk.size);
        return;
    }
    uint32_t block = wave.blockAlign ? wave.blockAlign : 256;
    pcm.resize(size_t(chunk.size / block + 1) * AdpcmSamplesPerBlock(block) * 2);
    int n = ConvertAdpcm(chunk.data, pcm.data(), uint32_t(pcm.size()), kAdpcmDecodeImaMono, chunk.size, block, true);
    pcm.resize(size_t(n > 0 ? n : 0));
}

void CopySideData(XHAVICodecInstance& from, XHAVICodec& to, bool card, uint32_t frames) {
    uint32_t size = 0;
    if (uint8_t* gps = from.ReadGpsData(&size)) {
        to.WriteGpsData(gps, size);
        from.FreeData(gps);
    }
    GSensorBlockInfo info{};
    if (uint8_t* samples = from.ReadGSensorData(&size, &info)) {
        to.WriteGSensorData(&info, samples, size);
        from.FreeData(samples);
    }
    uint8_t iqHeader[12] = {};
    if (uint8_t* iq = from.ReadIqData(&size, iqHeader)) {
        to.WriteIqData(iqHeader, iq, size);
        from.FreeData(iq);
    }
    XHAviHeader header{};
    if (uint8_t* h = from.ReadHeader(&size)) {
        std::memcpy(&header, h, size < sizeof header ? size : sizeof header);
        from.FreeData(h);
    }
    if (card) std::memcpy(header.tag, "0400", 4);
    header.frameCount = frames;
    to.WriteHeader(header);
}

int Run(const xhtool::Args& args) {
    Options o;
    if (!ParseOptions(args, o)) return xhtool::kUsage;
    xhtool::RecordingSource source;
    size_t used = 0;
    if (!source.Open(o.rest, 0, true, used) || used + 1 != o.rest.size()) return 1;
    MediaDecoderInstance& dec = source.Decoder();
    const VideoFormatDesc video = *dec.GetVideoFormat();
    const AviWaveFormat wave = *dec.GetWaveFormat();
    const AudioFormatDesc pcm{kAudioS16Mono, int32_t(wave.samplesPerSec)};
    const bool hasSound = dec.GetAudioFormat() != nullptr;
    static const VideoCodecInfo kMjpg{fourcc::kMjpg, fourcc::kMjpg, 3};

    XHAVICodec out;
    if (o.riffLimit) out.SetRiffLimit(o.riffLimit);
    const std::string& path = o.rest.back();
    if (out.AVIEnc::Open(path, &video, &kMjpg, dec.GetFrameRate(), hasSound ? &pcm : nullptr) != 0) {
        std::fprintf(stderr, "xhtool: cannot write %s\n", path.c_str());
        return 1;
    }
    unsigned long frames = 0, repeats = 0, seconds = 0;
    bool ok = true;
    MediaChunk* chunk = nullptr;
    std::vector<uint8_t> sound;
    while (ok && dec.ReadNextChunk(&chunk)) {
        if (chunk->fourcc == AVI_HEADER_AUDIO) {
            if (!hasSound) continue;
            SoundAsPcm(wave, *chunk, sound);
            AudioBuffer* buffer = NewAudioBuffer(uint32_t(sound.size()));
            ok = buffer != nullptr;
            if (ok) {
                std::memcpy(buffer->data, sound.data(), sound.size());
                buffer->size = uint32_t(sound.size());
                ok = out.WriteAudio(buffer) == 0;
            }
            FreeAudioBuffer(buffer);
            ++seconds;
            continue;
        }
        VideoFrame frame;
        frame.format = video;
        frame.data = chunk->data;
        frame.size = chunk->size;
        ok = out.WriteVideo(&frame) == 0;
        ++frames;
        if (ok && o.repeatEvery && frames % o.repeatEvery == 0) {
            ok = out.RepeatVideoFrame() == 0;
            ++repeats;
        }
    }
    dec.FreeChunk(chunk);
    ok = ok && out.Finish() == 0;
    if (ok) CopySideData(source.SideData(), out, source.IsCard(), uint32_t(frames + repeats));
    out.AVIEnc::Close();
    std::printf("frames %lu repeats %lu seconds %lu\n", frames, repeats, seconds);
    if (!ok) std::fprintf(stderr, "xhtool: writing %s failed\n", path.c_str());
    return ok ? 0 : 1;
}

const xhtool::Registration reg{"write-avi", "[--riff-limit BYTES] [--repeat-every N] SOURCE [INDEX] OUT",
                               "writes a PC AVI through AVIEnc from a recording's chunks (a writer test aid)", &Run};

}  // namespace
