/*
 * Converts a bounded UTF-16 name to UTF-8 by joining surrogate pairs into code points and encoding
 * each in one to four bytes.
 */
#include "media/jobs/Utf16Name.h"

#include <cstdint>

namespace {

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf16NameToUtf8(const char16_t* name, size_t capacity) {
    std::string out;
    for (size_t i = 0; i < capacity && name[i] != 0; ++i) {
        uint32_t c = name[i];
        // Checking i + 1 first keeps a high half in the last slot from reading past the array.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < capacity && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}
