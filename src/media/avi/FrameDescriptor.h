#pragma once
// The frame descriptor of the frame queues and the playback sinks, and the
// GPS point posted to the windows. Both are exchanged byte-packed.

#include <cstdint>

constexpr uint32_t ft_mjpeg = 16;     // a video frame
constexpr uint32_t ft_imaadpcm = 48;  // a sound chunk, IMA ADPCM or PCM as stored

#pragma pack(push, 1)

// One GPS point; latitude and longitude in signed decimal degrees.
struct _GpsValEntry {
    uint32_t frameIndex;
    uint8_t valid;  // 1 = position present, 0 = no fix
    double latitude;
    double longitude;
    double speed;  // km/h
    double heading;
};

// One video frame or sound chunk as the outputs receive it.
struct _frame_t {
    uint8_t* data;
    uint32_t fsize;
    uint32_t ftype;  // ft_mjpeg or ft_imaadpcm
    uint32_t reserved1;
    uint32_t labelIndex;  // speed label at the time the frame was taken
    uint64_t time;        // video: seconds since 1970; sound: timestamp in ns
    uint8_t reserved2[5];
    uint32_t gpsState;  // see GpsState
    uint32_t frameNumber;
    double latitude;
    double longitude;
    double speed;
    double heading;
};

#pragma pack(pop)

// The descriptor's pointer is 8 bytes on a 64-bit build (4 on the recorder's
// 32-bit one), so the 73 bytes of the record become 77 here.
static_assert(sizeof(_GpsValEntry) == 37);
static_assert(sizeof(_frame_t) == 69 + sizeof(uint8_t*));

enum GpsState : uint32_t {
    kGpsNoChange = 0,
    kGpsValid = 1,
    kGpsNoPosition = 2,
    kGpsClear = 3,
};
