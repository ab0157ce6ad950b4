#pragma once
// Decoded pictures against ffmpeg's own decoding.

#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "fixture_MjpegFrames.h"

namespace videotest {

// The picture's planes packed without padding, as ffmpeg's rawvideo.
void AppendPacked(const AVFrame& picture, Bytes& out);

// The md5 column of `ffmpeg INPUT... -pix_fmt FORMAT -f framemd5 -`.
std::vector<std::string> FfmpegFrameMd5s(const std::vector<std::string>& input, const std::string& pixelFormat);

// The same for raw frames of the given size and format in a file.
std::vector<std::string> RawFrameMd5s(const std::filesystem::path& raw, int width, int height,
                                      const std::string& pixelFormat);

}  // namespace videotest
