#pragma once
// Plays the sound of the file being played: every chunk of one second
// fills one slot of a looping ring that follows the file's sound format,
// and the renderer tells how much sound it still holds, which keeps the
// picture on the sound.
//
// All operations take one lock: the volume comes from the window thread
// while the playback thread sets formats and hands chunks.

#include <cstdint>
#include <memory>

#include "media/audio/CDSoundCtx.h"
#include "media/avi/AviFormat.h"
#include "media/avi/FrameDescriptor.h"
#include "platform/base/CriticalSection.h"
#include "platform/sound/SoundBuffer.h"

class CAudioRender {
public:
    CAudioRender() = default;
    ~CAudioRender();
    CAudioRender(const CAudioRender&) = delete;
    CAudioRender& operator=(const CAudioRender&) = delete;

    // Device and buffer in the current format; true when both exist.
    bool Create();
    // True when a buffer for the format exists afterwards.
    bool SetFormat(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bitsPerSample);
    // 0 when the chunk was taken, -1 when refused; *queuedMs: the sound
    // held before this chunk.
    int Process(const _frame_t& frame, int* queuedMs);
    void Stop();
    bool SetVolume(int volume);
    void Close();

    // State, for the engine's diagnostics and the tests.
    uint32_t WriteOffset() { return Locked(m_writeOffset); }
    uint32_t EndMark() { return Locked(m_endMark); }
    bool IsPlaying() { return Locked(m_playing); }
    int Volume() { return Locked(m_volume); }
    uint32_t SlotSize() { return Locked(m_slotSize); }
    uint32_t SlotCount() const { return m_slotCount; }
    uint32_t BufferSize();  // 0 without buffer
    // The ring itself (null without buffer); valid until the next SetFormat or Close.
    platform::SoundBuffer* Buffer();

private:
    template <class T>
    T Locked(const T& member) {
        platform::CriticalSectionLock lock(m_lock);
        return member;
    }
    bool CreateBuffer();
    void Rewind();  // forgets the written data and stops at position 0
    void FillSlot(const _frame_t& frame, uint8_t* slot);
    void Silence(uint8_t* slot);  // 8-bit PCM is silent at 0x80
    uint32_t Decode(const _frame_t& frame, uint8_t* slot);
    uint32_t RingSize() const { return m_slotSize * m_slotCount; }

    platform::CriticalSection m_lock;
    uint32_t m_writeOffset = 0;
    uint32_t m_endMark = 0;
    bool m_playing = false;
    int m_volume = 0;
    uint16_t m_formatTag = kWaveFormatImaAdpcm;
    uint16_t m_channels = 1;
    uint32_t m_rate = 8080;
    uint16_t m_bitsPerSample = 16;
    CDSoundCtx m_device;
    std::unique_ptr<platform::SoundBuffer> m_pDSBuf8;  // after the device: released first
    uint32_t m_slotSize = 16160;                        // one second of sound
    const uint32_t m_slotCount = 60;
};

// The process's one renderer.
CAudioRender& TheAudioRender();
