#pragma once
// A PC recording of a car driving east from 25.05 N, 121.5 E (four seconds,
// 320 x 240, GPS and G-sensor data), made once by the recorder simulator
// under the build folder.

#include <filesystem>

#include "support/Json.h"

namespace maintest {

struct DriveFixture {
    std::filesystem::path avi;
    testsupport::Json manifest;
};
// Null when the simulator or ffmpeg cannot make it.
const DriveFixture* DriveRecording();

}  // namespace maintest
