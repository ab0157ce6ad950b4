/*
 * Writes small INI files into a temporary folder, calls the private profile functions on them, and
 * compares the returned text or the whole file afterwards. Reads go through a helper that shows a
 * missing terminator; edits are checked byte for byte, because a write must leave the other lines,
 * their order and their line ends as they were. Null arguments carry meaning: they ask for lists
 * when reading and delete when writing. Refused writes must return false and leave the file alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/config/Profile.h"
#include "support/TestSupport.h"

using namespace platform;
using testsupport::TempDir;

namespace {

std::string Slurp(const std::filesystem::path& p) {
    const std::vector<uint8_t> bytes = testsupport::ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}

void Put(const std::filesystem::path& p, const std::string& text) {
    testsupport::WriteFile(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads one value through a buffer one byte longer than the size it reports, filled with '#'. If
// the call failed to end its text within that size, the marks would show up in the returned
// string. The optional count receives the call's own result, which leaves out the terminator.
std::string Read(const char* section, const char* key, const char* def, const std::string& file,
                 uint32_t size = 260, uint32_t* count = nullptr) {
    std::string buf(size + 1, '#');
    const uint32_t n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    if (count) *count = n;
    return std::string(buf.c_str());
}

// The value 1033 has a blank after it that must be dropped, and the path ends in a single
// backslash, which is plain text and neither an escape nor a line continuation.
const char* kSample =
    "; settings\n"
    "[System]\n"
    "LanguageID = 1033 \n"
    "\n"
    "[GoogleMap]\n"
    "Enable=1\n"
    "Select=\"0\"\n"
    "ShowInfo=  -12abc\n"
    "Empty=\n"
    "Quoted='  padded  '\n"
    "Junk line without equals\n"
    "\n"
    "[FolderPath]\n"
    "Path=D:\\Backup\\\n";

}  // namespace

TEST(Profile, ReadsValuesCaseInsensitivelyWithDefaults) {
    TempDir dir;
    const std::string file = (dir / "Default_Folder.ini").string();
    Put(file, kSample);
    struct Case { const char* section; const char* key; const char* def; const char* want; };
    const Case cases[] = {
        {"System", "LanguageID", "NULL", "1033"},
        {"system", "languageid", "NULL", "1033"},
        {"SYSTEM", "LANGUAGEID", "NULL", "1033"},
        {"GoogleMap", "Enable", "", "1"},
        {"GoogleMap", "Select", "", "0"},          // enclosing quotes go
        {"GoogleMap", "Quoted", "", "  padded  "},
        {"GoogleMap", "Empty", "dflt", ""},        // present but empty: not the default
        {"GoogleMap", "Missing", "dflt  ", "dflt"},  // trailing blanks of the default go
        {"GoogleMap", "Missing", nullptr, ""},
        {"Nowhere", "Enable", "x", "x"},
        {"FolderPath", "Path", "", "D:\\Backup\\"},
        {"FolderPath", "Junk line without equals", "d", "d"},
        {"GoogleMap", "LanguageID", "d", "d"},     // a key of another section
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key, c.def, file), c.want) << c.section << "/" << c.key;
    // A file that is not there reads like a missing key.
    EXPECT_EQ(Read("System", "LanguageID", "d", (dir / "missing.ini").string()), "d");
}

TEST(Profile, ReadsIntegers) {
    TempDir dir;
    const std::string file = (dir / "a.ini").string();
    // Leading digits count and the rest is ignored, so 12abc gives 12 and abc gives 0. Only an
    // empty or missing value gives the default. A number too large for an int gives -1, not the
    // wrapped 1215752191.
    Put(file, "[S]\nA=42\nB= -7\nC=12abc\nD=abc\nE=\nF=+5\nG=99999999999\n");
    struct Case { const char* key; int def; int want; };
    const Case cases[] = {
        {"A", 5, 42}, {"B", 5, -7}, {"C", 5, 12}, {"D", 5, 0}, {"E", 5, 5},
        {"F", 9, 5}, {"G", 5, -1}, {"missing", 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("s", c.key, c.def, file.c_str()), c.want) << c.key;
}

TEST(Profile, CutsValuesAndListsToTheBuffer) {
    TempDir dir;
    const std::string file = (dir / "a.ini").string();
    Put(file, "[One]\nk1=abcdef\nk2=x\n[Two]\n");
    uint32_t n = 0;
    // Four bytes hold three characters and the terminator; seven are just enough for the full
    // value.
    EXPECT_EQ(Read("One", "k1", "", file, 4, &n), "abc");
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(Read("One", "k1", "", file, 7, &n), "abcdef");
    EXPECT_EQ(n, 6u);

    char buf[32];
    // A null section lists the section names, each ended by a zero, with one more zero after the
    // last. The count of 8 covers both names with their zeros but not the final one, so n + 1
    // bytes are compared.
    n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(std::string(buf, n + 1), std::string("One\0Two\0\0", 9));
    // A null key lists the keys of the section in the same form.
    n = GetPrivateProfileString("one", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("k1\0k2\0\0", 7));
    // The full list needs 7 bytes. In 6 it is cut to 4 characters, the last name losing its end,
    // so that the two closing zeros still fit.
    n = GetPrivateProfileString("one", nullptr, "", buf, 6, file.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buf, 6), std::string("k1\0k\0\0", 6));
}

TEST(Profile, WritesKeepOtherLines) {
    // A null before means that the file does not exist. A null value deletes the key, and a null
    // key deletes the whole section.
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        // Missing file: created with the section.
        {nullptr, "GoogleMap", "Enable", "0", "[GoogleMap]\nEnable=0\n"},
        // Edit in place keeps the key's spelling, comments and order.
        {"; c\n[googlemap]\nENABLE=yes\nSelect=1\n", "GoogleMap", "Enable", "0",
         "; c\n[googlemap]\nENABLE=0\nSelect=1\n"},
        // New key goes after the section's last line, before the blank separator.
        {"[A]\nx=1\n\n[B]\ny=2\n", "a", "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        // New section at the end, after a blank line.
        {"[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        // Windows line ends stay.
        {"[A]\r\nx=1\r\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
        // Deleting a key and a section.
        {"[A]\nx=1\ny=2\n", "A", "X", nullptr, "[A]\ny=2\n"},
        {"[A]\nx=1\n[B]\ny=2\n", "a", nullptr, nullptr, "[B]\ny=2\n"},
        // Deleting what is not there changes nothing.
        {"[A]\nx=1\n", "A", "q", nullptr, "[A]\nx=1\n"},
        // An empty value.
        {"[FolderPath]\nPath=C:\\gone\\\n", "FolderPath", "Path", "", "[FolderPath]\nPath=\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so the row without a file really starts without one.
        TempDir dir;
        const std::filesystem::path file = dir / "x.ini";
        if (c.before) Put(file, c.before);
        // Deleting something that is not there also counts as success.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str())) << c.after;
        EXPECT_EQ(Slurp(file), c.after);
    }
}

TEST(Profile, WrittenValuesReadBack) {
    TempDir dir;
    const std::string file = (dir / "x.ini").string();
    const char* values[] = {"1", "D:\\Backup\\", "a=b=c", "text with spaces", "\xe4\xb8\xad\xe6\x96\x87", ""};
    // Each value replaces the one before in the same file. Only the first equals sign splits a
    // line, so a=b=c survives, and the last, empty value must read back as empty and not as the
    // default.
    for (const char* v : values) {
        ASSERT_TRUE(WritePrivateProfileString("S", "K", v, file.c_str()));
        EXPECT_EQ(Read("s", "k", "default", file), v);
    }
}

TEST(Profile, ReportsFailedAndRefusedWrites) {
    TempDir dir;
    const std::string file = (dir / "x.ini").string();
    Put(file, "[A]\nx=1\n");
    struct Case { const char* section; const char* key; const char* value; const char* path; };
    // Missing parent folders are not created by a write; it fails instead.
    const std::string noFolder = (dir / "no" / "such" / "x.ini").string();
    const std::string folder = dir.path().string();
    // The refused names and values would change meaning once in the file: a line break would start
    // a new line, x=y would read back as key x, [x would look like a section header, and A] would
    // end its header early.
    const Case cases[] = {
        {"A", "x", "2", noFolder.c_str()},
        {"A", "x", "2", folder.c_str()},         // a folder, not a file
        {nullptr, "x", "2", file.c_str()},
        {"A", "x", "two\nlines", file.c_str()},
        {"A", "x=y", "2", file.c_str()},
        {"A", "[x", "2", file.c_str()},
        {"A", "", "2", file.c_str()},
        {"A]", "x", "2", file.c_str()},
        {" A", "x", "2", file.c_str()},
        {"A", "x", "2", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.path))
            << (c.section ? c.section : "null") << "/" << (c.key ? c.key : "null");
    // Checked once after the loop, so no refused write may have touched the file.
    EXPECT_EQ(Slurp(file), "[A]\nx=1\n");
}

TEST(Profile, ReadOnlyFileFailsForOrdinaryUsers) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
    TempDir dir;
    const std::string file = (dir / "x.ini").string();
    Put(file, "[GoogleMap]\nEnable=0\n");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // The value is the one already stored, so a write that would change nothing must still report
    // that the file cannot be written.
    EXPECT_FALSE(WritePrivateProfileString("GoogleMap", "Enable", "0", file.c_str()));
    EXPECT_EQ(Read("GoogleMap", "Enable", "", file), "0");
}
