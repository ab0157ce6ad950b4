#pragma once
// The media side of the playback engine: owns the play codecs of both
// source kinds and the play list, loads the side data of the file opened,
// and takes PlayCtrl's frames and events: video frames go to channel 0's
// video output with their GPS point, sound chunks to the audio renderer,
// events become the owner's window messages.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/playback/MediaPlayCtrlOwner.h"
#include "media/playback/MediaPlayCtrlRenderer.h"
#include "media/playback/MediaPlayList.h"
#include "media/playback/MediaSideData.h"
#include "media/playback/PlayCtrl.h"

class QDiskSystem;

class MediaPlayCtrl : public PlayCtrl {
public:
    // Staging write positions return to the area's start past these offsets.
    static constexpr uint32_t kVideoStagingWrap = 786432;
    static constexpr uint32_t kAudioStagingWrap = 352800;
    // The last GPS point stands for this many frames after its own.
    static constexpr uint32_t kGpsHoldFrames = 60;

    // owner: null for a player without window messages and outputs.
    // renderer: null for the process's audio renderer.
    MediaPlayCtrl(MediaPlayCtrlOwner* owner, QDiskSystem& disk, MediaPlayCtrlRenderer* renderer = nullptr,
                  platform::Clock& clock = platform::SystemClock());
    ~MediaPlayCtrl() override;
    MediaPlayCtrl(const MediaPlayCtrl&) = delete;
    MediaPlayCtrl& operator=(const MediaPlayCtrl&) = delete;

    // The play list and its kind.
    int SetSourceKind(int kind);
    int GetSourceKind() const { return m_list.GetSourceKind(); }
    int LoadFile(const std::string& path) { return m_list.LoadFile(path); }
    int LoadFileList(const std::string& folder) { return m_list.LoadFileList(folder); }
    int LoadFileList(const std::vector<std::string>& paths) { return m_list.LoadFileList(paths); }
    const XHFileInfo* GetFirstFile(int* out) { return m_list.GetFirstFile(out); }
    const XHFileInfo* GetNextFile(const XHFileInfo* prev) { return m_list.GetNextFile(prev); }
    XHAVICodecInstance* OpenListFile(size_t index) { return m_list.OpenListFile(index); }
    void ReleaseListFile(XHAVICodecInstance* sideData) { m_list.ReleaseListFile(sideData); }
    MediaPlayList& PlayList() { return m_list; }

    // The side data of the current file (GPS points and cursor, start time).
    MediaSideData& SideData() { return m_side; }
    uint32_t LastFrame() const { return m_lastFrame.load(); }

    // The sinks, on the thread that produces the frame (see PlayCtrl).
    int OnVideoFrame(VideoFrame* frame) override;
    int OnAudioFrame(AudioBuffer* buffer, int* queuedMs) override;
    int OnEvent(int code, void* data) override;

private:
    // Hands the finished list to the playback control.
    class ListTarget : public PlayListTarget {
    public:
        explicit ListTarget(PlayCtrl& player) : m_player(player) {}
        void SetFileList(const std::vector<ListFileInfo>& files) override { m_player.SetFileList(files); }
        void ClearFileList() override { m_player.ClearFileList(); }
        void OpenSingleFile(const std::string& path) override { m_player.OpenSingleFile(path); }

    private:
        PlayCtrl& m_player;
    };

    void OnOpened(MediaDecoderInstance* decoder);
    void OnClosed();
    int OnEnd();
    void OnSeek(uint32_t frame);
    void TakeStaging();
    void SetGpsState(_frame_t& frame, uint32_t frameNumber);
    void Post(uint32_t message, intptr_t value);

    MediaPlayCtrlOwner* m_owner;
    platform::Clock& m_clock;
    MediaPlayCtrlRenderer& m_render;
    std::unique_ptr<XHAVICodec> m_fileCodecs[2];
    std::unique_ptr<XHCardAVICodec> m_cardCodecs[2];
    XHAVICodecInstance* m_sideData = nullptr;
    MediaSideData m_side;
    ListTarget m_listTarget{*this};
    MediaPlayList m_list;
    std::atomic<uint32_t> m_lastFrame{0};

    _frame_t m_videoFrame{};
    _frame_t m_audioFrame{};  // afrm
    CVBuffer2* m_videoQueue = nullptr;
    CABuffer2* m_audioQueue = nullptr;
    std::atomic<bool> m_videoOutputKnown{false};
    uint8_t* m_videoArea = nullptr;
    uint32_t m_videoAreaSize = 0;
    uint8_t* m_videoStaging = nullptr;
    uint8_t* m_audioArea = nullptr;
    uint32_t m_audioAreaSize = 0;
    uint8_t* m_audioStaging = nullptr;
};
