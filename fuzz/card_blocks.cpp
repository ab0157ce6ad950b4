// A card slot's header sector (the 36-byte header and its index look-up)
// and its side-data blocks.
#include "SlotInput.h"
#include "media/avi/XHCardAVICodec.h"
#include "support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XHCardAVICodec codec(fuzz::MakeSlot(std::vector<uint8_t>(data, data + size)), std::make_unique<MemoryFile>());
    if (codec.Open("PICT0001", false) != 0) return 0;
    fuzz::ReadSideData(codec);
    uint32_t n = 0;
    uint8_t header[12];
    for (auto which : {XHCardAVICodec::SlotBlock::kGps, XHCardAVICodec::SlotBlock::kGSensor,
                       XHCardAVICodec::SlotBlock::kIq})
        codec.FreeData(codec.ReadCardSlotBlock(which, &n, header));
    return 0;
}
