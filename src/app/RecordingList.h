#pragma once
// The recordings of the loaded source as clip records, grouped, and the
// recording list with one row per group (its check box marks the group for
// the group jobs). Held by the main window, which lends its player and its
// status and message boxes through RecordListHost.

#include <memory>
#include <string>

#include "app/ClipRecord.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class RecordListHost {
public:
    virtual ~RecordListHost() = default;
    // 'C' card, 'F' folder, 'L' file or list; anything else lists nothing.
    virtual char SourceKind() const = 0;
    virtual const XHFileInfo* PlayerFirstFile() = 0;
    virtual const XHFileInfo* PlayerNextFile(const XHFileInfo* prev) = 0;
    virtual void ClearJobRunning() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;
    // At least one recording was listed: sliders on, map window shown
    // again, the current-clip position reset.
    virtual void RecordsListed() = 0;
};

// Row images of the recording list.
enum RecordRowImage { kRowNormal = 0, kRowLocked = 1, kRowDamaged = 2 };

class RecordingList {
public:
    static constexpr int kMaxClipRecords = 256;

    // Lists the host's recordings into the empty list: 1 when at least one
    // was listed, else 0 after the warning. Recordings beyond the 256th
    // are not listed.
    int FillRecordList(RecordListHost& host, CListCtrl& list);
    // Forgets the records (the list is emptied by its owner).
    void Reset() { m_lastClipIndex = -1; m_groupCount = 0; }

    int LastClipIndex() const { return m_lastClipIndex; }
    int ClipCount() const { return m_lastClipIndex + 1; }
    int GroupCount() const { return m_groupCount; }
    // Recordings the source listed, also those beyond the records' room.
    int ListedFileCount() const { return m_listedFileCount; }
    const ClipRecord& Clip(int index) const { return m_records[index]; }

private:
    int ReadRecords(RecordListHost& host);
    void AppendGroupRow(CListCtrl& list, const ClipRecord& head) const;
    void ComputeGroupTotals(CListCtrl& list);

    std::unique_ptr<ClipRecord[]> m_records;
    int m_lastClipIndex = -1;
    int m_groupCount = 0;
    int m_listedFileCount = 0;
};

// Column texts of a group of length `seconds` and `sizeMiB`: "hh:mm:ss"
// and "N MB"; "00:00:00" and "1 MB" for 0 s; empty for a negative length.
std::string GroupLengthText(int64_t seconds);
std::string GroupSizeText(int64_t seconds, int64_t sizeMiB);
