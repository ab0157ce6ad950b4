// UTF-8 and UTF-16 both ways, with the replacement of broken input.
#include <gtest/gtest.h>

#include "platform/base/TextConversion.h"

namespace {

TEST(TextConversion, Utf8ToUtf16AndBack) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"G2024-05-17", u"G2024-05-17"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},            // two-byte
        {"\xE8\xA1\x8C\xE8\xBD\xA6", u"\u884C\u8F66"},        // three-byte
        {"\xF0\x9F\x9A\x97", u"\U0001F697"},                   // a surrogate pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(platform::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(TextConversion, BrokenInputBecomesTheReplacementCharacter) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } decode[] = {
        {"a\x80" "b", u"a\uFFFDb"},           // a lone continuation byte
        {"\xC3", u"\uFFFD"},                  // cut short
        {"\xC0\xAF", u"\uFFFD"},              // overlong
        {"\xED\xA0\x80", u"\uFFFD"},          // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},      // above U+10FFFF
    };
    for (const auto& c : decode) EXPECT_EQ(platform::Utf8ToUtf16(c.utf8), c.utf16);
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(lone)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(TextConversion, AFixedFieldEndsAtItsZeroOrItsCapacity) {
    const char16_t field[6] = {u'F', u'1', 0, u'x', u'y', u'z'};
    EXPECT_EQ(platform::Utf16ToUtf8(field, 6), "F1");
    const char16_t full[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(platform::Utf16ToUtf8(full, 3), "abc");
    // A pair cut by the capacity is not read past it.
    const char16_t cut[2] = {u'a', 0xD83D};
    EXPECT_EQ(platform::Utf16ToUtf8(cut, 2), "a\xEF\xBF\xBD");
}

}  // namespace
