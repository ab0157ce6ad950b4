/*
 * Builds the reader and writer parts on the codec's files and closes both on destruction.
 */
#include "media/avi/RecordingCodec.h"

#include <cstdlib>

// The parts take readFile and writeFile because the parameters are already moved from.
RecordingCodec::RecordingCodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer)
    : CodecFiles(std::move(reader), std::move(writer)), AVIDec(readFile.get()), AVIEnc(writeFile.get()) {}

RecordingCodec::~RecordingCodec() {
    AVIEnc::Close();
    AVIDec::Close();
}

void RecordingCodec::FreeData(uint8_t* buffer) { std::free(buffer); }
