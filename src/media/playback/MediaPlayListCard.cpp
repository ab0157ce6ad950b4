// Play lists of the opened card: one card file, or its listed recordings
// in table order.
#include <algorithm>
#include <cstring>
#include <memory>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "media/playback/MediaPlayList.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceCardList, "MediaPlayCtrl")

namespace {

// The entry's name and extension up to the first zero byte; the card file
// handles match its first 8 characters.
std::string EntryName(const DirFileEntry& entry) {
    const char* bytes = entry.name;
    size_t n = 0;
    while (n < sizeof entry.name + sizeof entry.ext && bytes[n] != 0) ++n;
    return std::string(bytes, n);
}

// A card file that a codec's close leaves open, so the listing reads every
// recording through one open of the card: on a card reader each open is a
// device open.
class ListingCardFile : public QDiskFileIO {
public:
    ~ListingCardFile() override { QDiskFileIO::Close(); }
    int Close() override { return 0; }
};

}  // namespace

int MediaPlayList::LoadCardFile(const std::string& name) {
    XHCardAVICodec codec;
    if (codec.Open(name, true) != 0) return 0;
    uint32_t size = 0;
    uint8_t* data = codec.ReadHeader(&size);
    if (data && size == 36) {
        XHFileInfo record = FileInfoFromHeader(data);
        record.file.path = name;
        m_recordings.push_back(record);
    } else if (data) {
        TraceCardList("%s is not XH AVI format \n", name.c_str());
    }
    if (data) codec.FreeData(data);
    return int(m_recordings.size());
}

int MediaPlayList::LoadCardEntries() {
    XHCardAVICodec codec(std::make_unique<ListingCardFile>(), std::make_unique<QDiskFileIO>());
    for (const DirFileEntry& entry : m_disk.GetFileEntries()) {
        std::string name = EntryName(entry);
        if (codec.Open(name, false) != 0) continue;
        uint32_t size = 0;
        uint8_t* data = codec.ReadHeader(&size);
        if (data && size == 36) {
            data[16] = entry.ListIndex();
            data[26] = entry.LockByte();
            XHFileInfo record = FileInfoFromHeader(data);
            record.file = {name, entry.size, 0};
            m_recordings.push_back(record);
        } else {
            TraceCardList("MediaPlayCtrl::LoadFileList - %s is not XH AVI format \n", name.c_str());
        }
        if (data) codec.FreeData(data);
    }
    return FinishList();
}
