// Where the GPS log's records are looked for: the header's ring offsets,
// wrapped at the ring's end and cut to what the log file holds.
#include <gtest/gtest.h>

#include "card/CardLayout.h"
#include "media/jobs/GpsLogSpans.h"

namespace {

// Runs GpsLogRecordSpans over a table of ring offsets and file sizes and compares the offset and
// record count of each span. Offsets count bytes from the ring's start, the end is exclusive, and
// only whole 32-byte records count. A start beyond the end wraps at kRing: from kRing - 64 to 64
// gives two records at the tail and two at offset 0.
constexpr uint32_t kRing = 0x7FE0000;
constexpr uint64_t kWholeFile = 0x8000000;

struct Case {
    const char* name;
    uint32_t start, end;
    uint64_t fileBytes;
    std::vector<std::pair<uint64_t, uint64_t>> want;  // offset, records
};

TEST(GpsLogSpans, FollowTheRingAndStopAtTheFilesEnd) {
    // File sizes are built on the ring's start: with ring0 + 128, a span from 32 holds (128 - 32)
    // / 32 = 3 records.
    const uint64_t ring0 = kGpsLogRingStart;
    const Case cases[] = {
        {"start to end", 64, 64 + 4 * 32, kWholeFile, {{64, 4}}},
        {"a partial last record", 64, 64 + 4 * 32 + 31, kWholeFile, {{64, 4}}},
        {"wrapped", kRing - 64, 64, kWholeFile, {{kRing - 64, 2}, {0, 2}}},
        {"empty", 4096, 4096, kWholeFile, {}},
        {"start outside the ring", 0xFFFFFFF0u, 0, kWholeFile, {}},
        {"end outside the ring", 0, 0xFFFFFFE0u, kWholeFile, {}},
        {"millions claimed in a short file", 0, kRing - 32, ring0 + 4 * 32, {{0, 4}}},
        {"a file ending inside a record", 0, kRing - 32, ring0 + 4 * 32 + 31, {{0, 4}}},
        {"wrapped, its start past the file", kRing - 64, 64, ring0 + 40, {{0, 1}}},
        {"a file ending inside the first span", 32, 16, ring0 + 128, {{32, 3}}},
        {"a file shorter than the ring's start", 0, 64, 100, {}},
        {"no file at all", 0, 64, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<uint64_t, uint64_t>> got;
        for (const GpsLogSpan& s : GpsLogRecordSpans(c.start, c.end, c.fileBytes)) got.emplace_back(s.offset, s.count);
        EXPECT_EQ(got, c.want) << c.name;
    }
}

}  // namespace
