/*
 * Streams sound into a looping buffer, one slot of one second per chunk. Create or SetFormat makes
 * the buffer, then Process compares the play position with m_writeOffset, reports the sound still
 * queued, fills the next slot and starts playback if it is not running. When the two positions no
 * longer fit together, Rewind drops the queue and the current chunk becomes the first one again.
 * The private helpers expect the caller to hold m_lock. Close calls Stop with the lock already
 * held, so the lock has to allow re-entry by the same thread.
 */
#include "media/audio/CAudioRender.h"

#include <algorithm>
#include <cstring>

#include "media/avi/ImaAdpcm.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceAudio, "audio")

namespace {
constexpr uint32_t kAdpcmBlockSize = 256;
}  // namespace

CAudioRender& TheAudioRender() {
    static CAudioRender render;
    return render;
}

CAudioRender::~CAudioRender() { Close(); }

bool CAudioRender::Create() {
    platform::CriticalSectionLock lock(m_lock);
    if (!m_device.Init()) {
        TraceAudio("CAudioCtx: can't create DirectSound Object...\n");
        return false;
    }
    // An existing buffer is kept, so repeated calls do not interrupt the sound.
    return m_pDSBuf8 || CreateBuffer();
}

bool CAudioRender::CreateBuffer() {
    const platform::PcmFormat format{m_channels, m_rate, m_bitsPerSample};
    if (!format.IsValid()) return false;
    // In the default format the ring is 16160 * 60 = 969600 bytes, one minute of sound.
    m_pDSBuf8 = m_device.CreateBuffer(format, RingSize());
    if (!m_pDSBuf8) return false;
    // A new buffer knows nothing of the volume chosen earlier, so it is applied here.
    m_pDSBuf8->SetVolume(m_volume);
    return true;
}

bool CAudioRender::SetFormat(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bitsPerSample) {
    platform::CriticalSectionLock lock(m_lock);
    // The buffer plays what the decoder makes of IMA ADPCM: 16-bit PCM.
    if (formatTag == kWaveFormatImaAdpcm && bitsPerSample == 4) bitsPerSample = 16;
    if (formatTag == m_formatTag && channels == m_channels && rate == m_rate && bitsPerSample == m_bitsPerSample)
        return true;
    // The old buffer is stopped and the positions are cleared before the slot size changes,
    // because the offsets are multiples of the old size.
    Rewind();
    m_formatTag = formatTag;
    m_channels = channels;
    m_rate = rate;
    m_bitsPerSample = bitsPerSample;
    m_pDSBuf8.reset();
    const platform::PcmFormat format{channels, rate, bitsPerSample};
    // With an invalid format no buffer is left, and Process refuses chunks until a valid format is
    // set.
    if (!format.IsValid()) return false;
    // Mono 16-bit sound at 8080 Hz needs 8080 * 2 = 16160 bytes a second, which is then both the
    // slot size and the divisor for queue times.
    m_slotSize = format.BytesPerSecond();
    return CreateBuffer();
}

void CAudioRender::Rewind() {
    m_playing = false;
    m_endMark = 0;
    m_writeOffset = 0;
    if (!m_pDSBuf8) return;
    m_pDSBuf8->Stop();
    m_pDSBuf8->SetCurrentPosition(0);
}

