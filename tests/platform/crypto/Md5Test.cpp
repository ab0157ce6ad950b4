/*
 * Hashes known inputs in one call each, turns the 16-byte digests into lowercase hex and compares
 * them with published values; a second test shows that the length, not a zero byte, ends the
 * input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"

namespace {

std::string Hex(const platform::Md5Digest& d) {
    std::string s;
    // Two hex digits and the terminator.
    char b[3];
    for (uint8_t v : d) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

struct Vector {
    std::string input;
    const char* digest;
};

// RFC 1321 appendix A.5 and the card password of the recorder's manual.
TEST(Md5, PublishedVectors) {
    // The last input is 80 bytes long, so it runs past one 64-byte block.
    const std::vector<Vector> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"1234", "81dc9bdb52d04dc20036dbd8313ed055"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : vectors) {
        platform::Md5Digest d{};
        ASSERT_TRUE(platform::Md5(v.input.data(), v.input.size(), d)) << v.input;
        EXPECT_EQ(Hex(d), v.digest) << v.input;
    }
}

TEST(Md5, BinaryInputWithZeros) {
    const uint8_t bytes[] = {'1', 0, '2', 0};
    platform::Md5Digest a{}, b{};
    ASSERT_TRUE(platform::Md5(bytes, sizeof bytes, a));
    // Both inputs start with '1' and a zero; a routine that stopped at the zero would give equal
    // digests.
    ASSERT_TRUE(platform::Md5(bytes, 2, b));
    EXPECT_NE(Hex(a), Hex(b));
}

}  // namespace
