#pragma once
// A recording in a slot of the card: the reader over the card file, and
// the side data of the slot's fixed blocks and header sector.

#include <cstdint>
#include <memory>

#include "media/avi/RecordingCodec.h"
#include "media/avi/XHAviHeader.h"

class XHCardAVICodec : public RecordingCodec {
public:
    XHCardAVICodec();  // on card files, opened by name through the card reader
    XHCardAVICodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer);

    uint8_t* ReadGpsData(uint32_t* size) override;
    uint8_t* ReadGSensorData(uint32_t* size, GSensorBlockInfo* info) override;
    uint8_t* ReadIqData(uint32_t* size, uint8_t* header) override;
    // ReadCardAviHeader.
    uint8_t* ReadHeader(uint32_t* size) override;

    enum class SlotBlock { kGps, kGSensor, kIq };
    // The records of a slot block (size 0 and null when absent); header
    // (when given) gets the block's first bytes, 12 for IQ and 8 otherwise.
    uint8_t* ReadCardSlotBlock(SlotBlock which, uint32_t* size, uint8_t* header = nullptr);
    // The 36-byte card form of XHAviHeader built from the header sector.
    uint8_t* ReadCardAviHeader(uint32_t* size);
};