int CAudioRender::Process(const _frame_t& frame, int* queuedMs) {
    platform::CriticalSectionLock lock(m_lock);
    if (queuedMs) *queuedMs = 0;
    if (!m_pDSBuf8) {
        TraceAudio("CAudioCtx::Process ddsound init failed cuz no device or something \n");
        return -1;
    }
    const uint64_t slot = m_slotSize;
    const uint32_t ring = RingSize();
    int queued = 0;
    if (m_playing) {
        uint32_t play = 0;
        if (!m_pDSBuf8->GetCurrentPosition(&play, nullptr)) {
            Rewind();
            TraceAudio("CAudioCtx::Process GetCurrentPosition failed \n");
            return -1;
        }
        const uint32_t write = m_writeOffset;
        // The play position can be ahead of the write position for two reasons. Either writing has
        // wrapped to the start while the end of the ring is still playing, or playback has run
        // past the last chunk and would repeat old sound. An end mark together with a position in
        // the second half means the former. Example: end mark 969600, play 953440 and write 16160
        // leave 16160 + 16160 = 32320 bytes, or 2000 ms.
        if (play > write) {
            if (m_endMark != 0 && play > ring / 2) {
                // Still playing the data before the wrap.
                queued = static_cast<int>((m_endMark - play + write) * 1000 / slot);
            } else {
                TraceAudio("CAudioCtx::Process Stop playing, &&&&&&&&&&&&&&&&&&&& play pos %d > current pos %d ,  "
                           "diff %d\n",
                           static_cast<int>(play), static_cast<int>(write), static_cast<int>(play - write));
                Rewind();
            }
        } else if (write - play > ring / 2) {
            TraceAudio("CAudioCtx::Process Stop playing, &&&&&&&&&&&&&&&&&&&& current pos %d > play pos %d too much "
                       ", diff %d\n",
                       static_cast<int>(write), static_cast<int>(play), static_cast<int>(write - play));
            Rewind();
        } else {
            // Play and write are in the same round again, so the mark of the last wrap is used up.
            // Equal positions also end up here, with 0 ms queued.
            m_endMark = 0;
            queued = static_cast<int>((write - play) * 1000 / slot);
        }
    }
    // Reached for the first chunk and also after a Rewind above, so the chunk that found the
    // trouble is still taken, into slot 0.
    if (!m_playing) {
        m_writeOffset = 0;
        m_endMark = 0;
        if (!m_pDSBuf8->SetCurrentPosition(0)) {
            TraceAudio("CAudioCtx::Process SetCurrentPosition failed \n");
            return -1;
        }
    }
    if (queuedMs) *queuedMs = queued;

    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    if (!m_pDSBuf8->Lock(m_writeOffset, m_slotSize, &part1, &bytes1, &part2, &bytes2)) {
        TraceAudio("CAudioCtx::Process2 DSERR_BUFFERLOST \n");
        return -1;
    }
    // Offsets are whole slots and wrap before the end, so a slot is expected in one piece.
    // Anything else is handed back with 0 bytes written and the chunk is refused.
    if (part2 || bytes1 != m_slotSize) {
        m_pDSBuf8->Unlock(part1, 0, part2, 0);
        TraceAudio("CAudioCtx::Process m_pDSBuf8->Unlock continue\n");
        return -1;
    }
    const bool valid = frame.fsize >= 1 && frame.ftype == ft_imaadpcm && frame.data;
    if (valid) {
        FillSlot(frame, static_cast<uint8_t*>(part1));
    } else {
        // Its second plays silent rather than what the slot held before.
        TraceAudio("CAudioCtx::Process audio data ????? afrm.fsize %d < 1 || afrm.ftype %d != ft_imaadpcm  \n",
                   static_cast<int>(frame.fsize), static_cast<int>(frame.ftype));
        Silence(static_cast<uint8_t*>(part1));
    }
    m_pDSBuf8->Unlock(part1, bytes1, nullptr, 0);

    m_writeOffset += m_slotSize;
    // After the 60th slot the offset is 969600 and another slot would not fit. The mark keeps
    // where the data ended, and writing goes on at 0.
    if (m_writeOffset + m_slotSize > ring) {
        m_endMark = m_writeOffset;
        m_writeOffset = 0;
    }
    // A bad chunk does not start playback. While nothing is playing, the next call goes back to
    // offset 0 and writes over its silence.
    if (m_playing || !valid) return 0;
    m_pDSBuf8->SetCurrentPosition(0);
    // Stop leaves the buffer at the lowest volume, so the chosen one has to be restored before
    // playing.
    m_pDSBuf8->SetVolume(m_volume);
    if (!m_pDSBuf8->Play(true)) {
        m_writeOffset = 0;
        m_endMark = 0;
        TraceAudio("CAudioCtx::Process Start to play failed XXX \n");
        return -1;
    }
    m_playing = true;
    TraceAudio("CAudioCtx::Process Audio start to play ~~~~~~~~~~~~ \n");
    return 0;
}

void CAudioRender::FillSlot(const _frame_t& frame, uint8_t* slot) {
    uint32_t produced = 0;
    // PCM is taken just when it fills the slot exactly; a shorter or longer chunk becomes a silent
    // second.
    if (m_formatTag == kWaveFormatPcm && frame.fsize == m_slotSize) {
        std::memcpy(slot, frame.data, m_slotSize);
        produced = m_slotSize;
    } else if (m_formatTag == kWaveFormatImaAdpcm) {
        produced = Decode(frame, slot);
    }
    // A partly decoded slot is silenced as a whole, so no leftover sound from an earlier round is
    // heard behind it.
    if (produced != m_slotSize) {
        Silence(slot);
        TraceAudio("CAudioCtx::Process used!=DSB8_NOTIFY_SIZE \n");
    }
}

void CAudioRender::Silence(uint8_t* slot) { std::memset(slot, m_bitsPerSample == 8 ? 0x80 : 0, m_slotSize); }

uint32_t CAudioRender::Decode(const _frame_t& frame, uint8_t* slot) {
    // The decoder reads mono blocks; other layouts would only make noise.
    if (m_channels != 1) return 0;
    const bool output16 = m_bitsPerSample == 16;
    // The output size is worked out before decoding, so the slot cannot overflow. A 256-byte IMA
    // mono block holds 505 samples: 16 blocks give 8080 samples, or 16160 bytes in 16 bits,
    // exactly one default slot. With 17 blocks the result is 17170 bytes and the chunk is turned
    // down.
    const uint64_t decoded =
        uint64_t{frame.fsize / kAdpcmBlockSize} * AdpcmSamplesPerBlock(kAdpcmBlockSize) * (output16 ? 2 : 1);
    if (decoded > m_slotSize) return 0;
    return static_cast<uint32_t>(ConvertAdpcm(frame.data, slot, m_slotSize, kAdpcmDecodeImaMono, frame.fsize,
                                              kAdpcmBlockSize, output16));
}

void CAudioRender::Stop() {
    platform::CriticalSectionLock lock(m_lock);
    // Only the buffer is muted; m_volume keeps the user's setting for the next start.
    if (m_pDSBuf8) m_pDSBuf8->SetVolume(platform::kVolumeMin);
    Rewind();
}

bool CAudioRender::SetVolume(int volume) {
    platform::CriticalSectionLock lock(m_lock);
    // Kept without a buffer too: the next buffer starts with it.
    m_volume = std::clamp(volume, platform::kVolumeMin, platform::kVolumeMax);
    if (m_pDSBuf8) m_pDSBuf8->SetVolume(m_volume);
    return true;
}

void CAudioRender::Close() {
    platform::CriticalSectionLock lock(m_lock);
    if (!m_pDSBuf8) return;
    Stop();
    // The device stays open, so a later Create needs to make just the buffer.
    m_pDSBuf8.reset();
}

uint32_t CAudioRender::BufferSize() {
    platform::CriticalSectionLock lock(m_lock);
    return m_pDSBuf8 ? m_pDSBuf8->Size() : 0;
}

platform::SoundBuffer* CAudioRender::Buffer() {
    platform::CriticalSectionLock lock(m_lock);
    return m_pDSBuf8.get();
}
