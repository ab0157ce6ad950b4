/*
 * Adds a file to a FAT16 root directory held in a byte vector. ReadLayout turns the boot sector
 * into sector positions, which the other helpers use to index the vector without bounds checks of
 * their own. AddFat16RootFile then looks for a run of clusters, a short name and a run of root
 * entries, in that order. These searches only read; the directory entries and FAT chain are
 * written after the last check, which is what keeps the area unchanged on failure.
 */
#include "card/Fat16Writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "card/LittleEndian.h"
#include "platform/base/TextConversion.h"

namespace {

constexpr size_t kEntrySize = 32;
constexpr size_t kLfnChars = 13;
constexpr uint8_t kAttrLongName = 0x0F;
constexpr uint8_t kAttrArchive = 0x20;

struct Fat16Layout {
    uint32_t sectorsPerCluster = 0;
    uint32_t fatStart = 0;  // sectors
    uint32_t fatSectors = 0;
    uint32_t numFats = 0;
    uint32_t rootStart = 0;
    uint32_t rootEntries = 0;
    uint32_t dataStart = 0;
    uint64_t totalSectors = 0;
};

// Positions follow from the boot fields. With 4 reserved sectors, 2 FATs of 30 sectors and 512
// root entries, the root starts at 4 + 60 = 64 and the data at 64 + 32 = 96.
bool ReadLayout(const std::vector<uint8_t>& area, Fat16Layout& l) {
    if (area.size() < 512) return false;
    const uint8_t* s = area.data();
    if (GetLe16(s + 11) != 512 || s[510] != 0x55 || s[511] != 0xAA) return false;
    l.sectorsPerCluster = s[13];
    l.fatStart = GetLe16(s + 14);
    l.numFats = s[16];
    l.rootEntries = GetLe16(s + 17);
    l.fatSectors = GetLe16(s + 22);
    // A zero 16-bit total means that the 32-bit field at 32 holds the count.
    l.totalSectors = GetLe16(s + 19) ? GetLe16(s + 19) : GetLe32(s + 32);
    if (!l.sectorsPerCluster || !l.numFats || !l.fatSectors || !l.rootEntries) return false;
    l.rootStart = l.fatStart + l.numFats * l.fatSectors;
    l.dataStart = l.rootStart + (l.rootEntries * 32 + 511) / 512;
    // The FATs and the root directory must be present in full, or the later indexing would run
    // past the vector.
    return area.size() >= uint64_t{l.dataStart} * 512;
}

uint16_t FatEntry(const std::vector<uint8_t>& area, const Fat16Layout& l, uint32_t cluster) {
    return GetLe16(&area[l.fatStart * 512 + cluster * 2]);
}

void SetFatEntry(std::vector<uint8_t>& area, const Fat16Layout& l, uint32_t cluster,
                 uint16_t value) {
    // All FAT copies get the same value, so they stay identical.
    for (uint32_t f = 0; f < l.numFats; ++f)
        PutLe16(&area[(l.fatStart + f * l.fatSectors) * 512 + cluster * 2], value);
}

// The first run of free clusters of that length below the cluster limit.
bool FindFreeRun(const std::vector<uint8_t>& area, const Fat16Layout& l, uint32_t count,
                 uint32_t clusterLimit, uint32_t& first) {
    // Cluster numbers start at 2. If 2 is used and 3 to 5 are free, a count of 3 is reached at c =
    // 5 and first becomes 5 + 1 - 3 = 3. A count of 0 succeeds and leaves first as it was.
    uint32_t run = 0;
    for (uint32_t c = 2; c < clusterLimit && count; ++c) {
        run = FatEntry(area, l, c) == 0 ? run + 1 : 0;
        if (run == count) {
            first = c + 1 - count;
            return true;
        }
    }
    return count == 0;
}

bool IsShortNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("$%'-_@~`!(){}^#&", c) != nullptr;
}

// Upper-cased, unusable characters as '_'.
std::string ShortNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '.') continue;
        const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        out += IsShortNameChar(u) ? u : '_';
    }
    return out;
}

using ShortName = std::array<uint8_t, 11>;

ShortName MakeShortName(const std::string& base, const std::string& ext) {
    ShortName n;
    // Both fields are padded with spaces, and longer parts are cut to 8 and 3 characters.
    n.fill(' ');
    std::memcpy(n.data(), base.data(), std::min<size_t>(base.size(), 8));
    std::memcpy(n.data() + 8, ext.data(), std::min<size_t>(ext.size(), 3));
    return n;
}

