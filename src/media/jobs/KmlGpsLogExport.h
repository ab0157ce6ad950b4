#pragma once
// The KML of the recorder's GPS log file on the opened card: one line per
// track, a track being a run of records with the same first word.

#include <string>

class QDiskSystem;

enum class GpsLogKmlResult {
    kWritten,
    kNoLog,        // the card holds no GPS log: no file written
    kWriteFailed,  // the file could not be created or written
};

GpsLogKmlResult WriteGpsLogKml(QDiskSystem& disk, const std::string& path);
