#pragma once
// The interface languages the tool box offers, in the order shown.

#include <cstddef>
#include <cstdint>

struct LanguageEntry {
    const char* name;  // in the language itself
    uint16_t language;
    int enabled;
};

extern const LanguageEntry ToolBoxLanguageTable[13];
constexpr size_t kToolBoxLanguageCount = sizeof ToolBoxLanguageTable / sizeof ToolBoxLanguageTable[0];
