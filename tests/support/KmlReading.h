#pragma once
// Reading KML files back: the raw text, and ogrinfo's view of them.

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kmltest {

inline std::string Text(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = testsupport::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The text with every CR LF turned into LF; fails the test on a lone LF.
std::string Lines(const std::filesystem::path& path);

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct OgrFeature {
    std::string name;
    std::string geometry;  // WKT
    std::string when;      // timestamp, when the feature has one
};

// Every feature of every layer as ogrinfo reads it; empty (and a test
// failure) when ogrinfo cannot read the file.
std::vector<OgrFeature> OgrFeatures(const std::filesystem::path& path);

struct LonLat {
    double longitude = 0;
    double latitude = 0;
};
// The points of a WKT geometry (POINT or LINESTRING, with or without Z).
std::vector<LonLat> WktPoints(const std::string& wkt);

}  // namespace kmltest
