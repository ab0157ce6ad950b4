/*
 * Sends messages through a routine made by the trace macro and compares the log file byte for
 * byte, then checks the formatter and the XDG folder lookup. The log is state of the whole
 * process: a test enables it, traces, disables it, and only then reads the file. Environment
 * variables are pointed at a temporary folder first, because the paths are derived from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Trace.h"
#include "platform/base/UserFolders.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

XH_TRACE_ROUTINE(TraceHere, "TraceTest")

using testsupport::ScopedEnv;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    const auto bytes = testsupport::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Trace, WritesToTheLogUnderTheStateFolder) {
    testsupport::TempDir dir;
    ScopedEnv state("XDG_STATE_HOME", dir.path().string());
    const auto log = dir / "xhplay" / "debug.txt";
    EXPECT_EQ(platform::DefaultTraceLogPath(), log.string());
    // Nothing here makes the xhplay folder, so enabling the log has to create it.
    ASSERT_TRUE(platform::EnableTraceLog());
    TraceHere("open %s = %d\n", "card", -2);
    TraceHere("no newline");
    const std::string longText(5000, 'x');
    TraceHere("%s|", longText.c_str());
    platform::DisableTraceLog();
    // A newline is added only where the text lacks one, so the first message is not followed by a
    // blank line.
    EXPECT_EQ(Slurp(log), "[TraceTest] open card = -2\n[TraceTest] no newline\n[TraceTest] " + longText + "|\n");
}

TEST(Trace, NothingIsWrittenWhenDisabled) {
    testsupport::TempDir dir;
    const auto log = dir / "trace.txt";
    ASSERT_TRUE(platform::EnableTraceLog(log.string()));
    TraceHere("kept\n");
    platform::DisableTraceLog();
    TraceHere("dropped\n");
    EXPECT_EQ(Slurp(log), "[TraceTest] kept\n");
    ASSERT_TRUE(platform::EnableTraceLog(log.string()));  // enabling again empties the log
    platform::DisableTraceLog();
    EXPECT_EQ(Slurp(log), "");
}

TEST(Trace, FormatHasNoLengthLimit) {
    struct Case { size_t length; };
    for (Case c : {Case{0}, Case{511}, Case{512}, Case{100000}}) {
        const std::string text(c.length, 'a');
        EXPECT_EQ(platform::Format("<%s>", text.c_str()), "<" + text + ">") << c.length;
    }
}

TEST(UserFolders, FollowTheXdgRules) {
    testsupport::TempDir dir;
    // Gives the fallbacks a known base: without a usable XDG value the folders are .config and
    // .local/state under HOME.
    ScopedEnv home("HOME", dir.path().string());
    struct Case { const char* value; std::filesystem::path config; };
    const Case cases[] = {
        {"/x/conf", "/x/conf/xhplay"},
        {"relative/conf", dir.path() / ".config/xhplay"},  // relative paths are ignored
        {"", dir.path() / ".config/xhplay"},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(platform::UserConfigFolder(), c.config) << c.value;
    }
    ScopedEnv state("XDG_STATE_HOME", "");
    EXPECT_EQ(platform::UserStateFolder(), dir.path() / ".local/state/xhplay");
}