bool NameTaken(const std::vector<uint8_t>& area, const Fat16Layout& l, const ShortName& n) {
    for (uint32_t i = 0; i < l.rootEntries; ++i) {
        const uint8_t* e = &area[l.rootStart * 512 + i * kEntrySize];
        // A zero first byte ends the directory. Deleted entries (0xE5) and long-name pieces are
        // passed over, as their first 11 bytes are no name in use.
        if (e[0] == 0) break;
        if (e[0] != 0xE5 && e[11] != kAttrLongName && std::memcmp(e, n.data(), 11) == 0)
            return true;
    }
    return false;
}

// The 8.3 alias; needsLongName when the name does not stand as it is.
bool ChooseShortName(const std::vector<uint8_t>& area, const Fat16Layout& l,
                     const std::string& name, ShortName& out, bool& needsLongName) {
    const size_t dot = name.find_last_of('.');
    const bool hasExt = dot != std::string::npos && dot > 0;
    const std::string base = ShortNamePart(hasExt ? name.substr(0, dot) : name);
    const std::string ext = hasExt ? ShortNamePart(name.substr(dot + 1)) : std::string();
    if (base.empty()) return false;
    // Put together again and compared with the input, so any dropped, replaced or upper-cased
    // character calls for a long name: "My file.txt" gives "MYFILE.TXT", which differs.
    const std::string plain = hasExt ? base + "." + ext : base;
    needsLongName = plain != name || base.size() > 8 || ext.size() > 3;
    if (!needsLongName) {
        out = MakeShortName(base, ext);
        // A plain name already in the root fails here; it gets no numbered alias.
        return !NameTaken(area, l, out);
    }
    for (int k = 1; k < 100; ++k) {
        const std::string tail = "~" + std::to_string(k);
        // The base is shortened to make room for the tail: "RECORDING" becomes "RECORD~1", and
        // from k = 10 "RECOR~10". After 99 taken aliases the search gives up.
        out = MakeShortName(base.substr(0, 8 - tail.size()) + tail, ext);
        if (!NameTaken(area, l, out)) return true;
    }
    return false;
}

uint8_t ShortNameChecksum(const ShortName& n) {
    uint8_t sum = 0;
    // Rotates the sum right by one bit, then adds the next byte. Each long-name entry carries the
    // result, which ties it to its short entry.
    for (uint8_t c : n) sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + c);
    return sum;
}

// Long-name entries, last piece first, as they precede the short entry.
std::vector<std::array<uint8_t, kEntrySize>> LongNameEntries(const std::u16string& name,
                                                             uint8_t checksum) {
    // Byte positions of the 13 UTF-16 units; the gaps hold the attribute, type, checksum and
    // cluster fields.
    static constexpr int kCharOffsets[kLfnChars] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    const size_t pieces = (name.size() + kLfnChars - 1) / kLfnChars;
    std::vector<std::array<uint8_t, kEntrySize>> entries;
    for (size_t p = pieces; p-- > 0;) {
        std::array<uint8_t, kEntrySize> e{};
        // Pieces are numbered from 1, and 0x40 marks the last one, which is stored first. A
        // 20-character name gives 0x42, then 0x01.
        e[0] = static_cast<uint8_t>((p + 1) | (p + 1 == pieces ? 0x40 : 0));
        e[11] = kAttrLongName;
        e[13] = checksum;
        for (size_t k = 0; k < kLfnChars; ++k) {
            const size_t i = p * kLfnChars + k;
            // One zero ends the name and 0xFFFF fills the rest. For 20 characters the second piece
            // holds 7 characters, the zero and 5 fillers; a name of exactly 13 needs neither.
            const uint16_t c = i < name.size() ? name[i] : (i == name.size() ? 0 : 0xFFFF);
            PutLe16(&e[kCharOffsets[k]], c);
        }
        entries.push_back(e);
    }
    return entries;
}

// The first run of `count` free root entries (before the first end marker
// or over deleted ones).
bool FindFreeEntries(const std::vector<uint8_t>& area, const Fat16Layout& l, size_t count,
                     uint32_t& first) {
    uint32_t run = 0;
    for (uint32_t i = 0; i < l.rootEntries; ++i) {
        const uint8_t b = area[l.rootStart * 512 + i * kEntrySize];
        // A used entry resets the run, because the long-name pieces must stand directly before
        // their short entry.
        run = (b == 0 || b == 0xE5) ? run + 1 : 0;
        if (run == count) {
            first = i + 1 - static_cast<uint32_t>(count);
            return true;
        }
    }
    return false;
}

}  // namespace

