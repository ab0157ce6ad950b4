/*
 * Reads KML output back for tests, both as text and through GDAL's ogrinfo as an independent
 * reader. Lines checks and normalises line ends, OgrFeatures runs the tool and collects name, time
 * and geometry from its report, and WktPoints turns such a geometry line into coordinates.
 * Problems in the first two are recorded as test failures without stopping the test.
 */
#include "support/KmlReading.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kmltest {

std::string Lines(const std::filesystem::path& path) {
    std::string text = Text(path), out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair, so "a\r\nb" comes back as "a\nb"; a CR on its own is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        // The check looks at the original text, since the CR is no longer in the output by now.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ADD_FAILURE() << "bare LF at byte " << i;
        out += text[i];
    }
    return out;
}

std::vector<OgrFeature> OgrFeatures(const std::filesystem::path& path) {
    testsupport::CommandResult r = testsupport::Run({"ogrinfo", "-ro", "-al", "-q", path.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<OgrFeature> features;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.rfind("OGRFeature(", 0) == 0) {
            // Lines that follow fill in this newest feature; those before the first one are
            // ignored.
            features.emplace_back();
        } else if (features.empty()) {
            continue;
        } else if (line.rfind("Name (String) = ", 0) == 0) {
            // 16 is the length of the prefix just matched, as 23 is for the timestamp.
            features.back().name = line.substr(16);
        } else if (line.rfind("timestamp (DateTime) = ", 0) == 0) {
            features.back().when = line.substr(23);
        } else if (line.rfind("POINT", 0) == 0 || line.rfind("LINESTRING", 0) == 0) {
            features.back().geometry = line;
        }
    }
    return features;
}

std::vector<LonLat> WktPoints(const std::string& wkt) {
    std::vector<LonLat> points;
    const size_t open = wkt.find('('), close = wkt.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return points;
    std::istringstream list(wkt.substr(open + 1, close - open - 1));
    // Commas part the points and spaces the numbers, so "LINESTRING Z (7.5 50.1 0,7.6 50.2 0)"
    // gives two points; the third number is not read.
    for (std::string point; std::getline(list, point, ',');) {
        std::istringstream fields(point);
        LonLat p;
        if (fields >> p.longitude >> p.latitude) points.push_back(p);
    }
    return points;
}

}  // namespace kmltest
