// The program started with --list on a card: what it lists, why a card does not open,
// which card it opens without an argument, and that it never writes.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/Json.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::CommandResult;
using testsupport::Json;
using testsupport::TempDir;

namespace {


fs::path Xhplay() { return testsupport::BinaryRoot() / "src/app/xhplay"; }

// Each run is a new process, so nothing carries over between runs except files and the
// environment.
CommandResult RunXhplay(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{Xhplay().string(), "--list"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::Run(argv);
}

// recorder-sim card OUT ARGS (512 MiB unless ARGS give a size).
fs::path MakeCard(const TempDir& dir, const std::string& name, std::vector<std::string> args) {
    fs::path image = dir / name;
    // The default size comes before the caller's arguments, so a second --sectors among them can
    // replace it. 0x100000 sectors of 512 bytes are 512 MiB.
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "card", image.string(), "--manifest",
                                  (dir / (name + ".json")).string(), "--sectors", "0x100000"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = testsupport::Run(argv);
    // A failure here marks the test but does not stop it; the path is returned even if no image
    // was made.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return image;
}

// A slot recording; its manifest says what the header holds.
Json MakeRecording(const fs::path& slot, std::vector<std::string> args) {
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "recording", slot.string(), "--manifest",
                                  slot.string() + ".json"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = testsupport::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // An empty Json stands for a failed run, whose manifest may not exist. Callers should check
    // HasFailure before they use the fields.
    return r.exitCode == 0 ? Json::Load(slot.string() + ".json") : Json{};
}

// The listing line of one recording, as the program prints it.
std::string Line(int index, const std::string& name, const std::string& start, const std::string& length,
                 const std::string& size, const std::string& state) {
    // The columns take 58 characters before the state, and the longest state used here has 29, so
    // the line fits. snprintf would cut a longer one, and the comparison would then fail.
    char text[160];
    std::snprintf(text, sizeof text, "  %5d  %-8s  %-19s  %6s  %8s  %s\n", index, name.c_str(), start.c_str(),
                  length.c_str(), size.c_str(), state.c_str());
    return text;
}

std::string StartText(const Json& m) {
    // The manifest stores the start as six numbers with the year counted from 2000: 25, 3, 4, 10,
    // 20, 30 gives "2025-03-04 10:20:30", which fills the 19-character column.
    const Json& t = m["start"];
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(2000 + t[0].integer()), int(t[1].integer()),
                  int(t[2].integer()), int(t[3].integer()), int(t[4].integer()), int(t[5].integer()));
    return text;
}

// Whole seconds, rounded down by the integer division: 59 frames at 30 per second give "1 s".
std::string LengthText(const Json& m) {
    return std::to_string(m["header"]["total_frames"].integer() / m["fps"].integer()) + " s";
}

std::string SizeText(const Json& m) { return std::to_string(m["header"]["size_mib"].integer()) + " MiB"; }

}  // namespace

