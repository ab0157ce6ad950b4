/*
 * Keeps a zeroed data area and a frame list behind an optional lock. Init allocates the area,
 * Start hands out its address and resets the list, and the getters report on both under the same
 * lock.
 */
#include "media/playback/CBuffer2.h"

#include <new>

// Scoped lock that does nothing for a null section, so queues without a guard run the same code.
class CBuffer2::Guard {
public:
    explicit Guard(platform::CriticalSection* cs) : m_cs(cs) {
        if (m_cs) m_cs->Enter();
    }
    ~Guard() {
        if (m_cs) m_cs->Leave();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    platform::CriticalSection* m_cs;
};

bool CBuffer2::Init(uint32_t dataSize, uint32_t frameSizeLimit, int useEvent) {
    Guard lock(m_guard);
    // calloc: zeroed pages without touching them first.
    m_data.reset(static_cast<uint8_t*>(std::calloc(dataSize ? dataSize : 1, 1)));
    // A failed allocation records size 0. A request for 0 bytes still allocates one, so Init can
    // succeed with size 0.
    m_dataSize = m_data ? dataSize : 0;
    if (m_evn_sync)
        m_evn_sync->Reset();
    else
        m_evn_sync.reset(new (std::nothrow) platform::Event(false, false));
    m_sync[0] = m_sync[1] = -1;
    m_useEvent = useEvent;
    m_frameSizeLimit = frameSizeLimit;
    m_frames.clear();
    return m_data && m_evn_sync;
}

bool CBuffer2::Start(_frame_t* frame) {
    Guard lock(m_guard);
    m_sync[0] = m_sync[1] = 0;
    m_frames.clear();
    if (frame) {
        *frame = _frame_t{};
        frame->data = m_data.get();
    }
    return m_data != nullptr;
}

uint8_t* CBuffer2::GetData() {
    Guard lock(m_guard);
    return m_data.get();
}

uint32_t CBuffer2::GetCount() {
    Guard lock(m_guard);
    return static_cast<uint32_t>(m_frames.size());
}

uint32_t CBuffer2::GetDataSize() {
    Guard lock(m_guard);
    return m_dataSize;
}
