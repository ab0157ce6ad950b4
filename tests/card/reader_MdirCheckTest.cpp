// An independent reading of volume 2: mtools' mdir must list the same
// recordings as the card reader, on a card larger than 2.2 GiB.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "card/QDiskSystem.h"
#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

// Removes the blanks that pad names and extensions at the end; an all-blank field becomes empty.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// "PICT0001 AVI  134217728 1980-00-00   0:00" -> "PICT0001.AVI 134217728"
std::multiset<std::string> MdirFiles(const std::string& output) {
    // A multiset ignores the order of the two listings but still counts duplicates.
    std::multiset<std::string> files;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // The length test comes first, since column 8 and substr(12) need a long enough line. A
        // file line has a blank in column 8, between the 8-character name and the extension.
        if (line.size() < 14 || line[0] == ' ' || line.find("<DIR>") != std::string::npos || line[8] != ' ') continue;
        // Name, blank and extension take columns 0 to 11, so the size is the first number after
        // them. Lines without a number there are passed over.
        std::istringstream rest(line.substr(12));
        unsigned long long size = 0;
        if (!(rest >> size)) continue;
        files.insert(Trim(line.substr(0, 8)) + "." + Trim(line.substr(9, 3)) + " " + std::to_string(size));
    }
    return files;
}

}  // namespace

TEST(MdirCheck, MdirListsWhatTheReaderLists) {
    if (!testsupport::HaveProgram("mdir")) GTEST_SKIP() << "mtools not installed";
    CardImage card({"--size", std::to_string(2300ull << 20), "--record", "3=dir", "--record",
                    "5=name:GPSLOG,ext:DAT,size:0x100000", "--gpsl", "5", "--lock", "0=0x02", "--lock", "7=0x08",
                    "--record", "9=size:123456"});
    ASSERT_TRUE(card.ok());
    // 2200 MiB is 2306867200 bytes, past the signed 32-bit limit. Without this check a smaller
    // image could pass without testing that range.
    ASSERT_GT(card.manifest()["card_bytes"].integer(), int64_t(2200) << 20);
    // The number after @@ is the byte offset at which mdir reads the volume, 128 MiB into the
    // image.
    testsupport::CommandResult mdir =
        testsupport::Run({"mdir", "-i", card.path().string() + "@@134217728", "::"});
    ASSERT_EQ(mdir.exitCode, 0) << mdir.output;

    cardtest::UseAsDrive(card.path());
    ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
    std::multiset<std::string> reader;
    for (const DirFileEntry& e : disk_inst.GetFileEntries())
        reader.insert(Trim(std::string(e.name, 8)) + "." + Trim(std::string(e.ext, 3)) + " " + std::to_string(e.size));
    // There is no fixture here to close the shared drive.
    disk_inst.Close();
    EXPECT_EQ(reader.size(), size_t(card.manifest()["listed_count"].integer()));
    // Both sides hold "NAME.EXT size" strings, so a wrong size fails just like a missing file.
    EXPECT_EQ(MdirFiles(mdir.output), reader) << mdir.output;
}