TEST(AppListing, ListsEveryRecordingWithItsStartSizeAndStateAndNeverWrites) {
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the recordings";
    TempDir dir;
    Json plain = MakeRecording(dir / "s0", {"--seconds", "2", "--start", "2025-03-04 10:20:30"});
    Json twoViews = MakeRecording(dir / "s1", {"--seconds", "3", "--views", "2", "--start", "2025-03-04 10:20:32"});
    Json empty = MakeRecording(dir / "s2", {"--variant", "empty", "--start", "2025-03-04 11:00:00"});
    // The expected lines are built from the manifests, so the test stops here if one of them could
    // not be made.
    ASSERT_FALSE(HasFailure());
    // 0x200000 sectors of 512 bytes make the 1.0 GiB expected below. Of the seven table entries
    // three hold recordings, one is turned into a directory and three have no recording supplied.
    // Two different lock values are used, and both must be listed as locked.
    fs::path image = MakeCard(dir, "card.img",
                              {"--sectors", "0x200000", "--files", "7", "--slot-file", "0=" + (dir / "s0").string(), "--slot-file",
                               "1=" + (dir / "s1").string(), "--slot-file", "2=" + (dir / "s2").string(), "--lock",
                               "1=0x08", "--lock", "2=0x02", "--record", "3=dir"});
    // Taken after the card is complete and before the program runs, so a later change can only
    // come from the listing.
    const auto written = fs::last_write_time(image);
    const auto bytes = fs::file_size(image);

    CommandResult r = RunXhplay({image.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The whole output is compared, spacing included. The index counts listed recordings while the
    // name follows the table position: with the directory at position 3 left out, index 3 is
    // PICT0005, and seven entries give six recordings.
    const std::string expected = "Opening card drive E: (" + image.string() + ")\n" +
                                 "A recorder card of 1.0 GiB with 6 recordings in its table.\n" +
                                 "  index  name      start                length      size  state\n" +
                                 Line(0, "PICT0001", StartText(plain), LengthText(plain), SizeText(plain), "ok") +
                                 Line(1, "PICT0002", StartText(twoViews), LengthText(twoViews), SizeText(twoViews),
                                      "locked") +
                                 Line(2, "PICT0003", StartText(empty), "-", "-", "locked, damaged") +
                                 // The directory record at table position 3 is not listed.
                                 Line(3, "PICT0005", "-", "-", "-", "damaged") +
                                 Line(4, "PICT0006", "-", "-", "-", "damaged") +
                                 Line(5, "PICT0007", "-", "-", "-", "slot past the end of the card");
    EXPECT_EQ(r.output, expected);
    // Even a write of identical bytes would move the modification time, which the size alone would
    // not show.
    EXPECT_EQ(fs::last_write_time(image), written);
    EXPECT_EQ(fs::file_size(image), bytes);
}

TEST(AppListing, SaysInPlainWordsWhyACardDoesNotOpen) {
    TempDir dir;
    // 4096 zero bytes are eight full sectors, so sector 0 can be read but lacks the boot
    // signature.
    testsupport::WriteFile(dir / "zeros.img", std::vector<uint8_t>(4096, 0));
    fs::create_directory(dir / "folder");
    // The cases go from a path that cannot be opened to cards that fail at ever later checks. Some
    // reasons are only the beginning of the printed sentence, which is why the output is searched
    // and not compared whole.
    struct Case {
        std::string image;
        std::string reason;
    } cases[] = {
        {(dir / "missing.img").string(), "there is no such card device or image file: " + (dir / "missing.img").string()},
        {(dir / "folder").string(), (dir / "folder").string() + " is neither a block device nor a card image file"},
        {(dir / "zeros.img").string(), "sector 0 is unreadable or holds no boot record"},
        {MakeCard(dir, "mbr.img", {"--mbr"}).string(), "its boot sectors (at the start and at 128 MiB)"},
        {MakeCard(dir, "no-volume2.img", {"--no-volume2"}).string(), "its boot sectors (at the start and at 128 MiB)"},
        {MakeCard(dir, "label.img", {"--label", "NO NAME"}).string(),
         "it is not in the recorder's format (its volume label does not begin with XHFS)"},
        {MakeCard(dir, "sector.img", {"--vol2-bytes-per-sector", "1024"}).string(),
         "its table of recordings could not be read"},
    };
    for (const Case& c : cases) {
        // Adds the image path to any failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.image);
        CommandResult r = RunXhplay({c.image});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find("The card could not be opened: " + c.reason), std::string::npos) << r.output;
    }
}

TEST(AppListing, APlainFat32CardIsNotARecorderCard) {
    if (!testsupport::HaveProgram("mkfs.fat")) GTEST_SKIP() << "mkfs.fat (dosfstools) makes the card";
    TempDir dir;
    fs::path image = dir / "fat32.img";
    // mkfs.fat counts the size in blocks of 1024 bytes, so 307200 gives a 300 MiB image; -C
    // creates the file.
    CommandResult made = testsupport::Run({"mkfs.fat", "-F", "32", "-C", image.string(), "307200"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    CommandResult r = RunXhplay({image.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("this is not a recorder card"), std::string::npos) << r.output;
}

TEST(AppListing, AnUnreadableImageIsReportedAsAccessDenied) {
    TempDir dir;
    fs::path image = MakeCard(dir, "card.img", {"--files", "1"});
    // The image can still be deleted afterwards, because removing a file depends on the
    // permissions of its folder.
    fs::permissions(image, fs::perms::none);
    // Root can open the file in spite of its permissions, so the refusal cannot be provoked there
    // and the test is skipped.
    if (std::ifstream(image).is_open()) GTEST_SKIP() << "this user reads files whatever their permissions";
    CommandResult r = RunXhplay({image.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("The card could not be opened: access denied (run as a user who may read " +
                            image.string() + ")"),
              std::string::npos)
        << r.output;
}

TEST(AppListing, WithoutArgumentOpensTheFirstDriveOfTheDriveTable) {
    TempDir dir;
    fs::path image = MakeCard(dir, "my card.img", {"--files", "2"});
    // The space in the image name makes the quotes in the table necessary. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before the
    // program reads it.
    std::ofstream(dir / "drives.txt") << "# test drives\nG 7 \"" << image.string() << "\"\n";
    testsupport::ScopedEnv table("XH_DRIVE_TABLE", (dir / "drives.txt").string());
    CommandResult r = RunXhplay();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Opening card drive G: (" + image.string() + ")\n"
                            "A recorder card of 0.5 GiB with 2 recordings in its table.\n"),
              std::string::npos)
        << r.output;
    // Indexes start at 0, so this is the second of the two recordings. No recording was supplied
    // for its slot, hence the dashes and the damaged state.
    EXPECT_NE(r.output.find(Line(1, "PICT0002", "-", "-", "-", "damaged")), std::string::npos) << r.output;
}

TEST(AppListing, WithoutArgumentOrTableOpensTheDemoCardBesideTheProgram) {
    TempDir dir;
    testsupport::ScopedEnv table("XH_DRIVE_TABLE", "");
    // Points the configuration folder at an empty directory, so that settings of the user who runs
    // the tests cannot change the result.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
    CommandResult r = RunXhplay();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The demo card is looked for next to the executable, so the build must have put it there
    // before this test runs.
    const fs::path demo = Xhplay().parent_path() / "demo-card.img";
    EXPECT_NE(r.output.find("Opening card drive E: (" + demo.string() + ")\n"
                            "A recorder card of 2.2 GiB with 12 recordings in its table.\n"),
              std::string::npos)
        << r.output;
    // A card in use: one recording cut short, two locked, slots never recorded.
    auto count = [&r](const std::string& state) {
        int n = 0;
        // The search goes on one character after each hit, so it ends when no further match is
        // left.
        for (size_t at = r.output.find(state); at != std::string::npos; at = r.output.find(state, at + 1)) ++n;
        return n;
    };
    // The two leading spaces and the line end make each search match a whole state: a line ending
    // in "locked, damaged" counts neither as damaged nor as locked.
    EXPECT_EQ(count("  damaged\n"), 1) << r.output;
    EXPECT_EQ(count("  locked\n"), 2) << r.output;
    EXPECT_EQ(count("  no recording in this slot\n"), 3) << r.output;
}

TEST(AppListing, RefusesMoreThanOneCard) {
    CommandResult r = RunXhplay({"a.img", "b.img"});
    // Wrong usage exits with 2, a card that does not open with 1. Neither image exists, so the
    // number of arguments has to be checked before any card is opened.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("usage: xhplay [--list] [CARD_DEVICE_OR_IMAGE]"), std::string::npos) << r.output;
}
