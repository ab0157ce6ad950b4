#pragma once
// The three snapshot writers. Each creates (or empties) the file, writes it
// and reports whether every write succeeded.

#include <cstdint>
#include <string>

#include "media/avi/FrameDescriptor.h"

// A recorded frame behind the fixed JFIF header with the standard tables.
bool SaveJPEG(const uint8_t* data, uint32_t size, const std::string& path);
// A picture of the encoder, written unchanged.
bool SaveJPEG2(const uint8_t* data, uint32_t size, const std::string& path);
// The frame with an EXIF block holding its GPS position (signed decimal
// degrees) and speed (km/h).
bool SaveJPEGWithExif(const _frame_t& frame, const std::string& path);
