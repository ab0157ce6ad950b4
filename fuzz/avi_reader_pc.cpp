// A PC AVI file: open, a scripted sequence of reads and seeks, the
// appended chunks.
#include "FuzzScript.h"
#include "media/avi/XHAVICodec.h"
#include "support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in = fuzz::Split(data, size);
    XHAVICodec codec(std::make_unique<MemoryFile>(std::move(in.rest)), std::make_unique<MemoryFile>());
    fuzz::RunScript(codec, in.script, "pc.avi");
    fuzz::ReadSideData(codec);
    return 0;
}
