#pragma once
// The tips of the main window's buttons, in the interface language.

#include <string>

#include "platform/gui/core/Afx.h"

struct LayoutToolTip {
    int controlId;
    int stringId;         // 0: the text is not translated
    const char* english;  // the text, or the format of the translated one
};

constexpr int kLayoutToolTipCount = 19;
extern const LayoutToolTip kLayoutToolTips[kLayoutToolTipCount];

// The rotate button's text puts the translated word before " 180°".
std::string LayoutRotateTipText(const std::string& word);
