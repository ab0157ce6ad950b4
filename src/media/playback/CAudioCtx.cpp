/*
 * Opens a sound device with one stream buffer and releases that buffer on Stop. Init may be
 * repeated, since the event and buffer are created only while absent.
 */
#include "media/playback/CAudioCtx.h"

#include <new>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceAudioCtx, "audioctx")

namespace {
constexpr uint32_t kStopWaitMs = 1000;
}  // namespace

CAudioCtx::CAudioCtx(XHCtrl* owner) : m_owner(owner) {}

// In a destructor this runs CAudioCtx's own Stop, so the buffer goes while both base classes still
// exist.
CAudioCtx::~CAudioCtx() { Stop(kStopWaitMs); }

bool CAudioCtx::Init() {
    if (!CDSoundCtx::Init()) {
        TraceAudioCtx("CAudioCtx: can't create DirectSound Object...\n");
        return false;
    }
    if (!m_notify) m_notify.reset(new (std::nothrow) platform::Event(false, false));
    if (!m_buffer) m_buffer = CreateStreamBuffer();
    return m_buffer != nullptr;
}

int CAudioCtx::Stop(uint32_t ms) {
    int result = HasThread() ? CMyThread::Stop(ms) : 0;
    if (m_buffer) {
        m_buffer->Stop();
        m_buffer->SetCurrentPosition(0);
        m_buffer.reset();
    }
    return result;
}
