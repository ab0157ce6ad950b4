#pragma once
// A private bus with the stand-in of the desktop's disk service
// (disk-service.py), and a card device node the test user may not open.
// The part of a test that plays the desktop user runs in a child process
// as an unprivileged user, with the system-bus address pointing at the
// private bus, so the direct open is really refused (EACCES). Needs root to
// make the node and to change user; skipped otherwise.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace diskservice {

inline constexpr char kBlockObject[] = "/org/freedesktop/UDisks2/block_devices/sdz";
inline constexpr char kVolumeObject[] = "/org/freedesktop/UDisks2/block_devices/sdz1";
inline constexpr char kDriveObject[] = "/org/freedesktop/UDisks2/drives/Card_Reader_0001";

// One block device the service knows.
struct Block {
    std::string object;
    std::string device;
    uint64_t number = 0;
    std::filesystem::path image;  // what OpenDevice opens
    std::string drive;            // drive object, empty: none
    bool filesystem = false;
};

struct ServiceSetup {
    std::string answer = "grant";  // grant, refuse or cancel
    std::string answerRw;          // for OpenDevice "rw"; empty: as answer
    int delayMs = 0;               // before OpenDevice answers
    std::vector<Block> blocks;
};

class DiskServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A device node (block, root only) of the given device number.
    uint64_t MakeNode(const std::filesystem::path& path, dev_t number);
    // A device number no device of this machine has.
    static dev_t UnusedNumber(unsigned minor);
    void StartBus();
    // Starts the service afresh (its log emptied).
    void StartService(const ServiceSetup& setup);
    void StopService();
    // The service's block for the card node and image.
    Block CardBlock() const;
    // Runs body in a child as the unprivileged user; the test fails when
    // any check in it fails. Only the child talks to the bus.
    void AsUser(const std::function<void()>& body);
    // The calls the service recorded, one line each.
    std::vector<std::string> RecordedCalls() const;

    testsupport::TempDir m_dir;
    std::filesystem::path m_node;
    std::filesystem::path m_image;
    uint64_t m_number = 0;
    std::string m_address;  // of the private bus

private:
    pid_t m_bus = -1;
    pid_t m_service = -1;
};

}  // namespace diskservice
