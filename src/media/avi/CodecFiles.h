#pragma once
// The two file objects a recording codec owns: one its reader part reads
// through, one its writer part writes through. A base of the codecs, so
// the files exist before the reader and writer parts are built on them.

#include <memory>

#include "card/FileIOInstance.h"

struct CodecFiles {
    CodecFiles(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer)
        : readFile(std::move(reader)), writeFile(std::move(writer)) {}
    std::unique_ptr<FileIOInstance> readFile;
    std::unique_ptr<FileIOInstance> writeFile;
};
