#pragma once
// Where the GPS log's records lie in its ring: from the start offset to the
// end offset, wrapping at the ring's end, and only as far as the log file
// reaches (a header may claim millions of records in a short file).

#include <cstdint>
#include <vector>

struct GpsLogSpan {
    uint64_t offset;  // ring offset of the span's first record
    uint64_t count;   // whole records
};

std::vector<GpsLogSpan> GpsLogRecordSpans(uint32_t start, uint32_t end, uint64_t fileBytes);
