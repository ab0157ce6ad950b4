/*
 * Checks unmounting and powering off through the disk service, by outcome and by the exact calls
 * the service logged. The fixture serves two blocks, a whole disk and its partition, which share a
 * drive but differ in object, path and device number. Each test makes its requests inside AsUser,
 * while the parent compares the log after the child has ended.
 */
#include "DiskServiceFixture.h"
#include "platform/storage/CardMounts.h"
#include "platform/storage/UdisksClient.h"

namespace {

namespace fs = std::filesystem;
using diskservice::Block;
using diskservice::ServiceSetup;
using platform::UdisksOutcome;
using Lines = std::vector<std::string>;

// A logged call is its name, its object and an access mode, with "-" where the call has none,
// followed by options if there are some.
const std::string kLookup = "GetManagedObjects /org/freedesktop/UDisks2 -";

// A card with one volume: the whole disk on its drive, and its partition
// holding the file system.
class MountCalls : public diskservice::DiskServiceTest {
protected:
    void SetUp() override {
        DiskServiceTest::SetUp();
        // A skip or failed assertion in the base SetUp returns from that function only, so it has
        // to be noticed here before more is built on it.
        if (IsSkipped() || HasFailure()) return;
        m_volume = m_dir / "sdz1";
        // Starts above 250, the fallback minor of the card node, so the two nodes never share a
        // number.
        m_volumeNumber = MakeNode(m_volume, UnusedNumber(251));
        testsupport::WriteFile(m_image, std::vector<uint8_t>(4096));
        StartBus();
    }
    // The partition starts as a copy of the card's block and so keeps its drive, through which
    // PowerOff finds what to switch off.
    ServiceSetup Serving(const std::string& answer) const {
        ServiceSetup s;
        s.answer = answer;
        Block volume = CardBlock();
        volume.object = diskservice::kVolumeObject;
        volume.device = m_volume.string();
        volume.number = m_volumeNumber;
        volume.filesystem = true;
        s.blocks = {CardBlock(), volume};
        return s;
    }
    fs::path m_volume;
    uint64_t m_volumeNumber = 0;
};

TEST_F(MountCalls, UnmountAndPowerOffNameTheirObjectsAndLetTheUserBeAsked) {
    const struct {
        const char* answer;
        UdisksOutcome outcome;
    } cases[] = {{"grant", UdisksOutcome::Done},
                 {"refuse", UdisksOutcome::NotAuthorized},
                 {"cancel", UdisksOutcome::Dismissed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        StartService(Serving(c.answer));
        AsUser([&] {
            EXPECT_EQ(platform::UdisksUnmount(m_volume, m_volumeNumber).outcome, c.outcome);
            EXPECT_EQ(platform::UdisksPowerOff(m_node, m_number).outcome, c.outcome);
            // The whole disk holds no file system: nothing to ask for.
            EXPECT_EQ(platform::UdisksUnmount(m_node, m_number).outcome, UdisksOutcome::Failed);
        });
        // Every request looks the objects up again. The last lookup stands alone because the
        // unmount of the whole disk ends there, without an Unmount call.
        EXPECT_EQ(RecordedCalls(), (Lines{kLookup,
                                  "Unmount /org/freedesktop/UDisks2/block_devices/sdz1 - auth.no_user_interaction=false",
                                  kLookup,
                                  "PowerOff /org/freedesktop/UDisks2/drives/Card_Reader_0001 - "
                                  "auth.no_user_interaction=false",
                                  kLookup}));
    }
}

// The service would grant everything here, so the refusals have to come from the checks made
// before it is asked; the empty log shows that it never was.
TEST_F(MountCalls, RefusedDisksAreNeitherUnmountedNorPoweredOff) {
    StartService(Serving("grant"));
    AsUser([&] {
        platform::DriveEntry drive;
        drive.letter = 'E';
        drive.number = 5;
        drive.cardPath = m_node.string();
        drive.volumePath = m_volume.string();
        // A fixed disk (the node is no removable disk to the kernel) ...
        EXPECT_EQ(platform::DismountCard(drive), platform::CardWriteRefusal::NotRemovable);
        EXPECT_FALSE(platform::EjectCard(drive));
        // ... and a disk with a system folder.
        drive.system = true;
        EXPECT_EQ(platform::DismountCard(drive), platform::CardWriteRefusal::SystemDisk);
        EXPECT_FALSE(platform::EjectCard(drive));
    });
    EXPECT_TRUE(RecordedCalls().empty());
}

// The bus from SetUp is running, but no StartService call has put a disk service on it.
TEST_F(MountCalls, WithoutTheServiceNothingIsUnmounted) {
    AsUser([&] {
        EXPECT_EQ(platform::UdisksUnmount(m_volume, m_volumeNumber).outcome, UdisksOutcome::NoService);
        EXPECT_EQ(platform::UdisksPowerOff(m_node, m_number).outcome, UdisksOutcome::NoService);
    });
}

}  // namespace
