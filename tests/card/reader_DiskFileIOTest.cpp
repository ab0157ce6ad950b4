/*
 * Exercises file access on ordinary disk files: opening, reading, seeking, and writing with its
 * delayed errors. Each test starts from a fresh 1000-byte file in its own temporary folder. The
 * last test injects storage faults after the open and expects them to surface no later than the
 * close.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "card/DiskFileIO.h"
#include "platform/storage/StorageFaults.h"
#include "support/TestSupport.h"

namespace {

class DiskFileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> bytes(1000);
        // The values repeat every 256 bytes, so byte 9 is 9 and byte 256 is 0 again.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
        testsupport::WriteFile(m_path, bytes);
    }
    testsupport::TempDir m_dir;
    std::filesystem::path m_path = m_dir / "rec.avi";
};

}  // namespace

TEST_F(DiskFileIOTest, ReadOnlyFileOpensForReadingAndUpdating) {
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    DiskFileIO f;
    // This mode also asks for writing, which the file's permissions deny an ordinary user; the
    // open has to succeed for reading all the same.
    ASSERT_TRUE(f.Open(m_path, "r+b"));
    uint8_t buf[10];
    EXPECT_EQ(f.Read(buf, 10), 10);
    EXPECT_EQ(buf[9], 9);
}

TEST_F(DiskFileIOTest, ReadIsAllOrNothing) {
    DiskFileIO f;
    ASSERT_TRUE(f.Open(m_path, "rb"));
    std::vector<uint8_t> buf(600);
    EXPECT_EQ(f.Read(buf.data(), 600), 600);
    EXPECT_EQ(f.Read(buf.data(), 600), 0);  // only 400 left
}

TEST_F(DiskFileIOTest, TellOfTheEndKeepsThePosition) {
    DiskFileIO f;
    ASSERT_TRUE(f.Open(m_path, "r"));
    EXPECT_EQ(f.Seek(123, SEEK_SET), 123);
    EXPECT_EQ(f.Tell(SEEK_END), 1000);
    EXPECT_EQ(f.Tell(SEEK_SET), 123);
    EXPECT_EQ(f.Seek(-10, SEEK_END), 990);
    EXPECT_EQ(f.Close(), 0);
    // Closing a file that is already closed is no error.
    EXPECT_EQ(f.Close(), 0);
}

TEST_F(DiskFileIOTest, ClosedFileRefusesEverything) {
    DiskFileIO f;
    uint8_t b[4] = {};
    EXPECT_FALSE(f.IsOpen());
    // On a closed file, reads and writes return 0, while seeking and telling return -1.
    EXPECT_EQ(f.Read(b, 4), 0);
    EXPECT_EQ(f.Write(b, 4), 0);
    EXPECT_EQ(f.Seek(0, SEEK_SET), -1);
    EXPECT_EQ(f.Tell(SEEK_END), -1);
    EXPECT_FALSE(f.Open(m_dir / "missing.avi", "rb"));
}

TEST_F(DiskFileIOTest, WritesCountAndReachTheFile) {
    DiskFileIO f;
    auto out = m_dir / "out.avi";
    ASSERT_TRUE(f.Open(out, "w+b"));
    const char data[] = "RIFF";
    EXPECT_EQ(f.Write(data, 4), 4);
    EXPECT_EQ(f.Write(data, 0), 0);
    // The end already includes the four bytes just written, although the file is still open.
    EXPECT_EQ(f.Tell(SEEK_END), 4);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(testsupport::ReadFile(out).size(), 4u);
}

// Writes are buffered, and whatever keeps them from the disk (the write, or
// the flush and sync at the close) makes Close fail.
TEST_F(DiskFileIOTest, WriteThatDoesNotReachTheDiskFailsTheClose) {
    // A zero in a fault field injects nothing; otherwise it is the number of the call that fails.
    struct Case {
        const char* what;
        int failFileWrite;
        int failFileFlush;
        const char* path;  // "" for a file of the test folder
    };
    const std::vector<Case> cases = {
        {"write", 2, 0, ""},
        {"closing flush", 0, 1, ""},
        {"full disk", 0, 0, "/dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskFileIO f;
        // The device /dev/full can be opened but refuses data with a disk-full error, so that case
        // needs no injected fault.
        const std::string out = c.path[0] ? std::string(c.path) : (m_dir / "out.avi").string();
        ASSERT_TRUE(f.Open(out, "w+b"));
        platform::StorageFaultPlan plan;
        plan.failFileWrite = c.failFileWrite;
        plan.failFileFlush = c.failFileFlush;
        platform::SetStorageFaultPlan(plan);
        const std::vector<uint8_t> block(1000, 7);
        bool written = true;
        // The write stands before the && so that it still runs after an earlier failure; the other
        // way round, the third write would be skipped.
        for (int i = 0; i < 3; ++i) written = f.Write(block.data(), block.size()) == int64_t(block.size()) && written;
        // With a failing flush or a full disk the writes themselves still report success, so Close
        // is the only sign of the loss.
        EXPECT_EQ(written, c.failFileWrite == 0);
        EXPECT_EQ(f.Close(), -1);
        platform::ClearStorageFaults();
    }
}
