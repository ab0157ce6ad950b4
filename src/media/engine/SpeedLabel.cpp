/*
 * Turns a playback speed index into a label index counted from 1, and that into its text.
 */
#include "media/engine/SpeedLabel.h"

namespace {

constexpr const char* kLabels[] = {"X1", "X2", "X3", "X4", "X5", "X1/2", "X1/3", "X1/4", "X1/5"};
// Slowest first: speed 0 gives label 9 (X1/5), 4 gives 1 (X1).
constexpr int kLabelOfSpeed[] = {9, 8, 7, 6, 1, 2, 3, 4, 5};

}  // namespace

const char* SpeedLabelText(int labelIndex) {
    return labelIndex >= 1 && labelIndex <= 9 ? kLabels[labelIndex - 1] : nullptr;
}

bool SpeedLabelShown(int labelIndex) { return labelIndex >= 2 && labelIndex <= 9; }

int SpeedLabelIndexOf(int speedIndex) { return speedIndex >= 0 && speedIndex <= 8 ? kLabelOfSpeed[speedIndex] : 1; }
