#pragma once
// The speed labels drawn over the picture while playback is not at normal
// speed: "X" and the speed factor, by label index 1 to 9.

// The label of an index, or null outside 1 to 9.
const char* SpeedLabelText(int labelIndex);
// Index 1 is normal speed and shows no label.
bool SpeedLabelShown(int labelIndex);
// The label index of a playback speed index 0 (slowest) to 8; 1 outside.
int SpeedLabelIndexOf(int speedIndex);
