// The walk over the chunks appended after a PC file's RIFFs.
#include "FuzzScript.h"
#include "media/avi/XHAVICodec.h"
#include "support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XHAVICodec codec(std::make_unique<MemoryFile>(MemoryFile::Bytes(data, data + size)), std::make_unique<MemoryFile>());
    if (codec.Open("pc.avi", false) == 0) fuzz::ReadSideData(codec);
    return 0;
}
