/*
 * Keeps the recordings in play-list order, walks them with a cursor and lends out one of two
 * codecs for reading single entries. List loads end in FinishList, which sorts the records,
 * rewinds the cursor and passes the paths on in that same order, so an index means the same entry
 * here and in the target. The source kind decides which codec OpenListFile uses. Pointers from
 * GetFirstFile and GetNextFile point into the vector, so they must not be used after a load or a
 * change of source.
 */
#include "media/playback/MediaPlayList.h"

#include "card/CardTime.h"
#include "media/playback/PlayListOrder.h"

MediaPlayList::MediaPlayList(PlayListTarget& target, QDiskSystem& disk)
    : m_target(target),
      m_disk(disk),
      m_fileListCodec(std::make_unique<XHAVICodec>()),
      m_cardListCodec(std::make_unique<XHCardAVICodec>()) {}

MediaPlayList::~MediaPlayList() = default;

void MediaPlayList::SetSourceKind(int kind) {
    platform::CriticalSectionLock lock(m_listFileLock);
    m_recordings.clear();
    m_cursor = 0;
    m_kind = kind == kSourceCard ? kSourceCard : kSourcePcFiles;
}

const XHFileInfo* MediaPlayList::GetFirstFile(int* out) {
    if (m_recordings.empty()) return nullptr;
    m_cursor = 0;
    if (out) *out = 0;
    return &m_recordings[0];
}

const XHFileInfo* MediaPlayList::GetNextFile(const XHFileInfo* prev) {
    if (m_recordings.empty()) return nullptr;
    // If prev is the entry under the cursor, one step is enough. Otherwise prev is looked up by
    // address, not by content: with the cursor at 2, passing the address of entry 0 moves it to 1.
    // An unknown or null prev leaves the cursor at the end and gives null.
    if (m_cursor < m_recordings.size() && &m_recordings[m_cursor] == prev) {
        ++m_cursor;
    } else {
        m_cursor = m_recordings.size();
        for (size_t i = 0; i < m_recordings.size(); ++i) {
            if (&m_recordings[i] == prev) {
                m_cursor = i + 1;
                break;
            }
        }
    }
    return m_cursor < m_recordings.size() ? &m_recordings[m_cursor] : nullptr;
}

XHAVICodecInstance* MediaPlayList::OpenListFile(size_t index) {
    platform::CriticalSectionLock lock(m_listFileLock);
    if (index >= m_recordings.size()) return nullptr;
    const std::string& path = m_recordings[index].file.path;
    if (m_kind == kSourceCard) {
        // One codec serves all entries of a kind, so opening an entry ends the use of the one
        // opened before.
        m_cardListCodec->Decoder().Close();
        return m_cardListCodec->Open(path, true) == 0 ? m_cardListCodec.get() : nullptr;
    }
    m_fileListCodec->Decoder().Close();
    return m_fileListCodec->Open(path, true) == 0 ? m_fileListCodec.get() : nullptr;
}

void MediaPlayList::ReleaseListFile(XHAVICodecInstance* sideData) {
    platform::CriticalSectionLock lock(m_listFileLock);
    // The pointer is only compared, never deleted: both codecs belong to the list.
    if (sideData && sideData == static_cast<XHAVICodecInstance*>(m_fileListCodec.get())) m_fileListCodec->Decoder().Close();
    if (sideData && sideData == static_cast<XHAVICodecInstance*>(m_cardListCodec.get())) m_cardListCodec->Decoder().Close();
}

void MediaPlayList::GroupFiles(std::vector<XHFileInfo>& list) {
    SortAndGroup(list, [](const XHFileInfo& r) { return PlayOrderKey{Date6ToTime(r.startTime), r.groupKey}; });
}

int MediaPlayList::FinishList() {
    if (m_recordings.empty()) {
        m_target.ClearFileList();
        return 0;
    }
    GroupFiles(m_recordings);
    m_cursor = 0;
    std::vector<ListFileInfo> paths;
    paths.reserve(m_recordings.size());
    for (const XHFileInfo& r : m_recordings) paths.push_back(r.file);
    m_target.SetFileList(paths);
    return int(m_recordings.size());
}
