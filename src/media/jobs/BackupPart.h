#pragma once
// One AVI file of a backup: up to 14 consecutive recordings of a group,
// their frames and decoded sound, and their side data gathered for the
// chunks appended after the AVI data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/avi/SideDataRecords.h"
#include "media/avi/XHAVICodec.h"
#include "media/jobs/FileEntry.h"

// The side-data blocks of one slot: records as stored, without headers.
struct SlotSideData {
    std::vector<uint8_t> gps, gsensor, iq;
    uint8_t iqHeader[12] = {};
};

class BackupPart {
public:
    static constexpr int kRecordingsPerPart = 14;
    static constexpr uint32_t kSoundBytesPerSecond = 32320;

    BackupPart();
    ~BackupPart();
    BackupPart(const BackupPart&) = delete;
    BackupPart& operator=(const BackupPart&) = delete;

    // header: the first recording's header sector (512 bytes).
    bool Open(const std::string& path, const uint8_t* header, const FileEntry& first);
    bool IsOpen() const { return m_codec != nullptr; }

    // Starts a recording: its side data, numbered on from the frames so far.
    void AddRecording(SlotSideData side, const uint8_t* header);
    int Recordings() const { return m_recordings; }
    bool Full() const { return m_recordings >= kRecordingsPerPart; }
    uint32_t Frames() const { return m_frames; }

    bool WriteVideo(const uint8_t* data, uint32_t size);
    bool RepeatVideo();
    // kSoundBytesPerSecond bytes of 16-bit mono PCM.
    bool WriteSound(const uint8_t* pcm);

    // Index, appended chunks, headers; the file is closed in every case.
    bool Finish();
    // After a failed write: the headers are rewritten, nothing else is added.
    // False when what was written did not reach the disk.
    bool Abandon();

private:
    std::unique_ptr<XHAVICodec> m_codec;
    int m_recordings = 0;
    uint32_t m_frames = 0;
    std::vector<uint8_t> m_gps, m_gsensor, m_iq;
    uint8_t m_iqHeader[12] = {};
    GSensorBlockInfo m_gsensorInfo{};
    XHAviHeader m_xhh1{};
};
