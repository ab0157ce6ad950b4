/*
 * Finds which 512-byte sectors differ between two images without reading regions that are holes in
 * both. DataRanges lists the data runs of each file, ChangedSectors merges and sorts the lists,
 * and ReadOrZero fetches the same span from both sides for comparison. MakeSparseImage creates an
 * empty image of a given size for such tests.
 */
#include "support/ImageDiff.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace testsupport {
namespace {

using Range = std::pair<uint64_t, uint64_t>;

std::vector<Range> DataRanges(int fd) {
    std::vector<Range> ranges;
    off_t pos = 0;
    for (;;) {
        const off_t data = ::lseek(fd, pos, SEEK_DATA);
        if (data < 0) break;
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        // The end of the file counts as a hole, so a normal run ends after its start; a failed
        // seek returns -1 and also stops here.
        if (hole <= data) break;
        ranges.emplace_back(static_cast<uint64_t>(data), static_cast<uint64_t>(hole));
        pos = hole;
    }
    return ranges;
}

void ReadOrZero(int fd, uint64_t offset, uint8_t* buffer, size_t n) {
    // Clearing first makes a missing file, or the part past a file's end, compare as zeros.
    std::memset(buffer, 0, n);
    if (fd >= 0) (void)::pread(fd, buffer, n, static_cast<off_t>(offset));
}

}  // namespace

std::vector<uint64_t> ChangedSectors(const std::filesystem::path& a, const std::filesystem::path& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<Range> ranges;
    for (int fd : {fa, fb}) {
        if (fd < 0) continue;
        auto r = DataRanges(fd);
        ranges.insert(ranges.end(), r.begin(), r.end());
    }
    // Ascending order is what lets a single mark, done, stand for all sectors already compared.
    std::sort(ranges.begin(), ranges.end());
    std::vector<uint64_t> changed;
    uint64_t done = 0;  // everything below is compared
    constexpr size_t kChunk = 1 << 20;
    std::vector<uint8_t> ba(kChunk), bb(kChunk);
    for (auto [from, to] : ranges) {
        // Rounds down to a sector start, then skips what an earlier range covered: 700 becomes
        // 512, or 1024 if done is already there.
        from = std::max(from / 512 * 512, done);
        for (uint64_t pos = from; pos < to; pos += kChunk) {
            // The length is rounded up to whole sectors: from 512 to 1100 is 588 bytes, read as
            // 1024.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, (to - pos + 511) / 512 * 512));
            ReadOrZero(fa, pos, ba.data(), n);
            ReadOrZero(fb, pos, bb.data(), n);
            for (size_t s = 0; s < n; s += 512)
                if (std::memcmp(&ba[s], &bb[s], 512) != 0) changed.push_back((pos + s) / 512);
        }
        done = std::max(done, (to + 511) / 512 * 512);
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

void MakeSparseImage(const std::filesystem::path& path, uint64_t bytes) {
    // Truncating an existing file to nothing first discards its old data, so the length set next
    // consists of holes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)::ftruncate(fd, static_cast<off_t>(bytes));
    ::close(fd);
}

}  // namespace testsupport
