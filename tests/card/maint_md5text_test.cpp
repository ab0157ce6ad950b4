/*
 * Pins the two password digests to fixed MD5 values: the standard one over the UTF-8 text and the
 * legacy one over part of its UTF-16 form. Both end up in a 32-byte PasswordField, and cards
 * already hold such fields, so neither form may change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/Md5Text.h"

namespace {

// The field has no terminating zero, so the text is built from its full length.
std::string FieldText(const PasswordField& f) { return std::string(f.begin(), f.end()); }

TEST(Md5Text, DigestIsLowerCaseHexOfUtf8Bytes) {
    Cmd5Capi md5;
    EXPECT_EQ(md5.Digest(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(md5.Ok());
    EXPECT_EQ(md5.Digest("1234"), "81dc9bdb52d04dc20036dbd8313ed055");
    // "é" hashes as its two UTF-8 bytes C3 A9.
    const std::string utf8 = md5.Digest("\xC3\xA9");
    const std::string latin1 = md5.Digest("\xE9");
    EXPECT_EQ(utf8, "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    EXPECT_EQ(latin1, "3406877694691ddd1dfb0aca54681407");
}

TEST(Md5Text, LegacyFormHashesTheUtf16Prefix) {
    // "1234" in UTF-16LE is 31 00 32 00 33 00 34 00; the first 4 bytes are
    // "1\0" "2\0", hashed as such.
    Cmd5Capi md5;
    Cmd5Capi expected;
    // The explicit length keeps the zero bytes in the string. The literal is split because "\02"
    // would be read as one octal escape.
    const std::string prefix("1\0" "2\0", 4);
    EXPECT_EQ(md5.DigestUtf16Prefix("1234"), expected.Digest(prefix));
    EXPECT_EQ(md5.DigestUtf16Prefix(""), "d41d8cd98f00b204e9800998ecf8427e");
    // "é": one UTF-16 character, so one byte (E9) is hashed.
    EXPECT_EQ(md5.DigestUtf16Prefix("\xC3\xA9"), expected.Digest("\xE9"));
}

TEST(Md5Text, StoredForms) {
    PasswordField standard{}, legacy{};
    ASSERT_TRUE(PasswordStandardForm("1234", standard));
    EXPECT_EQ(FieldText(standard), "81dc9bdb52d04dc20036dbd8313ed055");
    ASSERT_TRUE(PasswordLegacyForm("1234", legacy));
    Cmd5Capi md5;
    const std::string hex = md5.DigestUtf16Prefix("1234");
    // The legacy field holds only the first 16 of the 32 hex digits, each widened to two bytes
    // with a zero high byte.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(legacy[2 * i], static_cast<uint8_t>(hex[i]));
        EXPECT_EQ(legacy[2 * i + 1], 0);
    }
    EXPECT_FALSE(IsPasswordFieldEmpty(standard));
    EXPECT_TRUE(IsPasswordFieldEmpty(PasswordField{}));
}

}  // namespace
