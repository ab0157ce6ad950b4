/*
 * Reads a whole AVI file and copies out its video chunks in file order, walking nested lists with
 * a stack of end offsets. A file that cannot be read gives no frames.
 */
#include "AviFrames.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    // The top byte is cast first, since shifting 128 or more left by 24 would overflow a signed
    // int.
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

}  // namespace

std::vector<std::vector<uint8_t>> ReadAviVideoFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::vector<uint8_t>> frames;
    // Walk the top-level chunks of every RIFF, descend into LIST movi (and
    // its "rec " lists), keep the ##db / ##dc chunks.
    size_t at = 12;
    std::vector<size_t> ends{d.size()};
    while (!ends.empty()) {
        if (at + 8 > ends.back()) {
            at = ends.back();
            ends.pop_back();
            continue;
        }
        const char* id = reinterpret_cast<const char*>(&d[at]);
        uint32_t size = U32(d, at + 4);
        // A chunk that overruns its list ends the walk, keeping the frames found so far. The test
        // above keeps this subtraction from wrapping.
        if (size > ends.back() - at - 8) break;
        if ((std::memcmp(id, "LIST", 4) == 0 || std::memcmp(id, "RIFF", 4) == 0) && size >= 4 &&
            (std::memcmp(&d[at + 8], "movi", 4) == 0 || std::memcmp(&d[at + 8], "rec ", 4) == 0 ||
             std::memcmp(&d[at + 8], "AVIX", 4) == 0)) {
            ends.push_back(at + 8 + size);
            at += 12;
            continue;
        }
        if (id[2] == 'd' && (id[3] == 'b' || id[3] == 'c') && size > 0)
            frames.emplace_back(d.begin() + static_cast<long>(at + 8), d.begin() + static_cast<long>(at + 8 + size));
        // Odd sizes are followed by a pad byte: size 5 advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return frames;
}
