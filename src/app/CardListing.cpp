/*
 * Prints a card's table of recordings to stdout, or the reason it did not open to stderr.
 * ListCardRecordings opens the drive through the shared disk_inst, takes the entries and passes
 * each to PrintRecording, which checks the entry and then reads its header for start, length and
 * size. The card is closed after the last line, since the loop still asks disk_inst for the table
 * address and card size.
 */
#include "app/CardListing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CardOpenText.h"
#include "card/CardTableWalk.h"
#include "card/QDiskSystem.h"
#include "media/avi/XHAviHeader.h"
#include "media/avi/XHCardAVICodec.h"
#include "platform/storage/DriveQuery.h"

namespace {

// The recording header of a listed entry, read header-only through a card
// file; false when the slot holds no recording the player would list.
bool ReadRecordingHeader(const DirFileEntry& entry, XHAviHeader& header) {
    XHCardAVICodec codec;
    if (codec.Open(std::string(entry.name, sizeof entry.name), false) != 0) return false;
    uint32_t size = 0;
    uint8_t* bytes = codec.ReadHeader(&size);
    // The header is copied byte for byte, so any other size is refused.
    bool ok = bytes && size == sizeof header;
    if (ok) std::memcpy(&header, bytes, sizeof header);
    // Reached on success and on a wrong size alike, so the buffer is given back either way.
    codec.FreeData(bytes);
    return ok;
}

// The name may fill all n bytes without a terminator, so both limits are needed. Spaces and bytes
// outside printable ASCII show as '?', as in "AB?1" for "AB 1".
std::string Trimmed(const char* bytes, size_t n) {
    std::string text;
    for (size_t i = 0; i < n && bytes[i] != '\0'; ++i)
        text += (bytes[i] > ' ' && bytes[i] < 0x7F) ? bytes[i] : '?';
    return text.empty() ? "-" : text;
}

// A slot that was formatted but never recorded has a zero start.
std::string StartText(const uint8_t (&t)[6]) {
    // Bytes are year since 2000, month, day, hour, minute, second: 24, 3, 5, 9, 7, 2 gives
    // "2024-03-05 09:07:02".
    if (t[1] < 1 || t[1] > 12 || t[2] < 1) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 2000u + t[0], unsigned{t[1]}, unsigned{t[2]},
                  unsigned{t[3]}, unsigned{t[4]}, unsigned{t[5]});
    return text;
}

void PrintRecording(const DirFileEntry& entry, uint64_t tableAddress, uint64_t cardBytes) {
    std::string start = "-", length = "-", size = "-", state;
    auto addState = [&state](const char* word) { state += (state.empty() ? "" : ", ") + std::string(word); };
    if (entry.IsLocked()) addState("locked");
    XHAviHeader h{};
    // The entry is checked first, so one with a problem is reported without its header being read.
    if (CardRecordProblem problem = CheckCardRecord(entry, tableAddress, cardBytes);
        problem != CardRecordProblem::None) {
        addState(CardRecordProblemText(problem));
    } else if (!ReadRecordingHeader(entry, h)) {
        addState("no recording in this slot");
    } else {
        start = StartText(h.startTime);
        // A damaged recording still shows its start, while length and size stay "-".
        if (h.emptyFlag) {
            addState("damaged");
        } else {
            // Integer division drops the part second: 1499 frames at 25 per second print as 59 s.
            if (h.framesPerSecond != 0) length = std::to_string(h.frameCount / h.framesPerSecond) + " s";
            size = std::to_string(h.sizeMiB) + " MiB";
        }
    }
    std::printf("  %5u  %-8s  %-19s  %6s  %8s  %s\n", entry.ListIndex(), Trimmed(entry.name, 8).c_str(),
                start.c_str(), length.c_str(), size.c_str(), state.empty() ? "ok" : state.c_str());
}

}  // namespace

int ListCardRecordings(const platform::DriveEntry& drive) {
    std::printf("Opening card drive %c: (%s)\n", drive.letter, drive.cardPath.c_str());
    int code = disk_inst.Init(drive.letter);
    if (code != 0) {
        platform::StorageError error = disk_inst.LastDeviceError();
        // For -1 the error is taken from a new query of the drive instead of the card reader.
        if (code == -1) {
            platform::DriveQueryResult query;
            platform::QueryDrive(drive.letter, query);
            error = query.error;
        }
        // Flushed so that the opening line comes before the error when both streams share a
        // terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "The card could not be opened: %s\n",
                     CardOpenErrorText(code, error, drive.cardPath).c_str());
        return 1;
    }
    const std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    std::printf("A recorder card of %.1f GiB with %zu recordings in its table.\n",
                double(disk_inst.CardBytes()) / (1u << 30), entries.size());
    if (!entries.empty()) std::printf("  index  name      start                length      size  state\n");
    for (const DirFileEntry& entry : entries) PrintRecording(entry, disk_inst.TableAddress(), disk_inst.CardBytes());
    disk_inst.Close();
    return 0;
}
