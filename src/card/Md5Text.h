#pragma once
// Card password digests: the MD5 of the password text written as 32
// lower-case hexadecimal characters (the card's settings sector holds them).

#include <array>
#include <cstdint>
#include <string>

// The 32 bytes of bytes 0 to 31 of the settings sector.
using PasswordField = std::array<uint8_t, 32>;

class Cmd5Capi {
public:
    // MD5 of the text's UTF-8 bytes (the ASCII bytes for the digits and
    // letters of a password). The result is the 32-character text, or an
    // error text when the digest could not be computed.
    const std::string& Digest(const std::string& text);
    // The form older tools wrote: MD5 of the first n bytes of the text's
    // UTF-16LE encoding, n being its length in UTF-16 characters.
    const std::string& DigestUtf16Prefix(const std::string& text);

    bool Ok() const { return m_ok; }

private:
    const std::string& Finish(const void* data, size_t n);

    std::string m_result;
    bool m_ok = false;
};

// The stored forms of a password; false when no digest could be computed.
// Standard: the 32 ASCII characters of Digest.
bool PasswordStandardForm(const std::string& password, PasswordField& out);
// Legacy (accepted, never written): the first 16 characters of
// DigestUtf16Prefix in UTF-16LE.
bool PasswordLegacyForm(const std::string& password, PasswordField& out);

bool IsPasswordFieldEmpty(const PasswordField& field);
