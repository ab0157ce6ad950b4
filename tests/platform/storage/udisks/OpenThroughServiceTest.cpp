/*
 * Checks that card access falls back on the disk service when the user may not open the device,
 * from the raw device up to the card reader and its files. The fixture makes a simulated card
 * whose image and node are closed to the user, then starts the bus; each test chooses the
 * service's answers and starts it. Opening and reading happen in the AsUser child, so drive tables
 * and granted descriptors set up there vanish with it. The parent then compares the service's log,
 * where repeated or missing prompts show up as extra or absent lines.
 */
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "DiskServiceFixture.h"
#include "card/CStoReader.h"
#include "card/FormatImage.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/GrantedDevices.h"
#include "platform/storage/RawDevice.h"
#include "support/SimFixtures.h"

namespace {

namespace fs = std::filesystem;
using diskservice::Block;
using diskservice::ServiceSetup;
using Lines = std::vector<std::string>;

const std::string kLookup = "GetManagedObjects /org/freedesktop/UDisks2 -";
// The letter after the object is the access asked for, "r" here and "rw" below. The option lets
// the service show its prompt.
const std::string kOpenRead =
    "OpenDevice /org/freedesktop/UDisks2/block_devices/sdz r auth.no_user_interaction=false";
const std::string kOpenWrite =
    "OpenDevice /org/freedesktop/UDisks2/block_devices/sdz rw auth.no_user_interaction=false";
constexpr int kDriveNumber = 5;

// The node as drive E, as the drive table lists the card of a reader.
void OfferAsDrive(const fs::path& path) {
    // Called inside AsUser, so the table changes in the child alone and each child has to offer
    // its drive again.
    platform::DriveEntry e;
    e.letter = 'E';
    e.number = kDriveNumber;
    e.cardPath = e.volumePath = path.string();
    platform::UseDrives({e});
}

// A missing or short image leaves the rest of the 512 bytes at zero instead of failing.
std::vector<uint8_t> BootSector(const fs::path& image) {
    std::vector<uint8_t> sector(512);
    std::ifstream(image, std::ios::binary).read(reinterpret_cast<char*>(sector.data()), 512);
    return sector;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A recorder card behind a device node the user may not open; its image
// is root's alone, so only the service's descriptor reaches it.
class CardThroughService : public diskservice::DiskServiceTest {
protected:
    void SetUp() override {
        DiskServiceTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The card is 1 GiB, 1073741824 bytes, with three recordings, the count the listing test
        // expects.
        testsupport::MakeSimCard(m_dir, "card.img", {"--size", std::to_string(1ull << 30), "--files", "3"});
        // Were the image readable by others, a test could pass without using the service's
        // descriptor.
        fs::permissions(m_image, fs::perms::owner_read | fs::perms::owner_write);
        StartBus();
    }
    ServiceSetup Serving(const std::string& answer = "grant") const {
        ServiceSetup s;
        s.answer = answer;
        s.blocks = {CardBlock()};
        return s;
    }
};

TEST_F(CardThroughService, AuthorisedUserListsAndReadsTheCard) {
    StartService(Serving());
    AsUser([&] {
        // Shows first that neither the node nor the image opens directly, so what is read below
        // must have come through the service.
        EXPECT_LT(::open(m_node.c_str(), O_RDONLY), 0);
        EXPECT_EQ(errno, EACCES);
        EXPECT_LT(::open(m_image.c_str(), O_RDONLY), 0);
        OfferAsDrive(m_node);
        ASSERT_EQ(disk_inst.Init('E'), 0);
        EXPECT_EQ(disk_inst.GetFileEntries().size(), 3u);
        QDiskFileIO file;
        ASSERT_TRUE(file.Open("PICT0001", "r"));
        char head[4] = {};
        EXPECT_EQ(file.Read(head, sizeof head), 4);
        EXPECT_EQ(std::string(head, 4), "RIFF");
        file.Close();
        disk_inst.Close();
    });
    // The query, the reader, its card file and the monitor's probe all
    // opened the card: the user was asked once, for reading only.
    EXPECT_EQ(RecordedCalls(), (Lines{kLookup, kOpenRead}));
}

TEST_F(CardThroughService, AuthorisedWriteFormatsThroughTheDescriptor) {
    if (!testsupport::HaveProgram("mdir")) GTEST_SKIP() << "mtools missing";
    // Cutting the file to nothing before growing it to 64 MiB drops the old card and leaves only
    // zeros, so the later listing can't come from earlier content.
    fs::resize_file(m_image, 0);
    fs::resize_file(m_image, 64ull << 20);
    StartService(Serving());
    AsUser([&] {
        OfferAsDrive(m_node);
        CStoReader card;
        // Asks for read-write access, yet the log below shows that only reading is requested at
        // this point.
        ASSERT_TRUE(card.OpenDevice(kDriveNumber, kDeviceReadWrite));
        const std::vector<uint8_t> format = BuildFormatImage();
        ASSERT_TRUE(card.SetDevicePointer64(0));
        ASSERT_TRUE(card.WriteDevice(format.data(), format.size()));
        EXPECT_TRUE(card.FlushDevice());
        card.CloseDevice();
    });
    // Read-only first; read-write only when the first write came.
    EXPECT_EQ(RecordedCalls(), (Lines{kLookup, kOpenRead, kLookup, kOpenWrite}));
    // Run by the parent as root, straight on the image: it proves the written bytes reached the
    // file and form a file system that mtools can read.
    const auto listing = testsupport::Run({"mdir", "-i", m_image.string(), "::"});
    EXPECT_EQ(listing.exitCode, 0) << listing.output;
    EXPECT_TRUE(Contains(listing.output, "DE_RODA")) << listing.output;
    // The format must fit inside the card; writing past its end would have made the file longer.
    EXPECT_EQ(fs::file_size(m_image), 64ull << 20);
}

TEST_F(CardThroughService, RefusedOrCancelledPromptIsAccessDenied) {
    const struct {
        const char* answer;
        // A piece of the refusal text that tells the two cases apart, since both give the same
        // error code.
        const char* reason;
    } cases[] = {{"refuse", "did not authorise access to"}, {"cancel", "prompt for"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        StartService(Serving(c.answer));
        AsUser([&] {
            OfferAsDrive(m_node);
            EXPECT_EQ(disk_inst.Init('E'), -8);
            EXPECT_TRUE(Contains(platform::LastDeviceRefusal(), c.reason)) << platform::LastDeviceRefusal();
            EXPECT_TRUE(Contains(platform::LastDeviceRefusal(), m_node.string()));
            platform::RawDevice dev;
            EXPECT_FALSE(dev.Open(m_node, false));
            EXPECT_EQ(dev.LastError(), platform::StorageError::AccessDenied);
        });
        const Lines calls = RecordedCalls();
        // Init and the separate Open may each ask again, so only the first open is pinned down.
        // The assertion keeps the index below within the list.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], kOpenRead);
    }
}

TEST_F(CardThroughService, ReadGrantedWriteRefusedLeavesTheCardAsItWas) {
    ServiceSetup setup = Serving();
    // Reading keeps the plain "grant" answer, so only the switch to write access is turned down.
    setup.answerRw = "refuse";
    StartService(setup);
    const std::vector<uint8_t> before = BootSector(m_image);
    AsUser([&] {
        platform::RawDevice dev;
        // Succeeds although writing will be refused, because write access is asked for at the
        // first WriteAt and not here.
        ASSERT_TRUE(dev.Open(m_node, true));
        std::vector<uint8_t> sector(512);
        ASSERT_TRUE(dev.ReadAt(0, sector.data(), sector.size()));
        // 0x55 and 0xAA in the last two bytes are the boot sector signature, so real card data was
        // read and not an empty buffer.
        EXPECT_EQ(sector[510], 0x55);
        EXPECT_EQ(sector[511], 0xAA);
        const std::vector<uint8_t> zero(512, 0);
        EXPECT_FALSE(dev.WriteAt(0, zero.data(), zero.size()));
        EXPECT_EQ(dev.LastError(), platform::StorageError::AccessDenied);
        // The refused write must not cost the read access already held; the log below shows no
        // further request for this read.
        EXPECT_TRUE(dev.ReadAt(0, sector.data(), sector.size()));
    });
    EXPECT_EQ(RecordedCalls(), (Lines{kLookup, kOpenRead, kLookup, kOpenWrite}));
    EXPECT_TRUE(BootSector(m_image) == before);
}

TEST_F(CardThroughService, WithoutTheServiceTheHintNamesTheDiskGroup) {
    const std::string noBus = "unix:path=" + (m_dir / "no-such-bus").string();
    // The running bus has to come first: the second round overwrites the address for good. The
    // child picks up the change because it is forked afterwards.
    for (const bool busUp : {true, false}) {
        SCOPED_TRACE(busUp ? "bus without the service" : "no bus");
        if (!busUp) m_address = noBus;
        AsUser([&] {
            OfferAsDrive(m_node);
            EXPECT_EQ(disk_inst.Init('E'), -8);
            EXPECT_TRUE(Contains(platform::LastDeviceRefusal(), "no udisks2 on the system bus"))
                << platform::LastDeviceRefusal();
            EXPECT_TRUE(Contains(platform::LastDeviceRefusal(), "disk group"));
        });
    }
}

TEST_F(CardThroughService, FindsTheBlockByPathOrByNumber) {
    // One match is enough. Only the last case, with both path and number wrong, must end after the
    // lookup without an OpenDevice call.
    const struct {
        bool samePath;
        bool sameNumber;
        bool opens;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samePath) + std::to_string(c.sameNumber));
        ServiceSetup setup = Serving();
        if (!c.samePath) setup.blocks[0].device = "/dev/sdq";
        // Matches neither the node nor another block, as the service is given only this one.
        if (!c.sameNumber) setup.blocks[0].number = m_number + 99;
        StartService(setup);
        AsUser([&] {
            platform::RawDevice dev;
            EXPECT_EQ(dev.Open(m_node, false), c.opens);
            // Leaves the child's body only; the parent still compares the log.
            if (c.opens) return;
            EXPECT_EQ(dev.LastError(), platform::StorageError::AccessDenied);
            EXPECT_TRUE(Contains(platform::LastDeviceRefusal(), "knows no block device"))
                << platform::LastDeviceRefusal();
        });
        EXPECT_EQ(RecordedCalls(), (c.opens ? Lines{kLookup, kOpenRead} : Lines{kLookup}));
    }
}

// The image is a regular file closed to the user. Its refusal has to stand without a lookup, even
// when the file is offered as a drive.
TEST_F(CardThroughService, ImageFilesAreNeverAskedFor) {
    StartService(Serving());
    AsUser([&] {
        platform::RawDevice dev;
        EXPECT_FALSE(dev.Open(m_image, false));
        EXPECT_EQ(dev.LastError(), platform::StorageError::AccessDenied);
        OfferAsDrive(m_image);
        EXPECT_EQ(disk_inst.Init('E'), -8);
    });
    EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(CardThroughService, SwappedCardIsAskedForAnew) {
    // The user's own folder of links, as /dev/disk/by-id is for a reader.
    const fs::path links = m_dir / "by-id";
    fs::create_directory(links);
    // The child must own the folder to replace the link in it after it has given up root.
    ASSERT_EQ(chown(links.c_str(), 65534, 65534), 0);
    const fs::path other = m_dir / "sdy";
    const uint64_t otherNumber = MakeNode(other, UnusedNumber(251));
    ServiceSetup setup = Serving();
    // Shares the image and drive of the first block, so the object in the logged call is what
    // tells which card was opened.
    Block second = CardBlock();
    second.object = "/org/freedesktop/UDisks2/block_devices/sdy";
    second.device = other.string();
    second.number = otherNumber;
    setup.blocks.push_back(second);
    StartService(setup);
    AsUser([&] {
        const fs::path link = links / "card";
        fs::create_symlink(m_node, link);
        platform::RawDevice dev;
        EXPECT_TRUE(dev.Open(link, false));
        // Adds nothing to the log: the access granted for the same device is used again.
        EXPECT_TRUE(dev.Open(link, false));
        fs::remove(link);
        // The path is unchanged but now leads to a node with another device number, so the earlier
        // grant must not be applied to it.
        fs::create_symlink(other, link);
        EXPECT_TRUE(dev.Open(link, false));
    });
    EXPECT_EQ(RecordedCalls(), (Lines{kLookup, kOpenRead, kLookup,
                              "OpenDevice /org/freedesktop/UDisks2/block_devices/sdy r auth.no_user_interaction=false"}));
}

gboolean CountTurn(gpointer turns) {
    ++*static_cast<int*>(turns);
    // Returning anything that ends the source would stop the count at 1, below the 2 the test
    // wants.
    return G_SOURCE_CONTINUE;
}

TEST_F(CardThroughService, MainLoopTurnsWhileThePromptWaits) {
    ServiceSetup setup = Serving();
    // At one tick per 10 ms this leaves room for about 40 turns; asking for only 2 keeps a slow
    // machine from failing the test.
    setup.delayMs = 400;
    StartService(setup);
    AsUser([&] {
        int turns = 0;
        // Hangs on the default main context, so it ticks only if Open itself runs that loop while
        // it waits.
        const guint timer = g_timeout_add(10, CountTurn, &turns);
        platform::RawDevice dev;
        EXPECT_TRUE(dev.Open(m_node, false));
        // The timer holds a pointer to the local counter and must be gone before the body returns.
        g_source_remove(timer);
        // Nobody else turns this loop: a blocking wait leaves it at 0.
        EXPECT_GE(turns, 2);
    });
}

}  // namespace
