#pragma once
// The side data of a recording, wherever they lie: appended chunks of a PC
// file or the fixed blocks at the end of a card slot. Each read returns a
// buffer of the codec's (null when absent) to be freed with FreeData.

#include <cstdint>

#include "media/avi/SideDataRecords.h"

class XHAVICodecInstance {
public:
    virtual ~XHAVICodecInstance() = default;
    // CardGpsRecord records.
    virtual uint8_t* ReadGpsData(uint32_t* size) = 0;
    // GSensorSample records; info (when given) gets the byte count and gains.
    virtual uint8_t* ReadGSensorData(uint32_t* size, GSensorBlockInfo* info) = 0;
    // IQ records; header (when given) gets the 12-byte block header.
    virtual uint8_t* ReadIqData(uint32_t* size, uint8_t* header) = 0;
    // The recording's XHAviHeader (36 bytes; older PC files may hold fewer).
    virtual uint8_t* ReadHeader(uint32_t* size) = 0;
    virtual void FreeData(uint8_t* buffer) = 0;
};
