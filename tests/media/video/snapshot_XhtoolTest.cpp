// `xhtool snapshot` on a simulator recording, through the AVI reader.

#include <gtest/gtest.h>

#include "fixture_MjpegFrames.h"
#include "support/TestSupport.h"

namespace {

std::filesystem::path Xhtool() { return testsupport::BinaryRoot() / "tools/xhtool/xhtool"; }

TEST(XhtoolSnapshot, WholeFrameAndOneViewWithGps) {
    // The tool is a separate program and may be absent from a build; the test is then skipped, not
    // failed.
    if (!std::filesystem::exists(Xhtool())) GTEST_SKIP() << "xhtool not built";
    testsupport::TempDir dir;
    videotest::SimulatorRecording rec = videotest::MakeSimulatorRecording(dir.path(), 2, "640x480", 1);
    std::string whole = (dir / "whole").string();
    auto a = testsupport::Run({Xhtool().string(), "snapshot", "--frame", "3", "--out", whole, rec.file.string()});
    EXPECT_EQ(a.exitCode, 0) << a.output;
    // Compared in full, newline included, so the report line is a fixed format. It names the file
    // really written, with the added extension; view=0 stands for the whole frame.
    EXPECT_EQ(a.output, "snapshot " + whole + ".jpg frame=3 view=0 gps=0\n");
    // The plain form of frame 3 is the fixed header and the frame after its APP0.
    ASSERT_GT(rec.frames.size(), 3u);
    // Shows that --frame counts from 0: the size must match rec.frames[3], with 440 header bytes
    // in place of its first 20.
    EXPECT_EQ(testsupport::ReadFile(whole + ".jpg").size(), 440 + rec.frames[3].size() - 20);

    std::string view = (dir / "view.jpg").string();
    // The three numbers of --gps are latitude, longitude and speed. The recording here has no such
    // position, so the values read back below must come from the option.
    auto b = testsupport::Run({Xhtool().string(), "snapshot", "--view", "1", "--gps", "-33.5,151.25,18.52", "--frame",
                               "10", "--out", view, rec.file.string()});
    EXPECT_EQ(b.exitCode, 0) << b.output;
    auto djpeg = testsupport::Run({"djpeg", "-outfile", "/dev/null", view});
    EXPECT_EQ(djpeg.exitCode, 0);
    EXPECT_EQ(djpeg.output, "");
    auto tags = testsupport::Run({"exiftool", "-n", "-s3", "-ImageWidth", "-ImageHeight", "-GPSLatitudeRef",
                                  "-GPSLatitude", "-GPSLongitude", "-GPSSpeed", view});
    // With -s3 exiftool prints bare values, one a line, in the order asked for, so a missing tag
    // changes the text. 640 is the width of one view, and speed 18.52 is kept to one decimal.
    EXPECT_EQ(tags.output, "640\n480\nS\n-33.5\n151.25\n18.5\n");
}

TEST(XhtoolSnapshot, MissingFrameOrBadArgumentsFail) {
    if (!std::filesystem::exists(Xhtool())) GTEST_SKIP() << "xhtool not built";
    testsupport::TempDir dir;
    videotest::SimulatorRecording rec = videotest::MakeSimulatorRecording(dir.path(), 1, "640x480", 1);
    std::string out = (dir / "none.jpg").string();
    // A one-second recording has far fewer frames than this. The tool must end with 1 and must not
    // leave an empty file behind.
    auto late = testsupport::Run({Xhtool().string(), "snapshot", "--frame", "100000", "--out", out, rec.file.string()});
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    // Views go from 0 to 2. A bad argument ends with 2, which scripts can tell from the 1 for a
    // recording or frame that cannot be read.
    auto bad = testsupport::Run({Xhtool().string(), "snapshot", "--view", "3", "--frame", "1", "--out", out,
                                 rec.file.string()});
    EXPECT_EQ(bad.exitCode, 2);
    // The arguments are valid here, but the input path is not the AVI recording, so the exit code
    // is 1 again.
    auto junk = testsupport::Run({Xhtool().string(), "snapshot", "--frame", "1", "--out", out,
                                  (dir / "rec.json").string()});
    EXPECT_EQ(junk.exitCode, 1);
}

}  // namespace
