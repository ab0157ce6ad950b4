/*
 * Turns decoded pictures into per-frame checksums that can be compared with ffmpeg's. A test packs
 * each picture onto one byte buffer, writes the buffer to a file and has ffmpeg sum it as raw
 * video. The sums of the original input come from the same ffmpeg command, so both lists are
 * formed alike and differ just where the pixels do.
 */
#include "fixture_Decoded.h"

#include <gtest/gtest.h>

#include <sstream>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "support/TestSupport.h"

namespace videotest {

void AppendPacked(const AVFrame& picture, Bytes& out) {
    auto format = static_cast<AVPixelFormat>(picture.format);
    // An alignment of 1 means no padding at row ends. The copy below must use the same value, or
    // the size would not fit.
    int size = av_image_get_buffer_size(format, picture.width, picture.height, 1);
    ASSERT_GT(size, 0);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(size));
    av_image_copy_to_buffer(out.data() + at, size, picture.data, picture.linesize, format, picture.width,
                            picture.height, 1);
}

std::vector<std::string> FfmpegFrameMd5s(const std::vector<std::string>& input, const std::string& pixelFormat) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-loglevel", "error"};
    argv.insert(argv.end(), input.begin(), input.end());
    argv.insert(argv.end(), {"-pix_fmt", pixelFormat, "-f", "framemd5", "-"});
    auto r = testsupport::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> sums;
    std::istringstream in(r.output);
    std::string line;
    // Header lines start with '#'. In a frame line the sum is the last column, after a comma and a
    // space, hence the 2: "0, 0, 0, 1, 460800, ab12" gives "ab12".
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') sums.push_back(line.substr(line.rfind(',') + 2));
    return sums;
}

std::vector<std::string> RawFrameMd5s(const std::filesystem::path& raw, int width, int height,
                                      const std::string& pixelFormat) {
    // Raw video has no header, so format and size must come before the -i they describe.
    return FfmpegFrameMd5s({"-f", "rawvideo", "-pix_fmt", pixelFormat, "-s",
                            std::to_string(width) + "x" + std::to_string(height), "-i", raw.string()},
                           pixelFormat);
}

}  // namespace videotest
