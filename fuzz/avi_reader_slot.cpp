// A card slot: open, a scripted sequence of reads and seeks, the slot's
// side data.
#include "SlotInput.h"
#include "media/avi/XHCardAVICodec.h"
#include "support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in = fuzz::Split(data, size);
    XHCardAVICodec codec(fuzz::MakeSlot(in.rest), std::make_unique<MemoryFile>());
    fuzz::RunScript(codec, in.script, "PICT0001");
    fuzz::ReadSideData(codec);
    return 0;
}
