#pragma once
// The map pages compiled into the program (resources/pages/*.html, .js, .css).

#include <cstddef>
#include <string_view>

struct BuiltInPage {
    const char* name;
    const char* mimeType;
    const unsigned char* data;
    size_t size;
};

extern const BuiltInPage kBuiltInPages[];
extern const size_t kBuiltInPageCount;

// The page of that file name, or null.
const BuiltInPage* FindBuiltInPage(std::string_view name);
