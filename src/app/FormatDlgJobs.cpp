// The tool box's card jobs: format and restore end the program, the speed
// test returns to the window; the firmware upload runs on the window's thread.
#include <cstdio>

#include "app/FormatDlg.h"
#include "app/FormatFirmware.h"
#include "card/FormatImage.h"
#include "platform/storage/DriveQuery.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/dialogs/MessageBox.h"

namespace {

// Must equal the constant of the same name in FormatDlg.cpp: Message compares the id with that one
// to decide whether to put the drive letter in.
constexpr uint32_t kTextCheckDisk = 314;
constexpr uint32_t kTextNotValidFile = 313;
constexpr uint32_t kTextUnlocked = 328;
constexpr uint32_t kTextSpeed = 339;
constexpr uint32_t kTextFirmwareTitle = 334;
constexpr uint32_t kTextFormatSure = 308;
constexpr uint32_t kTextRestoreSure = 325;

// The drive a format erases, so the user knows which card it is:
// "E:\  /dev/sdb  7.4 GB".
std::string DriveDescription(const std::string& driveText) {
    platform::DriveQueryResult drive;
    // Without a drive, or when the query fails, the question shows just the drive text.
    if (driveText.empty() || !platform::QueryDrive(driveText[0], drive)) return driveText;
    char text[512];
    // Sizes are in decimal gigabytes: 7400000000 bytes read as "7.4 GB".
    std::snprintf(text, sizeof text, "%s  %s  %.1f GB", driveText.c_str(), drive.drive.cardPath.c_str(),
                  static_cast<double>(drive.sizeBytes) / 1e9);
    return text;
}

}  // namespace

// The worker parameter: present from a job's start until its completion
// message is handled.
struct CFormatDlg::Job {
    CFormatDlg* dialog = nullptr;
    JobKind kind = JobKind::Format;
    std::string driveText;
    // Format and restore report success as 1; the speed test reports a failed card access as -1.
    int result = 0;
    // Filled by a format only.
    int errorCode = 0;
    SpeedTestResult speed;
};

// Runs one job on its own thread. It holds the Job by reference, so the Job must outlive it.
class CFormatDlg::Worker : public CMyThread {
public:
    explicit Worker(Job& job) : m_job(job) {}
    // Joined here, while this object is still whole, because Run uses m_job and the object's own
    // address.
    ~Worker() override { StopAndJoin(); }

protected:
    // Writes its results into the Job and then posts a completion message with its own address.
    // The window's thread reads the results only after that message, so the Job needs no lock.
    void Run() override {
        Job& job = m_job;
        CFormatDlg& dlg = *job.dialog;
        UINT done = WM_TOOLBOX_JOB_DONE;
        switch (job.kind) {
        case JobKind::Format: {
            const std::vector<uint8_t> image = BuildFormatImage();
            job.result = dlg.m_card.FormatCard(job.driveText, image.data(), image.size(), &ProgressCallback,
                                               &dlg, &job.errorCode);
            break;
        }
        case JobKind::Restore:
            job.result = dlg.m_card.RestoreFat32(job.driveText, &ProgressCallback, &dlg);
            break;
        case JobKind::SpeedTest:
            job.result = dlg.m_card.SpeedTest(job.driveText, &ProgressCallback, &dlg, &job.speed);
            done = WM_TOOLBOX_TEST_DONE;
            break;
        }
        ::platform::PostMessage(dlg.m_hWnd, done, reinterpret_cast<WPARAM>(this), 0);
    }

private:
    Job& m_job;
};

CFormatDlg::CFormatDlg(ToolBoxCardAccess& card, const CSettingsFile& settings, ToolBoxTarget& target,
                       CWnd* parent)
    : CDialog(IDD, parent), m_card(card), m_settings(settings), m_target(target) {}

// Members are destroyed in reverse order, which would free m_job before m_worker. Resetting the
// worker first joins the thread while its Job still exists.
CFormatDlg::~CFormatDlg() { m_worker.reset(); }

