#pragma once
// Recordings made by the recorder simulator for the AVI tests, with the
// simulator's own record (manifest) of what it wrote.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media/avi/AVIDec.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace avitest {

struct Recording {
    std::filesystem::path file;
    testsupport::Json manifest;
};

// Runs `recorder-sim recording FILE ARGS... --manifest FILE.json`.
Recording MakeRecording(const testsupport::TempDir& dir, const std::string& name,
                        const std::vector<std::string>& args);

// The first n bytes of a file (all of it when shorter).
std::vector<uint8_t> ReadPrefix(const std::filesystem::path& path, size_t n);

// Bytes of a slot up to the end of its index or movie list (no side blocks).
std::vector<uint8_t> SlotMovieBytes(const Recording& r);


void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t offset);

// Every chunk ReadNextChunk gives must be the manifest's, byte for byte
// (file holds the recording's bytes from offset 0).
void ExpectChunkSequence(AVIDec& dec, const std::vector<uint8_t>& file, const testsupport::Json& chunks);
// Frames and sound read by kind, with their timestamps.
void ExpectFramesAndSound(AVIDec& dec, const std::vector<uint8_t>& file, const testsupport::Json& chunks);

}  // namespace avitest
