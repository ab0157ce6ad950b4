/*
 * Builds KML text in memory and writes it out in large blocks. The caller sets the nesting by its
 * order of calls: Create, Head, TrackStart, coordinates, TrackEnd, then FolderEnd, points,
 * DocumentEnd and Close. Write failures are only remembered in m_failed, so the text methods
 * return nothing and Close gives the verdict.
 */
#include "media/jobs/KmlWriter.h"

#include <charconv>
#include <cstdio>

#include "platform/storage/FileSync.h"

namespace {

constexpr const char* kNamespace = "http://www.opengis.net/kml/2.2";
constexpr const char* kIcon = "http://maps.google.com/mapfiles/kml/shapes/cabs.png";
// A threshold, not a limit: Text tests it after appending, so the buffer can grow past it.
constexpr size_t kFlushBytes = 1 << 16;

// Covers element text only; quotes pass unchanged, so the result does not suit an attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Two digits are the minimum: 7 gives "07", 123 stays "123".
std::string Two(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value);
    return text;
}

// "20" and the year's two digits: years 2000 to 2009 keep their zero.
std::string Year(const uint8_t cardTime[6]) { return "20" + Two(cardTime[0]); }

}  // namespace

// A number too long for the 64 characters becomes "0": 1e60 with six decimals would need 68.
std::string KmlNumber(double value, int decimals) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

std::string KmlTimeStamp(const uint8_t t[6]) {
    return Year(t) + "-" + Two(t[1]) + "-" + Two(t[2]) + "T" + Two(t[3]) + ":" + Two(t[4]) + ":" + Two(t[5]) + "Z";
}

std::string KmlTrackTime(const uint8_t t[6]) {
    return Year(t) + "-" + Two(t[1]) + "-" + Two(t[2]) + " " + Two(t[3]) + ":" + Two(t[4]) + ":" + Two(t[5]);
}

bool KmlWriter::Create(const std::string& path) {
    m_buffer.clear();
    m_failed = false;
    m_path = path;
    return m_file.Open(path, "w");
}

// Must be called to finish a file, since up to a block of text may still be buffered. The file is
// closed before it is removed, and a failed close counts as a failed write.
bool KmlWriter::Close() {
    Flush();
    if (m_file.Close() != 0) m_failed = true;
    // A cut track would pass for the whole one.
    if (m_failed) platform::RemovePartialFile(m_path);
    return !m_failed;
}

// Adds the CR itself, so callers pass a bare "\n"; a "\r\n" would come out with two CRs.
void KmlWriter::Text(const std::string& text) {
    for (char c : text) {
        if (c == '\n') m_buffer += '\r';
        m_buffer += c;
    }
    if (m_buffer.size() >= kFlushBytes) Flush();
}

void KmlWriter::Flush() {
    if (m_buffer.empty()) return;
    if (!m_file.IsOpen() || m_file.Write(m_buffer.data(), m_buffer.size()) != int64_t(m_buffer.size()))
        m_failed = true;
    // Emptied even after a failure: the lost text is not retried, and m_failed keeps the loss on
    // record.
    m_buffer.clear();
}

void KmlWriter::Head() {
    Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    Text(std::string("<kml xmlns='") + kNamespace + "'>\n");
    Text("<Document>\n<Folder>\n");
}

// Leaves LineString and coordinates open, so only Coordinate calls may follow until TrackEnd.
void KmlWriter::TrackStart(const std::string& name) {
    std::string text = Escaped(name);
    Text("<Placemark>\n<visibility>1</visibility>\n");
    Text("<name>" + text + "</name>\n<description>" + text + "</description>\n");
    Text("<Style>\n<IconStyle>\n<Icon>\n");
    Text(std::string("<href>") + kIcon + "</href>\n");
    Text("<w>48</w>\n<h>48</h>\n");
    Text("</Icon>\n</IconStyle>\n<geomScale>10</geomScale>\n<geomColor>ff0045ff</geomColor>\n");
    Text("</Style>\n<LineString>\n<coordinates>\n");
}

// KML wants longitude first; the altitude is a fixed 30.
void KmlWriter::Coordinate(double longitude, double latitude) {
    Text(KmlNumber(longitude) + "," + KmlNumber(latitude) + ",30\n");
}

void KmlWriter::TrackEnd() { Text("</coordinates>\n</LineString>\n</Placemark>\n"); }

void KmlWriter::FolderEnd() { Text("</Folder>\n"); }

void KmlWriter::Point(const uint8_t t[6], double longitude, double latitude, double speedKmh) {
    Text("<Folder>\n<Placemark>\n<TimeStamp>\n<when>" + KmlTimeStamp(t) + "</when>\n</TimeStamp>\n");
    Text("<ExtendedData>\n<Data name='Date'>\n");
    // Unlike the padded time stamp above, month to second are plain numbers here: "2012-3-7
    // 9:5:3".
    Text("<value>" + Year(t) + "-" + std::to_string(t[1]) + "-" + std::to_string(t[2]) + " " + std::to_string(t[3]) +
         ":" + std::to_string(t[4]) + ":" + std::to_string(t[5]) + "</value>\n");
    Text("</Data>\n</ExtendedData>\n<Point>\n<coordinates>\n");
    Coordinate(longitude, latitude);
    Text("</coordinates>\n</Point>\n");
    // No decimals, so 63.6 km/h is named "64".
    Text("<name>" + KmlNumber(speedKmh, 0) + "</name>\n");
    Text("</Placemark>\n</Folder>\n");
}

void KmlWriter::DocumentEnd() { Text("</Document>\n</kml>\n"); }
