#include "AviFixtures.h"

#include <fstream>
#include <stdexcept>

namespace avitest {

Recording MakeRecording(const testsupport::TempDir& dir, const std::string& name,
                        const std::vector<std::string>& args) {
    Recording r{dir / name, {}};
    std::filesystem::path manifest = dir / (name + ".json");
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "recording", r.file.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--manifest");
    argv.push_back(manifest.string());
    testsupport::CommandResult result = testsupport::Run(argv);
    if (result.exitCode != 0) throw std::runtime_error("recorder-sim failed: " + result.output);
    r.manifest = testsupport::Json::Load(manifest);
    return r;
}

std::vector<uint8_t> ReadPrefix(const std::filesystem::path& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

std::vector<uint8_t> SlotMovieBytes(const Recording& r) {
    const testsupport::Json& m = r.manifest;
    size_t end = 508 + size_t(m["movi_size"].integer());
    if (m["index"].boolean()) end += 8 + 16 * size_t(m["chunks"].size() + m["bad_index_entries"].size());
    return ReadPrefix(r.file, end);
}

void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t(bytes.at(offset)) | uint32_t(bytes.at(offset + 1)) << 8 | uint32_t(bytes.at(offset + 2)) << 16 |
           uint32_t(bytes.at(offset + 3)) << 24;
}

}  // namespace avitest
