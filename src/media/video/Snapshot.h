#pragma once
// Taking a snapshot of the frame being shown: the recorded frame itself for
// the whole frame, or one view of a two-view frame re-encoded.

#include <string>

#include "media/avi/FrameDescriptor.h"

// The chosen name, or the name with ".jpg" appended when it does not
// contain ".jpg" after its first character.
std::string SnapshotFileName(const std::string& chosen);

// Writes the snapshot of the frame for the display mode (0 whole frame, 1
// left view, 2 right view). The GPS form is written when the frame's GPS
// state is kGpsValid: the caller marks the frame so only while a valid point
// of the current file is shown. One view is cut out only of a frame at least
// 1280 pixels wide; a narrower frame is saved whole. True when written.
bool TakeSnapshot(const _frame_t& frame, int displayMode, const std::string& chosenPath);
