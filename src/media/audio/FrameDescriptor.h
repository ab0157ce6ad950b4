#pragma once
// The description of one frame or sound chunk as the outputs receive it.

#include <cstdint>

constexpr uint32_t ft_mjpeg = 16;     // a video frame
constexpr uint32_t ft_imaadpcm = 48;  // a sound chunk, IMA ADPCM or PCM as stored

#pragma pack(push, 1)
struct _frame_t {
    uint8_t* data;
    uint32_t fsize;
    uint32_t ftype;
    uint32_t reserved;
    uint32_t label_index;  // speed label at the time the frame was taken
    uint64_t time;         // video: seconds since 1970; sound: timestamp in ns
    uint8_t reserved2[5];
    uint32_t gps_state;  // 0 unchanged, 1 valid point, 2 no position, 3 clear
    uint32_t frame_number;
    double latitude;
    double longitude;
    double speed;
    double heading;
};
#pragma pack(pop)
