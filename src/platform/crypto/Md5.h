#pragma once
// MD5 digests (RFC 1321) through OpenSSL's EVP interface.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using Md5Digest = std::array<uint8_t, 16>;

// Hashes n bytes at data into out; false when the library refused.
bool Md5(const void* data, size_t n, Md5Digest& out);

}  // namespace platform
