// xhtool's usage texts: asked for on standard output, or on standard error
// when the arguments are missing.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

std::string Xhtool() { return (testsupport::BinaryRoot() / "tools" / "xhtool" / "xhtool").string(); }

// Standard output alone, or standard error alone.
testsupport::CommandResult RunTo(bool errors, std::vector<std::string> args) {
    // The shell takes the tool's path as $0 and the arguments as "$@", so each argument reaches
    // xhtool as it was given, even an empty one or one with spaces. The order of the redirections
    // matters: 2>&1 first points standard error at the captured output, and only then is standard
    // output thrown away. The other way round, both would be lost.
    args.insert(args.begin(), {"sh", "-c", errors ? "\"$0\" \"$@\" 2>&1 >/dev/null" : "\"$0\" \"$@\" 2>/dev/null",
                               Xhtool()});
    return testsupport::Run(args);
}

// Searching backwards from position 0 can match only at the start, so the rest of a long text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

TEST(XhtoolUsage, MissingArgumentsPrintTheCommandsUsage) {
    const char* commands[] = {"format", "restore",  "settings", "timezone", "set-password", "check-password",
                              "firmware", "speedtest", "list", "chunks", "sidedata", "adpcm", "snapshot",
                              "write-avi"};
    for (const char* command : commands) {
        // The tool runs once for each stream, so a usage text printed to the wrong stream fails
        // both checks. The shell passes on the tool's exit code.
        const testsupport::CommandResult err = RunTo(true, {command});
        EXPECT_EQ(err.exitCode, 2) << command;
        EXPECT_TRUE(StartsWith(err.output, std::string("usage: xhtool ") + command + " ")) << command << ": "
                                                                                            << err.output;
        EXPECT_EQ(RunTo(false, {command}).output, "") << command;
    }
    // Too many arguments are as wrong as too few.
    EXPECT_TRUE(StartsWith(RunTo(true, {"timezone", "a", "1", "2"}).output, "usage: xhtool timezone "));
}

TEST(XhtoolUsage, HelpGoesToStandardOutput) {
    for (const char* help : {"--help", "-h", "help"}) {
        const testsupport::CommandResult out = RunTo(false, {help});
        EXPECT_EQ(out.exitCode, 0) << help;
        EXPECT_TRUE(StartsWith(out.output, "usage: xhtool COMMAND")) << help << ": " << out.output;
        // The newlines on both sides make this match a whole line of the command list, not a
        // mention inside another line.
        EXPECT_NE(out.output.find("\n  format IMAGE_OR_DEVICE\n"), std::string::npos) << help;
        EXPECT_NE(out.output.find("\n  list DEVICE_OR_IMAGE\n"), std::string::npos) << help;
        EXPECT_EQ(RunTo(true, {help}).output, "") << help;
    }
    // No command at all prints the same opening line as the help, but on standard error and with
    // exit code 2.
    const testsupport::CommandResult none = RunTo(true, {});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(StartsWith(none.output, "usage: xhtool COMMAND")) << none.output;
}

TEST(XhtoolUsage, CommandHelpPrintsThatCommandsUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string want;
    };
    const Case cases[] = {
        {{"timezone", "--help"}, "usage: xhtool timezone IMAGE_OR_DEVICE HOURS\n"},
        {{"format", "-h"}, "usage: xhtool format IMAGE_OR_DEVICE\n"},
        {{"help", "speedtest"}, "usage: xhtool speedtest IMAGE_OR_DEVICE\n"},
    };
    for (const Case& c : cases) {
        const testsupport::CommandResult out = RunTo(false, c.args);
        EXPECT_EQ(out.exitCode, 0) << c.args[0];
        EXPECT_TRUE(StartsWith(out.output, c.want)) << c.args[0] << ": " << out.output;
        // Exactly two lines rule out the full command list, which the prefix check alone would not
        // notice.
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 2) << out.output;  // usage and summary
    }
    // An unknown command wins over the help option: the exit code is 2 and the message goes to
    // standard error.
    const testsupport::CommandResult unknown = RunTo(true, {"frobnicate", "--help"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(StartsWith(unknown.output, "xhtool: unknown command 'frobnicate'\n")) << unknown.output;
}

// The slot is checked before the card or the firmware file is touched.
TEST(XhtoolUsage, FirmwareSlotMustBeAKnownSlot) {
    // Near misses of the known slots: 4294967416 is 2^32 + 120 and would become 120 if cut to 32
    // bits, and 0120 has the right value but not the right spelling.
    for (const char* slot : {"abc", "", "-1", "7", "121", "0120", "4294967416", "120x", " 120", "1e2"}) {
        const testsupport::CommandResult err = RunTo(true, {"firmware", "/nonexistent/card.img", "/nonexistent/fw.bin", slot});
        EXPECT_EQ(err.exitCode, 2) << slot;
        // The whole output is compared, so a further complaint about the missing card or firmware
        // file would fail here.
        EXPECT_EQ(err.output, std::string("xhtool: firmware slot '") + slot + "' is not one of 0, 120 or 125\n")
            << slot;
    }
    // A known slot passes on to the firmware file, which does not exist here.
    for (const char* slot : {"0", "120", "125"}) {
        const testsupport::CommandResult err = RunTo(true, {"firmware", "/nonexistent/card.img", "/nonexistent/fw.bin", slot});
        // The exit code is 2 for a refused slot too, so only the message below tells the two
        // refusals apart.
        EXPECT_EQ(err.exitCode, 2) << slot;
        EXPECT_TRUE(StartsWith(err.output, "xhtool: cannot use firmware file")) << slot << ": " << err.output;
    }
}

}  // namespace
