#pragma once
// What the PC file codec and the card codec share: the reader and writer
// parts on the codec's two files, closed before the files go, and the
// buffers of the side data reads.

#include <cstdint>
#include <memory>

#include "media/avi/AVIDec.h"
#include "media/avi/AVIEnc.h"
#include "media/avi/CodecFiles.h"
#include "media/avi/XHAVICodecInstance.h"

class RecordingCodec : protected CodecFiles, public AVIDec, public AVIEnc, public XHAVICodecInstance {
public:
    RecordingCodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer);
    ~RecordingCodec() override;

    using AVIDec::Open;
    using AVIEnc::Open;
    MediaDecoderInstance& Decoder() { return *this; }
    MediaEncoderInstance& Encoder() { return *this; }

    void FreeData(uint8_t* buffer) override;
};
