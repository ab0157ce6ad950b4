// A hostile card: the reader's boot sectors, table, lock map and slots, the
// settings sector and the GPS log, from patches over a zero card image.
// Bytes 0-1: card size in MiB (at least 1); then patches of u32 offset,
// u16 length and that many bytes, each cut to the card.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "card/CDiskSystem.h"
#include "card/CardTableWalk.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "media/jobs/KmlGpsLogExport.h"
#include "support/SimFixtures.h"

namespace {

bool WriteImage(const std::string& path, const uint8_t* data, size_t size) {
    if (size < 2) return false;
    const uint64_t cardBytes = (uint64_t(data[0] | (data[1] << 8)) + 1) << 20;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, off_t(cardBytes)) == 0;
    for (size_t at = 2; ok && at + 6 <= size;) {
        const uint64_t offset = uint64_t(data[at]) | (uint64_t(data[at + 1]) << 8) | (uint64_t(data[at + 2]) << 16) |
                                (uint64_t(data[at + 3]) << 24);
        size_t n = size_t(data[at + 4] | (data[at + 5] << 8));
        at += 6;
        n = std::min(n, size - at);
        if (offset < cardBytes) {
            const size_t fit = size_t(std::min<uint64_t>(n, cardBytes - offset));
            ok = ::pwrite(fd, data + at, fit, off_t(offset)) == ssize_t(fit);
        }
        at += n;
    }
    return ::close(fd) == 0 && ok;
}

void ReadCard(QDiskSystem& disk) {
    const std::vector<DirFileEntry> entries = disk.GetFileEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        DirFileEntry record = entries[i];
        disk.GetTableRecord(i, record);
        (void)CheckCardRecord(entries[i], disk.TableAddress(), disk.CardBytes());
        QDiskFileIO file;
        if (disk.OpenFileEntry(RecordName(entries[i]), &file, 'r') != 0) continue;
        uint8_t header[36];
        file.Read(header, sizeof header);
        file.Close();
    }
    static const std::string kml = fuzz::TempPath("Gps_Log.kml");
    WriteGpsLogKml(disk, kml);
    std::remove(kml.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string image = fuzz::TempPath("card.img");
    if (!WriteImage(image, data, size)) return 0;
    const testsupport::SimCardDrive drive(image);
    // The reader's own instance: card files report their closing to it.
    if (disk_inst.Init('E') == 0) ReadCard(disk_inst);
    disk_inst.Close();
    CDiskSystem maintenance;
    maintenance.CheckPassword("E:\\", "1234");
    std::remove(image.c_str());
    return 0;
}
