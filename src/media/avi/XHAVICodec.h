#pragma once
// A recording in an AVI file on the PC: the reader, the writer and the side
// data of the chunks appended after the file's last RIFF.

#include <cstdint>
#include <memory>

#include "media/avi/RecordingCodec.h"
#include "media/avi/XHAviHeader.h"

class XHAVICodec : public RecordingCodec {
public:
    XHAVICodec();  // on PC files
    XHAVICodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer);

    uint8_t* ReadGpsData(uint32_t* size) override;
    uint8_t* ReadGSensorData(uint32_t* size, GSensorBlockInfo* info) override;
    uint8_t* ReadIqData(uint32_t* size, uint8_t* header) override;
    uint8_t* ReadHeader(uint32_t* size) override;

    // Appended chunks, written after Finish and before Close: 0 or -1.
    int WriteAppendedChunk(uint32_t fourcc, const void* data, uint32_t size);
    int WriteGpsData(const void* records, uint32_t size);
    int WriteGSensorData(const GSensorBlockInfo* info, const void* samples, uint32_t size);
    int WriteIqData(const uint8_t* header, const void* records, uint32_t size);
    int WriteHeader(const XHAviHeader& header);

private:
    // The data of the first top-level chunk after the first RIFF with that
    // fourcc; null (size unchanged) when there is none.
    uint8_t* ReadAppendedChunk(uint32_t fourcc, uint32_t* size);
};
