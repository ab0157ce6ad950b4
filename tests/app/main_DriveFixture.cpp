/*
 * Has the simulator make one drive recording on first request and hands out the same object
 * afterwards, or null if there is none. The files stay in a build folder shared by test programs,
 * where the manifest's presence marks a finished set.
 */
#include "main_DriveFixture.h"

#include <memory>
#include <string>

#include <unistd.h>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace maintest {

const DriveFixture* DriveRecording() {
    // Initialized once per process, so a null result is kept too and the simulator is not tried
    // again.
    static const std::unique_ptr<DriveFixture> made = [] {
        std::unique_ptr<DriveFixture> f;
        if (!testsupport::HaveProgram("ffmpeg")) return f;
        const fs::path folder = testsupport::BinaryRoot() / "tests/app/drive-fixtures";
        const fs::path json = folder / "drive.avi.json";
        std::error_code ec;
        if (!fs::exists(json, ec)) {
            // Made aside and moved into place whole: another test program may be first.
            const fs::path temp = folder.string() + "." + std::to_string(getpid());
            fs::create_directories(temp, ec);
            const auto r = testsupport::Run({testsupport::RecorderSim().string(), "recording",
                                             (temp / "drive.avi").string(), "--form", "pc", "--drive", "25.05,121.5,90",
                                             "--seconds", "4", "--size", "320x240", "--manifest",
                                             (temp / "drive.avi.json").string()});
            // If another program filled the folder first, the rename fails into ec, the private
            // copy is removed and the check below accepts the other set.
            if (r.exitCode == 0) fs::rename(temp, folder, ec);
            fs::remove_all(temp, ec);
        }
        if (!fs::exists(json, ec)) return f;
        f = std::make_unique<DriveFixture>();
        f->avi = folder / "drive.avi";
        f->manifest = testsupport::Json::Load(json);
        return f;
    }();
    return made.get();
}

}  // namespace maintest
