/*
 * Runs the recorder simulator to make an open and a password-protected card image, and swaps the
 * process's drive table for whatever a test lists. The table is process-wide, so the destructor
 * empties it to keep one test's drives out of the next. The player logs each call and passes
 * password checks on to the card code.
 */
#include "source_SourceCards.h"

#include <algorithm>

#include "platform/storage/DriveTable.h"

namespace sourcetest {

namespace {

constexpr const char* kCardBytes = "3221225472";   // above the 2 GiB the card code refuses
constexpr const char* kPasswordDigest = "81aaec388138a8a2b5d0e79943c660c6";   // MD5 of "1234"

bool MakeCard(const std::filesystem::path& image, const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {testsupport::RecorderSim().string(), "card", image.string(), "--size", kCardBytes};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return testsupport::Run(argv).exitCode == 0;
}

}  // namespace

SourceCards::SourceCards() {
    openCard = m_dir / "open.img";
    lockedCard = m_dir / "locked.img";
    // The && skips the locked image once the open one fails. Tests assert made first, because it
    // is true only when both simulator runs exit with 0.
    made = MakeCard(openCard, {}) && MakeCard(lockedCard, {"--password-md5", kPasswordDigest});
}

SourceCards::~SourceCards() { platform::UseDrives({}); }

void SourceCards::Use(const std::vector<platform::DriveEntry>& drives) const { platform::UseDrives(drives); }

bool RecordingPlayer::HasController(int slot) {
    return std::find(controllers.begin(), controllers.end(), slot) != controllers.end();
}

bool RecordingPlayer::CreateController(int slot) {
    if (!canCreate) return false;
    controllers.push_back(slot);
    return true;
}

bool RecordingPlayer::OpenSource(int slot, const std::string& source) {
    opened.push_back(std::to_string(slot) + ":" + source);
    return true;
}

int RecordingPlayer::CheckPassword(const std::string& driveText, const std::string& password) {
    checkedDrives.push_back(driveText);
    return m_disk.CheckPassword(driveText, password);
}

}  // namespace sourcetest
