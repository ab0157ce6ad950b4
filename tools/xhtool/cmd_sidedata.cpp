// xhtool sidedata FILE | DEVICE_OR_IMAGE INDEX: a recording's GPS records,
// G-sensor samples and IQ block, as stored.
//
// Output (stable; tests read it):
//   gps 2
//   0 A lat=2232,1234,4,N lon=11415,25,2,W speed=10,5,1 heading=0 time=2024-05-17 08:30:00
//   gsensor 20 bytes=160 gain=3,5,7
//   0 -1000 0 256
//   iq 64 header=5848495140000000...
//   0000000102030405...
// Absent data print a count of 0 (and no header); IQ records print 16
// bytes per line in hex. Exit code 0, or 1 when the recording does not open.
#include <cstdio>
#include <cstring>

#include "Command.h"
#include "RecordingSource.h"

namespace {

void PrintHex(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) std::printf("%02x", p[i]);
}

void PrintGps(XHAVICodecInstance& side) {
    uint32_t size = 0;
    uint8_t* data = side.ReadGpsData(&size);
    size_t count = data ? size / sizeof(CardGpsRecord) : 0;
    std::printf("gps %zu\n", count);
    for (size_t k = 0; k < count; ++k) {
        CardGpsRecord r;
        std::memcpy(&r, data + k * sizeof r, sizeof r);
        std::printf("%u %c lat=%u,%u,%u,%c lon=%u,%u,%u,%c speed=%u,%u,%u heading=%u time=%04u-%02u-%02u "
                    "%02u:%02u:%02u\n",
                    r.frameIndex, r.status, r.latInt, r.latFrac, r.latDigits, r.latHemisphere, r.lonInt, r.lonFrac,
                    r.lonDigits, r.lonHemisphere, r.speedInt, r.speedFrac, r.speedDigits, r.heading,
                    2000u + r.time[0], r.time[1], r.time[2], r.time[3], r.time[4], r.time[5]);
    }
    side.FreeData(data);
}

void PrintGSensor(XHAVICodecInstance& side) {
    uint32_t size = 0;
    GSensorBlockInfo info{};
    uint8_t* data = side.ReadGSensorData(&size, &info);
    size_t count = data ? size / sizeof(GSensorSample) : 0;
    std::printf("gsensor %zu bytes=%u gain=%u,%u,%u\n", count, info.byteCount, info.gain[0], info.gain[1],
                info.gain[2]);
    for (size_t k = 0; k < count; ++k) {
        GSensorSample s;
        std::memcpy(&s, data + k * sizeof s, sizeof s);
        std::printf("%u %d %d %d\n", s.index, s.x, s.y, s.z);
    }
    side.FreeData(data);
}

void PrintIq(XHAVICodecInstance& side) {
    uint32_t size = 0;
    uint8_t header[12] = {};
    uint8_t* data = side.ReadIqData(&size, header);
    if (!data) {
        std::printf("iq 0\n");
        return;
    }
    std::printf("iq %u header=", size);
    PrintHex(header, sizeof header);
    std::printf("\n");
    for (uint32_t at = 0; at < size; at += 16) {
        PrintHex(data + at, size - at < 16 ? size - at : 16);
        std::printf("\n");
    }
    side.FreeData(data);
}

int Run(const xhtool::Args& args) {
    if (args.empty() || args.size() > 2) return xhtool::kUsage;
    xhtool::RecordingSource source;
    size_t used = 0;
    if (!source.Open(args, 0, false, used)) return 1;
    PrintGps(source.SideData());
    PrintGSensor(source.SideData());
    PrintIq(source.SideData());
    return 0;
}

const xhtool::Registration reg{"sidedata", "FILE | DEVICE_OR_IMAGE INDEX",
                               "prints a recording's GPS records, G-sensor samples and IQ block", &Run};

}  // namespace
