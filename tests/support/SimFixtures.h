#pragma once
// Recordings and card images made by the recorder simulator, with the
// simulator's manifest of what it wrote, and a card image opened through
// the drive table as the program's card reader sees it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/DriveTable.h"
#include "support/ImageDrive.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace testsupport {

struct SimRecording {
    std::filesystem::path file;
    Json manifest;
};

// `recorder-sim recording DIR/NAME ARGS... --manifest DIR/NAME.json`;
// throws std::runtime_error when the simulator fails.
SimRecording MakeSimRecording(const TempDir& dir, const std::string& name, const std::vector<std::string>& args);

// `recorder-sim card DIR/NAME ARGS... --manifest DIR/NAME.json`; the
// manifest, or throws.
Json MakeSimCard(const TempDir& dir, const std::string& name, const std::vector<std::string>& args);

// Lists the image as drive 'E' (number 0) for as long as the object lives.
// Inline, so that only tests linking the storage layer pull it in.
class SimCardDrive {
public:
    explicit SimCardDrive(const std::filesystem::path& image) {
        platform::UseDrives({ImageDrive('E', 0, image)});
    }
    ~SimCardDrive() { platform::UseDrives({}); }
    SimCardDrive(const SimCardDrive&) = delete;
    SimCardDrive& operator=(const SimCardDrive&) = delete;
};

}  // namespace testsupport
