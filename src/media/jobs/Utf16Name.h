#pragma once
// The job records' output names are zero-terminated UTF-16; files are
// opened by UTF-8 paths.

#include <cstddef>
#include <string>

// Up to the first zero or capacity characters; lone surrogates become U+FFFD.
std::string Utf16NameToUtf8(const char16_t* name, size_t capacity);
