// Truncated and garbled cards: a clear code or a refused file, never a
// crash, a hang or a read outside the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "card/QDiskSystem.h"
#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

class HostileCard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_card.ok()); }
    void TearDown() override { disk_inst.Close(); }
    uint64_t Table() const { return uint64_t(m_card.manifest()["volume2"]["table_address"].integer()); }
    CardImage m_card{{"--sectors", "0x100000", "--files", "3"}};
};

}  // namespace

TEST_F(HostileCard, TruncatedImagesGiveTheCodeOfTheMissingPart) {
    cardtest::UseAsDrive(m_card.path());
    // Without the lock map the files are listed unlocked.
    std::filesystem::resize_file(m_card.path(), Table() + 8192);
    ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
    EXPECT_EQ(disk_inst.GetFileEntries().size(), 3u);
    // Shorter and shorter.
    const std::pair<uint64_t, int> cases[] = {
        {Table() + 4096, -6}, {0x8000000 + 100, -4}, {100 * 1024, -4}, {300, -3}, {0, -3}};
    for (auto [size, code] : cases) {
        std::filesystem::resize_file(m_card.path(), size);
        EXPECT_EQ(disk_inst.Init(cardtest::kLetter), code) << size;
        EXPECT_EQ(disk_inst.DriveNumber(), -1);
    }
}

TEST_F(HostileCard, RandomTablesListAndOpenSafely) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 20; ++round) {
        std::vector<char> table(8192 + 512);
        for (char& c : table) c = static_cast<char>(random());
        {
            std::fstream f(m_card.path(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(Table()));
            f.write(table.data(), static_cast<std::streamsize>(table.size()));
        }
        cardtest::UseAsDrive(m_card.path());
        ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
        std::vector<uint8_t> buf(70000);
        for (const DirFileEntry& e : disk_inst.GetFileEntries()) {
            QDiskFileIO f;
            if (!f.Open(std::string(e.name, 8), "r")) continue;
            // Whatever the record says, reads stay within its slot on the card.
            int64_t size = f.Tell(SEEK_END);
            f.Seek(size > 100 ? size - 100 : 0, SEEK_SET);
            f.Read(buf.data(), buf.size());
            f.Seek(0, SEEK_SET);
            f.Read(buf.data(), buf.size());
        }
    }
}
