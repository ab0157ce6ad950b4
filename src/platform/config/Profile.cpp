/*
 * Serves INI reads and writes by loading the whole file into an IniDocument and querying or
 * changing that; no contents are kept between calls, so a change on disk shows at the next read.
 * For the read functions a file that cannot be read counts as empty, so value lookups give the
 * default. The write path checks the names first, then reads the file, changes the document in
 * memory and writes its full text back.
 */
#include "platform/config/Profile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Trace.h"
#include "platform/config/IniDocument.h"

XH_TRACE_ROUTINE(ProfileTrace, "profile")

namespace platform {

namespace {

// The whole file, "" for a missing file, nullopt when it exists but cannot be read.
std::optional<std::string> ReadText(const char* file) {
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT is kept apart from other failures so that a first write can create the file.
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(chunk, size_t(n));
    }
    ::close(fd);
    return text;
}

// Rewrites the file in place, so its permissions and owner stay as they are.
bool WriteText(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ProfileTrace("cannot open %s for writing: %s\n", file, std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may take fewer bytes than asked, so done moves on by what was taken and the next
        // pass sends the rest.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // Truncating follows the writing: when 80 bytes replace 100, the last 20 old bytes would
    // otherwise remain. An empty text skips the loop and leaves an empty file.
    ok = ok && ::ftruncate(fd, off_t(text.size())) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ProfileTrace("cannot write %s: %s\n", file, std::strerror(errno));
    return ok;
}

std::string TrimTrailingBlanks(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

uint32_t CopyValue(const std::string& value, char* buf, uint32_t size) {
    if (size == 0) return 0;
    // size counts the final 0: "hello" with size 4 stores "hel" plus 0 and returns 3.
    const uint32_t n = value.size() < size ? uint32_t(value.size()) : size - 1;
    std::memcpy(buf, value.data(), n);
    buf[n] = 0;
    return n;
}

// Names each ending with 0, then one more 0; a list that does not fit is cut
// at the buffer's end with two closing 0s.
uint32_t CopyList(const std::vector<std::string>& names, char* buf, uint32_t size) {
    if (size == 0) return 0;
    if (size == 1) {
        buf[0] = 0;
        return 0;
    }
    uint32_t at = 0;
    for (const std::string& name : names) {
        if (at + name.size() + 1 > size - 1) {
            const uint32_t room = size - 2 - at;
            std::memcpy(buf + at, name.data(), room);
            buf[size - 2] = 0;
            buf[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buf + at, name.data(), name.size());
        at += uint32_t(name.size());
        buf[at++] = 0;
    }
    // The names "ab" and "c" give ab, 0, c, 0, 0 and the result 5; with no names a lone 0 is
    // stored and 0 returned.
    buf[at] = 0;
    return at;
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

bool IsBlankText(const char* s) {
    return s[std::strspn(s, " \t")] == 0;
}

// Names that would not read back as the same section or key.
bool IsValidName(const char* name, const char* forbidden) {
    if (HasLineBreak(name) || std::strpbrk(name, forbidden)) return false;
    // An empty name counts as blank, so past this test n is at least 1 and name[n - 1] exists.
    if (IsBlankText(name)) return false;
    const size_t n = std::strlen(name);
    return name[0] != ' ' && name[0] != '\t' && name[n - 1] != ' ' && name[n - 1] != '\t';
}

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                 char* buf, uint32_t size, const char* file) {
    if (!buf || size == 0) return 0;
    const std::optional<std::string> text = file ? ReadText(file) : std::nullopt;
    const IniDocument doc(text ? *text : std::string());
    if (!section) return CopyList(doc.SectionNames(), buf, size);
    if (!key) return CopyList(doc.KeyNames(section), buf, size);
    const std::optional<std::string> value = doc.Get(section, key);
    return CopyValue(value ? *value : TrimTrailingBlanks(defaultText), buf, size);
}

std::string GetProfileText(const std::string& section, const std::string& key,
                           const std::string& defaultText, const std::string& file) {
    const std::optional<std::string> text = ReadText(file.c_str());
    const std::optional<std::string> value = IniDocument(text ? *text : std::string()).Get(section, key);
    return value ? *value : TrimTrailingBlanks(defaultText.c_str());
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
    if (!section || !key || !file) return defaultValue;
    const std::string value = GetProfileText(section, key, "", file);
    // The empty default makes a missing key and an empty value look alike; both give defaultValue.
    if (value.empty()) return defaultValue;
    const char* p = value.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;   // saturate, then wrap as a 32-bit value
    }
    // -5 gives the bits 0xFFFFFFFB and so -5 again; 4294967295 and anything larger give 0xFFFFFFFF
    // and so -1.
    const uint32_t bits = uint32_t(negative ? -n : n);
    return int(bits);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
    if (!section || !file || !IsValidName(section, "]")) return false;
    if (key && !IsValidName(key, "=") ) return false;
    // In INI text a leading '[' opens a section and ';' a comment, so such a key would not read
    // back as one.
    if (key && (key[0] == '[' || key[0] == ';')) return false;
    if (HasLineBreak(value)) return false;
    const std::optional<std::string> text = ReadText(file);
    // Going on with an empty document would replace the unreadable file's contents with just the
    // new entry.
    if (!text) {
        ProfileTrace("cannot read %s\n", file);
        return false;
    }
    IniDocument doc(*text);
    if (!key) doc.DeleteSection(section);
    else if (!value) doc.DeleteKey(section, key);
    else doc.Set(section, key, value);
    return WriteText(file, doc.Text());
}

}  // namespace platform
