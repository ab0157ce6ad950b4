/*
 * Provides what the card tests share: a drive entry that points at an image file, a ready
 * formatted card to copy, and raw byte access that goes past the code under test.
 */
#include "MaintCard.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "card/FormatImage.h"
#include "platform/storage/DriveTable.h"
#include "support/FsckCheck.h"
#include "support/ImageDiff.h"

namespace maint {

// Replaces the whole drive table; card and volume are the same file here.
CardDrive::CardDrive(const std::filesystem::path& image) {
    platform::DriveEntry e;
    e.letter = 'E';
    e.number = 5;
    e.cardPath = e.volumePath = image.string();
    e.image = true;
    platform::UseDrives({e});
}

// Empties the table rather than restoring the former one, so drives must not be nested.
CardDrive::~CardDrive() { platform::UseDrives({}); }

// Formats once per process and copies from then on. The first call also empties the drive table,
// so make a CardDrive after it. If formatting failed, this and later calls leave path untouched.
void CopyFormattedCard(const std::filesystem::path& path) {
    static std::unique_ptr<testsupport::TempDir> dir;
    static std::filesystem::path formatted;
    if (!dir) {
        dir = std::make_unique<testsupport::TempDir>();
        formatted = *dir / "formatted.img";
        testsupport::MakeSparseImage(formatted, kCard8G);
        CardDrive drive(formatted);
        TestDiskSystem disk;
        const auto image = BuildFormatImage();
        int error = 99;
        if (disk.FormatXH(kDriveText, image.data(), image.size(), nullptr, nullptr, &error) != 1)
            formatted.clear();
    }
    if (!formatted.empty()) testsupport::CopyRegionSparse(formatted, 0, kCard8G, path);
}

// Bytes that can't be read stay zero.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& image, uint64_t offset, size_t n) {
    std::vector<uint8_t> bytes(n, 0);
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::pread(fd, bytes.data(), n, static_cast<off_t>(offset));
        ::close(fd);
    }
    return bytes;
}

// A missing image is not created.
void WriteBytes(const std::filesystem::path& image, uint64_t offset, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(image.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    ::close(fd);
}

}  // namespace maint
