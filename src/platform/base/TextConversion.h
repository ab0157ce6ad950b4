#pragma once
// UTF-8 and UTF-16: text is UTF-8 inside the program; UTF-16 only where a
// stored format or a Win32-shaped record needs it (job output names, long
// FAT names, dialog templates, the card password digest).

#include <cstddef>
#include <string>

namespace platform {

// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
// Up to the first zero or `capacity` units, whichever comes first.
std::string Utf16ToUtf8(const char16_t* text, size_t capacity);

}  // namespace platform
