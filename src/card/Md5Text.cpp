/*
 * Turns a password into the 32-byte field kept on the card, by hashing it and writing the digest
 * as hexadecimal text. Both digest calls end in Finish, which keeps the text inside the object.
 * The two form functions check Ok before copying, since after a failure that text is an error
 * message.
 */
#include "card/Md5Text.h"

#include <cstdio>
#include <vector>

#include "platform/base/TextConversion.h"
#include "platform/crypto/Md5.h"

const std::string& Cmd5Capi::Finish(const void* data, size_t n) {
    platform::Md5Digest digest{};
    m_ok = platform::Md5(data, n, digest);
    if (!m_ok) {
        m_result = "Error hashing data";
        return m_result;
    }
    m_result.clear();
    char hex[3];
    for (uint8_t b : digest) {
        // Two digits per byte with a leading zero: 0x0a gives "0a", so the 16 bytes give 32
        // characters.
        std::snprintf(hex, sizeof hex, "%02x", b);
        m_result += hex;
    }
    return m_result;
}

const std::string& Cmd5Capi::Digest(const std::string& text) {
    return Finish(text.data(), text.size());
}

const std::string& Cmd5Capi::DigestUtf16Prefix(const std::string& text) {
    const std::u16string wide = platform::Utf8ToUtf16(text);
    std::vector<uint8_t> bytes;
    // Low byte first: "1234" becomes 31 00 32 00 33 00 34 00, of which the hash below takes 31 00
    // 32 00.
    for (char16_t c : wide) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    // Only the first n bytes count, n = the length in characters.
    return Finish(bytes.data(), wide.size());
}

bool PasswordStandardForm(const std::string& password, PasswordField& out) {
    Cmd5Capi md5;
    const std::string& text = md5.Digest(password);
    if (!md5.Ok() || text.size() != out.size()) return false;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(text[i]);
    return true;
}

bool PasswordLegacyForm(const std::string& password, PasswordField& out) {
    Cmd5Capi md5;
    const std::string& text = md5.DigestUtf16Prefix(password);
    if (!md5.Ok() || text.size() != out.size()) return false;
    // text[0] goes to out[0] and text[15] to out[30]; text[16] onward is left out.
    for (size_t i = 0; i < out.size() / 2; ++i) {
        out[2 * i] = static_cast<uint8_t>(text[i]);
        out[2 * i + 1] = 0;
    }
    return true;
}

bool IsPasswordFieldEmpty(const PasswordField& field) {
    for (uint8_t b : field)
        if (b) return false;
    return true;
}
