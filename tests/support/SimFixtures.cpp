/*
 * Runs the recorder simulator as a child process and loads the JSON manifest it leaves beside its
 * output, turning a non-zero exit into an exception.
 */
#include "support/SimFixtures.h"

#include <stdexcept>


namespace testsupport {

namespace {

Json RunSim(const char* command, const std::filesystem::path& out, const std::vector<std::string>& args) {
    // The suffix is appended, not substituted: a.avi gives a.avi.json.
    std::filesystem::path manifest = out.string() + ".json";
    std::vector<std::string> argv{RecorderSim().string(), command, out.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--manifest");
    argv.push_back(manifest.string());
    CommandResult result = Run(argv);
    // A simulator that could not be executed also ends here, since Run then reports 127.
    if (result.exitCode != 0) throw std::runtime_error("recorder-sim failed: " + result.output);
    return Json::Load(manifest);
}

}  // namespace

SimRecording MakeSimRecording(const TempDir& dir, const std::string& name, const std::vector<std::string>& args) {
    SimRecording r{dir / name, {}};
    r.manifest = RunSim("recording", r.file, args);
    return r;
}

Json MakeSimCard(const TempDir& dir, const std::string& name, const std::vector<std::string>& args) {
    return RunSim("card", dir / name, args);
}

}  // namespace testsupport