FatDateTime ToFatDateTime(int year, int month, int day, int hour, int minute, int second) {
    FatDateTime t;
    // The year has 7 bits counted from 1980; outside that range the default stamp is returned.
    if (year < 1980 || year > 2107) return t;
    // 2024-05-17 gives 44 << 9 | 5 << 5 | 17 = 0x58B1. Month and day are not checked here, so the
    // caller must pass valid ones.
    t.date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Seconds are kept in steps of two: 13:45:30 gives 0x6DAF.
    t.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return t;
}

bool AddFat16RootFile(std::vector<uint8_t>& area, const std::string& name, uint64_t size,
                      uint64_t roomEnd, FatDateTime stamp, Fat16Placement& placement) {
    Fat16Layout l;
    if (!ReadLayout(area, l) || size > 0xFFFFFFFFu) return false;
    const uint64_t clusterBytes = uint64_t{l.sectorsPerCluster} * 512;
    const uint64_t dataBytes = uint64_t{l.dataStart} * 512;
    // Clusters must be addressable by the FAT, inside the volume and the room.
    uint64_t limit = uint64_t{l.fatSectors} * 256;
    // The limit is the first cluster number not allowed. 30 FAT sectors of 256 entries give 7680;
    // 245760 total sectors with data at 96 and 32 per cluster give 245664 / 32 + 2 = 7679, so the
    // volume decides. The 2 is there because numbering starts at 2.
    if (l.totalSectors > l.dataStart)
        limit = std::min(limit, (l.totalSectors - l.dataStart) / l.sectorsPerCluster + 2);
    // FAT16 reserves the top values for bad-cluster and end marks, so they cannot be cluster
    // numbers.
    limit = std::min<uint64_t>(limit, 0xFFF0);
    // Checked before the subtraction below, which is unsigned and would wrap.
    if (roomEnd < dataBytes) return false;
    limit = std::min(limit, (roomEnd - dataBytes) / clusterBytes + 2);
    const uint32_t count = static_cast<uint32_t>((size + clusterBytes - 1) / clusterBytes);
    uint32_t first = 0;
    if (!FindFreeRun(area, l, count, static_cast<uint32_t>(limit), first)) return false;

    ShortName shortName;
    bool needsLongName = false;
    if (!ChooseShortName(area, l, name, shortName, needsLongName)) return false;
    const std::u16string longName = platform::Utf8ToUtf16(name);
    if (longName.size() > 255) return false;
    auto entries = needsLongName ? LongNameEntries(longName, ShortNameChecksum(shortName))
                                 : std::vector<std::array<uint8_t, kEntrySize>>{};
    std::array<uint8_t, kEntrySize> entry{};
    std::memcpy(entry.data(), shortName.data(), 11);
    entry[11] = kAttrArchive;
    // Creation and last-write time; the dates below also include last access.
    for (int offset : {14, 22}) PutLe16(&entry[offset], stamp.time);
    for (int offset : {16, 18, 24}) PutLe16(&entry[offset], stamp.date);
    // An empty file owns no cluster, and FAT records that as first cluster 0.
    PutLe16(&entry[26], static_cast<uint16_t>(count ? first : 0));
    PutLe32(&entry[28], static_cast<uint32_t>(size));
    entries.push_back(entry);

    uint32_t slot = 0;
    if (!FindFreeEntries(area, l, entries.size(), slot)) return false;
    // Nothing can fail from here on, so the area may now be changed.
    for (size_t i = 0; i < entries.size(); ++i)
        std::memcpy(&area[l.rootStart * 512 + (slot + i) * kEntrySize], entries[i].data(),
                    kEntrySize);
    // Chains the run: with first 5 and count 3, entry 5 holds 6, entry 6 holds 7 and entry 7 holds
    // the end mark 0xFFFF.
    for (uint32_t k = 0; k < count; ++k)
        SetFatEntry(area, l, first + k, k + 1 == count ? 0xFFFF : static_cast<uint16_t>(first + k + 1));

    placement.firstCluster = count ? first : 0;
    placement.clusterCount = count;
    // Cluster 2 lies at the start of the data. With data at sector 96 and 32 sectors per cluster,
    // cluster 5 is at 49152 + 3 x 16384 = 98304.
    placement.dataOffset = dataBytes + uint64_t{count ? first - 2 : 0} * clusterBytes;
    return true;
}
