/*
 * Runs the Python string-table generator as a child process on small tables written to a temporary
 * directory, then checks either the C++ it emits or the message it refuses with. Generate makes
 * the whole round trip and hands back the exit code, the messages and the generated code. The
 * tests search those texts for fragments, and skip when python3 is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct Generated {
    int exitCode;
    std::string output;  // the generator's messages
    std::string code;    // the generated C++ when it succeeded
};

Generated Generate(const std::string& fileName, const std::string& content) {
    testsupport::TempDir dir;
    const auto table = dir / fileName;
    testsupport::WriteFile(table, std::vector<uint8_t>(content.begin(), content.end()));
    const auto out = dir / "out.cpp";
    const auto result = testsupport::Run({"python3", (testsupport::SourceRoot() / "resources/GenerateStringTables.py").string(),
                                          out.string(), table.string()});
    std::string code;
    // Read only after a zero exit, so for a refused table code stays empty and no output file is
    // expected.
    if (result.exitCode == 0) {
        const auto bytes = testsupport::ReadFile(out);
        code.assign(bytes.begin(), bytes.end());
    }
    return {result.exitCode, result.output, code};
}

}  // namespace

TEST(StringTableGenerator, CompilesEscapesIntoByteExactLiterals) {
    if (!testsupport::HaveProgram("python3")) GTEST_SKIP() << "python3 missing";
    const Generated g = Generate("1041.txt", "# comment\n\n7\ta\\nb\\tc\\\\d\\s\n3\t\xe6\x97\xa5\n");
    ASSERT_EQ(g.exitCode, 0) << g.output;
    EXPECT_NE(g.code.find("{3, \"\\346\\227\\245\"sv}"), std::string::npos) << g.code;   // UTF-8 bytes
    EXPECT_NE(g.code.find("{7, \"a\\012b\\011c\\134d \"sv}"), std::string::npos) << g.code;
    EXPECT_LT(g.code.find("{3,"), g.code.find("{7,"));  // sorted by id
    EXPECT_NE(g.code.find("{1041, kLanguage1041, 2}"), std::string::npos) << g.code;
}

TEST(StringTableGenerator, RejectsBrokenTables) {
    if (!testsupport::HaveProgram("python3")) GTEST_SKIP() << "python3 missing";
    struct Case { const char* file; const char* content; const char* message; };
    // One broken rule per row. 70000 has a tab but draws the same message as the line without one.
    const Case cases[] = {
        {"1033.txt", "5\tone\n5\ttwo\n", "given twice"},
        {"1033.txt", "5\ttrailing \n", "blank at the end"},
        {"1033.txt", "5\tbad \\q escape\n", "unknown escape"},
        {"1033.txt", "5 no tab\n", "expected id<TAB>text"},
        {"1033.txt", "70000\ttoo big\n", "expected id<TAB>text"},
        {"1033.txt", "5\twindows\r\n", "carriage return"},
        {"english.txt", "5\tok\n", "language id"},
    };
    for (const Case& c : cases) {
        const Generated g = Generate(c.file, c.content);
        EXPECT_NE(g.exitCode, 0) << c.content;
        EXPECT_NE(g.output.find(c.message), std::string::npos) << c.content << " -> " << g.output;
    }
}
