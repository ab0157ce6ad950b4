#pragma once
// Whether the texts of a window's visible controls fit them: each label,
// button, check box, radio button, group title and drop-down item is
// measured in the control's own font against the room the control leaves
// for its text.

#include <string>
#include <vector>

#include "platform/gui/core/Afx.h"

namespace fittest {

struct Misfit {
    int id;            // the control's id
    std::string text;  // the text that does not fit
    int needed;        // pixels the text takes
    int room;          // pixels the control leaves for it
};

std::vector<Misfit> TextsThatDoNotFit(HWND window);

// One line per misfit, for a test's failure message.
std::string Describe(const std::vector<Misfit>& misfits);

}  // namespace fittest
