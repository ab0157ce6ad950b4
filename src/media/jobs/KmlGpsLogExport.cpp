/*
 * Looks through the disk's files for one that begins with "GPSL" and turns the records in its ring
 * into KML tracks. OpenLog leaves that file open and its header filled, GpsLogRecordSpans sets the
 * reading order, and LogRing fetches records through a block buffer. A change of frameIndex ends
 * one track and starts the next. The output is created only once a log is found, so without one a
 * file already at the path stays as it was.
 */
#include "media/jobs/KmlGpsLogExport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "card/CardLayout.h"
#include "card/CardTableWalk.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "media/avi/SideDataRecords.h"
#include "media/jobs/GpsLogSpans.h"
#include "media/jobs/KmlWriter.h"
#include "media/playback/GpsDecode.h"

namespace {

constexpr uint32_t kRecord = sizeof(CardGpsRecord);
constexpr uint32_t kReadBlock = 1 << 16;

// Records of the ring, read in blocks.
class LogRing {
public:
    explicit LogRing(QDiskFileIO& file) : m_file(file) {}

    // The record at a ring offset; false when it cannot be read.
    bool Record(uint64_t offset, CardGpsRecord& record) {
        if (offset + kRecord > kGpsLogRingBytes) return false;
        // A miss loads a block starting at this very offset, so records read in rising order are
        // mostly served from memory.
        if (offset < m_start || offset + kRecord > m_start + m_block.size()) {
            uint64_t want = std::min<uint64_t>(kReadBlock, kGpsLogRingBytes - offset);
            // Close to the end of a short file the full block cannot be read, though the single
            // record still may be.
            if (!Load(offset, want) && !Load(offset, kRecord)) return false;
        }
        std::memcpy(&record, m_block.data() + (offset - m_start), kRecord);
        return true;
    }

private:
    bool Load(uint64_t offset, uint64_t bytes) {
        m_block.assign(bytes, 0);
        m_start = offset;
        bool ok = m_file.Seek(int64_t(kGpsLogRingStart + offset), 0) >= 0 &&
                  m_file.Read(m_block.data(), bytes) == int64_t(bytes);
        // An empty block makes the next range test miss, so the zero fill or a partial read is
        // never taken for a record.
        if (!ok) m_block.clear();
        return ok;
    }

    QDiskFileIO& m_file;
    std::vector<uint8_t> m_block;
    uint64_t m_start = 0;
};

bool OpenLog(QDiskSystem& disk, QDiskFileIO& file, GpsLogHeader& header) {
    for (const DirFileEntry& entry : disk.GetFileEntries()) {
        // Files that do not open are passed over; one without the mark is closed so the same
        // object can open the next.
        if (disk.OpenFileEntry(RecordName(entry), &file, 'r') != 0) continue;
        uint8_t head[32] = {};
        if (file.Read(head, sizeof head) == int64_t(sizeof head) && std::memcmp(head, "GPSL", 4) == 0) {
            std::memcpy(&header, head, sizeof header);
            return true;
        }
        file.Close();
    }
    return false;
}

}  // namespace

GpsLogKmlResult WriteGpsLogKml(QDiskSystem& disk, const std::string& path) {
    QDiskFileIO file;
    GpsLogHeader header = {};
    if (!OpenLog(disk, file, header)) return GpsLogKmlResult::kNoLog;
    KmlWriter kml;
    if (!kml.Create(path)) return GpsLogKmlResult::kWriteFailed;
    LogRing ring(file);
    const std::vector<GpsLogSpan> spans =
        GpsLogRecordSpans(header.startOffset, header.endOffset, uint64_t(std::max<int64_t>(file.Tell(SEEK_END), 0)));

    kml.Head();
    CardGpsRecord record = {};
    // Read ahead of the loop to name the first track. If it fails, the zeroed record gives
    // "2000-00-00 00:00:00".
    ring.Record(header.startOffset, record);
    uint16_t track = record.frameIndex;
    kml.TrackStart(KmlTrackTime(record.time));
    for (const GpsLogSpan& span : spans) {
        for (uint64_t i = 0; i < span.count; ++i) {
            if (!ring.Record(span.offset + kRecord * i, record)) continue;
            if (record.frameIndex != track) {
                kml.TrackEnd();
                kml.TrackStart(KmlTrackTime(record.time));
                track = record.frameIndex;
            }
            // Records with another status add no position, yet they can already have started a new
            // track above.
            if (record.status == 'A')
                kml.Coordinate(NmeaToDegrees(record.lonInt, record.lonFrac, record.lonDigits, record.lonHemisphere),
                               NmeaToDegrees(record.latInt, record.latFrac, record.latDigits, record.latHemisphere));
        }
    }
    kml.TrackEnd();
    kml.FolderEnd();
    kml.DocumentEnd();
    file.Close();
    return kml.Close() ? GpsLogKmlResult::kWritten : GpsLogKmlResult::kWriteFailed;
}
