#pragma once
// Finding where a JPEG picture's tables and image data begin.

#include <cstddef>
#include <cstdint>

// The offset just past SOI and the APPn and COM segments that follow it, by
// their lengths. False when the data do not start with SOI or a segment runs
// past the end.
bool JpegSkipLeadingSegments(const uint8_t* data, size_t size, size_t* offset);
