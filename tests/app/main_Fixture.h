#pragma once
// The main window in a headless session on card images and AVI files that
// the recorder simulator made: drives are listed through the drive table,
// message boxes are answered and recorded, settings live in a test folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "app/XHPLAYDlg.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/headless/Headless.h"
#include "support/ImageDrive.h"
#include "support/Json.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

namespace maintest {

// Made once for the whole program.
struct Fixtures {
    bool made = false;
    std::filesystem::path threeGroups;   // three recordings, one per group
    testsupport::Json threeGroupsManifest;
    std::filesystem::path noRecordings;  // a formatted card with empty slots only
    std::filesystem::path locked;        // card password "1234"
    std::filesystem::path aviFile;       // a PC recording
    std::filesystem::path folder;        // two PC recordings
};
const Fixtures& SharedFixtures();

// A fresh copy of a card image in the test's folder (the window writes the time zone).
std::filesystem::path CopyCard(const testsupport::TempDir& dir, const std::filesystem::path& image,
                               const std::string& name);
using testsupport::ImageDrive;

// The places of a card the program writes: the first volume's start and
// the second volume's table, lock map, marker and settings sectors.
std::vector<uint8_t> CardMetadata(const std::filesystem::path& image, const testsupport::Json& manifest);
// The stored time zone (byte 41 of the settings sector); 1000 when byte 40
// does not hold the 'U' mark.
int StoredTimeZone(const std::filesystem::path& image, const testsupport::Json& manifest);

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Lists exactly these drives.
    void UseDrives(const std::vector<platform::DriveEntry>& drives);
    // Builds the window (its start-up opens the first accepting card).
    void Open();
    void Close();
    void Pump(int rounds = 3);
    // Handles messages for about that long on the real clock.
    void PumpFor(int ms);
    // Pumps until the condition holds or the time is up.
    template <class Pred>
    bool WaitFor(Pred pred, int ms = 8000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            PumpFor(10);
        }
        return true;
    }
    bool Playing() const { return PlayerIsPlaying(window->Player()); }
    bool Enabled(int id) const;
    // Command of a button as a click sends it.
    void Command(int id);
    // The boxes shown so far, "caption|text".
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    std::string ListText(int row, int column);

    testsupport::TempDir dir;
    testsupport::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    platform::headless::Session session;
    std::unique_ptr<CSettingsFile> settings;
    std::unique_ptr<CXHPLAYDlg> window;
    // What the next boxes answer.
    int boxAnswer = 1;

private:
    std::vector<std::string> m_boxes;
};

}  // namespace maintest
