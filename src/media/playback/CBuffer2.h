#pragma once
// The per-channel frame queues of the engine controller. Playback does not
// pass frames through them: what is used is the data area of channel 0's
// queues (the frame sinks' staging memory) and the frame count (always 0
// for the end-of-playback wait).

#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>

#include "media/avi/FrameDescriptor.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Event.h"

// A critical section as a base class.
class CCritSecs {
public:
    virtual ~CCritSecs() = default;

protected:
    platform::CriticalSection m_cs;
};

class CBuffer2 {
public:
    CBuffer2() = default;
    virtual ~CBuffer2() = default;
    CBuffer2(const CBuffer2&) = delete;
    CBuffer2& operator=(const CBuffer2&) = delete;

    // Allocates a zeroed data area of dataSize bytes (replacing one that
    // exists), makes or resets the sync event, empties the list. True when
    // both area and event exist.
    virtual bool Init(uint32_t dataSize, uint32_t frameSizeLimit, int useEvent);
    // Hands the data area out through the descriptor and empties the list;
    // true when the area exists.
    virtual bool Start(_frame_t* frame);
    virtual uint8_t* GetData();
    virtual uint32_t GetCount();

    uint32_t GetDataSize();

protected:
    // Set by a derived class that guards every operation with its lock.
    void SetGuard(platform::CriticalSection* guard) { m_guard = guard; }

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    class Guard;

    platform::CriticalSection* m_guard = nullptr;
    std::list<_frame_t> m_frames;
    std::unique_ptr<platform::Event> m_evn_sync;
    int m_useEvent = 0;
    std::unique_ptr<uint8_t, FreeDeleter> m_data;
    int m_sync[2] = {0, 0};
    uint32_t m_frameSizeLimit = 0;
    uint32_t m_dataSize = 0;
};

// The video frame queue.
class CVBuffer2 : public CBuffer2, public CCritSecs {
public:
    CVBuffer2() { SetGuard(&m_cs); }
    void SetFrameLimit(int limit) { m_frameLimit = limit; }
    int FrameLimit() const { return m_frameLimit; }

private:
    int m_frameLimit = 3600;
};

// The audio frame queue.
class CABuffer2 : public CBuffer2, public CCritSecs {
public:
    CABuffer2() { SetGuard(&m_cs); }
};
