#pragma once
// The texts of the main window's GPS panel and the picture of its heading
// arrow, from one GPS value in signed decimal degrees.

#include <string>

// "E 121°30.5000" (whole degrees, then decimal minutes); "W" for a negative
// value; "-" for 0.
std::string FormatLongitude(double degrees);
// The same with "N" and "S".
std::string FormatLatitude(double degrees);
// The speed value as the panel shows it (km/h, or mph when asked);
// "    -    " when there is no fix.
std::string FormatSpeed(double kmh, bool mph, bool fix);
// One of the eight compass pictures (0 north, 1 north-east ... 7
// north-west): the 45-degree sector centred on that direction.
int HeadingArrowIndex(double heading);
