// The process-wide trace log: started afresh by the first controller, and
// only when the user asked for traces. Each case runs in a new process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "media/engine/XHCtrl.h"
#include "platform/base/Trace.h"
#include "support/TestSupport.h"

namespace {

XH_TRACE_ROUTINE(TraceTest, "test")

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void RunControllers(const std::filesystem::path& state, bool traced) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (traced)
        setenv("XH_TRACE", "1", 1);
    else
        unsetenv("XH_TRACE");
    {
        XHCtrl first;
        TraceTest("after the first controller\n");
    }
    XHCtrl second;
    TraceTest("after the second controller\n");
    std::exit(0);
}

// The child process runs the test body again with its own TempDir, so the
// folder is handed down through the environment.
class TraceLog : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* inherited = std::getenv(kDirVariable);
        if (inherited) {
            folder = inherited;
        } else {
            folder = dir.path();
            setenv(kDirVariable, folder.c_str(), 1);
        }
    }
    void TearDown() override { unsetenv(kDirVariable); }

    static constexpr const char* kDirVariable = "XH_TRACE_TEST_FOLDER";
    testsupport::TempDir dir;
    std::filesystem::path folder;
};

TEST_F(TraceLog, FirstControllerEmptiesTheLogWhenTracing) {
    const std::filesystem::path log = folder / "xhplay" / "debug.txt";
    std::filesystem::create_directories(log.parent_path());
    std::ofstream(log) << "an older run\n";
    EXPECT_EXIT(RunControllers(folder, true), ::testing::ExitedWithCode(0), "");
    const std::string text = Contents(log);
    EXPECT_EQ(text.find("an older run"), std::string::npos);
    EXPECT_NE(text.find("after the first controller"), std::string::npos);
    EXPECT_NE(text.find("after the second controller"), std::string::npos) << "the second one keeps it open";
}

TEST_F(TraceLog, NoLogWithoutTracing) {
    EXPECT_EXIT(RunControllers(folder, false), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "xhplay" / "debug.txt"));
}

}  // namespace
