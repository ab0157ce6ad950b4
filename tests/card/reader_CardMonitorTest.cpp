// The card monitor: one report of a removed or swapped card within a probe
// period; none after a Close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "card/QDiskSystem.h"
#include "reader_CardImage.h"

using cardtest::CardImage;
using Clock = std::chrono::steady_clock;

namespace {

// Generous: one probe period is 1.6 s.
constexpr auto kReportBound = std::chrono::seconds(6);

class CardMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_card.ok());
        cardtest::UseAsDrive(m_card.path());
        disk_inst.SetCardRemovedCallback([this](int value) {
            m_lastValue = value;
            ++m_reports;
        });
        ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
        m_opened = Clock::now();
    }
    void TearDown() override {
        disk_inst.Close();
        disk_inst.SetCardRemovedCallback(nullptr);
    }
    // Waits for the monitor to end; the time from Init.
    Clock::duration WaitForMonitorEnd() {
        while (disk_inst.IsAlive() && Clock::now() - m_opened < kReportBound + std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Clock::now() - m_opened;
    }
    CardImage m_card{{"--sectors", "0x100000", "--files", "2"}};
    std::atomic<int> m_reports{0};
    std::atomic<int> m_lastValue{0};
    Clock::time_point m_opened;
};

}  // namespace

TEST_F(CardMonitor, RemovedImageIsReportedOnce) {
    std::filesystem::remove(m_card.path());
    Clock::duration took = WaitForMonitorEnd();
    EXPECT_FALSE(disk_inst.IsAlive());
    EXPECT_EQ(m_reports, 1);
    EXPECT_EQ(m_lastValue, 1);
    EXPECT_GE(took, std::chrono::milliseconds(1500));  // the first probe comes after 1.6 s
    EXPECT_LT(took, kReportBound);
    EXPECT_EQ(disk_inst.DriveNumber(), cardtest::kDriveNumber);  // still open until the owner closes it
    disk_inst.Close();
    EXPECT_EQ(m_reports, 1);
}

TEST_F(CardMonitor, AnotherImageInThePlaceIsReported) {
    // Same layout, same size, same sector 0: only the file is another one.
    CardImage twin({"--sectors", "0x100000", "--files", "2"}, "twin.img");
    std::filesystem::rename(twin.path(), m_card.path());
    WaitForMonitorEnd();
    EXPECT_EQ(m_reports, 1);
}

TEST_F(CardMonitor, RewrittenSectorZeroIsReported) {
    {
        std::fstream f(m_card.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(43);
        f.write("XHFSOTHER  ", 11);
    }
    WaitForMonitorEnd();
    EXPECT_EQ(m_reports, 1);
}

TEST_F(CardMonitor, CardThatStaysIsNotReported) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // two probes
    EXPECT_TRUE(disk_inst.IsAlive());
    EXPECT_EQ(m_reports, 0);
}

TEST_F(CardMonitor, CloseDuringTheSleepsStopsWithoutAReport) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto before = Clock::now();
    disk_inst.Close();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_FALSE(disk_inst.IsAlive());
    std::filesystem::remove(m_card.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(m_reports, 0);
}

TEST_F(CardMonitor, WithoutACallbackAFailedProbeEndsSilently) {
    disk_inst.SetCardRemovedCallback(nullptr);
    std::filesystem::remove(m_card.path());
    WaitForMonitorEnd();
    EXPECT_FALSE(disk_inst.IsAlive());
    EXPECT_EQ(m_reports, 0);
}
