// Play lists of AVI files on the PC: a single file, a folder, dropped paths.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "media/playback/MediaPlayList.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TracePlayList, "MediaPlayCtrl")

namespace {

constexpr uint8_t kTwoViewsResolution = 5;
constexpr uint64_t kMiB = 1048576;

// The stored header of an open PC file; false (traced) when it is missing
// or older than the 36-byte form. A single file's load does not trace a
// missing header.
bool ReadPcHeader(XHAVICodec& codec, const char* caller, bool traceMissing, const std::string& path,
                  uint8_t (&header)[36]) {
    // The codec's block is copied and then freed on both outcomes, so the caller's header stays
    // valid after the codec is gone. A longer block is accepted too, but only its first 36 bytes
    // are kept.
    uint32_t size = 0;
    uint8_t* data = codec.ReadHeader(&size);
    if (!data) {
        if (traceMissing) TracePlayList("MediaPlayCtrl::%s - %s doesn't have XH AVI header \n", caller, path.c_str());
        return false;
    }
    bool whole = size >= sizeof header;
    if (whole) std::copy(data, data + sizeof header, header);
    codec.FreeData(data);
    if (!whole) TracePlayList("MediaPlayCtrl::%s - %s is Old XH AVI Header Format \n", caller, path.c_str());
    return whole;
}

uint64_t FileSize(const std::string& path) {
    // With the error code overload a file that has vanished gives 0 instead of an exception, so 0
    // means either empty or unreadable.
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

bool HasAviExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can have in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".avi";
}

}  // namespace

int MediaPlayList::LoadFile(const std::string& path) {
    platform::CriticalSectionLock lock(m_listFileLock);
    m_recordings.clear();
    m_cursor = 0;
    if (m_kind == kSourceCard) return LoadCardFile(path);
    uint8_t header[36] = {};
    auto codec = std::make_unique<XHAVICodec>();
    if (codec->Open(path, true) != 0) return 0;
    if (!ReadPcHeader(*codec, "LoadFile", false, path, header) || header[15] == kTwoViewsResolution) return 0;
    XHFileInfo record = FileInfoFromHeader(header);
    uint64_t bytes = FileSize(path);
    // Whole MiB, rounded down: 5242879 bytes give 4, one byte more gives 5.
    record.sizeMiB = uint16_t(bytes / kMiB);
    record.lockByte = 0;
    // The size is split into two 32-bit halves: 5368709120 bytes become low 1073741824 and high 1.
    record.file = {path, uint32_t(bytes), uint32_t(bytes >> 32)};
    m_recordings.push_back(record);
    // The codec is destroyed before the target opens the same path, so the two do not hold the
    // file together.
    codec.reset();
    m_target.OpenSingleFile(path);
    return 1;
}

int MediaPlayList::LoadFileList(const std::string& folder) {
    platform::CriticalSectionLock lock(m_listFileLock);
    m_recordings.clear();
    m_cursor = 0;
    if (m_kind == kSourceCard) return LoadCardEntries();
    if (folder.empty()) return 0;
    std::vector<ListFileInfo> listing;
    if (ScanFolder(folder, listing) == 0) return 0;
    AppendPcFiles(listing);
    return FinishList();
}

int MediaPlayList::LoadFileList(const std::vector<std::string>& paths) {
    platform::CriticalSectionLock lock(m_listFileLock);
    if (m_kind != kSourcePcFiles) return 0;
    // A single dropped folder is loaded as a folder. That call takes m_listFileLock again on this
    // thread, so the lock must allow its holder to re-enter.
    if (paths.size() == 1 && IsFolderPath(paths[0])) return LoadFileList(paths[0]);
    std::vector<ListFileInfo> listing;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        listing.push_back({path, uint32_t(FileSize(path)), 0});
    }
    if (listing.empty()) return 0;
    // The recordings are not emptied on this path: dropped files join those already listed, and
    // FinishList then orders them all together.
    AppendPcFiles(listing);
    return FinishList();
}

// A file that does not open, lacks a full header or has 5 in header byte 15 is skipped without
// ending the load. Records are added in listing order, so the caller must hold the list lock and
// call FinishList afterwards.
void MediaPlayList::AppendPcFiles(const std::vector<ListFileInfo>& listing) {
    for (const ListFileInfo& file : listing) {
        XHAVICodec codec;
        if (codec.Open(file.path, false) != 0) continue;
        uint8_t header[36] = {};
        if (!ReadPcHeader(codec, "LoadFileList", true, file.path, header) || header[15] == kTwoViewsResolution) continue;
        XHFileInfo record = FileInfoFromHeader(header);
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 0 give 4096 MiB.
        record.sizeMiB = uint16_t(((uint64_t{file.sizeHigh} << 32) | file.sizeLow) / kMiB);
        record.lockByte = 0;
        // PC records all carry key 0, so the group key cannot tell them apart in GroupFiles.
        record.groupKey = 0;
        record.file = file;
        m_recordings.push_back(record);
    }
}

// Appends to the listing and returns only the number found by this call. A folder that cannot be
// opened counts as 0.
int MediaPlayList::ScanFolder(const std::string& folder, std::vector<ListFileInfo>& listing) {
    if (folder.empty()) return 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return 0;
    std::vector<ListFileInfo> found;
    std::string prefix = folder;
    if (prefix.back() != '/') prefix += '/';
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        std::error_code kindError;
        if (it->is_directory(kindError) || !HasAviExtension(name)) continue;
        uint64_t size = it->file_size(kindError);
        // A file whose size cannot be read stays in the listing with size 0.
        if (kindError) size = 0;
        found.push_back({prefix + name, uint32_t(size), uint32_t(size >> 32)});
    }
    // A fixed order, so files with equal start times list the same way each time.
    std::sort(found.begin(), found.end(), [](const ListFileInfo& a, const ListFileInfo& b) { return a.path < b.path; });
    listing.insert(listing.end(), found.begin(), found.end());
    return int(found.size());
}

bool IsFolderPath(const std::string& path) {
    // Only the text is judged, not the disk: "clips/day1" ends on a slash and is a folder,
    // "clips/a.avi" ends on a dot and is not. A name without any of the three characters is no
    // folder.
    size_t last = path.find_last_of("./\\");
    return last != std::string::npos && path[last] != '.';
}
