#pragma once
// UTF-8 to UTF-16 for the stored forms that older tools wrote in UTF-16LE.

#include <string>

// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
