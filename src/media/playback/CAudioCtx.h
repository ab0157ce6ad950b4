#pragma once
// The idle sound output of a channel: it opens a sound device and one
// streaming buffer in the fixed format and holds them until it is
// destroyed. Playback sound goes through the global audio renderer.

#include <memory>

#include "card/CMyThread.h"
#include "media/audio/CDSoundCtx.h"
#include "platform/base/Event.h"
#include "platform/sound/SoundBuffer.h"

class XHCtrl;

class CAudioCtx : public CMyThread, public CDSoundCtx {
public:
    // The owner is the engine controller; only kept.
    explicit CAudioCtx(XHCtrl* owner);
    ~CAudioCtx() override;

    // Opens the device and the buffer; true when the buffer exists.
    bool Init();
    // Stops the thread when one exists, then stops, rewinds and releases the buffer.
    int Stop(uint32_t ms) override;

    bool HasBuffer() const { return m_buffer != nullptr; }
    XHCtrl* Owner() const { return m_owner; }

protected:
    void Run() override {}

private:
    XHCtrl* m_owner;
    std::unique_ptr<platform::SoundBuffer> m_buffer;
    std::unique_ptr<platform::Event> m_notify;
};
