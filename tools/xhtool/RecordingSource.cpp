/*
 * Opens a recording named by command arguments and exposes one codec object through two interface
 * pointers. For a card, Open selects the drive, initialises disk_inst, finds the list entry and
 * opens the codec by the entry's name. Decoder and SideData dereference those pointers, so they
 * may be called only after Open has returned true.
 */
#include "RecordingSource.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MaintDrive.h"
#include "card/QDiskSystem.h"
#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"

namespace xhtool {

RecordingSource::~RecordingSource() {
    // The codec is released while disk_inst is still open.
    m_codec.reset();
    if (m_card) disk_inst.Close();
}

static bool ParseIndex(const std::string& text, unsigned long& index) {
    char* end = nullptr;
    index = std::strtoul(text.c_str(), &end, 10);
    // The number must reach the end of the text: "12" passes, "12a" and an empty text do not.
    return !text.empty() && *end == '\0';
}

bool RecordingSource::Open(const Args& args, size_t first, bool fullParse, size_t& used) {
    if (first >= args.size()) return false;
    const std::string& target = args[first];
    unsigned long index = 0;
    std::error_code ec;
    // An existing file whose name is a number, such as "7", does not count as an index; the target
    // is then opened as a PC file.
    bool card = first + 1 < args.size() && ParseIndex(args[first + 1], index) &&
                !std::filesystem::is_regular_file(args[first + 1], ec);
    if (!card) {
        auto codec = std::make_shared<XHAVICodec>();
        m_codec = codec;
        m_decoder = codec.get();
        m_sideData = codec.get();
        used = 1;
        if (codec->Open(target, fullParse) != 0) {
            std::fprintf(stderr, "xhtool: %s is not a readable AVI file\n", target.c_str());
            return false;
        }
        return true;
    }
    used = 2;
    std::string driveText;
    if (!UseMaintenanceTarget(target, driveText)) return false;
    int code = disk_inst.Init(driveText[0]);
    if (code != 0) {
        std::fprintf(stderr, "xhtool: the card does not open (%d)\n", code);
        return false;
    }
    // Set as soon as Init succeeds, so the destructor closes the card even if a later step fails.
    m_card = true;
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    const DirFileEntry* entry = nullptr;
    for (const DirFileEntry& e : entries)
        if (e.ListIndex() == index) entry = &e;
    if (!entry) {
        std::fprintf(stderr, "xhtool: the card lists no recording %lu\n", index);
        return false;
    }
    auto codec = std::make_shared<XHCardAVICodec>();
    m_codec = codec;
    m_decoder = codec.get();
    m_sideData = codec.get();
    // Takes exactly 8 bytes, without relying on a terminator.
    std::string name(entry->name, 8);
    if (codec->Open(name, fullParse) != 0) {
        std::fprintf(stderr, "xhtool: recording %lu (%s) does not open\n", index, name.c_str());
        return false;
    }
    return true;
}

}  // namespace xhtool
