/*
 * Drives the registry calls against a file in a temporary folder, which the fixture sets before
 * each test and unsets afterwards. A test creates or opens a key, sets and queries values through
 * the handle, and closes it; reopening under another spelling must reach the same values. Failures
 * are told apart by their result codes. One test starts from a damaged file written by hand, and
 * one looks at the stored text itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/config/Registry.h"
#include "support/TestSupport.h"

using namespace platform;
using testsupport::TempDir;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // The sub folder does not exist yet, so storing a value has to create it; the test with the
    // damaged file makes it itself.
    void SetUp() override { SetRegistryFile(m_dir / "sub" / "registry.reg"); }
    // Runs before the members are destroyed, so the registry lets go of the path while the folder
    // still exists.
    void TearDown() override { SetRegistryFile({}); }

    std::string FileText() {
        const std::vector<uint8_t> bytes = testsupport::ReadFile(RegistryFile());
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir m_dir;
};

const char* kStyles = "Software\\Microsoft\\Internet Explorer\\Styles";

}  // namespace

TEST_F(RegistryTest, DwordSetQueryDeleteKeepsOtherValues) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kStyles, &key), kRegSuccess);
    const uint32_t all = 0xFFFFFFFF, other = 7;
    ASSERT_EQ(RegSetValueEx(key, "Other", REG_DWORD, &other, 4), kRegSuccess);
    ASSERT_EQ(RegSetValueEx(key, "MaxScriptStatements", REG_DWORD, &all, 4), kRegSuccess);
    EXPECT_EQ(RegFlushKey(key), kRegSuccess);
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);

    // A fresh handle with another spelling sees the same values.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\MICROSOFT\\internet explorer\\styles", &key), kRegSuccess);
    uint32_t type = 0, value = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(key, "maxscriptstatements", &type, &value, &size), kRegSuccess);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_EQ(RegDeleteValue(key, "MaxScriptStatements"), kRegSuccess);
    EXPECT_EQ(RegDeleteValue(key, "MaxScriptStatements"), kRegNotFound);
    EXPECT_EQ(RegQueryValueEx(key, "MaxScriptStatements", &type, &value, &size), kRegNotFound);
    // The size is both input and output: it must hold the buffer's capacity before a query, and
    // the query may overwrite it.
    size = 4;
    ASSERT_EQ(RegQueryValueEx(key, "Other", &type, &value, &size), kRegSuccess);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
    // The file keeps the spelling used when the key was created, although the later open used
    // another.
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Styles]"), std::string::npos);
}

TEST_F(RegistryTest, TextValuesAndSizes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\Version Vector", &key), kRegSuccess);
    // Quotes and backslashes must be escaped in the quoted form of a .reg file and come back
    // unchanged.
    const char ie[] = "9.0000 \"quoted\" back\\slash";
    ASSERT_EQ(RegSetValueEx(key, "IE", REG_SZ, ie, sizeof ie), kRegSuccess);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\Version Vector", &key), kRegSuccess);
    uint32_t type = 0, size = 0;
    // A null buffer asks only for the type and size; the size of a text includes its terminator.
    ASSERT_EQ(RegQueryValueEx(key, "IE", &type, nullptr, &size), kRegSuccess);
    EXPECT_EQ(size, sizeof ie);
    char small[4];
    size = sizeof small;
    // A buffer that is too small gives an error of its own and still reports the full size, so a
    // caller can retry with enough room.
    EXPECT_EQ(RegQueryValueEx(key, "IE", &type, small, &size), kRegMoreData);
    EXPECT_EQ(size, sizeof ie);
    char buf[64];
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(key, "IE", &type, buf, &size), kRegSuccess);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(buf, ie);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysAndBadCalls) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), kRegNotFound);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B\\C", &key), kRegSuccess);
    RegCloseKey(key);
    // A key above a stored one exists; a sibling does not.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "a\\b", &key), kRegSuccess);
    RegCloseKey(key);
    // Shares its first characters with the stored A\B, so a plain prefix match would wrongly find
    // it; the match has to end at a backslash.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\BC", &key), kRegNotFound);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A\\B", &key), kRegNotFound);
    // The bracket would end the key's header line early in the file.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "bad]name", &key), kRegBadParameter);
    EXPECT_EQ(RegCreateKeyEx(nullptr, "A", &key), kRegBadParameter);
    const uint32_t v = 1;
    // A root is accepted as a parent for keys but not as a place for values.
    EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "x", REG_DWORD, &v, 4), kRegInvalidHandle);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\B\\C", &key), kRegSuccess);
    // A DWORD must be exactly 4 bytes.
    EXPECT_EQ(RegSetValueEx(key, "x", REG_DWORD, &v, 2), kRegBadParameter);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedFileLoadsWhatItCan) {
    const std::string text =
        "garbage\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
        "\"WheelScrollLines\"=\"5\"\n\"Broken=\n\"Num\"=dword:12\n\"Bytes\"=hex:01,ff\n";
    std::filesystem::create_directories(RegistryFile().parent_path());
    // Written before the first key is opened, so this text is what gets loaded.
    testsupport::WriteFile(RegistryFile(), std::vector<uint8_t>(text.begin(), text.end()));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), kRegSuccess);
    char buf[128];
    uint32_t type = 0, size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(key, "WheelScrollLines", &type, buf, &size), kRegSuccess);
    EXPECT_STREQ(buf, "5");
    size = sizeof buf;
    // The value is dropped because dword:12 lacks the eight hex digits of the format; the line
    // after it still loads.
    EXPECT_EQ(RegQueryValueEx(key, "Num", &type, buf, &size), kRegNotFound);
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(key, "Bytes", &type, buf, &size), kRegSuccess);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 2u);
    // Plain char may be signed, in which case 0xFF would compare as -1 without the cast.
    EXPECT_EQ(uint8_t(buf[1]), 0xFF);
    RegCloseKey(key);
}
