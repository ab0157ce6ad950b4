/*
 * Looks up a compiled-in page by exact name with a linear scan.
 */
#include "resources/pages/BuiltInPages.h"

const BuiltInPage* FindBuiltInPage(std::string_view name) {
    for (size_t i = 0; i < kBuiltInPageCount; ++i)
        if (name == kBuiltInPages[i].name) return &kBuiltInPages[i];
    return nullptr;
}
