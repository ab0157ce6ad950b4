/*
 * Reads the source's recordings into a fixed array of clip records and shows one list row per
 * group. FillRecordList sets the order: read, group while adding rows, store the last index, then
 * fill in the totals. Length and size come last because they need all clips of a group.
 */
#include "app/RecordingList.h"

#include <cinttypes>
#include <cstdio>

#include "card/LangString.h"

namespace {

constexpr uint32_t kTextWarning = 147;
constexpr uint32_t kTextLocked = 174;
constexpr uint32_t kTextDamaged = 175;
constexpr uint32_t kTextNoVideoData = 302;

bool ListsRecordings(char kind) { return kind == 'C' || kind == 'F' || kind == 'L'; }

}  // namespace

std::string GroupLengthText(int64_t seconds) {
    if (seconds < 0) return {};
    char text[64];
    // 3725 seconds give "01:02:05". Hours are not cut at two digits: 360000 seconds give
    // "100:00:00".
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, seconds % 3600 / 60,
                  seconds % 60);
    return text;
}

std::string GroupSizeText(int64_t seconds, int64_t sizeMiB) {
    if (seconds < 0) return {};
    return std::to_string(seconds == 0 ? 1 : sizeMiB) + " MB";
}

int RecordingList::ReadRecords(RecordListHost& host) {
    int count = 0;
    // Reset before the source kind is tested, so a source that lists nothing reports 0 files.
    m_listedFileCount = 0;
    if (!ListsRecordings(host.SourceKind())) return 0;
    for (const XHFileInfo* h = host.PlayerFirstFile(); h; h = host.PlayerNextFile(h)) {
        ++m_listedFileCount;
        // The walk goes on when the array is full, so m_listedFileCount still counts every file.
        if (count < kMaxClipRecords) FillClipRecord(*h, m_records[count++]);
    }
    return count;
}

int RecordingList::FillRecordList(RecordListHost& host, CListCtrl& list) {
    host.ClearJobRunning();
    // Allocated on the first fill and reused by later ones.
    if (!m_records) m_records = std::make_unique<ClipRecord[]>(kMaxClipRecords);
    const int count = ReadRecords(host);
    if (count == 0) {
        host.SetStatusText("");
        host.ShowWarning(LoadLangString(kTextNoVideoData), LoadLangString(kTextWarning));
        return 0;
    }
    m_groupCount = GroupClipRecords(m_records.get(), count, [&](int i) { AppendGroupRow(list, m_records[i]); });
    // Must be set before the totals, as ClipCount() is derived from it.
    m_lastClipIndex = count - 1;
    ComputeGroupTotals(list);
    host.RecordsListed();
    return 1;
}

void RecordingList::AppendGroupRow(CListCtrl& list, const ClipRecord& head) const {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", head.groupIndex + 1);
    std::string label = number;
    int image = kRowNormal;
    // A recording both locked and damaged is shown as locked.
    if (ClipIsLocked(head)) {
        label += LoadLangString(kTextLocked);
        image = kRowLocked;
    } else if (head.damaged) {
        label += LoadLangString(kTextDamaged);
        image = kRowDamaged;
    }
    // The row number is the group index; ComputeGroupTotals relies on this when it writes columns
    // 3 and 4.
    const int row = list.InsertItem(head.groupIndex, label.c_str(), image);
    list.SetItemText(row, 1, ResolutionText(head.resolution));
    list.SetItemText(row, 2, ClipTimeText(head.continuousStart, "%Y/%m/%d %H:%M:%S").c_str());
}

void RecordingList::ComputeGroupTotals(CListCtrl& list) {
    const int count = ClipCount();
    int first = 0;
    for (int row = 0; row < m_groupCount; ++row) {
        int last = first;
        int64_t size = 0;
        // Needs the clips of a group side by side and the groups in rising order. With group
        // indexes 0, 0, 1, row 0 takes clips 0 and 1, and row 1 starts at clip 2.
        for (int i = first; i < count && m_records[i].groupIndex == row; ++i) {
            ClipRecord& c = m_records[i];
            c.length = double(c.end - c.start);
            size += c.sizeMiB;
            last = i;
        }
        // Measured from the first clip's start to the last one's end, so gaps between clips count,
        // while the size is the sum of the clips.
        const int64_t seconds = m_records[last].end - m_records[first].start;
        list.SetItemText(row, 3, GroupLengthText(seconds).c_str());
        list.SetItemText(row, 4, GroupSizeText(seconds, size).c_str());
        first = last + 1;
    }
}
