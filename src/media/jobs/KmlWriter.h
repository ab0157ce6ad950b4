#pragma once
// The KML text of the GPS exports, written in text mode (every line ends
// in CR LF) with numbers in the C conventions whatever the locale.

#include <cstdint>
#include <string>

#include "card/DiskFileIO.h"

class KmlWriter {
public:
    // Creates (or empties) the file: false when it cannot be created.
    bool Create(const std::string& path);
    // Writes what is buffered and closes: false, and the file removed, when
    // any write failed.
    bool Close();

    // XML declaration, kml, Document and Folder opened.
    void Head();
    // A line placemark named and described by `name` (escaped), opened up
    // to its coordinates.
    void TrackStart(const std::string& name);
    void Coordinate(double longitude, double latitude);
    void TrackEnd();
    void FolderEnd();
    // A time-stamped point in a folder of its own, named by the speed.
    void Point(const uint8_t cardTime[6], double longitude, double latitude, double speedKmh);
    // Document and kml closed.
    void DocumentEnd();

private:
    void Text(const std::string& text);
    void Flush();

    DiskFileIO m_file;
    std::string m_path;
    std::string m_buffer;
    bool m_failed = false;
};

// "%f": six decimals, C conventions.
std::string KmlNumber(double value, int decimals = 6);
// A card time as "2012-03-07T09:05:03Z".
std::string KmlTimeStamp(const uint8_t cardTime[6]);
// A card time as "2012-03-07 09:05:03", the name of a GPS-log track.
std::string KmlTrackTime(const uint8_t cardTime[6]);
