#pragma once
// Card drives for the source dialog's tests: sparse recorder card images in
// a private folder, listed as the process's drive table.

#include <filesystem>
#include <string>
#include <vector>

#include "app/SourceCardAccess.h"
#include "platform/storage/DriveEntry.h"
#include "support/ImageDrive.h"
#include "support/TestSupport.h"

namespace sourcetest {

// The password of the protected card and its digest as the card stores it.
inline constexpr const char* kCardPassword = "1234";

class SourceCards {
public:
    SourceCards();
    ~SourceCards();
    // Card images: one without a password, one with kCardPassword.
    std::filesystem::path openCard, lockedCard;
    bool made = false;
    // Lists exactly these drives (testsupport::ImageDrive).
    void Use(const std::vector<platform::DriveEntry>& drives) const;

private:
    testsupport::TempDir m_dir;
};

// The player's side as the dialog sees it: every call is recorded; the
// password test asks the card itself.
class RecordingPlayer : public SourceCardAccess {
public:
    bool HasController(int slot) override;
    bool CreateController(int slot) override;
    bool OpenSource(int slot, const std::string& source) override;
    void StopJob(int slot) override { stoppedSlots.push_back(slot); }
    int CheckPassword(const std::string& driveText, const std::string& password) override;

    bool canCreate = true;
    std::vector<int> controllers;
    std::vector<int> stoppedSlots;
    std::vector<std::string> opened;   // "slot:source"
    std::vector<std::string> checkedDrives;

private:
    SourceDiskAccess m_disk;
};

}  // namespace sourcetest