void CFormatDlg::ProgressCallback(void* dialog, int percent) {
    // The bar belongs to the window's thread: hand the position over.
    auto* dlg = static_cast<CFormatDlg*>(dialog);
    ::platform::PostMessage(dlg->m_hWnd, WM_TOOLBOX_PROGRESS, static_cast<WPARAM>(percent), 0);
}

LRESULT CFormatDlg::OnProgress(WPARAM percent, LPARAM) {
    m_progress.SetPos(static_cast<int>(percent));
    return 0;
}

void CFormatDlg::EnableCardButtons(BOOL enable) {
    for (int id : {IDC_TB_FORMAT, IDC_TB_RESTORE, IDC_TB_FW_UPLOAD, IDC_TB_SET_PASSWORD})
        ::platform::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

// A set m_job marks a job as running, so a second one is refused. The Job is filled in completely
// before the thread starts, since Run reads it at once. If the start fails, the worker goes before
// the Job it refers to.
bool CFormatDlg::StartJob(JobKind kind, const std::string& driveText) {
    if (m_job) return false;
    m_job = std::make_unique<Job>();
    m_job->dialog = this;
    m_job->kind = kind;
    m_job->driveText = driveText;
    m_worker = std::make_unique<Worker>(*m_job);
    if (m_worker->Start()) return true;
    m_worker.reset();
    m_job.reset();
    return false;
}

void CFormatDlg::OnFormat() {
    if (!SettingsWritable()) return;
    for (int pos = 0; pos < 100; ++pos) m_progress.SetPos(pos);
    const std::string drive = DriveText();
    if (drive.empty()) return;
    // The last step before the card is touched; any answer but yes leaves it unchanged.
    if (!AskErase(kTextFormatSure, drive)) return;
    ::platform::MoveWindow(m_progress.m_hWnd, 195, 242, 200, 20, TRUE);
    StartCardJob(JobKind::Format, drive);
}

void CFormatDlg::OnRestore() {
    if (!SettingsWritable()) return;
    for (int pos = 0; pos < 100; ++pos) m_progress.SetPos(pos);
    const std::string drive = DriveText();
    if (drive.empty()) return;
    if (!AskErase(kTextRestoreSure, drive)) return;
    StartCardJob(JobKind::Restore, drive);
}

bool CFormatDlg::AskErase(uint32_t textId, const std::string& driveText) {
    const std::string text = LoadLangString(textId) + "\n\n" + DriveDescription(driveText);
    // The second button, No, is the default, so pressing Enter by habit erases nothing.
    return MessageText(text, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void CFormatDlg::StartCardJob(JobKind kind, const std::string& driveText) {
    // The card stays with the running worker.
    if (m_job) return;
    EnableCardButtons(FALSE);
    m_progress.ShowWindow(SW_SHOW);
    BeginCardWork();
    // After a successful start the buttons stay disabled and the card stays released until
    // OnJobDone. Only a failed start is undone here.
    if (StartJob(kind, driveText)) return;
    EnableCardButtons(TRUE);
    EndCardWork();
}

void CFormatDlg::ShowJobResult(const Job& job) {
    if (job.kind == JobKind::Format) {
        if (job.result == 1) {
            Message(306, MB_ICONINFORMATION);
            return;
        }
        // Error -8 gets its own message first, then the general failure text follows.
        if (job.errorCode == -8) Message(332, MB_ICONERROR);
        Message(kTextUnlocked, MB_ICONERROR);
    } else {
        Message(job.result == 1 ? 323 : 324, MB_ICONEXCLAMATION);
    }
}

LRESULT CFormatDlg::OnJobDone(WPARAM worker, LPARAM) {
    // Drops a message that does not come from the current worker, so that it cannot end a later
    // job.
    if (!m_job || reinterpret_cast<WPARAM>(m_worker.get()) != worker) return 0;
    m_worker.reset();  // the body has posted its last word: this joins at once
    // Empties m_job, since OnClose would refuse to close while it is set. The local keeps the
    // results alive for ShowJobResult.
    const std::unique_ptr<Job> job = std::move(m_job);
    ShowJobResult(*job);
    // Set after a failure as well, because a job that stopped halfway may already have changed the
    // card.
    m_target.cardRewritten = true;
    OnClose();
    EndCardWork();
    return 0;
}

void CFormatDlg::OnSpeedTest() {
    const std::string drive = DriveText();
    if (drive.empty() || m_job) return;
    // Disables the whole window, so the user can start no other card work until OnTestDone enables
    // it again.
    EnableWindow(FALSE);
    ::platform::MoveWindow(m_progress.m_hWnd, 135, 244, 200, 20, TRUE);
    m_progress.ShowWindow(SW_SHOW);
    BeginCardWork();
    if (StartJob(JobKind::SpeedTest, drive)) return;
    EnableWindow(TRUE);
    EndCardWork();
}

LRESULT CFormatDlg::OnTestDone(WPARAM worker, LPARAM) {
    if (!m_job || reinterpret_cast<WPARAM>(m_worker.get()) != worker) return 0;
    // Joins the thread before the Job is taken over, as in OnJobDone, but here the window stays
    // open for the result.
    m_worker.reset();
    const std::unique_ptr<Job> job = std::move(m_job);
    m_progress.ShowWindow(SW_HIDE);
    EnableWindow(TRUE);
    EndCardWork();
    if (job->result == -1) {
        Message(kTextCheckDisk, MB_ICONEXCLAMATION, job->driveText);
        return 0;
    }
    char figures[96];
    // Speeds of 18000 and 9000 give "R 18000 KB/s, W 9000 KB/s" after the translated label.
    std::snprintf(figures, sizeof figures, "R %u KB/s, W %u KB/s", job->speed.readKBps, job->speed.writeKBps);
    SetDlgItemText(m_hWnd, IDC_TB_SPEED_TEXT, (LoadLangString(kTextSpeed) + figures).c_str());
    return 0;
}

// Passes slot through to the card: 0 for the automatic button, 120 or 125 for the others.
// Declining the question, cancelling the picker or choosing an invalid file keeps the window open;
// once the upload has been tried it closes, whatever the result.
void CFormatDlg::UploadFirmware(uint32_t slot) {
    const std::string drive = DriveText();
    if (!SettingsWritable()) return;
    if (drive.empty()) return;
    if (Message(311, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
    platform::ChooserRequest request;
    request.kind = platform::ChooserRequest::OpenFile;
    request.owner = m_hWnd;
    request.title = LoadLangString(kTextFirmwareTitle);
    request.filters = {{"BIN files(*.bin)", "*.bin;bin"}, {"*.*", "*.*"}};
    request.mustExist = true;
    std::vector<std::string> paths;
    if (!platform::RunChooser(request, &paths) || paths.empty()) return;
    const std::string& path = paths.front();
    const uint32_t checkValue = FwFileChecksum(path, kCheckedArea);
    // Zero stands for an unreadable file or a size out of range, but a checked area that sums to
    // zero is refused too.
    if (checkValue == 0) {
        Message(kTextNotValidFile, MB_ICONEXCLAMATION);
        return;
    }
    const uint32_t tag = FwFileChecksum(path, kWholeFile);
    std::vector<uint8_t> image;
    if (!ReadFirmwareFile(path, &image)) {
        OnClose();
        return;
    }
    // The card is let go only now, when the file is fully in memory, so the steps before can
    // return without an EndCardWork.
    BeginCardWork();
    const int result = m_card.UploadFirmware(drive, image.data(), image.size(), tag, checkValue, slot);
    EndCardWork();
    switch (result) {
    case 0: Message(312, MB_ICONINFORMATION); break;
    case -7: Message(301, MB_ICONERROR); break;
    case -6: Message(315, MB_ICONERROR); break;
    case -5: Message(kTextNotValidFile, MB_ICONEXCLAMATION); break;
    default: Message(kTextCheckDisk, MB_ICONEXCLAMATION, drive); break;
    }
    OnClose();
}
