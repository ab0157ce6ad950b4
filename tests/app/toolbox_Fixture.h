#pragma once
// The tool box's tests: card images listed as drives, a recording card
// access over the real card code, scripted message boxes and choosers, and
// a dialog that runs a script of posted input once it is up.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/FormatDlg.h"
#include "platform/base/Event.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/headless/Headless.h"
#include "platform/storage/DriveEntry.h"
#include "support/TestSupport.h"

namespace toolboxtest {

constexpr uint64_t kCardBytes = 3221225472;  // above the 2 GiB the format refuses
constexpr uint64_t kSmallCardBytes = 1073741824;

// Every call is counted and goes on to the player interface's card
// operations; a closed gate holds the format in its worker.
class RecordingCard : public ToolBoxCardAccess {
public:
    RecordingCard();
    ~RecordingCard() override;
    int FormatCard(const std::string& driveText, const uint8_t* image, size_t length, FormatProgressFn progress,
                   void* user, int* errorCode) override;
    int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) override;
    int SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                        const std::string& newPassword) override;
    int CheckCardPassword(const std::string& driveText, const std::string& password) override;
    int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                       uint32_t checkValue, uint32_t slot) override;
    int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                  SpeedTestResult* result) override;
    int SetTimeZone(const std::string& driveText, int hours) override;

    std::atomic<int> calls{0};
    std::atomic<bool> gated{false};
    platform::Event gate{true, false};
    std::atomic<int> lastPercent{-1};

private:
    std::vector<XHCtrl*> m_controllers;
    PlayerToolBoxCardAccess m_disk{m_controllers};
};

// What a probe saw.
struct Look {
    std::string caption, speedText;
    std::vector<std::string> drives, maps, languages;
    int drive = -2, map = -2, language = -2;
    bool progressVisible = false, formatEnabled = false, windowEnabled = false, workerRunning = false;
    std::string oldEdit, newEdit, confirmEdit;
};

class ScriptedToolBox : public CFormatDlg {
public:
    using CFormatDlg::CFormatDlg;

    BOOL OnInitDialog() override;
    void Click(int id);
    void Select(int comboId, int index);
    void Type(int id, const std::string& text);
    void Probe(std::function<void(ScriptedToolBox&)> then = {});
    // Closes once no job runs any more (a close during a job is ignored).
    void CloseWhenIdle();
    // Takes a probe once no job runs any more.
    void ProbeWhenIdle();
    Look Take() const;

    std::function<void(ScriptedToolBox&)> script;
    Look initial;
    std::vector<Look> probes;

protected:
    LRESULT OnProbe(WPARAM, LPARAM);
    LRESULT OnCloseWhenIdle(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::function<void(ScriptedToolBox&)>> m_thens;
};

class ToolBoxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A card image of the recorder (or a file that is none, when bytes is 0).
    std::string MakeCard(const char* name, uint64_t bytes, const std::vector<std::string>& extra = {});
    platform::DriveEntry Entry(char letter, const std::string& image, bool removable = true) const;
    void UseDrives(const std::vector<platform::DriveEntry>& drives);
    std::vector<std::string> BoxTexts();
    // A format or restore question with the drive it names.
    static std::string EraseQuestion(const std::string& question, const std::string& drive);
    int Run(ScriptedToolBox& dlg) { return static_cast<int>(dlg.DoModal()); }

    platform::headless::Session session;
    testsupport::TempDir dir;
    CSettingsFile settings{(dir / "Default_Folder.ini").string()};
    RecordingCard card;
    ToolBoxTarget target;
    std::mutex boxesLock;
    std::vector<platform::MessageBoxRequest> boxes;
    int answer = platform::IDYES;   // to every box
    std::string chosenFile;         // the chooser's answer; empty: cancelled
    std::vector<std::string> cards;
};

}  // namespace toolboxtest
