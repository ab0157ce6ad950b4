/*
 * Turns the start and end offsets into one run of whole records, or two when the data wraps, each
 * cut to what the file holds.
 */
#include "media/jobs/GpsLogSpans.h"

#include <algorithm>

#include "card/CardLayout.h"
#include "media/avi/SideDataRecords.h"

namespace {

constexpr uint64_t kRecord = sizeof(CardGpsRecord);

// The span cut to the ring bytes the file holds.
GpsLogSpan Clip(uint64_t offset, uint64_t count, uint64_t readable) {
    // Tested first because the unsigned subtraction below would wrap for an offset past the
    // readable bytes.
    if (offset + kRecord > readable) return {offset, 0};
    return {offset, std::min(count, (readable - offset) / kRecord)};
}

}  // namespace

std::vector<GpsLogSpan> GpsLogRecordSpans(uint32_t start, uint32_t end, uint64_t fileBytes) {
    // Offsets outside the ring make the header meaningless: no records.
    if (start >= kGpsLogRingBytes || end > kGpsLogRingBytes || start == end) return {};
    const uint64_t readable = std::min(kGpsLogRingBytes, fileBytes > kGpsLogRingStart ? fileBytes - kGpsLogRingStart : 0);
    std::vector<GpsLogSpan> spans;
    if (end > start) {
        spans.push_back(Clip(start, (end - start) / kRecord, readable));
    } else {
        // The part from start comes before the part from 0, keeping ring order; an end of 0 leaves
        // the second span empty, and it is dropped.
        spans.push_back(Clip(start, (kGpsLogRingBytes - start) / kRecord, readable));
        spans.push_back(Clip(0, end / kRecord, readable));
    }
    std::erase_if(spans, [](const GpsLogSpan& s) { return s.count == 0; });
    return spans;
}
