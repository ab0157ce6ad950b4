#pragma once
// MJPEG frames made by the ffmpeg command line, shaped like the recorder's:
// SOI, a 16-byte JFIF APP0, and no Huffman tables or comment.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media/avi/FrameDescriptor.h"

namespace videotest {

using Bytes = std::vector<uint8_t>;

struct FrameSet {
    std::vector<Bytes> frames;  // as ffmpeg wrote them
    std::filesystem::path pattern;  // the files, for ffmpeg's own reading
};

// count frames of ffmpeg's test pattern, width x height, in pixelFormat
// (yuvj420p or yuvj422p); the files land in dir.
FrameSet MakeMjpegFrames(const std::filesystem::path& dir, int width, int height, int count,
                         const std::string& pixelFormat = "yuvj422p");

// The frame without its DHT and COM segments, as the recorder writes it.
Bytes StripTablesAndComments(const Bytes& jpeg);

// The marker bytes (second byte of each FF xx) of the segments before SOS.
std::vector<uint8_t> SegmentMarkers(const Bytes& jpeg);

}  // namespace videotest

namespace videotest {

struct SimulatorRecording {
    std::filesystem::path file;  // a PC AVI file of the recorder simulator
    std::vector<Bytes> frames;   // its video frames in order
};

// A recording of the recorder simulator: views 1 or 2, viewSize "WxH".
SimulatorRecording MakeSimulatorRecording(const std::filesystem::path& dir, int views, const std::string& viewSize,
                                          int seconds);

}  // namespace videotest

namespace videotest {

// A recorded frame of width x height: red on the left half, blue on the right.
Bytes MakeRedBlueFrame(const std::filesystem::path& dir, int width, int height);

// A video frame descriptor over the bytes.
_frame_t VideoFrame(Bytes& bytes, uint32_t frameNumber = 0, uint32_t gpsState = kGpsNoChange);

enum Colour { Black, Red, Blue, Other };
// The colour class of a 0x00RRGGBB pixel.
Colour ColourOf(uint32_t rgb);

}  // namespace videotest
