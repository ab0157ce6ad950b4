/*
 * Runs the tool box dialog without a user and records what it shows. The fixture answers message
 * boxes and file choosers from its own fields, builds card images with an external simulator and
 * lists them as drives. The dialog's card calls go through a wrapper that counts them and passes
 * them on to the disk code. A test's script runs while the dialog initialises; its clicks,
 * selections and probes are posted, so they are handled in order by the message loop. A closing
 * message queued behind them ends the dialog once no worker is running.
 */
#include "toolbox_Fixture.h"

#include "card/LangString.h"
#include "media/engine/PlayerInterface.h"
#include "platform/base/Time.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/storage/DriveTable.h"

namespace toolboxtest {

namespace {

// In kProbe the first parameter is an index into m_thens; in kCloseWhenIdle it is a flag, 1 to
// take a snapshot and 0 to close.
constexpr UINT kProbe = ::platform::WM_APP + 1;
constexpr UINT kCloseWhenIdle = ::platform::WM_APP + 2;

// Reads the rows from 0 upwards, so a position in the result is the same index that Select takes
// and Selected returns.
std::vector<std::string> Items(HWND combo) {
    std::vector<std::string> items;
    const int count = static_cast<int>(::platform::SendMessage(combo, ::platform::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::platform::SendMessage(combo, ::platform::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

int Selected(HWND combo) { return static_cast<int>(::platform::SendMessage(combo, ::platform::CB_GETCURSEL, 0, 0)); }

}  // namespace

// The one controller made here belongs to this object; the destructor releases it through front(),
// so it has to stay the first element.
RecordingCard::RecordingCard() : m_controllers{PlayerCreateCtrl()} {}

RecordingCard::~RecordingCard() { PlayerDestroyCtrl(m_controllers.front()); }

int RecordingCard::SetTimeZone(const std::string& driveText, int hours) {
    // Counted before the call is passed on, as in the other methods here, so a failed operation
    // counts too and 0 means that the dialog stopped before the card.
    ++calls;
    return m_disk.SetTimeZone(driveText, hours);
}

int RecordingCard::FormatCard(const std::string& driveText, const uint8_t* image, size_t length,
                              FormatProgressFn progress, void* user, int* errorCode) {
    ++calls;
    // This blocks the worker, not the window, which goes on handling messages. The wait has no
    // time limit, so a test that sets gated must also open the gate, or the dialog never becomes
    // idle and never closes.
    if (gated) gate.Wait(platform::kInfinite);
    return m_disk.FormatCard(driveText, image, length, progress, user, errorCode);
}

int RecordingCard::RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) {
    ++calls;
    return m_disk.RestoreFat32(driveText, progress, user);
}

int RecordingCard::SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                                   const std::string& newPassword) {
    ++calls;
    return m_disk.SetCardPassword(driveText, oldPassword, newPassword);
}

int RecordingCard::CheckCardPassword(const std::string& driveText, const std::string& password) {
    ++calls;
    return m_disk.CheckCardPassword(driveText, password);
}

int RecordingCard::UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                                  uint32_t checkValue, uint32_t slot) {
    ++calls;
    return m_disk.UploadFirmware(driveText, image, size, tag, checkValue, slot);
}

int RecordingCard::SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                             SpeedTestResult* result) {
    ++calls;
    return m_disk.SpeedTest(driveText, progress, user, result);
}

BEGIN_MESSAGE_MAP(ScriptedToolBox, CFormatDlg)
    ON_MESSAGE(kProbe, OnProbe)
    ON_MESSAGE(kCloseWhenIdle, OnCloseWhenIdle)
END_MESSAGE_MAP()

BOOL ScriptedToolBox::OnInitDialog() {
    // The base class fills the controls first, so initial shows the dialog as it opens, before the
    // script has touched it.
    const BOOL result = CFormatDlg::OnInitDialog();
    initial = Take();
    if (script) script(*this);
    // Queued after the script's own messages, so the steps it posted are handled before the dialog
    // may close.
    CloseWhenIdle();
    return result;
}

// Posted, not sent: the call returns at once, and the click waits its turn behind earlier steps. A
// handler that opens a box therefore never runs inside the script itself.
void ScriptedToolBox::Click(int id) {
    ::platform::PostMessage(m_hWnd, ::platform::WM_COMMAND, MAKEWPARAM(id, ::platform::BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}

// Posted like a click to keep the order. Sent directly, a selection would take effect before
// clicks that the script queued ahead of it.
void ScriptedToolBox::Select(int comboId, int index) {
    ::platform::PostMessage(::GetDlgItem(m_hWnd, comboId), ::platform::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Unlike the other steps this acts at once, so the text is in place before any queued click.
// Typing twice into one edit within a script leaves only the last text for both clicks.
void ScriptedToolBox::Type(int id, const std::string& text) { SetDlgItemText(m_hWnd, id, text.c_str()); }

// The callback is kept in m_thens and only its index travels with the message: the first probe
// posts 0, the second 1. It may be empty; OnProbe checks before calling it.
void ScriptedToolBox::Probe(std::function<void(ScriptedToolBox&)> then) {
    m_thens.push_back(std::move(then));
    ::platform::PostMessage(m_hWnd, kProbe, m_thens.size() - 1, 0);
}

void ScriptedToolBox::CloseWhenIdle() { ::platform::PostMessage(m_hWnd, kCloseWhenIdle, 0, 0); }

void ScriptedToolBox::ProbeWhenIdle() { ::platform::PostMessage(m_hWnd, kCloseWhenIdle, 1, 0); }

LRESULT ScriptedToolBox::OnProbe(WPARAM index, LPARAM) {
    // The snapshot is taken before the callback, so it shows the state that the callback is about
    // to change, such as a worker still held at the gate.
    probes.push_back(Take());
    if (m_thens[index]) m_thens[index](*this);
    return 0;
}

// While a worker runs, the message is posted again instead of waiting here, so the window can
// still handle the worker's messages. Closing is posted too: if the worker ends just after a
// waiting probe went back into the queue, WM_CLOSE lands behind that probe and the snapshot is
// still taken.
LRESULT ScriptedToolBox::OnCloseWhenIdle(WPARAM probe, LPARAM) {
    if (WorkerRunning()) {
        // A short pause keeps the reposting from using a whole processor.
        platform::Sleep(1);
        ::platform::PostMessage(m_hWnd, kCloseWhenIdle, probe, 0);
    } else if (probe) {
        probes.push_back(Take());
    } else {
        ::platform::PostMessage(m_hWnd, ::platform::WM_CLOSE, 0, 0);
    }
    return 0;
}

// Copies values out of the controls, so a Look can still be checked after the window has gone.
Look ScriptedToolBox::Take() const {
    Look look;
    look.caption = GetWindowTextString(m_hWnd);
    look.speedText = GetDlgItemTextString(m_hWnd, IDC_TB_SPEED_TEXT);
    look.drives = Items(::GetDlgItem(m_hWnd, IDC_TB_DRIVES));
    look.maps = Items(::GetDlgItem(m_hWnd, IDC_TB_MAP));
    look.languages = Items(::GetDlgItem(m_hWnd, IDC_TB_LANGUAGE));
    look.drive = Selected(::GetDlgItem(m_hWnd, IDC_TB_DRIVES));
    look.map = Selected(::GetDlgItem(m_hWnd, IDC_TB_MAP));
    look.language = Selected(::GetDlgItem(m_hWnd, IDC_TB_LANGUAGE));
    look.progressVisible = ::platform::IsWindowVisible(::GetDlgItem(m_hWnd, IDC_TB_PROGRESS));
    look.formatEnabled = ::platform::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_TB_FORMAT));
    look.windowEnabled = ::platform::IsWindowEnabled(m_hWnd);
    look.workerRunning = WorkerRunning();
    look.oldEdit = GetDlgItemTextString(m_hWnd, IDC_TB_OLD_PASSWORD);
    look.newEdit = GetDlgItemTextString(m_hWnd, IDC_TB_NEW_PASSWORD);
    look.confirmEdit = GetDlgItemTextString(m_hWnd, IDC_TB_CONFIRM_PASSWORD);
    return look;
}

void ToolBoxTest::SetUp() {
    platform::RegisterCompiledTemplates();
    SetUiLanguage(kEnglishLanguage);
    platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
        // BoxTexts takes the same lock, so a box shown from another thread cannot change the list
        // while it is read.
        std::lock_guard<std::mutex> lock(boxesLock);
        boxes.push_back(r);
        return answer;
    });
    platform::SetChooserHandler([this](const platform::ChooserRequest&, std::vector<std::string>* paths) {
        // False reports a cancelled chooser; otherwise the list is replaced by the single chosen
        // path.
        if (chosenFile.empty()) return false;
        paths->assign(1, chosenFile);
        return true;
    });
}

// Both handlers capture this fixture and must be removed before it is destroyed. The drive table
// and the language are shared by the whole process, and a test may leave another language set.
void ToolBoxTest::TearDown() {
    platform::SetMessageBoxScript(nullptr);
    platform::SetChooserHandler(nullptr);
    platform::UseDrives({});
    SetUiLanguage(kEnglishLanguage);
}

std::string ToolBoxTest::MakeCard(const char* name, uint64_t bytes, const std::vector<std::string>& extra) {
    const std::string image = (dir / name).string();
    std::vector<std::string> argv = {testsupport::RecorderSim().string(), "card", image, "--size",
                                     std::to_string(bytes)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. If the
    // simulator fails, the test is marked as failed but goes on with the path.
    EXPECT_EQ(testsupport::Run(argv).exitCode, 0) << name;
    return image;
}

// The number counts from A, so E gives 4. Card and volume share one path, so access by either
// reaches the same image file.
platform::DriveEntry ToolBoxTest::Entry(char letter, const std::string& image, bool removable) const {
    platform::DriveEntry e;
    e.letter = letter;
    e.number = letter - 'A';
    e.cardPath = e.volumePath = image;
    e.image = true;
    e.removable = removable;
    return e;
}

void ToolBoxTest::UseDrives(const std::vector<platform::DriveEntry>& drives) { platform::UseDrives(drives); }

// Returns copies in the order the boxes appeared. The list grows until a test clears it, so loops
// clear boxes before each round.
std::vector<std::string> ToolBoxTest::BoxTexts() {
    std::lock_guard<std::mutex> lock(boxesLock);
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& r : boxes) texts.push_back(r.text);
    return texts;
}

// A blank line separates the question from the drive; for a drive whose image is missing, the
// tests pass only its letter, as in F:\.
std::string ToolBoxTest::EraseQuestion(const std::string& question, const std::string& drive) {
    return question + "\n\n" + drive;
}

}  // namespace toolboxtest
