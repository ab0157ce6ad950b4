/*
 * Forwards the player's sound calls to the process-wide audio renderer, which is looked up on each
 * call, so the adapter holds no state.
 */
#include "media/playback/MediaPlayCtrlRenderer.h"

#include "media/audio/CAudioRender.h"

namespace {

class GlobalRenderer : public MediaPlayCtrlRenderer {
public:
    bool Create() override { return TheAudioRender().Create(); }
    bool SetFormat(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bitsPerSample) override {
        return TheAudioRender().SetFormat(formatTag, channels, rate, bitsPerSample);
    }
    int Process(const _frame_t& frame, int* queuedMs) override { return TheAudioRender().Process(frame, queuedMs); }
    void Stop() override { TheAudioRender().Stop(); }
};

}  // namespace

MediaPlayCtrlRenderer& GlobalPlayerRenderer() {
    // Built on first use and shared by every player created without its own renderer.
    static GlobalRenderer renderer;
    return renderer;
}
