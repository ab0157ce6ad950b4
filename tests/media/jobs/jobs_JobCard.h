#pragma once
// Card images with real recordings for the job worker tests, offered as
// one drive of this process, and an owner that records what the worker
// reports.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "media/jobs/CSourceBoxCtx.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace jobstest {

constexpr char kLetter = 'E';
constexpr int kDriveNumber = 7;
constexpr char kVolumePath[] = "\\\\.\\E:";

// A slot file from `recorder-sim recording --form slot`, with its manifest.
struct Slot {
    std::filesystem::path file;
    testsupport::Json manifest;
};
Slot MakeSlot(const testsupport::TempDir& dir, const std::string& name, const std::vector<std::string>& args);

// `recorder-sim card` with the slots at table positions 0, 1, ... and the
// extra arguments; offered as drive kLetter / kDriveNumber while it lives.
class JobCard {
public:
    JobCard(const std::vector<Slot>& slots, const std::vector<std::string>& args = {});
    ~JobCard();
    JobCard(const JobCard&) = delete;
    JobCard& operator=(const JobCard&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    const testsupport::Json& manifest() const { return m_manifest; }
    uint64_t SlotAddress(size_t tablePosition) const;
    // A copy of the image as it is now, for comparing afterwards.
    std::filesystem::path Snapshot(const std::string& name) const;
    // Sector numbers that differ between a snapshot and the image now.
    std::vector<uint64_t> ChangedSince(const std::filesystem::path& snapshot) const;
    std::vector<uint8_t> Bytes(uint64_t offset, size_t n) const;

private:
    testsupport::TempDir m_dir;
    std::filesystem::path m_path;
    testsupport::Json m_manifest;
};

struct Message {
    uint32_t id;
    long value;
    bool sent;  // sent and awaited rather than posted
    bool operator==(const Message&) const = default;
};

class RecordingOwner : public CardJobOwner {
public:
    void PostJobMessage(uint32_t message, long value) override;
    void SendJobMessage(uint32_t message, long value) override;
    int CardDriveNumber() const override { return drive; }
    void ShowJobMessageBox(int stringId) override;
    std::vector<int> Boxes() const;
    std::vector<Message> Messages() const;
    std::vector<uint32_t> Ids() const;

    int drive = kDriveNumber;

private:
    mutable std::mutex m_lock;
    std::vector<Message> m_messages;
    std::vector<int> m_boxes;
};

// Stores the job, starts it and waits until it reported its end (8025 or
// 8032) and its thread ended. False when Start failed.
bool RunJob(CSourceBoxCtx& worker, RecordingOwner& owner, std::vector<GroupJobEntry>& jobs, int code,
            const std::string& volumePath = kVolumePath);

GroupJobEntry Job(uint32_t lockMapIndex, uint32_t firstListIndex, uint32_t count);

// The card's lock flags of listed entries 0 .. n-1.
std::vector<uint8_t> LockFlags(const JobCard& card, size_t n);

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace jobstest
