// xhtool chunks FILE | DEVICE_OR_IMAGE INDEX: a recording's header and its
// chunks in file order.
//
// Output (stable; tests read it):
//   header tag=0040 resolution=1 list_index=0 fps=30 start=2024-05-17 08:30:00 size_mib=3 lock=0 empty=0 group=7 frames=90
//   kind timestamp_ns size
//   00dc 0 7683
//   01wb 0 4096
//   ...
//   chunks 93 video 90 audio 3
// "header none" when the recording has no 36-byte header (a PC file without
// an xhh1 chunk). Video chunk k has timestamp k x frame duration, sound
// chunk k k seconds. Exit code 0, or 1 when the recording does not open.
#include <cstdio>
#include <cstring>

#include "Command.h"
#include "RecordingSource.h"
#include "media/avi/XHAviHeader.h"

namespace {

void PrintHeader(XHAVICodecInstance& side) {
    uint32_t size = 0;
    uint8_t* data = side.ReadHeader(&size);
    if (!data || size < sizeof(XHAviHeader)) {
        std::printf("header none\n");
        side.FreeData(data);
        return;
    }
    XHAviHeader h;
    std::memcpy(&h, data, sizeof h);
    side.FreeData(data);
    const uint8_t* t = h.startTime;
    std::printf("header tag=%.4s resolution=%u list_index=%u fps=%u start=%04u-%02u-%02u %02u:%02u:%02u size_mib=%u "
                "lock=%u empty=%u group=%u frames=%u\n",
                h.tag, h.resolution, h.listIndex, h.framesPerSecond, 2000u + t[0], t[1], t[2], t[3], t[4], t[5],
                h.sizeMiB, h.lockFlag, h.emptyFlag, h.groupByte, h.frameCount);
}

int Run(const xhtool::Args& args) {
    xhtool::RecordingSource source;
    size_t used = 0;
    if (args.empty() || args.size() > 2) return xhtool::kUsage;
    if (!source.Open(args, 0, true, used)) return 1;
    PrintHeader(source.SideData());
    MediaDecoderInstance& dec = source.Decoder();
    const uint64_t frameNs = dec.GetFrameDuration();
    std::printf("kind timestamp_ns size\n");
    uint64_t video = 0, audio = 0;
    MediaChunk* chunk = nullptr;
    while (dec.ReadNextChunk(&chunk)) {
        char kind[5] = {};
        std::memcpy(kind, &chunk->fourcc, 4);
        bool isAudio = chunk->fourcc == AVI_HEADER_AUDIO;
        unsigned long long ts = isAudio ? audio++ * 1000000000ull : video++ * frameNs;
        std::printf("%s %llu %u\n", kind, ts, chunk->size);
    }
    dec.FreeChunk(chunk);
    std::printf("chunks %llu video %llu audio %llu\n", (unsigned long long)(video + audio), (unsigned long long)video,
                (unsigned long long)audio);
    return 0;
}

const xhtool::Registration reg{"chunks", "FILE | DEVICE_OR_IMAGE INDEX",
                               "prints a recording's 36-byte header and its chunks (kind, timestamp, size)", &Run};

}  // namespace
