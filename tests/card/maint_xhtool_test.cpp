#include <gtest/gtest.h>

#include "MaintCard.h"
#include "support/ImageDiff.h"

namespace {

std::filesystem::path Xhtool() { return testsupport::BinaryRoot() / "tools/xhtool/xhtool"; }

// The subcommands print the operations' result codes on one plain line.
TEST(XhtoolMaintenanceTest, SubcommandsPrintResultCodes) {
    if (!std::filesystem::exists(Xhtool())) GTEST_SKIP() << "xhtool not built";
    testsupport::TempDir dir;
    const auto image = (dir / "card.img").string();
    testsupport::MakeSparseImage(image, maint::kCard8G);
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), Xhtool().string());
        return testsupport::Run(args);
    };
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        std::string output;
    };
    const std::vector<Step> steps = {
        {{"timezone", image, "2"}, 1, "result -1\n"},  // not formatted yet
        {{"format", image}, 0, "result 1 error 0 files 62\n"},
        {{"settings", image, "0", "1", "1", "0", "5", "10", "20"}, 0, "result 0\n"},
        {{"settings", image, "0", "1", "1", "0", "5", "10", "21"}, 2, ""},
        {{"timezone", image, "-5"}, 0, "result 251\n"},
        {{"restore", image}, 0, "result 1\n"},
        // The old volume 2 boot sector still lies in the restored volume's
        // data: the card is no recorder card any more and is not written.
        {{"timezone", image, "1"}, 1, "result -1\n"},
    };
    for (const auto& s : steps) {
        const auto r = run(s.args);
        EXPECT_EQ(r.exitCode, s.exitCode) << s.args[0] << ": " << r.output;
        if (!s.output.empty()) {
            EXPECT_EQ(r.output, s.output) << s.args[0];
        }
    }
    const auto speed = run({"speedtest", image});
    // Passwords are read from standard input, never from the command line.
    const auto withInput = [&](const std::string& input, const std::string& command) {
        const auto file = dir / "input.txt";
        testsupport::WriteFile(file, std::vector<uint8_t>(input.begin(), input.end()));
        return testsupport::Run({"sh", "-c", "f=$1; shift; exec \"$@\" < \"$f\"", "sh", file.string(),
                                 Xhtool().string(), command, image});
    };
    ASSERT_EQ(run({"format", image}).exitCode, 0);
    EXPECT_EQ(withInput("\n1234\n", "set-password").output, "result 0\n");
    EXPECT_EQ(withInput("1234\n", "check-password").output, "result 0\n");
    EXPECT_EQ(withInput("4321\n", "check-password").output, "result -4\n");
    EXPECT_EQ(withInput("\n9999\n", "set-password").output, "result -2\n");
    EXPECT_EQ(withInput("1234\n\n", "set-password").output, "result 0\n");
    EXPECT_EQ(withInput("", "check-password").output, "result 0\n");

    // The speed test needs no layout.
    EXPECT_EQ(speed.output.rfind("result 0 read_kib_per_s ", 0), 0u) << speed.output;
}

}  // namespace
